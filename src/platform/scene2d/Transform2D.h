#pragma once

#include <cmath>
#include <optional>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/render/DrawList.h"

namespace dr {

/// Affine transforms of the 2D scene and interface: composition, inverse, and an object's
/// local-to-world transform as SceneObject::TransformPoint applies it.
namespace transform2d {

/// a ∘ b: first b, then a.
constexpr Affine2 Compose(const Affine2& a, const Affine2& b) {
    return {a.a * b.a + a.c * b.b, a.b * b.a + a.d * b.b, a.a * b.c + a.c * b.d,
            a.b * b.c + a.d * b.d, a.a * b.tx + a.c * b.ty + a.tx, a.b * b.tx + a.d * b.ty + a.ty};
}

constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
constexpr Affine2 Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
inline Affine2 Rotation(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

/// Translate · rotate · scale, the order of an object's own transform.
inline Affine2 TRS(Vec2 translation, float degrees, Vec2 scale) {
    Affine2 m = Rotation(degrees);
    m.a *= scale.x;
    m.b *= scale.x;
    m.c *= scale.y;
    m.d *= scale.y;
    m.tx = translation.x;
    m.ty = translation.y;
    return m;
}

/// Empty when the transform squashes the plane to a line (a zero scale).
inline std::optional<Affine2> Inverse(const Affine2& m) {
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = m.d * inv;
    r.b = -m.b * inv;
    r.c = -m.c * inv;
    r.d = m.a * inv;
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return r;
}

/// The object's local space (world units) to world space.
inline Affine2 LocalToWorld(const SceneObject& object) {
    Affine2 m = TRS(object.localPosition.xy(), object.localRotation, {object.localScale.x, object.localScale.y});
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        m = Compose(TRS(p->localPosition.xy(), p->localRotation, {p->localScale.x, p->localScale.y}), m);
    return m;
}

}  // namespace transform2d
}  // namespace dr
