#pragma once

#include <cstdint>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody2D.h"

namespace dr {

/// A wheel held by a car body: the wheel slides on a sprung axis fixed in the body and turns
/// freely or under its motor. Made by PhysicsWorld::CreateWheelJoint.
///
/// The motor drives the wheel's angular speed relative to the body towards the target speed,
/// applying at most the maximum torque; the tyre's friction with the road then pushes the car.
/// Speeds are in degrees per second, counter-clockwise positive, so a wheel rolling towards +x
/// has a negative speed and forward target speeds are negative.
///
/// A weak handle: it reads as empty once the joint or either body is destroyed (destroying a
/// body destroys its joints). It must not be used after its world is gone.
class WheelJoint2D {
public:
    WheelJoint2D() = default;
    explicit WheelJoint2D(physics_detail::Handle handle) : m_handle(handle) {}

    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }

    /// The car body.
    RigidBody2D GetBody() const;
    /// The wheel.
    RigidBody2D GetWheel() const;

    // ---- motor ---------------------------------------------------------------------------
    bool IsMotorEnabled() const;
    void EnableMotor(bool enabled);
    /// Target speed of the wheel relative to the body, degrees per second, forward negative.
    float GetMotorSpeed() const;
    void SetMotorSpeed(float degreesPerSecond);
    /// Most torque the motor may apply, newton-metres. A negative limit is taken as 0 (the
    /// motor then neither drives nor brakes), never as a push the other way.
    float GetMaxMotorTorque() const;
    void SetMaxMotorTorque(float newtonMetres);
    /// Torque the motor applied during the last step, newton-metres.
    float GetMotorTorque() const;

    // ---- state -----------------------------------------------------------------------------
    /// Angular speed of the wheel relative to the body, degrees per second, forward negative.
    float GetJointSpeed() const;
    /// Angle of the wheel relative to the body since the joint was made, degrees.
    float GetJointAngle() const;
    /// Position of the wheel along the suspension axis relative to where it was joined, world
    /// units, positive along the axis: with an upward axis a body settling onto its springs
    /// reads positive (the wheel has moved up into the body).
    float GetJointTranslation() const;
    /// Speed along the suspension axis, world units per second.
    float GetJointLinearSpeed() const;

    // ---- suspension ----------------------------------------------------------------------
    /// Natural frequency (hertz) and damping ratio of the spring, turned into a stiffness and
    /// damping from the two bodies' masses at the time of the call: set it again after
    /// changing a mass. Negative values are refused (false).
    bool SetSuspension(float frequency, float dampingRatio);
    /// As last set, hertz.
    float GetFrequency() const;
    float GetDampingRatio() const;
    /// Spring stiffness, newtons per world unit, and damping, newton-seconds per world unit.
    float GetStiffness() const;
    float GetDamping() const;
    bool IsLimitEnabled() const;
    void EnableLimit(bool enabled);
    /// Travel limits along the axis, world units. False if lower > upper.
    bool SetLimits(float lower, float upper);
    float GetLowerLimit() const;
    float GetUpperLimit() const;

    std::uintptr_t GetUserData() const;
    void SetUserData(std::uintptr_t userData);

    physics_detail::Handle handle() const { return m_handle; }
    friend bool operator==(const WheelJoint2D&, const WheelJoint2D&) = default;

private:
    physics_detail::Handle m_handle;
};

}  // namespace dr
