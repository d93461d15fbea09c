#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace dr {

class DrawList;

namespace art {

class PaintRegion;

/// A vector drawing tessellated once into coloured triangles, in its own local units, and
/// replayed into a DrawList through the list's current transform and tint. Pictures of the cars
/// are recorded when the game starts, so drawing a car each frame only copies triangles.
class VectorPicture {
public:
    /// How finely curves are cut when a picture is recorded: a circle gets as many segments as
    /// it needs at this many pixels per world unit, about a garage close-up on a large phone
    /// (a whole car across 1800 pixels).
    static constexpr float kRecordPixelsPerUnit = 400.0f;

    VectorPicture() = default;

    /// Records what `draw` draws into a fresh DrawList (texts are left out).
    static VectorPicture Record(const std::function<void(DrawList&)>& draw,
                                float pixelsPerUnit = kRecordPixelsPerUnit);
    /// As Record, keeping only the parts of the drawing that lie inside `region`.
    static VectorPicture RecordClipped(const std::function<void(DrawList&)>& draw, const PaintRegion& region,
                                       float pixelsPerUnit = kRecordPixelsPerUnit);

    /// Appends the triangles to `list`, transformed and tinted by the list's current state.
    /// Allocates nothing once the list's buffers are large enough.
    void Draw(DrawList& list) const;

    bool Empty() const { return indices_.empty(); }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    std::span<const Vec2> Points() const { return points_; }
    std::span<const Color> Colors() const { return colors_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    /// Smallest box holding every point: (min, max), local units. Zeros for an empty picture.
    Vec2 BoundsMin() const { return boundsMin_; }
    Vec2 BoundsMax() const { return boundsMax_; }

    /// Adds one triangle on top (used by the clipper).
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);
    /// Adds triangles over shared points on top: `indices` count from the first of `points`.
    void AddMesh(std::span<const Vec2> points, std::span<const Color> colors, std::span<const int> indices);
    /// Adds every triangle of `other` on top of this picture.
    void Append(const VectorPicture& other);

private:
    void Include(Vec2 p);

    struct Chunk {
        std::uint32_t firstPoint = 0;
        std::uint32_t pointCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<Vec2> points_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    // Indices relative to their chunk's first point, for DrawList::AddMesh.
    std::vector<std::uint16_t> chunkIndices_;
    // Runs of at most 65535 points, the most one DrawList mesh can index.
    std::vector<Chunk> chunks_;
    Vec2 boundsMin_{};
    Vec2 boundsMax_{};
};

}  // namespace art
}  // namespace dr
