#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace dr {

class SceneObject;

/// A look-ahead follower for any target: leads in the direction the target moves
/// horizontally and closes on it with a critically damped spring.
class Camera2DFollow : public Behaviour {
public:
    Ref<SceneObject> target;
    /// Smoothing time of the approach, seconds.
    float damping = 1;
    /// Length of the lead in the direction of horizontal movement, world units.
    float lookAheadFactor = 3;
    /// Speed at which the lead shrinks back once the target stops moving, units per second.
    float lookAheadReturnSpeed = 0.5f;
    /// Horizontal movement per frame above which the lead is set, world units.
    float lookAheadMoveThreshold = 0.1f;

    /// Depth distance between camera and target.
    float m_OffsetZ = 0;
    Vec3 m_LastTargetPosition;
    Vec3 m_CurrentVelocity;
    Vec3 m_LookAheadPos;

    /// The critically damped approach of `current` towards `target` over `smoothTime`
    /// seconds, stepping `dt`; `velocity` carries the spring's state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

    void OnFirstFrame() override;
    void OnLateFrame() override;
};

}  // namespace dr
