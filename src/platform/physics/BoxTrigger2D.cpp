#include "platform/physics/BoxTrigger2D.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace dr {

using namespace physics_detail;

Vec2 BoxTrigger2D::GetCenter() const { return GetBody().GetPosition(); }

float BoxTrigger2D::GetAngle() const { return GetBody().GetAngle(); }

void BoxTrigger2D::SetTransform(Vec2 center, float angle) { GetBody().SetTransform(center, angle); }

Vec2 BoxTrigger2D::GetSize() const {
    b2Fixture* f = FixtureOf(m_sensor.handle());
    if (f == nullptr) return {};
    // The box sits unrotated on the body's origin; its third corner is (+half width, +half height).
    const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
    return {2 * box->m_vertices[2].x, 2 * box->m_vertices[2].y};
}

void BoxTrigger2D::SetUserData(std::uintptr_t userData) {
    m_sensor.SetUserData(userData);
    GetBody().SetUserData(userData);
}

}  // namespace dr
