/*
 * Records 2D shapes and texts into flat arrays plus a list of commands in painting order. A shape
 * takes its base number from BeginTriangles, pushes vertices and then indices, and closes with
 * EndTriangles, which brings the command's counts up to date. Shapes that follow one another share
 * one Triangles command until a text comes between them. The top of the transform stack and of the
 * tint stack are applied while recording, so later changes leave recorded items alone. Scratch
 * members are shared between calls, so one list must not be recorded into from two threads at
 * once.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dr {
namespace {

constexpr float kDegreesToRadians = kPi / 180.0f;
/// Largest distance, in pixels, a chord of a tessellated curve may stray from the curve.
constexpr float kCurveTolerancePixels = 0.2f;
constexpr int kMinCircleSegments = 8;
// A multiple of four, so that the rounding up in CircleSegments cannot pass it.
constexpr int kMaxCircleSegments = 256;
/// A mitre may reach at most this many half-thicknesses from its corner; sharper corners are
/// cut to this length so a hairpin does not throw a spike across the screen.
constexpr float kMitreLimit = 4.0f;

// Positive when b points counter-clockwise from a (y up), zero when they are parallel; the ear
// clipping relies on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 v) { return std::sqrt(Dot(v, v)); }
// A quarter turn counter-clockwise (y up), with the length kept.
Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// t is not clamped; the caller keeps it within 0 to 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Positive for an outline that runs counter-clockwise with y up. j trails i by one and starts at
// the last point, which closes the outline.
float SignedArea(std::span<const Vec2> points) {
    float twice = 0;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) twice += Cross(points[j], points[i]);
    return twice * 0.5f;
}

/// Largest factor by which the transform stretches any direction (close enough: the longer
/// of its two axes), so curves under a squashing scale still get segments for their long side.
float MaxAxisScale(const Affine2& t) {
    return std::max(std::sqrt(t.a * t.a + t.b * t.b), std::sqrt(t.c * t.c + t.d * t.d));
}

}  // namespace

DrawList::DrawList() {
    // Both stacks start with one entry and never lose it, so back() is valid everywhere.
    transforms_.push_back({});
    tints_.push_back(Color::White());
}

// Clearing a vector keeps its capacity, so refilling the list to the same size allocates nothing.
// Pushes left without a pop are dropped too, while the pixels per unit stay as set.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    texts_.clear();
    chars_.clear();
    transforms_.clear();
    transforms_.push_back({});
    tints_.clear();
    tints_.push_back(Color::White());
}

void DrawList::Reserve(std::size_t vertices, std::size_t indices, std::size_t texts, std::size_t textBytes) {
    vertices_.reserve(vertices);
    indices_.reserve(indices);
    // Texts that alternate with shapes need two commands each, one for the text and one for the
    // triangle run beside it; the 16 are spare.
    commands_.reserve(texts * 2 + 16);
    texts_.reserve(texts);
    chars_.reserve(textBytes);
}

void DrawList::SetPixelsPerUnit(float pixelsPerUnit) {
    // A bad value leaves the earlier one in place. The number only steers how finely curves are
    // divided and does not scale any vertex, so it has to be set before the curves are recorded.
    if (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit)) pixelsPerUnit_ = pixelsPerUnit;
}

// ---- Transform and tint stacks ----------------------------------------------------------------

void DrawList::PushTransform() {
    const Affine2 current = transforms_.back();
    transforms_.push_back(current);
}

void DrawList::PopTransform() {
    // The bottom entry stays, so a pop too many does nothing.
    if (transforms_.size() > 1) transforms_.pop_back();
}

// The offset is measured in the current local axes, so earlier calls act on it: after Scale({2,
// 2}), Translate({3, 0}) moves the origin by 6.
void DrawList::Translate(Vec2 offset) {
    Affine2& t = transforms_.back();
    t.tx += t.a * offset.x + t.c * offset.y;
    t.ty += t.b * offset.x + t.d * offset.y;
}

// Turns the local axes about the current origin, which is why tx and ty stay untouched.
void DrawList::Rotate(float degrees) {
    Affine2& t = transforms_.back();
    const float s = std::sin(degrees * kDegreesToRadians);
    const float c = std::cos(degrees * kDegreesToRadians);
    // All four results need the old values; without the copy, the new t.a would already go into
    // t.c.
    const Affine2 old = t;
    t.a = old.a * c + old.c * s;
    t.b = old.b * c + old.d * s;
    t.c = -old.a * s + old.c * c;
    t.d = -old.b * s + old.d * c;
}

// Stretches the local axes about the current origin: x factors go to a and b, y factors to c and
// d.
void DrawList::Scale(Vec2 factors) {
    Affine2& t = transforms_.back();
    t.a *= factors.x;
    t.b *= factors.x;
    t.c *= factors.y;
    t.d *= factors.y;
}

void DrawList::PushTint(Color tint) {
    // A tint is combined with those around it, so an alpha of 0.5 inside another 0.5 gives 0.25.
    const Color combined = Multiply(tints_.back(), tint);
    tints_.push_back(combined);
}

void DrawList::PopTint() {
    if (tints_.size() > 1) tints_.pop_back();
}

Color DrawList::Tinted(Color c) const { return Multiply(c, tints_.back()); }

// ---- Recording helpers --------------------------------------------------------------------------

int DrawList::BeginTriangles() {
    // Only the last command can be extended. Adding to an older run would paint the shape beneath
    // a text recorded before it.
    if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles) {
        DrawCommand run;
        run.kind = DrawCommand::Kind::Triangles;
        run.first = static_cast<std::uint32_t>(indices_.size());
        run.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        commands_.push_back(run);
    }
    // Indices count from the first vertex of the run, not of the list: with a run starting at
    // vertex 100 and 104 vertices stored, the new shape's base is 4.
    return static_cast<int>(vertices_.size() - commands_.back().firstVertex);
}

void DrawList::PushVertex(Vec2 localPoint, Color color) {
    vertices_.push_back({transforms_.back().Apply(localPoint), color});
}

void DrawList::EndTriangles() {
    // The counts are worked out from the array sizes, so they cover all the shapes of the run. The
    // last command must still be the one BeginTriangles gave, so no text may be recorded in
    // between.
    DrawCommand& run = commands_.back();
    run.count = static_cast<std::uint32_t>(indices_.size() - run.first);
    run.vertexCount = static_cast<std::uint32_t>(vertices_.size() - run.firstVertex);
}

// Joins vertices stored as outer, inner, outer, inner into quads of two triangles. A closed band
// has as many pairs as segments, and the modulo leads its last quad back to pair 0; an open one
// has one pair more, and the modulo never acts.
void DrawList::PushBandIndices(int base, int segments, int pairs) {
    for (int i = 0; i < segments; ++i) {
        const int o0 = base + 2 * i, i0 = o0 + 1;
        const int o1 = base + 2 * ((i + 1) % pairs), i1 = o1 + 1;
        PushIndex(o0);
        PushIndex(o1);
        PushIndex(i1);
        PushIndex(o0);
        PushIndex(i1);
        PushIndex(i0);
    }
}

int DrawList::CircleSegments(float radius) const {
    // The radius as it will appear on screen, after the current transform, so the same circle gets
    // more segments when drawn larger.
    const float pixels = radius * MaxAxisScale(transforms_.back()) * pixelsPerUnit_;
    // A circle this small lies within the tolerance as a whole, and below half the tolerance acos
    // would get an argument under -1 and give NaN. The negated test also catches a NaN size.
    if (!(pixels > kCurveTolerancePixels)) return kMinCircleSegments;
    // A chord spanning the angle step strays from the arc by pixels * (1 - cos(step / 2)); this
    // solves for the step. At 100 pixels it is about 0.1265 radians, so 49.7 segments, raised to
    // 50 and then to 52 below.
    const float step = 2.0f * std::acos(1.0f - kCurveTolerancePixels / pixels);
    const float segments = std::ceil(2.0f * kPi / step);
    // Tested before the cast: for a huge radius the step rounds to 0 and the count becomes
    // infinite, which has no valid int.
    if (!(segments < kMaxCircleSegments)) return kMaxCircleSegments;
    // A multiple of four puts corners at the top, bottom, left and right: round shapes then
    // fill exactly their bounds and quarter arcs start and end on a corner.
    const int rounded = (static_cast<int>(segments) + 3) / 4 * 4;
    return std::max(kMinCircleSegments, rounded);
}

// ---- Triangles and polygons -------------------------------------------------------------------------

void DrawList::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color colorA, Color colorB, Color colorC) {
    const int base = BeginTriangles();
    PushVertex(a, Tinted(colorA));
    PushVertex(b, Tinted(colorB));
    PushVertex(c, Tinted(colorC));
    PushIndex(base);
    PushIndex(base + 1);
    PushIndex(base + 2);
    EndTriangles();
}

void DrawList::AddMesh(std::span<const Vec2> points, std::span<const Color> colors,
                       std::span<const std::uint16_t> indices) {
    // Fewer than three indices make no triangle. One or two left over at the end of a longer list
    // are ignored by the loop below.
    if (points.empty() || indices.size() < 3) return;
    // Colours count per point only if there is exactly one for each; otherwise the first is used
    // for the whole mesh, or white if there is none.
    const bool perPoint = colors.size() == points.size();
    const Color single = colors.empty() ? Color::White() : colors[0];
    const int base = BeginTriangles();
    for (std::size_t i = 0; i < points.size(); ++i) PushVertex(points[i], Tinted(perPoint ? colors[i] : single));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle that names a point outside the mesh is left out whole, since its index would
        // reach another shape's vertices or run past the end.
        if (indices[i] >= points.size() || indices[i + 1] >= points.size() || indices[i + 2] >= points.size()) continue;
        PushIndex(base + indices[i]);
        PushIndex(base + indices[i + 1]);
        PushIndex(base + indices[i + 2]);
    }
    EndTriangles();
}

void DrawList::FillRect(Vec2 min, Vec2 size, Color color) {
    const Vec2 corners[4] = {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
    FillConvexPolygon(corners, color);
}

// Fans out from the first point: five points give the triangles 0-1-2, 0-2-3 and 0-3-4. This
// covers the outline only if it is convex; FillPolygon handles the others.
void DrawList::FillConvexPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    const Color tinted = Tinted(color);
    const int base = BeginTriangles();
    for (Vec2 p : points) PushVertex(p, tinted);
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        PushIndex(base);
        PushIndex(base + i);
        PushIndex(base + i + 1);
    }
    EndTriangles();
}

// Leaves triples of positions in `points` in scratchIndices_, which hold until the next call; the
// caller adds its vertex base. Returns false only for fewer than three points.
bool DrawList::Triangulate(std::span<const Vec2> points) {
    scratchIndices_.clear();
    const int n = static_cast<int>(points.size());
    if (n < 3) return false;
    // Multiplying each cross product by this makes convex corners positive for outlines of either
    // direction.
    const float orientation = SignedArea(points) >= 0 ? 1.0f : -1.0f;
    scratchRing_.clear();
    for (int i = 0; i < n; ++i) scratchRing_.push_back(i);

    // Ear clipping: cut off a convex corner whose triangle holds no other corner, until one
    // triangle is left. Small polygons only, so the quadratic search is fine.
    std::size_t start = 0;
    while (scratchRing_.size() > 3) {
        const std::size_t m = scratchRing_.size();
        bool clipped = false;
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            // The search goes on from the last cut instead of from corner 0, which spreads the
            // cuts around the outline rather than fanning them out from one corner.
            const std::size_t i = (start + k) % m;
            const int ia = scratchRing_[(i + m - 1) % m];
            const int ib = scratchRing_[i];
            const int ic = scratchRing_[(i + 1) % m];
            const Vec2 a = points[ia], b = points[ib], c = points[ic];
            const float turn = Cross(b - a, c - b) * orientation;
            if (turn == 0) {
                // A corner on a straight edge (or a repeated point) adds no area: drop it.
                scratchRing_.erase(scratchRing_.begin() + static_cast<std::ptrdiff_t>(i));
                start = i;
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex corner
            bool empty = true;
            for (std::size_t j = 0; j < m && empty; ++j) {
                const int ip = scratchRing_[j];
                if (ip == ia || ip == ib || ip == ic) continue;
                const Vec2 p = points[ip];
                // An outline may pass through the same place twice. Such a twin of an ear's corner
                // lies on the ear but does not block it.
                if (p == a || p == b || p == c) continue;
                // A point on the triangle's edge counts as inside, because cutting there could
                // leave the remaining outline touching itself.
                if (Cross(b - a, p - a) * orientation >= 0 && Cross(c - b, p - b) * orientation >= 0 &&
                    Cross(a - c, p - c) * orientation >= 0)
                    empty = false;
            }
            if (!empty) continue;
            scratchIndices_.push_back(ia);
            scratchIndices_.push_back(ib);
            scratchIndices_.push_back(ic);
            scratchRing_.erase(scratchRing_.begin() + static_cast<std::ptrdiff_t>(i));
            start = i;
            clipped = true;
        }
        if (!clipped) {
            // Only a self-crossing outline gets here; cut a corner anyway so the loop ends.
            const std::size_t i = start % m;
            scratchIndices_.push_back(scratchRing_[(i + m - 1) % m]);
            scratchIndices_.push_back(scratchRing_[i]);
            scratchIndices_.push_back(scratchRing_[(i + 1) % m]);
            scratchRing_.erase(scratchRing_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    scratchIndices_.push_back(scratchRing_[0]);
    scratchIndices_.push_back(scratchRing_[1]);
    scratchIndices_.push_back(scratchRing_[2]);
    return true;
}

void DrawList::FillTriangulated(std::span<const Vec2> points, Color colorAtMinY, Color colorAtMaxY, bool gradient) {
    // Runs before BeginTriangles, so an outline that is too short opens no command.
    if (!Triangulate(points)) return;
    float minY = points[0].y, maxY = points[0].y;
    for (Vec2 p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float span = maxY - minY;
    const int base = BeginTriangles();
    for (Vec2 p : points) {
        // t follows the local y, before the transform, so the gradient turns along with the shape.
        // A polygon without height takes colorAtMinY, which avoids dividing by zero.
        const float t = gradient && span > 0 ? (p.y - minY) / span : 0.0f;
        PushVertex(p, Tinted(gradient ? Mix(colorAtMinY, colorAtMaxY, t) : colorAtMinY));
    }
    for (int index : scratchIndices_) PushIndex(base + index);
    EndTriangles();
}

void DrawList::FillPolygon(std::span<const Vec2> points, Color color) {
    FillTriangulated(points, color, color, false);
}

void DrawList::FillPolygonVerticalGradient(std::span<const Vec2> points, Color colorAtMinY, Color colorAtMaxY) {
    FillTriangulated(points, colorAtMinY, colorAtMaxY, true);
}

// ---- Round shapes --------------------------------------------------------------------------------

void DrawList::FillCircle(Vec2 center, float radius, Color color) { FillEllipse(center, {radius, radius}, color); }

void DrawList::FillEllipse(Vec2 center, Vec2 radii, Color color) {
    if (!(radii.x > 0) || !(radii.y > 0)) return;
    // The longer radius decides, so the flatter stretches of the ellipse are also fine enough.
    const int segments = CircleSegments(std::max(radii.x, radii.y));
    const Color tinted = Tinted(color);
    const int base = BeginTriangles();
    PushVertex(center, tinted);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        PushVertex({center.x + radii.x * std::cos(angle), center.y + radii.y * std::sin(angle)}, tinted);
    }
    for (int i = 0; i < segments; ++i) {
        PushIndex(base);
        PushIndex(base + 1 + i);
        // The modulo joins the last triangle to the first rim vertex, so that point is not stored
        // twice.
        PushIndex(base + 1 + (i + 1) % segments);
    }
    EndTriangles();
}

void DrawList::FillRing(Vec2 center, float innerRadius, float outerRadius, Color color) {
    FillArc(center, innerRadius, outerRadius, 0, 360, color);
}

void DrawList::FillArc(Vec2 center, float innerRadius, float outerRadius, float startDegrees, float endDegrees,
                       Color color) {
    innerRadius = std::max(0.0f, innerRadius);
    if (!(outerRadius > innerRadius)) return;
    float sweep = endDegrees - startDegrees;
    if (!std::isfinite(sweep) || sweep == 0) return;
    const bool full = std::fabs(sweep) >= 360;
    // More than one turn would cover the same area again, which shows with translucent colours. A
    // negative sweep runs clockwise.
    if (full) sweep = sweep > 0 ? 360.0f : -360.0f;
    // The arc takes its share of the full circle's segments: 90 degrees of a 52-segment circle get
    // 13. The minimum of 1 keeps very short arcs visible.
    const int segments = std::max(
        1, static_cast<int>(std::ceil(static_cast<float>(CircleSegments(outerRadius)) * std::fabs(sweep) / 360.0f)));
    const Color tinted = Tinted(color);
    const float start = startDegrees * kDegreesToRadians;
    const float step = sweep * kDegreesToRadians / static_cast<float>(segments);
    // A full ring reuses its first spoke as its last, so there is no seam.
    const int spokes = full ? segments : segments + 1;

    // Without a hole the inner points would all fall on the centre, so a fan around one centre
    // vertex replaces the band.
    if (innerRadius <= 0) {
        const int base = BeginTriangles();
        PushVertex(center, tinted);
        for (int i = 0; i < spokes; ++i) {
            const float angle = start + step * static_cast<float>(i);
            PushVertex({center.x + outerRadius * std::cos(angle), center.y + outerRadius * std::sin(angle)}, tinted);
        }
        for (int i = 0; i < segments; ++i) {
            PushIndex(base);
            PushIndex(base + 1 + i);
            PushIndex(base + 1 + (i + 1) % spokes);
        }
        EndTriangles();
        return;
    }

    const int base = BeginTriangles();
    for (int i = 0; i < spokes; ++i) {
        const float angle = start + step * static_cast<float>(i);
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        PushVertex(center + dir * outerRadius, tinted);
        PushVertex(center + dir * innerRadius, tinted);
    }
    PushBandIndices(base, segments, spokes);
    EndTriangles();
}

// ---- Lines --------------------------------------------------------------------------------------

void DrawList::Line(Vec2 from, Vec2 to, float thickness, Color color) {
    const Vec2 along = to - from;
    const float length = Length(along);
    if (!(length > 0) || !(thickness > 0)) return;
    // The perpendicular is as long as the line, so dividing by the length leaves half the
    // thickness. For (3, 4) and thickness 2 it is (-4, 3) * 0.2 = (-0.8, 0.6), which has length 1.
    const Vec2 side = Perpendicular(along) * (0.5f * thickness / length);
    const Vec2 corners[4] = {from - side, to - side, to + side, from + side};
    FillConvexPolygon(corners, color);
}

void DrawList::Polyline(std::span<const Vec2> points, float thickness, Color color, bool closed) {
    if (!(thickness > 0)) return;
    // Repeated points have no direction; leave them out.
    scratchPoints_.clear();
    for (Vec2 p : points)
        if (scratchPoints_.empty() || !(scratchPoints_.back() == p)) scratchPoints_.push_back(p);
    // A closed line that repeats its first point at the end would have a closing segment of zero
    // length.
    if (closed && scratchPoints_.size() > 1 && scratchPoints_.front() == scratchPoints_.back()) scratchPoints_.pop_back();
    const int n = static_cast<int>(scratchPoints_.size());
    if (n < 2) return;
    // Closing a single segment would draw it a second time on top of itself.
    if (n == 2) closed = false;

    const float half = 0.5f * thickness;
    const Color tinted = Tinted(color);
    // Divides by the distance, so it depends on the removal of repeated neighbours above.
    auto normalOf = [&](int from, int to) {
        const Vec2 d = scratchPoints_[to] - scratchPoints_[from];
        return Perpendicular(d) * (1.0f / Length(d));
    };
    const int segments = closed ? n : n - 1;
    const int base = BeginTriangles();
    for (int i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i < n - 1;
        Vec2 offset;
        if (hasPrev && hasNext) {
            const Vec2 n0 = normalOf((i + n - 1) % n, i);
            const Vec2 n1 = normalOf(i, (i + 1) % n);
            Vec2 mitre = n0 + n1;
            const float mitreLength = Length(mitre);
            // The two normals cancel out, so their sum has no direction to normalise.
            if (mitreLength < 1e-6f) {
                mitre = n1;  // the line doubles back on itself
            } else {
                mitre = mitre * (1.0f / mitreLength);
            }
            // The cosine of half the turn. Dividing by it keeps both edges at full thickness: a
            // right-angled corner reaches 1.41 half-thicknesses. The floor of 1 / 4 takes effect
            // for turns beyond about 151 degrees.
            const float cosine = std::max(Dot(mitre, n1), 1.0f / kMitreLimit);
            offset = mitre * (half / cosine);
        } else {
            offset = (hasNext ? normalOf(i, i + 1) : normalOf(i - 1, i)) * half;
        }
        PushVertex(scratchPoints_[i] + offset, tinted);
        PushVertex(scratchPoints_[i] - offset, tinted);
    }
    for (int s = 0; s < segments; ++s) {
        const int l0 = base + 2 * s, r0 = l0 + 1;
        // For a closed line the last segment wraps to the first pair; for an open one s + 1 stays
        // below n.
        const int l1 = base + 2 * ((s + 1) % n), r1 = l1 + 1;
        PushIndex(l0);
        PushIndex(r0);
        PushIndex(r1);
        PushIndex(l0);
        PushIndex(r1);
        PushIndex(l1);
    }
    EndTriangles();
}

// ---- Rounded rectangles -------------------------------------------------------------------------

void DrawList::RoundedRectOutline(Vec2 min, Vec2 size, float radius, int segmentsPerCorner,
                                  std::vector<Vec2>& out) const {
    // Appends 4 * (segmentsPerCorner + 1) points, so the caller clears `out` first.
    // segmentsPerCorner must be at least 1, as the angle is divided by it.
    const Vec2 max = min + size;
    // Corner centres counter-clockwise from the (max x, min y) corner, each swept through 90°.
    const Vec2 centres[4] = {
        {max.x - radius, min.y + radius},
        {max.x - radius, max.y - radius},
        {min.x + radius, max.y - radius},
        {min.x + radius, min.y + radius},
    };
    for (int corner = 0; corner < 4; ++corner) {
        const float startAngle = (-90.0f + 90.0f * static_cast<float>(corner)) * kDegreesToRadians;
        // Both ends of each quarter arc are included; the straight sides are simply the gaps
        // between one corner's last point and the next one's first.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float angle = startAngle + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
            out.push_back({centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    }
}

void DrawList::FillRoundedRect(Vec2 min, Vec2 size, float radius, Color color) {
    if (!(size.x > 0) || !(size.y > 0)) return;
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    if (radius <= 0) {
        FillRect(min, size, color);
        return;
    }
    // CircleSegments gives a multiple of four, so each corner gets an exact quarter: 52 segments
    // make 13 per corner.
    const int perCorner = std::max(2, CircleSegments(radius) / 4);
    scratchPoints_.clear();
    RoundedRectOutline(min, size, radius, perCorner, scratchPoints_);
    const Color tinted = Tinted(color);
    const int count = static_cast<int>(scratchPoints_.size());
    const int base = BeginTriangles();
    PushVertex(min + size * 0.5f, tinted);
    for (Vec2 p : scratchPoints_) PushVertex(p, tinted);
    for (int i = 0; i < count; ++i) {
        PushIndex(base);
        PushIndex(base + 1 + i);
        PushIndex(base + 1 + (i + 1) % count);
    }
    EndTriangles();
}

void DrawList::StrokeRoundedRect(Vec2 min, Vec2 size, float radius, float thickness, Color color) {
    if (!(size.x > 0) || !(size.y > 0) || !(thickness > 0)) return;
    const float halfShort = 0.5f * std::min(size.x, size.y);
    radius = std::clamp(radius, 0.0f, halfShort);
    // From this thickness on the inner outline would shrink to nothing or turn inside out, so the
    // whole shape is filled.
    if (thickness >= halfShort) {
        FillRoundedRect(min, size, radius, color);
        return;
    }
    // Both outlines get the same number of points so that they pair up into quads.
    const int perCorner = radius > 0 ? std::max(2, CircleSegments(radius) / 4) : 1;
    const Vec2 inset{thickness, thickness};
    scratchPoints_.clear();
    scratchPoints2_.clear();
    RoundedRectOutline(min, size, radius, perCorner, scratchPoints_);
    // The border grows inwards from the given rectangle. Reducing the radius by the thickness
    // keeps the corner centres shared: radius 10 and thickness 3 put the inner centre at 3 + 7 =
    // 10. If the thickness exceeds the radius, the inner corners are sharp and their points
    // coincide.
    RoundedRectOutline(min + inset, size - inset * 2.0f, std::max(0.0f, radius - thickness), perCorner, scratchPoints2_);
    const Color tinted = Tinted(color);
    const int count = static_cast<int>(scratchPoints_.size());
    const int base = BeginTriangles();
    for (int i = 0; i < count; ++i) {
        PushVertex(scratchPoints_[i], tinted);
        PushVertex(scratchPoints2_[i], tinted);
    }
    PushBandIndices(base, count, count);
    EndTriangles();
}

// ---- Text ------------------------------------------------------------------------------------------

void DrawList::Text(std::string_view text, Vec2 position, float size, Color color, TextAlign align, bool bold) {
    if (text.empty() || !(size > 0)) return;
    const Affine2& t = transforms_.back();
    DrawText item;
    item.position = t.Apply(position);
    // A text carries one size and one angle, so unequal scaling or skew in the transform is not
    // passed on as such. The angle is that of the transformed x axis.
    item.size = size * t.LengthScale();
    item.rotation = std::atan2(t.b, t.a) / kDegreesToRadians;
    item.color = Tinted(color);
    item.align = align;
    item.bold = bold;
    // An offset stays valid when chars_ grows and moves its storage; a pointer would not.
    item.textOffset = static_cast<std::uint32_t>(chars_.size());
    item.textLength = static_cast<std::uint32_t>(text.size());
    chars_.insert(chars_.end(), text.begin(), text.end());
    // The terminator lets the text be read as a C string, but textLength leaves it out: "abc" at
    // offset 10 has length 3 and the next text starts at 14.
    chars_.push_back('\0');

    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.first = static_cast<std::uint32_t>(texts_.size());
    command.count = 1;
    texts_.push_back(item);
    // This ends the current triangle run, so shapes recorded afterwards open a new command and are
    // painted over the text.
    commands_.push_back(command);
}

}  // namespace dr
