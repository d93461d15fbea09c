#pragma once

// The physics parts of a scene object: its rigid body, its collision shapes and the wheel
// joints it holds. They are behaviours so that the engine's life hooks make and remove the
// physics objects with the scene object: a body appears when its object becomes active in a
// live scene (at its transform of that moment) and goes when the object is hidden or destroyed.
// The physics system (PhysicsSystem) steps the world and moves the objects of dynamic bodies.

#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Fixture2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace dr {

class PhysicsSystem;
class Collider2D;

/// Where a body and its scene object meet: which one moves the other, and what the other
/// side last saw, so that a move made by game code is noticed. Kept by the physics system.
struct BodyLink {
    SceneObject* object = nullptr;
    RigidBody2D body;
    /// The object moves the body (static and kinematic bodies, and dynamic bodies that follow
    /// their own law); otherwise the body moves the object after every step.
    bool objectDrives = false;
    /// The object's world position and rotation (degrees) as of the last sync.
    Vec2 lastPosition;
    float lastRotation = 0;
    /// Depth of the object in its tree: parents are synced before their children.
    int depth = 0;
};

/// A 2D rigid body on this object. Its colliders are the Collider2D components on this object
/// and on descendants that have no body of their own.
class RigidBody2DComponent : public Behaviour {
public:
    // Definition, read when the body is made ------------------------------------------------
    BodyType bodyType = BodyType::Dynamic;
    /// Slows the linear and the angular velocity, per second.
    float linearDamping = 0;
    float angularDamping = 0;
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1;
    bool fixedRotation = false;
    bool bullet = false;
    bool allowSleep = true;
    /// A dynamic body that the game moves through its object's transform (a car that follows
    /// its own pace law): the body is held where the object is, at rest and without gravity,
    /// before every step, and so still meets trigger areas, which only dynamic bodies enter.
    /// Static and kinematic bodies always follow their object (a kinematic body's velocity is
    /// not used).
    bool followsObject = false;

    // Live state (the values given before the body exists are used when it is made) ---------
    /// Velocity of the centre of mass, world units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    /// Kilograms; 0 until made (or for static and kinematic bodies).
    float mass() const;
    /// Overrides the mass the colliders give, kilograms (kept when colliders change).
    void SetMass(float kilograms);
    /// Centre of mass in the body's own coordinates, world units.
    Vec2 centerOfMass() const;
    /// Moves the centre of mass to a point in the body's own coordinates (world units).
    void SetCenterOfMass(Vec2 localPoint);

    /// The physics body, empty until the object is live and active with a physics system.
    RigidBody2D body() const { return link_.body; }
    bool isRealized() const { return link_.body.IsValid(); }
    /// Makes the body now if it can be made (the object is active in a live scene and a
    /// physics system runs); true when it exists. Called by the colliders and joints.
    bool Realize();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsSystem;
    void Release();

    BodyLink link_;
    PhysicsSystem* system_ = nullptr;
    Vec2 pendingVelocity_;
    float pendingMass_ = 0;
    bool hasPendingCenter_ = false;
    Vec2 pendingCenter_;
};

/// A collision shape on this object: a box or a circle, solid or a trigger area. It belongs to
/// the rigid body on this object or on the nearest ancestor; without one it gets a static body
/// of its own that follows the object (the road, the finish line). Its fields are read when the
/// shape is made (the object becoming active); set them in the scene builder or template.
class Collider2D : public Behaviour {
public:
    enum class Shape : std::uint8_t { Box, Circle };

    Shape shape = Shape::Box;
    /// Full width and height of a box, world units.
    Vec2 size{1, 1};
    /// Radius of a circle, world units.
    float radius = 0.5f;
    /// Centre of the shape in this object's coordinates, world units.
    Vec2 offset;
    /// Kilograms per square unit.
    float density = 1;
    /// Coulomb friction coefficient; two touching shapes use the square root of the product.
    float friction = 0.4f;
    float restitution = 0;
    /// A trigger area reports the bodies entering it to the behaviours of this object
    /// (OnTriggerEntered) and never pushes.
    bool isTrigger = false;
    CollisionFilter filter;

    /// The body this shape belongs to (empty for a shape with a static body of its own).
    RigidBody2DComponent* attachedRigidbody() const { return attached_.Get(); }
    Fixture2D fixture() const { return fixture_; }

    /// Makes the shape now if its body can be made; true when it exists.
    bool Realize();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsSystem;
    friend class RigidBody2DComponent;
    void Release();

    Ref<RigidBody2DComponent> attached_;
    Fixture2D fixture_;
    BodyLink ownBody_;   // used when no rigid body is attached
    PhysicsSystem* system_ = nullptr;
    bool failed_ = false;   // the shape was refused (bad size or material); not tried again
};

/// The motor of a wheel joint: target speed and torque limit.
struct JointMotor2D {
    /// Target speed of the wheel relative to the body, degrees per second, forward negative.
    float motorSpeed = 0;
    /// Most torque the motor may apply, newton-metres (never below 0).
    float maxMotorTorque = 0;
};

/// A wheel joint held by the body on this object: the connected body (the wheel) turns on a
/// sprung axis. A car body lists its wheel joints in the order they were added.
class WheelJoint2DComponent : public Behaviour {
public:
    /// The wheel.
    Ref<RigidBody2DComponent> connectedBody;
    /// Direction of the suspension travel in this body's frame (straight up for a car).
    Vec2 axis{0, 1};
    /// Suspension spring: natural frequency in hertz, damping ratio.
    float frequency = 4;
    float dampingRatio = 0.7f;
    bool enableLimit = false;
    float lowerTranslation = 0;
    float upperTranslation = 0;
    bool useMotor = false;

    /// Angular speed of the wheel relative to the body, degrees per second, forward negative.
    float jointSpeed() const;
    /// The motor as last set (what was given before the joint exists, until it is made).
    JointMotor2D motor() const;
    void SetMotor(JointMotor2D motor);

    WheelJoint2D joint() const { return joint_; }
    /// Makes the joint now if both bodies can be made; true when it exists.
    bool Realize();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsSystem;
    void Release();

    WheelJoint2D joint_;
    PhysicsSystem* system_ = nullptr;
    JointMotor2D motor_;
    bool failed_ = false;
};

}  // namespace dr
