/*
 * Carries out calls on a body handle against the Box2D body behind it. Every method first looks
 * the handle up with BodyOf, so on an empty or outdated handle setters do nothing, getters return
 * a default and creators return an empty handle. Numbers given to a setter or a shape are checked
 * for being finite before they reach Box2D, and angles are converted between degrees and radians
 * at this border. Fixtures are made and destroyed through the world, which keeps a slot for each.
 * Mass and centre overrides live in the body's record, because Box2D recomputes its own mass data
 * when the type or fixed rotation changes.
 */
#include "platform/physics/RigidBody2D.h"

#include <algorithm>
#include <array>

#include "platform/physics/PhysicsWorldImpl.h"

namespace dr {

using namespace physics_detail;

namespace {

/// Points closer than this are one point, world units (a little above Box2D's own welding
/// distance, so that Box2D finds the same hull).
constexpr float kWeldDistance = 0.003f;

// Positive when the path o, a, b turns left, negative when it turns right, zero when the three are
// in line. The value is twice the signed area of the triangle.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Convex hull, counter-clockwise, without repeated or collinear points (monotone chain).
/// Returns the number of hull points written to `hull`.
int ConvexHull(std::span<const Vec2> points, std::array<b2Vec2, b2_maxPolygonVertices>& hull) {
    // The fixed arrays hold b2_maxPolygonVertices points, so the caller must check the number of
    // points first, as AddPolygon does.
    std::array<b2Vec2, b2_maxPolygonVertices> welded;
    int count = 0;
    for (Vec2 p : points) {
        const b2Vec2 v = ToB2(p);
        // Compares with the points already kept, so the first of a cluster wins. With x = 0, 0.002
        // and 0.004 on one line, the second is dropped and the third stays, being 0.004 from the
        // first.
        const bool near = std::any_of(welded.begin(), welded.begin() + count, [&](const b2Vec2& w) {
            return b2DistanceSquared(v, w) < kWeldDistance * kWeldDistance;
        });
        if (!near) welded[count++] = v;
    }
    // The chains rely on this order: left to right, and upwards where x is equal.
    std::sort(welded.begin(), welded.begin() + count,
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Lower then upper chain; at most 2 * count points while building.
    std::array<b2Vec2, 2 * b2_maxPolygonVertices> chain;
    int k = 0;
    // Lower chain: a point is taken back while it makes a right turn or lies in line with its
    // neighbours. For the unit square the sorted order is (0,0), (0,1), (1,0), (1,1); (0,1) is
    // pushed, then removed when (1,0) arrives with a cross of -1, leaving (0,0), (1,0), (1,1).
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && Cross(chain[k - 2], chain[k - 1], welded[i]) <= 0) --k;
        chain[k++] = welded[i];
    }
    // Upper chain, walking back from the point before the rightmost, which already ends the lower
    // chain. `lower` stops the removal from eating into the finished lower chain. The unit square
    // goes on with (0,1) and (0,0), so k ends at 5 and the hull has 4 points.
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(chain[k - 2], chain[k - 1], welded[i]) <= 0) --k;
        chain[k++] = welded[i];
    }
    // Three or more points all in line end with k = 3 and so give 2, which callers must reject
    // just like 0.
    const int hullCount = count < 3 ? 0 : k - 1;  // the last point repeats the first
    std::copy(chain.begin(), chain.begin() + std::max(hullCount, 0), hull.begin());
    return std::max(hullCount, 0);
}

// Sums a fan of triangles from hull[0]. The result is positive because the hull is
// counter-clockwise: the unit square gives 1 + 1, halved to 1. Fewer than three points give 0.
float Area(const std::array<b2Vec2, b2_maxPolygonVertices>& hull, int count) {
    float twice = 0;
    for (int i = 1; i + 1 < count; ++i) twice += Cross(hull[0], hull[i], hull[i + 1]);
    return 0.5f * twice;
}

}  // namespace

bool RigidBody2D::IsValid() const { return BodyOf(m_handle) != nullptr; }

// ---- collision shapes ----------------------------------------------------------------------

Fixture2D RigidBody2D::AddBox(Vec2 size, const FixtureDef& def, Vec2 offset, float angle) {
    b2Body* body = BodyOf(m_handle);
    // The area is tested as well as the sides: 0.0005 by 0.001 has positive sides but an area of
    // 5e-7, below kMinShapeArea.
    if (body == nullptr || !IsFinite(size) || !IsFinite(offset) || !IsFinite(angle) || size.x <= 0 ||
        size.y <= 0 || size.x * size.y < kMinShapeArea) {
        return {};
    }
    b2PolygonShape box;
    // Box2D takes half extents, so a 2 by 1 box is passed as 1 and 0.5. Offset and angle are
    // relative to the body.
    box.SetAsBox(0.5f * size.x, 0.5f * size.y, ToB2(offset), ToRadians(angle));
    return m_handle.world->CreateFixture(body, box, def);
}

Fixture2D RigidBody2D::AddCircle(float radius, const FixtureDef& def, Vec2 offset) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || !IsFinite(radius) || radius <= 0 || !IsFinite(offset)) return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = ToB2(offset);
    return m_handle.world->CreateFixture(body, circle, def);
}

// The fixture is the convex hull of the points, so their order does not matter and a dent in the
// outline is filled in.
Fixture2D RigidBody2D::AddPolygon(std::span<const Vec2> points, const FixtureDef& def) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || points.size() < 3 || points.size() > b2_maxPolygonVertices) return {};
    if (!std::all_of(points.begin(), points.end(), [](Vec2 p) { return IsFinite(p); })) return {};
    std::array<b2Vec2, b2_maxPolygonVertices> hull;
    const int count = ConvexHull(points, hull);
    // Checked before Set, which requires at least three usable points; thin slivers are refused
    // for their area.
    if (count < 3 || Area(hull, count) < kMinShapeArea) return {};
    b2PolygonShape polygon;
    polygon.Set(hull.data(), count);
    return m_handle.world->CreateFixture(body, polygon, def);
}

bool RigidBody2D::DestroyFixture(Fixture2D fixture) {
    b2Body* body = BodyOf(m_handle);
    b2Fixture* f = FixtureOf(fixture.handle());
    // A live fixture of another body is refused too, so a body can only destroy its own.
    if (body == nullptr || f == nullptr || f->GetBody() != body) return false;
    m_handle.world->DestroyFixture(f);
    return true;
}

int RigidBody2D::GetFixtureCount() const {
    int count = 0;
    if (b2Body* body = BodyOf(m_handle)) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++count;
    }
    return count;
}

// ---- type and state ------------------------------------------------------------------------

BodyType RigidBody2D::GetType() const {
    // An empty handle reads as Static; IsValid tells the two apart.
    b2Body* body = BodyOf(m_handle);
    return body ? FromB2Type(body->GetType()) : BodyType::Static;
}

void RigidBody2D::SetType(BodyType type) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || body->GetType() == ToB2Type(type)) return;
    body->SetType(ToB2Type(type));  // resets the mass and ends the body's contacts
    // Puts the mass and centre overrides back after Box2D's reset; without this a mass given by
    // SetMass would be lost on a type change.
    m_handle.world->RefreshMass(body);
}

bool RigidBody2D::IsEnabled() const {
    b2Body* body = BodyOf(m_handle);
    return body && body->IsEnabled();
}

void RigidBody2D::SetEnabled(bool enabled) {
    // Disabling takes the body out of collision and simulation and ends its contacts; they are
    // found again in a step after it is enabled.
    if (b2Body* body = BodyOf(m_handle)) body->SetEnabled(enabled);
}

bool RigidBody2D::IsAwake() const {
    b2Body* body = BodyOf(m_handle);
    return body && body->IsAwake();
}

void RigidBody2D::SetAwake(bool awake) {
    // Putting a body to sleep also zeroes its velocities and pending forces.
    if (b2Body* body = BodyOf(m_handle)) body->SetAwake(awake);
}

void RigidBody2D::SetSleepingAllowed(bool allowed) {
    if (b2Body* body = BodyOf(m_handle)) body->SetSleepingAllowed(allowed);
}

bool RigidBody2D::IsFixedRotation() const {
    b2Body* body = BodyOf(m_handle);
    return body && body->IsFixedRotation();
}

void RigidBody2D::SetFixedRotation(bool fixed) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || body->IsFixedRotation() == fixed) return;
    body->SetFixedRotation(fixed);  // resets the mass
    m_handle.world->RefreshMass(body);
}

bool RigidBody2D::IsBullet() const {
    b2Body* body = BodyOf(m_handle);
    return body && body->IsBullet();
}

void RigidBody2D::SetBullet(bool bullet) {
    if (b2Body* body = BodyOf(m_handle)) body->SetBullet(bullet);
}

// ---- placement and motion ------------------------------------------------------------------

Vec2 RigidBody2D::GetPosition() const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetPosition()) : Vec2{};
}

float RigidBody2D::GetAngle() const {
    b2Body* body = BodyOf(m_handle);
    // Box2D does not wrap the angle, so a body that has turned twice from 0 reads 720.
    return body ? ToDegrees(body->GetAngle()) : 0.0f;
}

void RigidBody2D::SetTransform(Vec2 position, float angle) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || !IsFinite(position) || !IsFinite(angle)) return;
    // Places the body's origin, not its centre of mass, and leaves the velocities as they were.
    body->SetTransform(ToB2(position), ToRadians(angle));
    // A sleeping body put somewhere new must not hang there.
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

Vec2 RigidBody2D::GetLinearVelocity() const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetLinearVelocity()) : Vec2{};
}

void RigidBody2D::SetLinearVelocity(Vec2 velocity) {
    b2Body* body = BodyOf(m_handle);
    if (body && IsFinite(velocity)) body->SetLinearVelocity(ToB2(velocity));
}

float RigidBody2D::GetAngularVelocity() const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToDegrees(body->GetAngularVelocity()) : 0.0f;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    b2Body* body = BodyOf(m_handle);
    if (body && IsFinite(degreesPerSecond)) body->SetAngularVelocity(ToRadians(degreesPerSecond));
}

Vec2 RigidBody2D::GetVelocityAtWorldPoint(Vec2 worldPoint) const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vec2{};
}

float RigidBody2D::GetLinearDamping() const {
    b2Body* body = BodyOf(m_handle);
    return body ? body->GetLinearDamping() : 0.0f;
}

void RigidBody2D::SetLinearDamping(float damping) {
    b2Body* body = BodyOf(m_handle);
    // Negative damping would speed the body up, so it becomes 0. The finite check comes first
    // because std::max would turn a NaN into 0 instead of leaving the old value.
    if (body && IsFinite(damping)) body->SetLinearDamping(std::max(0.0f, damping));
}

float RigidBody2D::GetAngularDamping() const {
    b2Body* body = BodyOf(m_handle);
    return body ? body->GetAngularDamping() : 0.0f;
}

void RigidBody2D::SetAngularDamping(float damping) {
    b2Body* body = BodyOf(m_handle);
    if (body && IsFinite(damping)) body->SetAngularDamping(std::max(0.0f, damping));
}

float RigidBody2D::GetGravityScale() const {
    b2Body* body = BodyOf(m_handle);
    return body ? body->GetGravityScale() : 0.0f;
}

void RigidBody2D::SetGravityScale(float scale) {
    b2Body* body = BodyOf(m_handle);
    if (body && IsFinite(scale)) body->SetGravityScale(scale);
}

Vec2 RigidBody2D::GetWorldPoint(Vec2 localPoint) const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetWorldPoint(ToB2(localPoint))) : Vec2{};
}

Vec2 RigidBody2D::GetLocalPoint(Vec2 worldPoint) const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetLocalPoint(ToB2(worldPoint))) : Vec2{};
}

// ---- forces --------------------------------------------------------------------------------

void RigidBody2D::ApplyForce(Vec2 force, Vec2 worldPoint) {
    b2Body* body = BodyOf(m_handle);
    // The final `true` wakes a sleeping body. Forces are cleared after each step, so a lasting
    // push must be applied again before every step. Off the centre of mass it also adds torque.
    if (body && IsFinite(force) && IsFinite(worldPoint)) body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void RigidBody2D::ApplyForceToCenter(Vec2 force) {
    b2Body* body = BodyOf(m_handle);
    if (body && IsFinite(force)) body->ApplyForceToCenter(ToB2(force), true);
}

void RigidBody2D::ApplyTorque(float torque) {
    b2Body* body = BodyOf(m_handle);
    // Torque is not converted from degrees: 1 on a central inertia of 1 gives 1 radian, about 57.3
    // degrees, per second squared.
    if (body && IsFinite(torque)) body->ApplyTorque(torque, true);
}

void RigidBody2D::ApplyLinearImpulse(Vec2 impulse, Vec2 worldPoint) {
    b2Body* body = BodyOf(m_handle);
    if (body && IsFinite(impulse) && IsFinite(worldPoint)) {
        // Changes the velocity at once, without waiting for a step.
        body->ApplyLinearImpulse(ToB2(impulse), ToB2(worldPoint), true);
    }
}

// ---- mass ----------------------------------------------------------------------------------

float RigidBody2D::GetMass() const {
    b2Body* body = BodyOf(m_handle);
    return body && body->GetType() == b2_dynamicBody ? body->GetMass() : 0.0f;
}

bool RigidBody2D::SetMass(float kilograms) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || !IsFinite(kilograms) || kilograms <= 0) return false;
    BodyRecord& record = m_handle.world->RecordOf(body);
    // Recorded whatever the body's type, so the override is kept even while GetMass reads 0 for a
    // static or kinematic body.
    record.hasMass = true;
    record.mass = kilograms;
    m_handle.world->ApplyMassOverrides(body);
    return true;
}

float RigidBody2D::GetInertia() const {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || body->GetType() != b2_dynamicBody) return 0.0f;
    const b2Vec2 center = body->GetLocalCenter();
    // Box2D reports inertia about the body's origin; the parallel axis term is taken off to get it
    // about the centre of mass. With mass 2, centre (3, 0) and a reported 23, the result is 23 -
    // 18 = 5. The clamp hides a small negative left by rounding.
    return std::max(0.0f, body->GetInertia() - body->GetMass() * b2Dot(center, center));
}

Vec2 RigidBody2D::GetCenterOfMassLocal() const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetLocalCenter()) : Vec2{};
}

Vec2 RigidBody2D::GetCenterOfMassWorld() const {
    b2Body* body = BodyOf(m_handle);
    return body ? ToVec2(body->GetWorldCenter()) : Vec2{};
}

bool RigidBody2D::SetCenterOfMass(Vec2 localPoint) {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr || !IsFinite(localPoint)) return false;
    BodyRecord& record = m_handle.world->RecordOf(body);
    float mass = 0;
    float centralInertia = 0;
    WorldImpl::EffectiveMass(record, mass, centralInertia);
    // Tested before the record is touched, so a refused centre changes nothing. Far out, the
    // inertia drowns in rounding: with mass 1, inertia 1 and centre (10000, 0), 1e8 + 1 is still
    // 1e8 as a float, and taking 1e8 off leaves 0.
    if (!WorldImpl::InertiaHoldsAt(mass, centralInertia, ToB2(localPoint))) return false;
    record.hasCenter = true;
    record.center = ToB2(localPoint);
    m_handle.world->ApplyMassOverrides(body);
    return true;
}

void RigidBody2D::ResetMassProperties() {
    b2Body* body = BodyOf(m_handle);
    if (body == nullptr) return;
    BodyRecord& record = m_handle.world->RecordOf(body);
    // Both flags must be cleared before RefreshMass, which would otherwise put the overrides back.
    record.hasMass = false;
    record.hasCenter = false;
    m_handle.world->RefreshMass(body);
}

std::uintptr_t RigidBody2D::GetUserData() const {
    b2Body* body = BodyOf(m_handle);
    // Kept in the record because the Box2D body's own user data holds its slot index. A result of
    // 0 can mean an empty handle or a value never set.
    return body ? m_handle.world->RecordOf(body).userData : 0;
}

void RigidBody2D::SetUserData(std::uintptr_t userData) {
    if (b2Body* body = BodyOf(m_handle)) m_handle.world->RecordOf(body).userData = userData;
}

}  // namespace dr
