#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/physics/Fixture2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody2D.h"

namespace dr {

/// A box area on a static body of its own that reports every dynamic body entering it, once
/// per entry (see PhysicsWorld's trigger events). Kinematic and static bodies never enter it:
/// the physics makes no contact between two bodies of which neither is dynamic.
/// Made by PhysicsWorld::CreateBoxTrigger. A weak handle, like the body it wraps.
class BoxTrigger2D {
public:
    BoxTrigger2D() = default;
    explicit BoxTrigger2D(Fixture2D sensor) : m_sensor(sensor) {}

    bool IsValid() const { return m_sensor.IsValid(); }
    explicit operator bool() const { return IsValid(); }

    /// The static body holding the area.
    RigidBody2D GetBody() const { return m_sensor.GetBody(); }
    /// The sensor fixture that trigger events name.
    Fixture2D GetFixture() const { return m_sensor; }

    /// World position of the box's centre, world units.
    Vec2 GetCenter() const;
    /// Rotation, degrees counter-clockwise.
    float GetAngle() const;
    /// Moves the area; bodies it now covers are reported at the next step.
    void SetTransform(Vec2 center, float angle);
    /// Full width and height, world units.
    Vec2 GetSize() const;

    std::uintptr_t GetUserData() const { return m_sensor.GetUserData(); }
    /// Sets the user data of both the sensor fixture and the body.
    void SetUserData(std::uintptr_t userData);

    friend bool operator==(const BoxTrigger2D&, const BoxTrigger2D&) = default;

private:
    Fixture2D m_sensor;
};

}  // namespace dr
