/*
 * Takes over the followed object's y each frame, keeps its own x and sets z to 0; with nothing to
 * follow it stays put.
 */
#include "vehicle/TireTransform.h"

#include "platform/SceneObject.h"

namespace dr {

void TireTransform::OnFrame() {
    const SceneObject* followed = followedObject.Get();
    if (!followed) return;
    object().SetPosition({object().position().x, followed->position().y, 0});
}

}  // namespace dr
