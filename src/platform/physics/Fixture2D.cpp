/*
 * Reads and changes a Box2D fixture through a weak handle. Each method first resolves the handle
 * with FixtureOf and, when that gives null, returns an empty or default value or does nothing. The
 * setters for density, friction and restitution also carry the change to state derived from it:
 * the body's mass, or the contacts that already exist. User data is kept in the world's own
 * fixture table, not in the Box2D fixture.
 */
#include "platform/physics/Fixture2D.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody2D.h"

namespace dr {

using namespace physics_detail;

bool Fixture2D::IsValid() const { return FixtureOf(m_handle) != nullptr; }

RigidBody2D Fixture2D::GetBody() const {
    b2Fixture* f = FixtureOf(m_handle);
    return f ? RigidBody2D{m_handle.world->HandleOf(f->GetBody())} : RigidBody2D{};
}

bool Fixture2D::IsSensor() const {
    b2Fixture* f = FixtureOf(m_handle);
    return f && f->IsSensor();
}

float Fixture2D::GetDensity() const {
    b2Fixture* f = FixtureOf(m_handle);
    return f ? f->GetDensity() : 0.0f;
}

bool Fixture2D::SetDensity(float density) {
    b2Fixture* f = FixtureOf(m_handle);
    // The finite check is needed beside the sign check, since NaN < 0 is false. Zero is accepted.
    if (f == nullptr || !IsFinite(density) || density < 0) return false;
    f->SetDensity(density);
    // Box2D's SetDensity only stores the number; the body's mass would stay as it was without this
    // refresh.
    m_handle.world->RefreshMass(f->GetBody());
    return true;
}

float Fixture2D::GetFriction() const {
    b2Fixture* f = FixtureOf(m_handle);
    return f ? f->GetFriction() : 0.0f;
}

bool Fixture2D::SetFriction(float friction) {
    b2Fixture* f = FixtureOf(m_handle);
    if (f == nullptr || !IsFinite(friction) || friction < 0) return false;
    // Box2D mixes the friction of a touching pair when the contact begins; set it on the
    // contacts already touching too, so the change acts at once.
    f->SetFriction(friction);
    for (b2ContactEdge* edge = f->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // The list holds the contacts of the whole body, so those of its other fixtures are
        // skipped. This fixture may be on either side of a pair.
        if (contact->GetFixtureA() == f || contact->GetFixtureB() == f) contact->ResetFriction();
    }
    return true;
}

float Fixture2D::GetRestitution() const {
    b2Fixture* f = FixtureOf(m_handle);
    return f ? f->GetRestitution() : 0.0f;
}

bool Fixture2D::SetRestitution(float restitution) {
    b2Fixture* f = FixtureOf(m_handle);
    if (f == nullptr || !IsFinite(restitution) || restitution < 0) return false;
    f->SetRestitution(restitution);
    // A contact keeps its own mixed restitution, so existing ones would go on bouncing with the
    // old value.
    for (b2ContactEdge* edge = f->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (contact->GetFixtureA() == f || contact->GetFixtureB() == f) contact->ResetRestitution();
    }
    return true;
}

CollisionFilter Fixture2D::GetFilter() const {
    b2Fixture* f = FixtureOf(m_handle);
    if (f == nullptr) return {};
    const b2Filter& filter = f->GetFilterData();
    return {filter.categoryBits, filter.maskBits, filter.groupIndex};
}

// Replaces category, mask and group together; to change one, start from GetFilter and pass the
// result back.
void Fixture2D::SetFilter(const CollisionFilter& filter) {
    b2Fixture* f = FixtureOf(m_handle);
    if (f == nullptr) return;
    b2Filter data;
    data.categoryBits = filter.category;
    data.maskBits = filter.mask;
    data.groupIndex = filter.group;
    f->SetFilterData(data);
}

std::uintptr_t Fixture2D::GetUserData() const {
    b2Fixture* f = FixtureOf(m_handle);
    // A dead handle also gives 0, so a stored 0 cannot be told apart from a destroyed fixture by
    // this value alone.
    return f ? m_handle.world->fixtures.At(WorldImpl::IndexOf(f)).record.userData : 0;
}

void Fixture2D::SetUserData(std::uintptr_t userData) {
    if (b2Fixture* f = FixtureOf(m_handle)) m_handle.world->fixtures.At(WorldImpl::IndexOf(f)).record.userData = userData;
}

}  // namespace dr
