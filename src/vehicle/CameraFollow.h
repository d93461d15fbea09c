#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

class SceneObject;

/// The race camera: slides along the strip a little ahead of the player's car, at its own
/// height and at depth -10.
class CameraFollow : public Behaviour {
public:
    /// The player's car (the object tagged "Player"), found when created.
    Ref<SceneObject> m_Player;
    /// The camera's fixed height, world units: its own height when created.
    float posY = 0;
    /// Last aimed-at x, world units: 2.5 ahead of the car.
    float targetPos = 0;
    /// Approach rate, per second.
    float followSpeed = 10;

    /// How far ahead of the car the camera aims, world units.
    static constexpr float kLead = 2.5f;
    /// The camera's depth.
    static constexpr float kDepth = -10;

    void OnCreated() override;
    void OnPhysicsStep() override;
};

}  // namespace dr
