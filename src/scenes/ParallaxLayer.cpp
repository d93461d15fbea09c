#include "scenes/ParallaxLayer.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace dr {

void ParallaxLayer::OnLateFrame() {
    SceneObject* camera = cameraObject.Get();
    if (!camera || tileWidth <= 0) return;
    const float cx = camera->position().x;
    // Where the layer would be, then the tile step that keeps it around the camera.
    float x = cx * follow;
    const float behind = cx - x;
    x += std::floor(behind / tileWidth) * tileWidth;
    object().localPosition = {x - tileWidth, baseY, object().localPosition.z};
}

}  // namespace dr
