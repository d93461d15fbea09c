#pragma once

// The plain data of the 2D physics layer: units, definitions with their defaults, and the
// handle form shared by bodies, fixtures and joints. Nothing here knows the physics library.
//
// Units, everywhere in this layer:
//   length          world units (one unit is one metre)
//   angle           degrees, counter-clockwise positive (a wheel rolling towards +x turns
//                   clockwise, so its angular speed is negative)
//   time            game seconds
//   mass            kilograms; density in kilograms per square unit
//   force           newtons; torque newton-metres

#include <cstdint>
#include <optional>

#include "platform/Math.h"

namespace dr {

/// Length of one physics step, game seconds. Every PhysicsWorld::Step advances by exactly this.
inline constexpr float kPhysicsStep = 0.02f;

namespace physics_detail {
class WorldImpl;

/// What a body, fixture or joint handle holds: the world, a slot and the slot's generation
/// at the time the object was made. Once the object is destroyed the slot's generation moves
/// on and every old handle to it reads as empty.
struct Handle {
    WorldImpl* world = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live generation
    friend constexpr bool operator==(const Handle&, const Handle&) = default;
};
}  // namespace physics_detail

enum class BodyType : std::uint8_t {
    /// Never moves; infinite mass. The road, the trigger areas.
    Static,
    /// Moved by its own law through its velocity or SetTransform; infinite mass, pushes dynamic
    /// bodies aside, feels no force. Touches only dynamic bodies: a kinematic body never enters
    /// a static or kinematic trigger.
    Kinematic,
    /// Moved by forces, gravity, contacts and joints.
    Dynamic,
};

/// Which fixtures may touch. Two fixtures touch when each one's category is in the other's
/// mask (and, for a non-zero group, see `group`). The cars of two lanes each take a category of
/// their own and leave the other lane's category out of their mask; both keep the road's.
struct CollisionFilter {
    /// The one bit (usually) naming what this fixture is.
    std::uint16_t category = 0x0001;
    /// The categories this fixture touches.
    std::uint16_t mask = 0xFFFF;
    /// Same positive group: always touch; same negative group: never touch; otherwise the
    /// category and mask decide.
    std::int16_t group = 0;
    friend constexpr bool operator==(const CollisionFilter&, const CollisionFilter&) = default;
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    /// World position of the body's origin, world units.
    Vec2 position;
    /// Rotation, degrees counter-clockwise.
    float angle = 0;
    /// Velocity of the body's origin at creation, world units per second.
    Vec2 linearVelocity;
    /// Angular velocity, degrees per second counter-clockwise.
    float angularVelocity = 0;
    /// Slows the linear velocity, per second (0 = none).
    float linearDamping = 0;
    /// Slows the angular velocity, per second (0 = none).
    float angularDamping = 0;
    /// Multiplies the world's gravity for this body (1 = normal, 0 = floats).
    float gravityScale = 1;
    /// The body never rotates.
    bool fixedRotation = false;
    /// Continuous collision against other moving bodies too (not only against static ones).
    bool bullet = false;
    /// The body may fall asleep when it comes to rest (any touch, force or new velocity wakes it).
    bool allowSleep = true;
    /// Free for the owner, e.g. to find the component again from a trigger event.
    std::uintptr_t userData = 0;
};

/// The material and the role of one collision shape on a body.
struct FixtureDef {
    /// Kilograms per square unit; the body's mass is the sum over its fixtures. A dynamic body
    /// whose fixtures are all of density 0 has mass 0 and does not fall (give it SetMass).
    float density = 1;
    /// Coulomb friction coefficient, 0 or more; two fixtures use the square root of the product.
    float friction = 0.2f;
    /// Bounciness, 0 (none) to 1 (elastic); two fixtures use the larger.
    float restitution = 0;
    /// A sensor only reports bodies that enter it (see PhysicsWorld trigger events); it never
    /// pushes. Fixed at creation.
    bool isSensor = false;
    CollisionFilter filter;
    std::uintptr_t userData = 0;
};

/// A wheel on a suspension: the wheel body slides along an axis fixed in the car body and
/// turns freely, or driven by a motor.
struct WheelJointDef {
    /// World point at which the wheel body is held, world units. Empty: the wheel body's own
    /// position (its centre) at creation.
    std::optional<Vec2> anchor;
    /// World direction of the suspension travel at creation (taken into the car body's frame);
    /// straight up for a car standing on the road. Need not be of unit length; must not be zero.
    Vec2 axis{0, 1};
    /// Natural frequency of the suspension spring, hertz; 0 = no spring (the wheel then slides
    /// freely between the limits). The spring's mass is the reduced mass of the two bodies,
    /// m1·m2/(m1+m2), which for a heavy body on a light wheel is about the wheel's mass.
    float frequency = 4;
    /// Damping ratio of the suspension, 0 (none) .. 1 (critical) and above.
    float dampingRatio = 0.7f;
    /// Limit the suspension travel to lowerTranslation..upperTranslation.
    bool enableLimit = false;
    /// Suspension travel limits along the axis, world units from the anchor (lower <= upper).
    float lowerTranslation = 0;
    float upperTranslation = 0;
    bool enableMotor = false;
    /// Motor target speed of the wheel relative to the body, degrees per second; forward
    /// (rolling towards +x) is negative.
    float motorSpeed = 0;
    /// Most torque the motor may apply, newton-metres; a negative value is taken as 0.
    float maxMotorTorque = 0;
    /// The two joined bodies also collide with each other.
    bool collideConnected = false;
    std::uintptr_t userData = 0;
};

/// A box area that reports the dynamic bodies entering it (finish line, zones).
struct BoxTriggerDef {
    /// World position of the box's centre, world units.
    Vec2 center;
    /// Full width and height of the box, world units (not half-extents).
    Vec2 size{1, 1};
    /// Rotation, degrees counter-clockwise.
    float angle = 0;
    CollisionFilter filter;
    /// Given to both the trigger's body and its sensor fixture.
    std::uintptr_t userData = 0;
};

struct WorldDef {
    /// World units per second squared.
    Vec2 gravity{0, -9.81f};
    /// The step is solved as this many equal sub-steps (1 or more). Each sub-step limits a
    /// body's rotation to a quarter turn and its travel to 2 units, so with 4 sub-steps of
    /// 0.005 s a wheel can turn up to 18 000 degrees per second and a body move up to 400 units
    /// per second (one sub-step: 4 500 degrees and 100 units per second).
    int substeps = 4;
    /// Constraint solver passes per sub-step, for velocities and for positions.
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Room reserved once for the trigger entries of one step and for the areas being
    /// overlapped at a time; beyond it the buffers grow (an allocation) rather than lose one.
    int triggerEventCapacity = 64;
    int triggerOverlapCapacity = 256;
    /// Box2D's broad phase and contact pool only ever grow, the first time a step finds more
    /// overlapping pairs or contacts than before. At creation the world piles up this many
    /// fixtures once and removes them again, which sizes them for n·(n-1)/2 pairs and n
    /// contacts found in one step, so that no step of a running race has to grow them.
    int broadPhaseReserve = 48;
};

}  // namespace dr
