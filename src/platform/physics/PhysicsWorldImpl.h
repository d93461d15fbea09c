#pragma once

// Inside of the physics layer: only the .cpp files of src/platform/physics include this.
// It is the one place that knows Box2D, and the one place where degrees become radians.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace dr::physics_detail {

// ---- units ---------------------------------------------------------------------------------
// The game speaks degrees and degrees per second; Box2D speaks radians.
inline constexpr float kRadiansPerDegree = kPi / 180.0f;
inline float ToRadians(float degrees) { return degrees * kRadiansPerDegree; }
inline float ToDegrees(float radians) { return radians / kRadiansPerDegree; }

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

inline b2BodyType ToB2Type(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}
inline BodyType FromB2Type(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyType::Static;
        case b2_kinematicBody: return BodyType::Kinematic;
        case b2_dynamicBody: break;
    }
    return BodyType::Dynamic;
}

/// Smallest area of a box or polygon fixture, square units (a square millimetre); below it
/// Box2D's mass computation gives up.
inline constexpr float kMinShapeArea = 1e-6f;

// ---- what the world keeps beside each Box2D object ------------------------------------------
struct BodyRecord {
    std::uintptr_t userData = 0;
    // What the fixtures give, captured at every mass reset.
    float baseMass = 0;
    b2Vec2 baseCenter{0, 0};
    float baseCentralInertia = 0;
    // Overrides that survive mass resets.
    bool hasMass = false;
    float mass = 0;
    bool hasCenter = false;
    b2Vec2 center{0, 0};
};

struct FixtureRecord {
    std::uintptr_t userData = 0;
};

struct JointRecord {
    std::uintptr_t userData = 0;
    float frequency = 0;
    float dampingRatio = 0;
};

/// Slots with generations: an object's handle names its slot and the slot's generation, and
/// a destroyed object's slot moves to the next generation, so old handles read as empty.
/// The Box2D object keeps its slot index in its user data.
template <class Object, class Record>
class SlotTable {
public:
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = kNoSlot;
        Record record;
    };

    std::uint32_t Add(Object* object) {
        std::uint32_t index;
        if (m_freeHead != kNoSlot) {
            index = m_freeHead;
            m_freeHead = m_slots[index].nextFree;
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.object = object;
        slot.nextFree = kNoSlot;
        slot.record = Record{};
        return index;
    }

    void Remove(std::uint32_t index) {
        Slot& slot = m_slots[index];
        slot.object = nullptr;
        if (++slot.generation == 0) slot.generation = 1;
        slot.nextFree = m_freeHead;
        m_freeHead = index;
    }

    Slot* Find(const Handle& handle) {
        if (handle.index >= m_slots.size()) return nullptr;
        Slot& slot = m_slots[handle.index];
        if (slot.object == nullptr || slot.generation != handle.generation) return nullptr;
        return &slot;
    }

    Slot& At(std::uint32_t index) { return m_slots[index]; }

private:
    std::vector<Slot> m_slots;
    std::uint32_t m_freeHead = kNoSlot;
};

class WorldImpl final : public b2ContactListener {
public:
    explicit WorldImpl(const WorldDef& def);
    ~WorldImpl() override;

    // ---- handles <-> Box2D objects ----
    Handle HandleOf(b2Body* body);
    Handle HandleOf(b2Fixture* fixture);
    Handle HandleOf(b2Joint* joint);
    BodyRecord& RecordOf(b2Body* body) { return bodies.At(IndexOf(body)).record; }
    static std::uint32_t IndexOf(b2Body* body) { return static_cast<std::uint32_t>(body->GetUserData().pointer); }
    static std::uint32_t IndexOf(b2Fixture* f) { return static_cast<std::uint32_t>(f->GetUserData().pointer); }
    static std::uint32_t IndexOf(b2Joint* joint) { return static_cast<std::uint32_t>(joint->GetUserData().pointer); }

    // ---- making and unmaking ----
    RigidBody2D CreateBody(const BodyDef& def);
    void DestroyBody(b2Body* body);
    Fixture2D CreateFixture(b2Body* body, const b2Shape& shape, const FixtureDef& def);
    void DestroyFixture(b2Fixture* fixture);
    WheelJoint2D CreateWheelJoint(b2Body* body, b2Body* wheel, const WheelJointDef& def);
    void DestroyJoint(b2Joint* joint);

    // ---- mass ----
    /// After anything that made Box2D recompute the mass from the fixtures: note what the
    /// fixtures give, then put the overrides back.
    void RefreshMass(b2Body* body);
    void ApplyMassOverrides(b2Body* body);
    /// The mass (kg) and central inertia (kg·unit²) the body has with its overrides.
    static void EffectiveMass(const BodyRecord& record, float& mass, float& centralInertia);
    /// Box2D keeps the inertia about the body's origin; it must be able to take the central
    /// inertia back out of it at `center` without losing it to rounding.
    static bool InertiaHoldsAt(float mass, float centralInertia, b2Vec2 center);

    /// See WorldDef::broadPhaseReserve.
    void ReserveBroadPhase(int fixtures);

    // ---- stepping ----
    void Step();
    void SetTriggerCallback(PhysicsWorld::TriggerCallback callback);
    bool IsDelivering() const { return m_delivering; }

    b2World world;
    WorldDef def;
    SlotTable<b2Body, BodyRecord> bodies;
    SlotTable<b2Fixture, FixtureRecord> fixtures;
    SlotTable<b2Joint, JointRecord> joints;
    std::uint64_t stepCount = 0;

private:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void DeliverTriggerEvents();

    /// A sensor being overlapped by `fixtures` solid fixtures of one body.
    struct Overlap {
        b2Fixture* sensor;
        b2Body* body;
        int fixtures;
    };
    struct PendingEntry {
        Handle sensor;
        Handle other;
    };

    std::vector<Overlap> m_overlaps;
    std::vector<PendingEntry> m_entries;
    PhysicsWorld::TriggerCallback m_triggerCallback;
    PhysicsWorld::TriggerCallback m_nextTriggerCallback;
    bool m_callbackReplaced = false;
    bool m_delivering = false;
};

// ---- from handles ----------------------------------------------------------------------------
inline b2Body* BodyOf(const Handle& h) {
    if (h.world == nullptr) return nullptr;
    auto* slot = h.world->bodies.Find(h);
    return slot ? slot->object : nullptr;
}
inline b2Fixture* FixtureOf(const Handle& h) {
    if (h.world == nullptr) return nullptr;
    auto* slot = h.world->fixtures.Find(h);
    return slot ? slot->object : nullptr;
}
inline b2WheelJoint* WheelJointOf(const Handle& h) {
    if (h.world == nullptr) return nullptr;
    auto* slot = h.world->joints.Find(h);
    // Every joint this layer makes is a wheel joint.
    return slot ? static_cast<b2WheelJoint*>(slot->object) : nullptr;
}

}  // namespace dr::physics_detail
