#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace dr::art {

class VectorPicture;

/// The inside of a closed outline that every vertical line crosses in one stretch (the side
/// view of a car body: a roof line above, a sill with wheel arches below). Decals and the
/// body's shading are cut to it, so nothing painted on the body spills past its edge.
class PaintRegion {
public:
    /// Nothing if the outline has fewer than three points or a vertical line would cross its
    /// inside in more than one stretch.
    static std::optional<PaintRegion> FromOutline(std::span<const Vec2> outline);

    bool Empty() const { return breaks_.size() < 2; }
    float MinX() const { return Empty() ? 0.0f : breaks_.front(); }
    float MaxX() const { return Empty() ? 0.0f : breaks_.back(); }
    /// Lowest and highest y of the inside above `x` (0 outside MinX..MaxX).
    float Lower(float x) const;
    float Upper(float x) const;
    bool Contains(Vec2 p) const;

    /// Adds to `out` the part of the triangle that lies inside, as triangles, with the vertex
    /// colours interpolated along the cuts.
    void ClipTriangle(const Vec2 (&points)[3], const Color (&colors)[3], VectorPicture& out) const;

private:
    struct Chain {
        std::vector<Vec2> points;  // x never decreasing
        /// y on the chain at `x`, approached from the left (fromRight false) or the right.
        float At(float x, bool fromRight) const;
    };
    Chain lower_;
    Chain upper_;
    std::vector<float> breaks_;  // every x where either chain bends, ascending, no repeats
};

}  // namespace dr::art
