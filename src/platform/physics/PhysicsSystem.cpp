/*
 * Ties scene components to bodies, shapes and wheel joints in a 2D physics world and keeps objects
 * and bodies in agreement. Components build their physics part in Realize, and colliders and
 * joints whose body is not ready are tried again by StepPhysics. Each step has a fixed order:
 * build what is waiting, push object placements into bodies, step the world, copy freely moving
 * dynamic bodies back to their objects. A BodyLink remembers the last agreed placement, and a
 * difference from it is how a move by game code is noticed. Components find their system through a
 * registry keyed by engine, so it must exist before they are enabled.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dr {

namespace {

// Built at first use, so no initialisation order has to be arranged. The engine pointer is a key
// compared by address and is never dereferenced here, so it does no harm if the engine has already
// gone.
std::vector<std::pair<const Engine*, PhysicsSystem*>>& Registry() {
    static std::vector<std::pair<const Engine*, PhysicsSystem*>> registry;
    return registry;
}

int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Positive degrees turn counter-clockwise: (1, 0) rotated by 90 gives about (0, 1).
Vec2 Rotated(Vec2 v, float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The object's world position and rotation (degrees), as the links compare them.
void ReadPlacement(const SceneObject& object, Vec2& position, float& rotation) {
    position = object.position().xy();
    rotation = object.rotation();
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

}  // namespace

// PhysicsSystem ----------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine, const WorldDef& def) : engine_(engine), world_(def) {
    links_.reserve(128);
    bodies_.reserve(64);
    colliders_.reserve(128);
    joints_.reserve(32);
    auto& registry = Registry();
    // A new engine can land on the address of a dead one, and a second system can be made for the
    // same engine. Dropping the earlier entry first keeps one entry per address, so Of returns the
    // newest system.
    std::erase_if(registry, [&](const auto& entry) { return entry.first == &engine; });
    registry.emplace_back(&engine, this);
    world_.SetTriggerCallback([this](const TriggerEvent& event) { OnTrigger(event); });
    engine_.AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    // The engine may be gone already: only what this system holds is touched here.
    ForgetComponents();
}

void PhysicsSystem::Detach() {
    // RemoveSystem needs a live engine, so that call is made here and not in the destructor. After
    // a Detach the destructor runs ForgetComponents again on empty lists, which does nothing.
    if (!attached_) return;
    attached_ = false;
    engine_.RemoveSystem(this);
    ForgetComponents();
}

void PhysicsSystem::ForgetComponents() {
    // Matching on the system, not the engine, spares an entry that a newer system has made for the
    // same engine. The components listed below get a null system_, so their later Release calls
    // skip the world instead of using one that may be gone.
    std::erase_if(Registry(), [&](const auto& entry) { return entry.second == this; });
    // The world goes with this system: every component still alive forgets its handles.
    for (RigidBody2DComponent* b : bodies_) {
        b->link_.body = {};
        b->system_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixture_ = {};
        c->ownBody_.body = {};
        c->system_ = nullptr;
    }
    for (WheelJoint2DComponent* j : joints_) {
        j->joint_ = {};
        j->system_ = nullptr;
    }
    links_.clear();
    bodies_.clear();
    colliders_.clear();
    joints_.clear();
}

PhysicsSystem* PhysicsSystem::Of(const Engine& engine) {
    for (const auto& [e, system] : Registry())
        if (e == &engine) return system;
    return nullptr;
}

void PhysicsSystem::AddLink(BodyLink& link) {
    if (std::find(links_.begin(), links_.end(), &link) != links_.end()) return;
    // Keeps links_ sorted by depth, with equal depths in order of arrival: into depths 0, 1, 1, 2
    // a new 1 goes just before the 2. The depth must therefore be filled in before AddLink is
    // called.
    auto at = std::upper_bound(links_.begin(), links_.end(), link.depth,
                               [](int depth, const BodyLink* other) { return depth < other->depth; });
    links_.insert(at, &link);
}

void PhysicsSystem::RemoveLink(BodyLink& link) { EraseOne(links_, &link); }

void PhysicsSystem::AddCollider(Collider2D& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
}

void PhysicsSystem::RemoveCollider(Collider2D& collider) { EraseOne(colliders_, &collider); }

void PhysicsSystem::AddJoint(WheelJoint2DComponent& joint) {
    if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

void PhysicsSystem::RemoveJoint(WheelJoint2DComponent& joint) { EraseOne(joints_, &joint); }

void PhysicsSystem::StepPhysics(Engine&) {
    if (!attached_) return;
    // 1. Shapes and joints whose bodies could not be made yet (an ancestor became active later).
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (!colliders_[i]->fixture_.IsValid() && !colliders_[i]->failed_) colliders_[i]->Realize();
    // Joints come after shapes because CreateWheelJoint derives the spring from the masses the two
    // bodies have at that moment, and the shapes supply mass.
    for (std::size_t i = 0; i < joints_.size(); ++i)
        if (!joints_[i]->joint_.IsValid() && !joints_[i]->failed_) joints_[i]->Realize();

    // 2. Bodies go where game code put their objects.
    for (BodyLink* link : links_) {
        Vec2 position;
        float rotation;
        ReadPlacement(*link->object, position, rotation);
        // Exact comparison is intended: the last values were read from the same object through
        // ReadPlacement, so an untouched object compares equal.
        const bool moved = position != link->lastPosition || rotation != link->lastRotation;
        // Contacts and joints can push such a body during the world's step, so it is put back even
        // when its object has not moved. Static and kinematic bodies take the cheaper branch below
        // and are placed when their object's placement changes.
        if (link->objectDrives && link->body.GetType() == BodyType::Dynamic) {
            // A dynamic body on its own law: held exactly at its object, at rest, every step.
            link->body.SetTransform(position, rotation);
            link->body.SetLinearVelocity({});
            link->body.SetAngularVelocity(0);
        } else if (moved) {
            link->body.SetTransform(position, rotation);
        }
        link->lastPosition = position;
        link->lastRotation = rotation;
    }

    // 3. The world's step; its trigger entries are delivered from inside (OnTrigger).
    world_.Step();

    // 4. Objects go where their dynamic bodies went, parents before children.
    for (BodyLink* link : links_) {
        // The remembered placement is left alone for these links. If a parent moved in this loop
        // carries such an object along, the difference shows up as a move in part 2 of the next
        // step.
        if (link->objectDrives) continue;
        SceneObject& object = *link->object;
        const Vec2 p = link->body.GetPosition();
        object.SetPosition({p.x, p.y, object.position().z});
        object.SetRotation(link->body.GetAngle());
        // Read back rather than copied from the body, because the object may return slightly
        // rounded values after its setters. Storing the body's own numbers could make the next
        // step mistake that rounding for a move by game code.
        ReadPlacement(object, link->lastPosition, link->lastRotation);
    }
    // A child synced after its parent moved keeps what it read; a parent never follows a child.
}

// Runs inside world_.Step(), between the two loops over links_, so handlers may create or release
// bodies without disturbing either loop. Objects of dynamic bodies still stand where they were
// before the step, since part 4 has not run. Fixtures with user data 0 belong to no component and
// are passed over, as is the trigger component itself.
void PhysicsSystem::OnTrigger(const TriggerEvent& event) {
    if (!event.trigger.IsValid() || !event.otherFixture.IsValid()) return;
    auto* trigger = reinterpret_cast<Collider2D*>(event.trigger.GetUserData());
    auto* other = reinterpret_cast<Collider2D*>(event.otherFixture.GetUserData());
    if (!trigger || !other || !trigger->IsAlive() || !other->IsAlive() || !trigger->isTrigger) return;
    engine_.ForEachBehaviourOn(trigger->object(), [trigger, other](Behaviour& b) {
        if (&b != trigger) b.OnTriggerEntered(*other);
    });
}

// RigidBody2DComponent ---------------------------------------------------------------------

Vec2 RigidBody2DComponent::velocity() const {
    return link_.body.IsValid() ? link_.body.GetLinearVelocity() : pendingVelocity_;
}

void RigidBody2DComponent::SetVelocity(Vec2 v) {
    // Kept even when a body exists; Realize gives it to the next body that is made. Calling this
    // before the body exists therefore sets its starting velocity.
    pendingVelocity_ = v;
    if (link_.body.IsValid()) link_.body.SetLinearVelocity(v);
}

float RigidBody2DComponent::angularVelocity() const {
    return link_.body.IsValid() ? link_.body.GetAngularVelocity() : 0.0f;
}

float RigidBody2DComponent::mass() const { return link_.body.IsValid() ? link_.body.GetMass() : 0.0f; }

void RigidBody2DComponent::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // A refused value leaves the earlier mass in place, and pendingMass_ above 0 is what Realize
    // takes to mean that a mass was chosen.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) return;
    pendingMass_ = kilograms;
    if (link_.body.IsValid()) link_.body.SetMass(kilograms);
}

Vec2 RigidBody2DComponent::centerOfMass() const {
    if (link_.body.IsValid()) return link_.body.GetCenterOfMassLocal();
    return hasPendingCenter_ ? pendingCenter_ : Vec2{};
}

void RigidBody2DComponent::SetCenterOfMass(Vec2 localPoint) {
    if (!std::isfinite(localPoint.x) || !std::isfinite(localPoint.y)) return;
    hasPendingCenter_ = true;
    pendingCenter_ = localPoint;
    if (link_.body.IsValid()) link_.body.SetCenterOfMass(localPoint);
}

bool RigidBody2DComponent::Realize() {
    if (link_.body.IsValid()) return true;
    if (!IsAlive() || !isActiveAndEnabled()) return false;
    PhysicsSystem* system = system_ ? system_ : PhysicsSystem::Of(engine());
    if (!system) return false;
    system_ = system;

    BodyDef def;
    def.type = bodyType;
    ReadPlacement(object(), def.position, def.angle);
    def.linearVelocity = pendingVelocity_;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    const bool drivenByObject = bodyType != BodyType::Dynamic || followsObject;
    // A body placed by its object gets no gravity, which would otherwise pull a followsObject body
    // away within each step before part 2 puts it back.
    def.gravityScale = drivenByObject ? 0.0f : gravityScale;
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    def.allowSleep = allowSleep;
    def.userData = reinterpret_cast<std::uintptr_t>(this);
    RigidBody2D body = system->world().CreateBody(def);
    if (!body.IsValid()) {
        Log::Errorf("the body of {} could not be made", object().name);
        return false;
    }
    link_.object = &object();
    link_.body = body;
    link_.objectDrives = drivenByObject;
    // The link starts from the placement the body was created with, so the first step does not see
    // a move that never happened.
    link_.lastPosition = def.position;
    link_.lastRotation = def.angle;
    link_.depth = DepthOf(object());
    if (pendingMass_ > 0) body.SetMass(pendingMass_);
    if (hasPendingCenter_) body.SetCenterOfMass(pendingCenter_);
    system->AddLink(link_);
    if (std::find(system->bodies_.begin(), system->bodies_.end(), this) == system->bodies_.end())
        system->bodies_.push_back(this);
    // Shapes that were waiting for this body.
    for (std::size_t i = 0; i < system->colliders_.size(); ++i) {
        Collider2D* c = system->colliders_[i];
        if (!c->fixture_.IsValid() && !c->failed_) c->Realize();
    }
    return true;
}

// Destroying the body also empties the handles of its shapes and joints, so StepPhysics finds them
// invalid and looks for a body again. The linear velocity is saved first and handed to the next
// body; the angular velocity is not.
void RigidBody2DComponent::Release() {
    if (!system_) return;
    if (link_.body.IsValid()) {
        pendingVelocity_ = link_.body.GetLinearVelocity();
        system_->world().DestroyBody(link_.body);   // its shapes and joints go with it
    }
    link_.body = {};
    system_->RemoveLink(link_);
}

void RigidBody2DComponent::OnEnabled() { Realize(); }

void RigidBody2DComponent::OnDisabled() {
    Release();
    // Overrides what Release has just saved: a body that is disabled and enabled again starts at
    // rest.
    pendingVelocity_ = {};
}

void RigidBody2DComponent::OnDestroyed() {
    Release();
    if (system_) EraseOne(system_->bodies_, this);
    system_ = nullptr;
}

// Collider2D -------------------------------------------------------------------------------

bool Collider2D::Realize() {
    if (fixture_.IsValid()) return true;
    if (failed_ || !IsAlive() || !isActiveAndEnabled()) return false;
    PhysicsSystem* system = system_ ? system_ : PhysicsSystem::Of(engine());
    if (!system) return false;
    system_ = system;

    // The body on this object, else on the nearest ancestor.
    RigidBody2DComponent* rb = nullptr;
    // Walks upwards and stops at the first enabled body component, so a disabled one is skipped in
    // favour of an ancestor further up.
    for (const SceneObject* o = &object(); o && !rb; o = o->parent())
        if (auto* candidate = o->GetComponent<RigidBody2DComponent>(); candidate && candidate->enabled())
            rb = candidate;

    FixtureDef def;
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = isTrigger;
    def.filter = filter;
    def.userData = reinterpret_cast<std::uintptr_t>(this);

    Vec2 objectPosition;
    float objectRotation;
    ReadPlacement(object(), objectPosition, objectRotation);
    RigidBody2D body;
    Vec2 localOffset = offset;
    float localAngle = 0;
    if (rb) {
        if (!rb->Realize()) return false;   // tried again before the next step
        attached_ = rb;
        body = rb->body();
        // Sizes and offsets are world units along the object's axes; scale does not apply.
        localOffset = body.GetLocalPoint(objectPosition + Rotated(offset, objectRotation));
        localAngle = objectRotation - body.GetAngle();
    } else {
        // With no body up the chain the shape gets a static body of its own. Its link is marked as
        // driven by the object, so part 2 moves it along and part 4 never writes to the object.
        attached_.Reset();
        if (!ownBody_.body.IsValid()) {
            BodyDef bodyDef;
            bodyDef.type = BodyType::Static;
            bodyDef.position = objectPosition;
            bodyDef.angle = objectRotation;
            bodyDef.userData = reinterpret_cast<std::uintptr_t>(this);
            ownBody_.body = system->world().CreateBody(bodyDef);
            if (!ownBody_.body.IsValid()) {
                failed_ = true;
                return false;
            }
            ownBody_.object = &object();
            ownBody_.objectDrives = true;
            ownBody_.lastPosition = objectPosition;
            ownBody_.lastRotation = objectRotation;
            ownBody_.depth = DepthOf(object());
            system->AddLink(ownBody_);
        }
        body = ownBody_.body;
    }

    fixture_ = shape == Shape::Box ? body.AddBox(size, def, localOffset, localAngle)
                                   : body.AddCircle(radius, def, localOffset);
    if (!fixture_.IsValid()) {
        Log::Errorf("the collider of {} was refused (size or material)", object().name);
        // Remembered so that StepPhysics does not try, and log, the same refusal every step.
        // OnEnabled clears it, so enabling the component again gives it a new chance.
        failed_ = true;
        return false;
    }
    return true;
}

void Collider2D::Release() {
    if (!system_) return;
    if (fixture_.IsValid()) {
        // A shape on a rigid body's body is removed by itself, since that body lives on. A shape
        // on the collider's own static body goes with that body below.
        if (RigidBody2D body = fixture_.GetBody(); body.IsValid() && body != ownBody_.body) body.DestroyFixture(fixture_);
    }
    fixture_ = {};
    if (ownBody_.body.IsValid()) system_->world().DestroyBody(ownBody_.body);
    ownBody_.body = {};
    system_->RemoveLink(ownBody_);
    attached_.Reset();
}

void Collider2D::OnEnabled() {
    PhysicsSystem* system = PhysicsSystem::Of(engine());
    // Without a system the collider is not registered, and StepPhysics retries registered
    // colliders alone.
    if (!system) return;
    system_ = system;
    failed_ = false;
    system->AddCollider(*this);
    Realize();
}

void Collider2D::OnDisabled() {
    Release();
    if (system_) system_->RemoveCollider(*this);
}

void Collider2D::OnDestroyed() {
    Release();
    if (system_) system_->RemoveCollider(*this);
    system_ = nullptr;
}

// WheelJoint2DComponent --------------------------------------------------------------------

float WheelJoint2DComponent::jointSpeed() const { return joint_.IsValid() ? joint_.GetJointSpeed() : 0.0f; }

JointMotor2D WheelJoint2DComponent::motor() const { return motor_; }

void WheelJoint2DComponent::SetMotor(JointMotor2D motor) {
    // Infinite or NaN values become 0 and so does a negative torque, which leaves a motor without
    // force rather than passing a bad number to the solver. The cleaned value is stored for
    // Realize too.
    if (!std::isfinite(motor.motorSpeed)) motor.motorSpeed = 0;
    if (!std::isfinite(motor.maxMotorTorque) || motor.maxMotorTorque < 0) motor.maxMotorTorque = 0;
    motor_ = motor;
    if (joint_.IsValid()) {
        joint_.SetMotorSpeed(motor.motorSpeed);
        joint_.SetMaxMotorTorque(motor.maxMotorTorque);
    }
}

bool WheelJoint2DComponent::Realize() {
    if (joint_.IsValid()) return true;
    if (failed_ || !IsAlive() || !isActiveAndEnabled()) return false;
    PhysicsSystem* system = system_ ? system_ : PhysicsSystem::Of(engine());
    if (!system) return false;
    system_ = system;
    RigidBody2DComponent* body = GetComponent<RigidBody2DComponent>();
    RigidBody2DComponent* wheel = connectedBody.Get();
    // A missing or inactive partner is not a failure: failed_ stays clear and StepPhysics asks
    // again before the next step.
    if (!body || !wheel || !body->Realize() || !wheel->Realize()) return false;

    WheelJointDef def;
    // The axis is given in the object's frame and the joint wants a world direction: (0, 1) on an
    // object turned by 90 becomes (-1, 0). The anchor stays empty, so the wheel is held at the
    // position it has right now.
    def.axis = Rotated(axis, object().rotation());
    def.frequency = frequency;
    def.dampingRatio = dampingRatio;
    def.enableLimit = enableLimit;
    def.lowerTranslation = lowerTranslation;
    def.upperTranslation = upperTranslation;
    def.enableMotor = useMotor;
    def.motorSpeed = motor_.motorSpeed;
    def.maxMotorTorque = motor_.maxMotorTorque;
    def.userData = reinterpret_cast<std::uintptr_t>(this);
    joint_ = system->world().CreateWheelJoint(body->body(), wheel->body(), def);
    if (!joint_.IsValid()) {
        Log::Errorf("the wheel joint of {} was refused", object().name);
        failed_ = true;
        return false;
    }
    return true;
}

void WheelJoint2DComponent::Release() {
    // When one of the bodies was destroyed first, the joint went with it and the handle already
    // reads as invalid, so nothing is destroyed twice.
    if (system_ && joint_.IsValid()) system_->world().DestroyJoint(joint_);
    joint_ = {};
}

void WheelJoint2DComponent::OnEnabled() {
    PhysicsSystem* system = PhysicsSystem::Of(engine());
    if (!system) return;
    system_ = system;
    failed_ = false;
    system->AddJoint(*this);
    Realize();
}

void WheelJoint2DComponent::OnDisabled() {
    Release();
    if (system_) system_->RemoveJoint(*this);
}

void WheelJoint2DComponent::OnDestroyed() {
    Release();
    if (system_) system_->RemoveJoint(*this);
    system_ = nullptr;
}

}  // namespace dr
