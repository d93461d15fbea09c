#include "vehicle/Camera2DFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace dr {

float Camera2DFollow::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A critically damped spring of natural frequency 2 / smoothTime, integrated exactly
    // enough by a rational fit of exp(-x).
    smoothTime = std::max(0.0001f, smoothTime);
    if (!(dt > 0)) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target: a spring that would overshoot stops on it.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

void Camera2DFollow::OnFirstFrame() {
    const SceneObject* followed = target.Get();
    if (followed) {
        m_LastTargetPosition = followed->position();
        m_OffsetZ = (object().position() - followed->position()).z;
    }
    object().SetParent(nullptr, true);
}

void Camera2DFollow::OnLateFrame() {
    const SceneObject* followed = target.Get();
    if (!followed) return;
    const float dt = engine().clock().frameTime;
    const Vec3 targetPosition = followed->position();
    // 1., 2. The lead: set by a clear horizontal move, otherwise shrinking back to nothing.
    const float dx = targetPosition.x - m_LastTargetPosition.x;
    if (std::fabs(dx) > lookAheadMoveThreshold) {
        m_LookAheadPos = {lookAheadFactor * (dx >= 0 ? 1.0f : -1.0f), 0, 0};
    } else {
        const Vec3 towardZero = m_LookAheadPos * -1.0f;
        const float distance = std::sqrt(towardZero.x * towardZero.x + towardZero.y * towardZero.y +
                                         towardZero.z * towardZero.z);
        const float maxStep = dt * lookAheadReturnSpeed;
        m_LookAheadPos = distance <= maxStep || distance == 0 ? Vec3{}
                                                               : m_LookAheadPos + towardZero * (maxStep / distance);
    }
    // 3., 4. The aim point and the damped approach.
    const Vec3 aim = targetPosition + m_LookAheadPos + Vec3{0, 0, m_OffsetZ};
    const Vec3 current = object().position();
    const Vec3 next{SmoothDamp(current.x, aim.x, m_CurrentVelocity.x, damping, dt),
                    SmoothDamp(current.y, aim.y, m_CurrentVelocity.y, damping, dt),
                    SmoothDamp(current.z, aim.z, m_CurrentVelocity.z, damping, dt)};
    object().SetPosition(next);
    // 5.
    m_LastTargetPosition = targetPosition;
}

}  // namespace dr
