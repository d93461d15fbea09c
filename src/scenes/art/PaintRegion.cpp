/*
 * Cuts coloured triangles to the inside of an outline. FromOutline splits the outline at its
 * leftmost and rightmost points into an upper and a lower chain, and merges the x of their points
 * into breaks_. ClipTriangle slices a triangle at those x, so that within a slice every bound is a
 * straight line, and sorts the slices into inside, outside and crossed. What remains goes to a
 * VectorPicture through AddTriangle. A region is not changed by its queries, and an empty one
 * contains nothing.
 */
#include "scenes/art/PaintRegion.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

struct ClipVertex {
    Vec2 p;
    Color c;
};

// Linear in each channel, alpha included: t = 0 gives a and t = 1 gives b.
Color MixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A half plane kept where a·x + b·y + c >= 0.
struct HalfPlane {
    float a, b, c;
    // Not a distance unless (a, b) has unit length; the clipper needs only its sign and the ratio
    // of two values.
    float Side(Vec2 p) const { return a * p.x + b * p.y + c; }
};

/// Sutherland–Hodgman against one half plane; the result never has more than 3 + 4 corners
/// here (a triangle cut by four planes), so fixed arrays do.
using Polygon = std::array<ClipVertex, 16>;

// Walks the edges in order, keeping corners on the plane's side and adding a point where an edge
// changes side, so the polygon stays in order around its border. `in` and `out` must be different
// arrays, since corners are still read while others are written. A count of 0 gives 0.
int ClipAgainst(const Polygon& in, int count, const HalfPlane& plane, Polygon& out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& cur = in[i];
        const ClipVertex& next = in[(i + 1) % count];
        const float sc = plane.Side(cur.p);
        const float sn = plane.Side(next.p);
        if (sc >= 0) out[n++] = cur;
        if ((sc >= 0) != (sn >= 0)) {
            // The signs differ here, so the divisor cannot be zero. With sc = 2 and sn = -6, t = 2
            // / 8 = 0.25, a quarter of the way to `next`.
            const float t = sc / (sc - sn);
            out[n++] = {cur.p + (next.p - cur.p) * t, MixColor(cur.c, next.c, t)};
        }
        // One pass can write two corners, so two free places must remain before the next one.
        if (n >= static_cast<int>(out.size()) - 1) break;
    }
    return n;
}

/// The line through (x0, y0) and (x1, y1); `above` keeps the side with larger y.
HalfPlane LinePlane(float x0, float y0, float x1, float y1, bool above) {
    // y - (y0 + k (x - x0)) >= 0  <=>  -k x + y + (k x0 - y0) >= 0
    const float k = (y1 - y0) / (x1 - x0);
    // The two x must differ, because k divides by their difference. Through (0, 1) and (2, 5) k is
    // 2 and the plane is (-2, 1, -1); the point (1, 4) gives 1, so it lies above.
    HalfPlane h{-k, 1.0f, k * x0 - y0};
    if (!above) h = {-h.a, -h.b, -h.c};
    return h;
}

}  // namespace

// The side matters where the chain has a vertical step. On (0, 0), (1, 0), (1, 2), (3, 2) the
// value at x = 1 is 0 from the left and 2 from the right. At or past an end it is that end's y.
float PaintRegion::Chain::At(float x, bool fromRight) const {
    if (points.empty()) return 0;
    if (x <= points.front().x) return points.front().y;
    if (x >= points.back().x) return points.back().y;
    // First point with a larger x (from the left) or an x not below (from the right).
    auto it = fromRight ? std::upper_bound(points.begin(), points.end(), x,
                                           [](float v, const Vec2& p) { return v < p.x; })
                        : std::lower_bound(points.begin(), points.end(), x,
                                           [](const Vec2& p, float v) { return p.x < v; });
    if (it == points.begin()) return it->y;
    if (it == points.end()) return points.back().y;
    const Vec2 b = *it;
    const Vec2 a = *(it - 1);
    if (b.x <= a.x) return fromRight ? b.y : a.y;
    const float t = (x - a.x) / (b.x - a.x);
    return a.y + (b.y - a.y) * t;
}

std::optional<PaintRegion> PaintRegion::FromOutline(std::span<const Vec2> outline) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return std::nullopt;
    int minI = 0, maxI = 0;
    for (int i = 1; i < n; ++i) {
        if (outline[i].x < outline[minI].x) minI = i;
        if (outline[i].x > outline[maxI].x) maxI = i;
    }
    // An outline without width has no left and right end to split it at.
    if (!(outline[maxI].x > outline[minI].x)) return std::nullopt;

    auto walk = [&](int step) {
        Chain chain;
        // Adding n keeps the index from going negative when stepping back: from 0 with n = 5 it
        // goes to 4. Both chains include the two end points.
        for (int i = minI;; i = (i + step + n) % n) {
            chain.points.push_back(outline[i]);
            if (i == maxI) break;
        }
        return chain;
    };
    Chain forward = walk(1);
    Chain backward = walk(-1);
    // Equal x is allowed, so vertical edges pass; a step back in x means some vertical line meets
    // the chain more than once.
    auto monotone = [](const Chain& c) {
        for (std::size_t i = 1; i < c.points.size(); ++i)
            if (c.points[i].x < c.points[i - 1].x) return false;
        return true;
    };
    if (!monotone(forward) || !monotone(backward)) return std::nullopt;

    // The chain with more area under it is the upper one.
    auto area = [](const Chain& c) {
        float sum = 0;
        for (std::size_t i = 1; i < c.points.size(); ++i)
            sum += (c.points[i].x - c.points[i - 1].x) * (c.points[i].y + c.points[i - 1].y) * 0.5f;
        return sum;
    };
    PaintRegion region;
    if (area(forward) >= area(backward)) {
        region.upper_ = std::move(forward);
        region.lower_ = std::move(backward);
    } else {
        region.upper_ = std::move(backward);
        region.lower_ = std::move(forward);
    }
    for (const Vec2& p : region.lower_.points) region.breaks_.push_back(p.x);
    for (const Vec2& p : region.upper_.points) region.breaks_.push_back(p.x);
    // Sorting has to come first: std::unique removes only neighbouring repeats, and the shared end
    // points occur in both chains.
    std::sort(region.breaks_.begin(), region.breaks_.end());
    region.breaks_.erase(std::unique(region.breaks_.begin(), region.breaks_.end()), region.breaks_.end());
    return region;
}

float PaintRegion::Lower(float x) const {
    if (x < MinX() || x > MaxX()) return 0;
    return lower_.At(x, true);
}

float PaintRegion::Upper(float x) const {
    if (x < MinX() || x > MaxX()) return 0;
    return upper_.At(x, true);
}

bool PaintRegion::Contains(Vec2 p) const {
    // Without the Empty test the point (0, 0) would count as inside an empty region, whose limits
    // and bounds all read 0.
    if (Empty() || p.x < MinX() || p.x > MaxX()) return false;
    return p.y >= Lower(p.x) && p.y <= Upper(p.x);
}

void PaintRegion::ClipTriangle(const Vec2 (&points)[3], const Color (&colors)[3], VectorPicture& out) const {
    if (Empty()) return;
    const float lo = std::max(MinX(), std::min({points[0].x, points[1].x, points[2].x}));
    const float hi = std::min(MaxX(), std::max({points[0].x, points[1].x, points[2].x}));
    // Also drops triangles without width, so there is at least one stretch to look at below.
    if (!(hi > lo)) return;

    // Between two neighbouring x in `cuts` both the triangle's vertical extent and the region's
    // bounds are straight, so each stretch is inside, outside or crossed by the region's edge
    // as its two ends say. Runs of stretches inside are kept in one piece; only the stretches
    // the edge crosses are cut along it.
    float cuts[64 + 5];
    int count = 0;
    cuts[count++] = lo;
    // Only the middle corner can lie strictly between lo and hi; the triangle's vertical extent
    // bends there.
    for (int i = 0; i < 3; ++i)
        if (points[i].x > lo && points[i].x < hi) cuts[count++] = points[i].x;
    auto first = std::upper_bound(breaks_.begin(), breaks_.end(), lo);
    std::vector<float> many;  // only for a triangle across very many bends
    for (auto it = first; it != breaks_.end() && *it < hi; ++it) {
        if (count < 64 + 3) cuts[count++] = *it;
        else many.push_back(*it);
    }
    cuts[count++] = hi;
    std::vector<float> allCuts;
    std::span<float> stretch(cuts, static_cast<std::size_t>(count));
    if (!many.empty()) {
        allCuts.assign(cuts, cuts + count);
        allCuts.insert(allCuts.end(), many.begin(), many.end());
        stretch = allCuts;
    }
    std::sort(stretch.begin(), stretch.end());

    // Meets the vertical line at x with each edge that reaches it and keeps the lowest and highest
    // y. A vertical edge counts with both its ends.
    auto spanAt = [&](float x, float& ymin, float& ymax) {
        ymin = 1e30f;
        ymax = -1e30f;
        for (int i = 0; i < 3; ++i) {
            const Vec2 a = points[i], b = points[(i + 1) % 3];
            if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
            const float y = (a.x == b.x) ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
            if (a.x == b.x) {
                ymin = std::min(ymin, b.y);
                ymax = std::max(ymax, b.y);
            }
        }
    };

    // Cuts the original triangle to x0..x1 and, if asked, to the region's two edges there. The
    // buffers swap roles at each cut, and the count of cuts is even, so the result ends in `a`. It
    // is convex, so a fan from its first corner fills it; fewer than three corners add nothing.
    auto emitClipped = [&](float x0, float x1, bool alongEdge) {
        Polygon a{}, b{};
        int n = 3;
        for (int i = 0; i < 3; ++i) a[i] = {points[i], colors[i]};
        n = ClipAgainst(a, n, {1, 0, -x0}, b);
        n = ClipAgainst(b, n, {-1, 0, x1}, a);
        if (alongEdge) {
            const float l0 = lower_.At(x0, true), l1 = lower_.At(x1, false);
            const float u0 = upper_.At(x0, true), u1 = upper_.At(x1, false);
            n = ClipAgainst(a, n, LinePlane(x0, l0, x1, l1, true), b);
            n = ClipAgainst(b, n, LinePlane(x0, u0, x1, u1, false), a);
        }
        for (int i = 1; i + 1 < n; ++i) out.AddTriangle(a[0].p, a[i].p, a[i + 1].p, a[0].c, a[i].c, a[i + 1].c);
    };

    // Lets a triangle that just touches the edge count as inside despite rounding, instead of
    // being cut into slivers.
    constexpr float kSlack = 1e-6f;
    const float fullLo = std::min({points[0].x, points[1].x, points[2].x});
    const float fullHi = std::max({points[0].x, points[1].x, points[2].x});
    float runStart = 0;
    bool inRun = false;
    for (std::size_t k = 0; k + 1 < stretch.size(); ++k) {
        const float x0 = stretch[k], x1 = stretch[k + 1];
        // A corner at the same x as a bend leaves an empty stretch, which would make LinePlane
        // divide by zero.
        if (!(x1 > x0)) continue;
        float min0, max0, min1, max1;
        spanAt(x0, min0, max0);
        spanAt(x1, min1, max1);
        const float l0 = lower_.At(x0, true), l1 = lower_.At(x1, false);
        const float u0 = upper_.At(x0, true), u1 = upper_.At(x1, false);
        const bool inside = max0 <= u0 + kSlack && max1 <= u1 + kSlack && min0 >= l0 - kSlack && min1 >= l1 - kSlack;
        const bool outside = (min0 >= u0 && min1 >= u1) || (max0 <= l0 && max1 <= l1);
        if (inside) {
            if (!inRun) runStart = x0;
            inRun = true;
            continue;
        }
        if (inRun) {
            // The run ended where this stretch begins. It needs only the two vertical cuts, as it
            // lies wholly inside.
            emitClipped(runStart, x0, false);
            inRun = false;
        }
        if (!outside) emitClipped(x0, x1, true);
    }
    // A run that reaches the right end has no later stretch to close it. If it covers the whole
    // triangle, the triangle is added uncut.
    if (inRun) {
        if (runStart <= fullLo && stretch.back() >= fullHi)
            out.AddTriangle(points[0], points[1], points[2], colors[0], colors[1], colors[2]);
        else
            emitClipped(runStart, stretch.back(), false);
    }
}

}  // namespace dr::art
