#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Camera2D.h"
#include "platform/scene2d/ComponentRegistry.h"

namespace dr {

class Engine;

/// An orthographic side-view camera at its object's position (x, y; the depth is not used
/// for drawing). The main camera draws the world; its BlurEffect blurs it.
class Camera : public Component {
public:
    Camera() : registered_(this) {}

    /// The camera that draws the scene. With several, the first enabled one on an active
    /// object wins.
    bool isMain = true;
    bool enabled = true;
    /// Half of the visible height, world units.
    float orthographicSize = 5;
    /// What shows where nothing is drawn.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// Width over height of the screen it draws on.
    float aspect() const;
    /// The drawing camera for the current position.
    Camera2D ToCamera2D() const;
    /// A point on the screen (pixels, origin top-left) in the world, and back.
    Vec2 ScreenToWorldPoint(Vec2 screenPixels) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;

    /// The main camera of `engine`'s scene, or null.
    static Camera* Main(const Engine& engine);

private:
    Registered<Camera> registered_;
};

}  // namespace dr
