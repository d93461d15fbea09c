#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

/// A backdrop that scrolls slower than the strip: it follows the camera along x by `follow`
/// (1 = stays with the camera, 0 = fixed to the world) and wraps its tiles around the view.
class ParallaxLayer : public Behaviour {
public:
    Ref<SceneObject> cameraObject;
    /// Share of the camera's movement the layer follows, 0..1.
    float follow = 0.8f;
    /// Width of one tile, world units; the layer's children are its tiles, side by side.
    float tileWidth = 40;
    float baseY = 0;

    void OnLateFrame() override;
};

}  // namespace dr
