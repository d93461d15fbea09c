#pragma once

#include <cstdint>
#include <span>

#include "platform/Math.h"
#include "platform/physics/Fixture2D.h"
#include "platform/physics/PhysicsTypes.h"

namespace dr {

/// A 2D rigid body of a PhysicsWorld. Made and destroyed by the world.
/// A weak handle: once the body is destroyed it reads as empty (IsValid false, setters do
/// nothing, getters give zeros). It must not be used after its world is gone.
///
/// Mass: the fixtures give the mass, centre of mass and rotational inertia. SetMass and
/// SetCenterOfMass override them and the overrides stay when fixtures are added or removed
/// or the type changes, until ResetMassProperties. Only a dynamic body has mass; static and
/// kinematic bodies keep the overrides for when they become dynamic.
class RigidBody2D {
public:
    RigidBody2D() = default;
    explicit RigidBody2D(physics_detail::Handle handle) : m_handle(handle) {}

    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }

    // ---- collision shapes --------------------------------------------------------------
    /// A box of full width and height `size` (world units), its centre at `offset` in body
    /// coordinates, rotated by `angle` degrees. Empty handle if the size is not positive or
    /// the material is bad (negative density, friction or restitution, not finite).
    Fixture2D AddBox(Vec2 size, const FixtureDef& def = {}, Vec2 offset = {}, float angle = 0);
    /// A circle of `radius` world units centred at `offset` in body coordinates.
    Fixture2D AddCircle(float radius, const FixtureDef& def = {}, Vec2 offset = {});
    /// The convex hull of 3 to 8 points in body coordinates (world units). Empty handle if
    /// there are fewer than 3 or more than 8 points, a point is not finite, or the hull has
    /// (next to) no area.
    Fixture2D AddPolygon(std::span<const Vec2> points, const FixtureDef& def = {});
    /// Removes one of this body's fixtures. False if it is not (or no longer) one of them.
    bool DestroyFixture(Fixture2D fixture);
    /// Number of fixtures on the body.
    int GetFixtureCount() const;

    // ---- type and state ----------------------------------------------------------------
    BodyType GetType() const;
    void SetType(BodyType type);
    /// A disabled body takes no part in the simulation (no contacts, no triggers) but keeps
    /// its fixtures and joints.
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsAwake() const;
    void SetAwake(bool awake);
    void SetSleepingAllowed(bool allowed);
    bool IsFixedRotation() const;
    void SetFixedRotation(bool fixed);
    bool IsBullet() const;
    void SetBullet(bool bullet);

    // ---- placement and motion ----------------------------------------------------------
    /// World position of the body's origin, world units.
    Vec2 GetPosition() const;
    /// Rotation, degrees counter-clockwise (not wrapped: two turns read 720).
    float GetAngle() const;
    /// Places the body's origin at `position` (world units) rotated by `angle` degrees, and
    /// wakes it. Contacts and triggers see the new place at the next step.
    void SetTransform(Vec2 position, float angle);
    /// Velocity of the centre of mass, world units per second.
    Vec2 GetLinearVelocity() const;
    void SetLinearVelocity(Vec2 velocity);
    /// Angular velocity, degrees per second counter-clockwise.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Velocity of a world point fixed to the body, world units per second.
    Vec2 GetVelocityAtWorldPoint(Vec2 worldPoint) const;
    /// Linear damping, per second.
    float GetLinearDamping() const;
    void SetLinearDamping(float damping);
    /// Angular damping, per second.
    float GetAngularDamping() const;
    void SetAngularDamping(float damping);
    /// Multiplier of the world's gravity for this body.
    float GetGravityScale() const;
    void SetGravityScale(float scale);

    /// Body coordinates -> world coordinates (world units).
    Vec2 GetWorldPoint(Vec2 localPoint) const;
    /// World coordinates -> body coordinates (world units).
    Vec2 GetLocalPoint(Vec2 worldPoint) const;

    // ---- forces (dynamic bodies; each wakes the body; act during the next step) --------
    /// `force` newtons (world frame) at `worldPoint`: pushes and, off the centre of mass, turns.
    void ApplyForce(Vec2 force, Vec2 worldPoint);
    /// `force` newtons (world frame) at the centre of mass: pushes without turning.
    void ApplyForceToCenter(Vec2 force);
    /// Torque, newton-metres counter-clockwise.
    void ApplyTorque(float torque);
    /// Impulse, newton-seconds, at `worldPoint`: changes the velocity at once.
    void ApplyLinearImpulse(Vec2 impulse, Vec2 worldPoint);

    // ---- mass ----------------------------------------------------------------------------
    /// Kilograms (0 for static and kinematic bodies).
    float GetMass() const;
    /// Overrides the mass, kilograms, keeping the centre of mass and scaling the rotational
    /// inertia with it. False (nothing changes) unless `kilograms` is positive and finite.
    bool SetMass(float kilograms);
    /// Rotational inertia about the centre of mass, kilogram square units.
    float GetInertia() const;
    /// Centre of mass in body coordinates, world units.
    Vec2 GetCenterOfMassLocal() const;
    /// Centre of mass in world coordinates, world units.
    Vec2 GetCenterOfMassWorld() const;
    /// Moves the centre of mass to `localPoint` (body coordinates, world units). The mass and
    /// the rotational inertia about the centre of mass stay as they are; the body's origin
    /// stays in place. False (nothing changes) if the point is not finite or so far from the
    /// origin that the inertia can no longer be held in single precision.
    bool SetCenterOfMass(Vec2 localPoint);
    /// Back to the mass and centre of mass that the fixtures give.
    void ResetMassProperties();

    std::uintptr_t GetUserData() const;
    void SetUserData(std::uintptr_t userData);

    physics_detail::Handle handle() const { return m_handle; }
    friend bool operator==(const RigidBody2D&, const RigidBody2D&) = default;

private:
    physics_detail::Handle m_handle;
};

}  // namespace dr
