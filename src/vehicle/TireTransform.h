#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

class SceneObject;

/// Keeps a tyre object at the height of another object (its wheel body) every frame.
class TireTransform : public Behaviour {
public:
    Ref<SceneObject> followedObject;

    void OnFrame() override;
};

}  // namespace dr
