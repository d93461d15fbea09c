#pragma once

#include <cstdint>

#include "platform/physics/PhysicsTypes.h"

namespace dr {

class RigidBody2D;

/// One collision shape on a body (a box, circle or convex polygon) with its material.
/// A weak handle: it reads as empty (IsValid false, setters do nothing, getters give 0) once
/// the fixture or its body is destroyed. It must not be used after its world is gone.
class Fixture2D {
public:
    Fixture2D() = default;
    explicit Fixture2D(physics_detail::Handle handle) : m_handle(handle) {}

    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }

    RigidBody2D GetBody() const;

    /// A sensor reports entering bodies and never pushes (fixed at creation).
    bool IsSensor() const;

    /// Kilograms per square unit; changing it recomputes the body's mass (a mass or centre of
    /// mass set on the body stays). Negative values are refused.
    float GetDensity() const;
    bool SetDensity(float density);
    /// Coulomb friction coefficient, 0 or more.
    float GetFriction() const;
    bool SetFriction(float friction);
    /// Bounciness, 0 or more.
    float GetRestitution() const;
    bool SetRestitution(float restitution);

    CollisionFilter GetFilter() const;
    /// Takes effect at the next step; touching pairs that the new filter forbids end there.
    void SetFilter(const CollisionFilter& filter);

    std::uintptr_t GetUserData() const;
    void SetUserData(std::uintptr_t userData);

    physics_detail::Handle handle() const { return m_handle; }
    friend bool operator==(const Fixture2D&, const Fixture2D&) = default;

private:
    physics_detail::Handle m_handle;
};

}  // namespace dr
