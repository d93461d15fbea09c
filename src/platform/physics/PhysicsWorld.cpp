/*
 * Wraps a Box2D world behind handles, degrees and plain definitions. PhysicsWorld checks that a
 * handle belongs to it and is still live, then passes the Box2D object to WorldImpl, which does
 * the work and keeps a slot with a record for each body, fixture and joint. Every creation and
 * destruction has to update the slot as well as Box2D, or handles would lie. During a step the
 * contact callbacks just note which bodies entered which sensors; the user's callback hears of
 * them after the last sub-step, when Box2D can be changed again.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace dr {

static_assert(Clock::kPhysicsStep == kPhysicsStep, "the engine's clock and the physics world step alike");

namespace physics_detail {

namespace {

// Bad settings are corrected instead of refused. At least one sub-step is needed because Step
// divides by that number, and the cap of 1024 bounds the start-up pile at 1024·1023/2 = 523 776
// pairs.
WorldDef Sanitised(WorldDef def) {
    if (!IsFinite(def.gravity)) def.gravity = WorldDef{}.gravity;
    def.substeps = std::max(def.substeps, 1);
    def.velocityIterations = std::max(def.velocityIterations, 1);
    def.positionIterations = std::max(def.positionIterations, 1);
    def.triggerEventCapacity = std::max(def.triggerEventCapacity, 0);
    def.triggerOverlapCapacity = std::max(def.triggerOverlapCapacity, 0);
    def.broadPhaseReserve = std::clamp(def.broadPhaseReserve, 0, 1024);
    return def;
}

bool IsGoodMaterial(const FixtureDef& def) {
    return IsFinite(def.density) && def.density >= 0 && IsFinite(def.friction) && def.friction >= 0 &&
           IsFinite(def.restitution) && def.restitution >= 0;
}

}  // namespace

// Both initialisers clean the definition for themselves, so neither relies on the other member
// being set up already.
WorldImpl::WorldImpl(const WorldDef& worldDef)
    : world(physics_detail::ToB2(Sanitised(worldDef).gravity)), def(Sanitised(worldDef)) {
    world.SetContactListener(this);
    // Forces applied before a step act over all of its sub-steps; Step clears them at the end.
    world.SetAutoClearForces(false);
    m_entries.reserve(static_cast<std::size_t>(def.triggerEventCapacity));
    m_overlaps.reserve(static_cast<std::size_t>(def.triggerOverlapCapacity));
    ReserveBroadPhase(def.broadPhaseReserve);
}

// For a count of 48, 47 boxes go on the pile and one on the base. All 48 overlap, which makes
// 48·47/2 = 1128 pairs, but shapes of one body never touch each other, so 47 contacts result. The
// pile must be dynamic, since Box2D makes no contact between two static bodies.
void WorldImpl::ReserveBroadPhase(int count) {
    if (count < 2) return;
    world.SetContactListener(nullptr);  // these are no bodies of the game
    b2BodyDef pileDef;
    pileDef.type = b2_dynamicBody;
    b2Body* pile = world.CreateBody(&pileDef);
    b2BodyDef baseDef;
    b2Body* base = world.CreateBody(&baseDef);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 0;
    for (int i = 1; i < count; ++i) pile->CreateFixture(&fd);
    base->CreateFixture(&fd);
    // A step of no time finds the new pairs and makes their contacts, and moves nothing.
    world.Step(0, 1, 1);
    world.DestroyBody(pile);
    world.DestroyBody(base);
    world.SetContactListener(this);
}

// The listener is this object, so it is taken out before the members go and b2World cannot call
// back into something half destroyed.
WorldImpl::~WorldImpl() { world.SetContactListener(nullptr); }

Handle WorldImpl::HandleOf(b2Body* body) {
    const std::uint32_t index = IndexOf(body);
    return {this, index, bodies.At(index).generation};
}

Handle WorldImpl::HandleOf(b2Fixture* fixture) {
    const std::uint32_t index = IndexOf(fixture);
    return {this, index, fixtures.At(index).generation};
}

Handle WorldImpl::HandleOf(b2Joint* joint) {
    const std::uint32_t index = IndexOf(joint);
    return {this, index, joints.At(index).generation};
}

RigidBody2D WorldImpl::CreateBody(const BodyDef& bodyDef) {
    // Refused before Box2D sees it, because one NaN or infinite value would spread through the
    // solver to whatever the body touches. The caller gets an empty handle and nothing has been
    // created.
    if (!IsFinite(bodyDef.position) || !IsFinite(bodyDef.angle) || !IsFinite(bodyDef.linearVelocity) ||
        !IsFinite(bodyDef.angularVelocity) || !IsFinite(bodyDef.gravityScale) ||
        !IsFinite(bodyDef.linearDamping) || bodyDef.linearDamping < 0 || !IsFinite(bodyDef.angularDamping) ||
        bodyDef.angularDamping < 0) {
        return {};
    }
    b2BodyDef bd;
    bd.type = ToB2Type(bodyDef.type);
    bd.position = physics_detail::ToB2(bodyDef.position);
    bd.angle = ToRadians(bodyDef.angle);
    bd.linearVelocity = physics_detail::ToB2(bodyDef.linearVelocity);
    bd.angularVelocity = ToRadians(bodyDef.angularVelocity);
    bd.linearDamping = bodyDef.linearDamping;
    bd.angularDamping = bodyDef.angularDamping;
    bd.gravityScale = bodyDef.gravityScale;
    bd.fixedRotation = bodyDef.fixedRotation;
    bd.bullet = bodyDef.bullet;
    bd.allowSleep = bodyDef.allowSleep;
    b2Body* body = world.CreateBody(&bd);
    const std::uint32_t index = bodies.Add(body);
    // Box2D's user data holds the slot index, which leads from a b2Body back to its record and
    // handle. The caller's own value is kept in the record instead.
    body->GetUserData().pointer = index;
    bodies.At(index).record.userData = bodyDef.userData;
    // Fills the record's base mass values even though there are no shapes yet.
    RefreshMass(body);
    return RigidBody2D{HandleOf(body)};
}

void WorldImpl::DestroyBody(b2Body* body) {
    // Joints are destroyed one by one here because Box2D would remove them along with the body
    // without freeing their slots. The next edge is read first, since the edge is part of the
    // joint being destroyed.
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr;) {
        b2JointEdge* next = edge->next;
        DestroyJoint(edge->joint);
        edge = next;
    }
    // Frees the slots while the fixtures still exist, so the list can be walked. The contact
    // endings that follow compare bare pointers and need no slot.
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) fixtures.Remove(IndexOf(f));
    bodies.Remove(IndexOf(body));
    // Box2D ends the body's touching contacts here, which closes its trigger overlaps.
    world.DestroyBody(body);
}

Fixture2D WorldImpl::CreateFixture(b2Body* body, const b2Shape& shape, const FixtureDef& fixtureDef) {
    if (!IsGoodMaterial(fixtureDef)) return {};
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = fixtureDef.density;
    fd.friction = fixtureDef.friction;
    fd.restitution = fixtureDef.restitution;
    fd.isSensor = fixtureDef.isSensor;
    fd.filter.categoryBits = fixtureDef.filter.category;
    fd.filter.maskBits = fixtureDef.filter.mask;
    fd.filter.groupIndex = fixtureDef.filter.group;
    b2Fixture* fixture = body->CreateFixture(&fd);
    const std::uint32_t index = fixtures.Add(fixture);
    fixture->GetUserData().pointer = index;
    fixtures.At(index).record.userData = fixtureDef.userData;
    // Box2D may recompute the mass from the shapes when one is added, which would wipe out a
    // chosen mass or centre; this puts them back.
    RefreshMass(body);
    return Fixture2D{HandleOf(fixture)};
}

void WorldImpl::DestroyFixture(b2Fixture* fixture) {
    // The body and the slot index are read from the fixture before it is freed.
    b2Body* body = fixture->GetBody();
    fixtures.Remove(IndexOf(fixture));
    body->DestroyFixture(fixture);
    RefreshMass(body);
}

WheelJoint2D WorldImpl::CreateWheelJoint(b2Body* body, b2Body* wheel, const WheelJointDef& jointDef) {
    const Vec2 anchor = jointDef.anchor.value_or(ToVec2(wheel->GetPosition()));
    // Two finite components can still give an infinite length, so the length is checked as well.
    // It is then used to normalise the axis: (3, 4) has length 5 and becomes (0.6, 0.8).
    const float axisLength = std::hypot(jointDef.axis.x, jointDef.axis.y);
    if (body == wheel || !IsFinite(anchor) || !IsFinite(jointDef.axis) || !IsFinite(axisLength) ||
        axisLength <= 0 || !IsFinite(jointDef.frequency) || jointDef.frequency < 0 ||
        !IsFinite(jointDef.dampingRatio) || jointDef.dampingRatio < 0 || !IsFinite(jointDef.motorSpeed) ||
        !IsFinite(jointDef.lowerTranslation) || !IsFinite(jointDef.upperTranslation) ||
        jointDef.lowerTranslation > jointDef.upperTranslation) {
        return {};
    }
    b2WheelJointDef jd;
    jd.Initialize(body, wheel, physics_detail::ToB2(anchor),
                  b2Vec2(jointDef.axis.x / axisLength, jointDef.axis.y / axisLength));
    jd.enableMotor = jointDef.enableMotor;
    jd.motorSpeed = ToRadians(jointDef.motorSpeed);
    jd.maxMotorTorque = std::max(0.0f, jointDef.maxMotorTorque);  // also turns NaN into 0
    jd.enableLimit = jointDef.enableLimit;
    jd.lowerTranslation = jointDef.lowerTranslation;
    jd.upperTranslation = jointDef.upperTranslation;
    jd.collideConnected = jointDef.collideConnected;
    // Turns hertz and damping ratio into stiffness and damping using the masses both bodies have
    // now; 900 and 100 kg count as a reduced mass of 90. The record keeps the original two values,
    // which cannot be read back from the joint.
    b2LinearStiffness(jd.stiffness, jd.damping, jointDef.frequency, jointDef.dampingRatio, body, wheel);
    b2Joint* joint = world.CreateJoint(&jd);
    const std::uint32_t index = joints.Add(joint);
    joint->GetUserData().pointer = index;
    JointRecord& record = joints.At(index).record;
    record.userData = jointDef.userData;
    record.frequency = jointDef.frequency;
    record.dampingRatio = jointDef.dampingRatio;
    return WheelJoint2D{HandleOf(joint)};
}

void WorldImpl::DestroyJoint(b2Joint* joint) {
    joints.Remove(IndexOf(joint));
    world.DestroyJoint(joint);
}

void WorldImpl::EffectiveMass(const BodyRecord& record, float& mass, float& centralInertia) {
    mass = record.hasMass ? record.mass : record.baseMass;
    // Shapes of 10 kg with a central inertia of 4, set to 25 kg, get 4·25/10 = 10. With a base
    // mass of 0 there is no ratio to form and the inertia stays as it is.
    centralInertia = record.baseCentralInertia;
    // The same shapes with a different mass: the inertia scales with it.
    if (record.hasMass && record.baseMass > 0) centralInertia *= record.mass / record.baseMass;
}

// Box2D takes the inertia about the body's origin and subtracts mass times squared distance again,
// so a far centre can swallow the real inertia in float rounding. With 1000 kg, a centre 1000
// units away and a central inertia of 10, the sum 1e9 + 10 rounds to 1e9 and 0 comes back. Losing
// half or more counts as not holding.
bool WorldImpl::InertiaHoldsAt(float mass, float centralInertia, b2Vec2 center) {
    if (centralInertia <= 0) return true;  // the body does not turn; nothing to keep
    const float atOrigin = centralInertia + mass * b2Dot(center, center);
    const float back = atOrigin - mass * b2Dot(center, center);
    return IsFinite(atOrigin) && back > 0.5f * centralInertia;
}

void WorldImpl::RefreshMass(b2Body* body) {
    BodyRecord& record = RecordOf(body);
    // Overrides must be dropped first, so that the values stored below are those of the shapes
    // alone. ApplyMassOverrides then puts the chosen mass and centre back on top.
    body->ResetMassData();
    record.baseMass = body->GetMass();
    record.baseCenter = body->GetLocalCenter();
    // Box2D reports the inertia about the body's origin.
    record.baseCentralInertia =
        std::max(0.0f, body->GetInertia() - record.baseMass * b2Dot(record.baseCenter, record.baseCenter));
    ApplyMassOverrides(body);
}

void WorldImpl::ApplyMassOverrides(b2Body* body) {
    BodyRecord& record = RecordOf(body);
    if (body->GetType() != b2_dynamicBody || (!record.hasMass && !record.hasCenter)) return;
    float mass = 0;
    float centralInertia = 0;
    EffectiveMass(record, mass, centralInertia);
    b2Vec2 center = record.hasCenter ? record.center : record.baseCenter;
    // The shapes changed so much that the chosen centre can no longer be held: use theirs.
    if (!InertiaHoldsAt(mass, centralInertia, center)) center = record.baseCenter;
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = centralInertia > 0 ? centralInertia + mass * b2Dot(center, center) : 0;
    // Compared before SetMassData overwrites the old values, so that reapplying the same mass does
    // not wake a sleeping body.
    const bool changed = data.mass != body->GetMass() || data.center != body->GetLocalCenter();
    body->SetMassData(&data);
    // A car resting at the line must feel its weight move.
    if (changed) body->SetAwake(true);
}

void WorldImpl::Step() {
    const float subStep = kPhysicsStep / static_cast<float>(def.substeps);
    for (int i = 0; i < def.substeps; ++i) world.Step(subStep, def.velocityIterations, def.positionIterations);
    world.ClearForces();
    // Counted before delivery, so a callback that asks for the step count sees the step that has
    // just finished.
    ++stepCount;
    DeliverTriggerEvents();
}

void WorldImpl::SetTriggerCallback(PhysicsWorld::TriggerCallback callback) {
    if (m_delivering) {
        // The running callback must not be destroyed under itself; swap after the delivery.
        m_nextTriggerCallback = std::move(callback);
        // A flag of its own is needed because an empty callback is a valid replacement. Entries
        // left in the running delivery still go to the old callback, and if several replacements
        // are made the last one wins.
        m_callbackReplaced = true;
        return;
    }
    m_triggerCallback = std::move(callback);
}

void WorldImpl::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() == b->IsSensor()) return;  // two solids collide; two sensors ignore each other
    b2Fixture* sensor = a->IsSensor() ? a : b;
    b2Fixture* other = sensor == a ? b : a;
    b2Body* body = other->GetBody();
    // Counted per body, not per fixture: a car with three fixtures in the area gives one entry and
    // a count of 3. The entry names the fixture that touched first.
    for (Overlap& overlap : m_overlaps) {
        if (overlap.sensor == sensor && overlap.body == body) {
            ++overlap.fixtures;  // another fixture of a body already inside
            return;
        }
    }
    m_overlaps.push_back({sensor, body, 1});
    // Handles, not pointers, because an earlier callback in the same delivery may destroy either
    // fixture. The entry stays even if the body leaves again in a later sub-step, so a fast
    // crossing is still reported.
    m_entries.push_back({HandleOf(sensor), HandleOf(other)});
}

void WorldImpl::EndContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() == b->IsSensor()) return;
    b2Fixture* sensor = a->IsSensor() ? a : b;
    b2Body* body = (sensor == a ? b : a)->GetBody();
    for (std::size_t i = 0; i < m_overlaps.size(); ++i) {
        Overlap& overlap = m_overlaps[i];
        if (overlap.sensor != sensor || overlap.body != body) continue;
        // The body has left once its last fixture has, and coming back then counts as a new entry.
        // The last element fills the gap, as the order of overlaps does not matter.
        if (--overlap.fixtures == 0) {
            overlap = m_overlaps.back();
            m_overlaps.pop_back();
        }
        return;
    }
}

void WorldImpl::DeliverTriggerEvents() {
    if (m_entries.empty()) return;
    // Runs on every way out, including an exception from the callback. Entries are cleared even
    // when no callback is set, so one installed later does not receive old news.
    struct EndOfDelivery {
        WorldImpl& world;
        ~EndOfDelivery() {
            world.m_entries.clear();
            world.m_delivering = false;
            if (world.m_callbackReplaced) {
                world.m_triggerCallback = std::move(world.m_nextTriggerCallback);
                world.m_nextTriggerCallback = nullptr;
                world.m_callbackReplaced = false;
            }
        }
    } endOfDelivery{*this};
    m_delivering = true;
    // Entries are only added inside a step, so the list stays put while the callback runs;
    // a handle whose object the callback destroyed reads as empty and its entry is dropped.
    for (std::size_t i = 0; i < m_entries.size() && m_triggerCallback; ++i) {
        const Fixture2D trigger{m_entries[i].sensor};
        const Fixture2D other{m_entries[i].other};
        if (!trigger.IsValid() || !other.IsValid()) continue;
        m_triggerCallback(TriggerEvent{trigger, trigger.GetBody(), other, other.GetBody()});
    }
}

}  // namespace physics_detail

using physics_detail::BodyOf;
using physics_detail::FixtureOf;
using physics_detail::WheelJointOf;

PhysicsWorld::PhysicsWorld(const WorldDef& def) : m_impl(std::make_unique<physics_detail::WorldImpl>(def)) {}
PhysicsWorld::~PhysicsWorld() = default;
// Moving hands over the pointer while WorldImpl stays at its address, so handles, which store that
// address, remain valid.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

Vec2 PhysicsWorld::GetGravity() const { return physics_detail::ToVec2(m_impl->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!physics_detail::IsFinite(gravity)) return;
    m_impl->world.SetGravity(physics_detail::ToB2(gravity));
    m_impl->def.gravity = gravity;
}

bool PhysicsWorld::Step() {
    // A trigger callback may not step the world it is called from: the nested step would add to
    // and clear the list of entries being delivered. False tells the caller that no time has
    // passed.
    if (m_impl->IsDelivering()) return false;
    m_impl->Step();
    return true;
}

std::uint64_t PhysicsWorld::GetStepCount() const { return m_impl->stepCount; }

void PhysicsWorld::SetTriggerCallback(TriggerCallback callback) { m_impl->SetTriggerCallback(std::move(callback)); }

RigidBody2D PhysicsWorld::CreateBody(const BodyDef& def) { return m_impl->CreateBody(def); }

bool PhysicsWorld::DestroyBody(RigidBody2D body) {
    // A handle of another world is refused even if its slot number exists here. An empty or
    // outdated handle gives null, so destroying the same body twice returns false the second time.
    b2Body* b = body.handle().world == m_impl.get() ? BodyOf(body.handle()) : nullptr;
    if (b == nullptr) return false;
    m_impl->DestroyBody(b);
    return true;
}

WheelJoint2D PhysicsWorld::CreateWheelJoint(RigidBody2D body, RigidBody2D wheel, const WheelJointDef& def) {
    // Both bodies must belong to this world, as Box2D cannot join bodies across worlds.
    if (body.handle().world != m_impl.get() || wheel.handle().world != m_impl.get()) return {};
    b2Body* a = BodyOf(body.handle());
    b2Body* b = BodyOf(wheel.handle());
    if (a == nullptr || b == nullptr) return {};
    return m_impl->CreateWheelJoint(a, b, def);
}

bool PhysicsWorld::DestroyJoint(WheelJoint2D joint) {
    b2WheelJoint* j = joint.handle().world == m_impl.get() ? WheelJointOf(joint.handle()) : nullptr;
    if (j == nullptr) return false;
    m_impl->DestroyJoint(j);
    return true;
}

BoxTrigger2D PhysicsWorld::CreateBoxTrigger(const BoxTriggerDef& def) {
    BodyDef bodyDef;
    bodyDef.type = BodyType::Static;
    bodyDef.position = def.center;
    bodyDef.angle = def.angle;
    bodyDef.userData = def.userData;
    RigidBody2D body = CreateBody(bodyDef);
    if (!body) return {};
    FixtureDef sensorDef;
    sensorDef.density = 0;
    sensorDef.isSensor = true;
    sensorDef.filter = def.filter;
    sensorDef.userData = def.userData;
    Fixture2D sensor = body.AddBox(def.size, sensorDef);
    if (!sensor) {
        // If the box is refused, for instance for its size, the body made for it is taken away
        // again so no empty body stays behind.
        DestroyBody(body);
        return {};
    }
    return BoxTrigger2D{sensor};
}

// A box trigger has a body of its own, so destroying that body removes the sensor and its overlaps
// too.
bool PhysicsWorld::DestroyTrigger(BoxTrigger2D trigger) { return DestroyBody(trigger.GetBody()); }

int PhysicsWorld::GetBodyCount() const { return m_impl->world.GetBodyCount(); }
int PhysicsWorld::GetJointCount() const { return m_impl->world.GetJointCount(); }
int PhysicsWorld::GetContactCount() const { return m_impl->world.GetContactCount(); }

}  // namespace dr
