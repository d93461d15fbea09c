#pragma once

#include <vector>

#include "platform/EngineSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace dr {

class Engine;

/// The physics world of an engine, in its frame: once per physics step (after every
/// behaviour's physics hook) it places the bodies that follow their objects, steps the world,
/// moves the objects of the dynamic bodies to their bodies, and hands each trigger entry to the
/// behaviours on the trigger's object (`OnTriggerEntered` with the entering collider).
///
/// One per engine; it adds itself to the engine when made. Make it before the scenes load.
/// Nothing is allocated per step once the scene's bodies exist.
///
/// Its end, either way round: the engine may go first (its objects then remove their bodies
/// from the world as they go), after the owner has taken the system out of the frame
/// (RemoveSystem), as with every system; or the system goes first, after Detach(), and the
/// objects still alive keep their places and move no more.
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine, const WorldDef& def = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The physics system of an engine, or null when it has none.
    static PhysicsSystem* Of(const Engine& engine);

    PhysicsWorld& world() { return world_; }
    Engine& engine() const { return engine_; }

    void StepPhysics(Engine&) override;
    /// Leaves the engine's frame and forgets every physics part of its objects; the world stays
    /// until the system is destroyed. For a system that goes before its engine.
    void Detach();

    /// Bodies moved by the system (for tests and the benchmark).
    std::size_t linkCount() const { return links_.size(); }

private:
    friend class RigidBody2DComponent;
    friend class Collider2D;
    friend class WheelJoint2DComponent;

    void AddLink(BodyLink& link);
    void RemoveLink(BodyLink& link);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddJoint(WheelJoint2DComponent& joint);
    void RemoveJoint(WheelJoint2DComponent& joint);
    void OnTrigger(const TriggerEvent& event);
    void ForgetComponents();

    Engine& engine_;
    bool attached_ = true;
    PhysicsWorld world_;
    std::vector<BodyLink*> links_;                    // parents before children
    std::vector<RigidBody2DComponent*> bodies_;       // every registered body component
    std::vector<Collider2D*> colliders_;
    std::vector<WheelJoint2DComponent*> joints_;
};

}  // namespace dr
