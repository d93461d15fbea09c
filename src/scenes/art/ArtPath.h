#pragma once

#include <cmath>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace dr::art {

/// Builds the outline of a shape from straight pieces, cubic curves and arcs, as a list of
/// points for the drawing list's polygon fills.
class ArtPath {
public:
    explicit ArtPath(Vec2 start) { points_.push_back(start); }

    ArtPath& LineTo(Vec2 p) {
        points_.push_back(p);
        return *this;
    }
    /// A cubic Bézier curve from the last point through the two control points to `p`.
    ArtPath& CubicTo(Vec2 c1, Vec2 c2, Vec2 p, int segments = 20) {
        const Vec2 p0 = points_.back();
        for (int i = 1; i <= segments; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            const float u = 1 - t;
            const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            points_.push_back({w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p.y});
        }
        return *this;
    }
    /// A quadratic curve from the last point through one control point to `p`.
    ArtPath& QuadTo(Vec2 c, Vec2 p, int segments = 16) {
        const Vec2 p0 = points_.back();
        return CubicTo(p0 + (c - p0) * (2.0f / 3.0f), p + (c - p) * (2.0f / 3.0f), p, segments);
    }
    /// An arc around `centre` from `fromDegrees` to `toDegrees` (counter-clockwise when the
    /// second is larger); a straight piece joins it to the last point.
    ArtPath& ArcTo(Vec2 centre, float radius, float fromDegrees, float toDegrees, int segments = 32) {
        for (int i = 0; i <= segments; ++i) {
            const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / segments) * kPi / 180.0f;
            points_.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        }
        return *this;
    }

    const std::vector<Vec2>& points() const { return points_; }
    std::vector<Vec2>&& Take() { return std::move(points_); }

private:
    std::vector<Vec2> points_;
};

/// A point on a circle, degrees counter-clockwise from +x.
inline Vec2 Polar(Vec2 centre, float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

inline constexpr Color Grey(float level, float alpha = 1) { return {level, level, level, alpha}; }
inline constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace dr::art
