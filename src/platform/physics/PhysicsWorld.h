#pragma once

#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/physics/BoxTrigger2D.h"
#include "platform/physics/Fixture2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace dr {

/// A body entered a trigger: a sensor fixture began to overlap a solid fixture of another
/// body. Reported once per entry of a (sensor, body) pair: a body with several fixtures in the
/// area counts as one entry, and it enters again only after all of them have left.
/// Sensors do not report each other.
struct TriggerEvent {
    /// The sensor fixture entered, and its body.
    Fixture2D trigger;
    RigidBody2D triggerBody;
    /// The first fixture of the entering body to touch the area, and that body.
    Fixture2D otherFixture;
    RigidBody2D otherBody;
};

/// The 2D physics world: bodies, wheel joints and trigger areas, advanced by fixed steps of
/// kPhysicsStep. Main thread only.
///
/// Trigger entries found during a step are queued in buffers reserved once and handed to the
/// trigger callback after the step, in the order found. The callback may create and destroy
/// bodies, fixtures and joints; an entry whose trigger or body is destroyed before its turn
/// is dropped. Once running, a step allocates nothing.
///
/// Handles (bodies, fixtures, joints, triggers) are weak and outlive their objects safely, but
/// not the world: destroying the world destroys everything in it.
class PhysicsWorld {
public:
    using TriggerCallback = std::function<void(const TriggerEvent&)>;

    explicit PhysicsWorld(const WorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// World units per second squared.
    Vec2 GetGravity() const;
    void SetGravity(Vec2 gravity);

    /// Advances the world by kPhysicsStep seconds (in the sub-steps of its WorldDef), clears
    /// the applied forces, then delivers the step's trigger entries. False, and nothing
    /// happens, if called from inside the trigger callback.
    bool Step();
    /// Steps taken so far.
    std::uint64_t GetStepCount() const;

    /// Called after each step with every trigger entry of that step. Set it once; an empty
    /// function drops the entries.
    void SetTriggerCallback(TriggerCallback callback);

    /// A body with no fixtures yet. Empty handle if a number of the definition is not finite.
    RigidBody2D CreateBody(const BodyDef& def);
    /// Destroys the body, its fixtures and its joints. False if the handle is already empty.
    bool DestroyBody(RigidBody2D body);

    /// Joins `wheel` to `body`. Empty handle if either is empty or they are the same body,
    /// the axis is zero, a number is not finite, the frequency or damping ratio is negative,
    /// or the limits are the wrong way round.
    WheelJoint2D CreateWheelJoint(RigidBody2D body, RigidBody2D wheel, const WheelJointDef& def);
    /// False if the handle is already empty.
    bool DestroyJoint(WheelJoint2D joint);

    /// A static body with one sensor box. Empty handle if the size is not positive or a
    /// number is not finite.
    BoxTrigger2D CreateBoxTrigger(const BoxTriggerDef& def);
    /// Destroys the trigger's body. False if the handle is already empty.
    bool DestroyTrigger(BoxTrigger2D trigger);

    int GetBodyCount() const;
    int GetJointCount() const;
    /// Pairs of fixtures whose bounding boxes overlap (touching or not).
    int GetContactCount() const;

private:
    std::unique_ptr<physics_detail::WorldImpl> m_impl;
};

}  // namespace dr
