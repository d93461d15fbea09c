/*
 * Turns a camera component into the Camera2D used for drawing and picks the camera that draws an
 * engine's scene; point conversions use the object's position and the screen size at the time of
 * the call.
 */
#include "platform/scene2d/Camera.h"

#include "platform/Engine.h"
#include "platform/scene2d/Screen.h"

namespace dr {

float Camera::aspect() const { return Screen::aspect(); }

Camera2D Camera::ToCamera2D() const {
    Camera2D c;
    c.position = object().position().xy();
    c.orthographicSize = orthographicSize;
    return c;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPixels) const { return ToCamera2D().ScreenToWorld(screenPixels, Screen::size()); }

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return ToCamera2D().WorldToScreen(world, Screen::size()); }

Camera* Camera::Main(const Engine& engine) {
    Camera* fallback = nullptr;
    for (Camera* c : ComponentRegistry<Camera>::All()) {
        if (!c->IsAlive() || !c->enabled || &c->engine() != &engine) continue;
        const SceneObject& o = c->object();
        if (!o.IsAlive() || !o.activeInHierarchy()) continue;
        if (c->isMain) return c;
        // Stands in only if no usable camera is marked main; the earliest made wins.
        if (!fallback) fallback = c;
    }
    return fallback;
}

}  // namespace dr
