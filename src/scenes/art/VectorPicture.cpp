/*
 * Keeps a drawing as triangles that can be replayed without running the drawing code again. Record
 * copies the triangle runs of a temporary DrawList, while RecordClipped passes them one by one
 * through PaintRegion::ClipTriangle, which hands the pieces back to AddTriangle. Both ways end in
 * AddMesh, which grows the points, colours, bounds and two index lists together: 32 bit indices
 * into all points for readers, and 16 bit ones within a chunk for Draw. Triangles stay in the
 * order they were added, which is also their painting order.
 */
#include "scenes/art/VectorPicture.h"

#include <algorithm>
#include <limits>

#include "platform/render/DrawList.h"
#include "scenes/art/PaintRegion.h"

namespace dr::art {
namespace {

// A full chunk has offsets 0 to 65534, so each fits in 16 bits.
constexpr std::uint32_t kMaxChunkPoints = std::numeric_limits<std::uint16_t>::max();

/// Hands every triangle of a recorded list to `take`.
template <class Take>
void ForEachTriangle(const DrawList& list, Take&& take) {
    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    for (const DrawCommand& run : list.Commands()) {
        if (run.kind != DrawCommand::Kind::Triangles) continue;
        // Indices count from the run's first vertex. An incomplete group at the end is ignored: a
        // count of 7 gives two triangles.
        for (std::uint32_t i = 0; i + 2 < run.count; i += 3) {
            const DrawVertex& a = vertices[run.firstVertex + indices[run.first + i]];
            const DrawVertex& b = vertices[run.firstVertex + indices[run.first + i + 1]];
            const DrawVertex& c = vertices[run.firstVertex + indices[run.first + i + 2]];
            take(a, b, c);
        }
    }
}

}  // namespace

VectorPicture VectorPicture::Record(const std::function<void(DrawList&)>& draw, float pixelsPerUnit) {
    DrawList list;
    // Has to be set before `draw` runs, because curves are cut into segments while they are drawn.
    list.SetPixelsPerUnit(pixelsPerUnit);
    draw(list);
    VectorPicture picture;
    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    std::vector<Vec2> points;
    std::vector<Color> colors;
    for (const DrawCommand& run : list.Commands()) {
        if (run.kind != DrawCommand::Kind::Triangles) continue;
        points.clear();
        colors.clear();
        // Copies just this run's vertices, so the run's own indices fit the copied points without
        // an offset.
        for (std::uint32_t v = 0; v < run.vertexCount; ++v) {
            points.push_back(vertices[run.firstVertex + v].position);
            colors.push_back(vertices[run.firstVertex + v].color);
        }
        picture.AddMesh(points, colors, indices.subspan(run.first, run.count));
    }
    return picture;
}

VectorPicture VectorPicture::RecordClipped(const std::function<void(DrawList&)>& draw, const PaintRegion& region,
                                           float pixelsPerUnit) {
    DrawList list;
    list.SetPixelsPerUnit(pixelsPerUnit);
    draw(list);
    VectorPicture picture;
    // Goes triangle by triangle because cutting makes new corners; the pieces no longer share
    // points.
    ForEachTriangle(list, [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
        const Vec2 points[3] = {a.position, b.position, c.position};
        const Color colors[3] = {a.color, b.color, c.color};
        region.ClipTriangle(points, colors, picture);
    });
    return picture;
}

// Must be called before the point is stored, since an empty points_ marks the first one. Otherwise
// a first point of (5, 5) would be joined with the zero bounds and stretch the box to the origin.
void VectorPicture::Include(Vec2 p) {
    if (points_.empty()) {
        boundsMin_ = boundsMax_ = p;
        return;
    }
    boundsMin_ = {std::min(boundsMin_.x, p.x), std::min(boundsMin_.y, p.y)};
    boundsMax_ = {std::max(boundsMax_.x, p.x), std::max(boundsMax_.y, p.y)};
}

// Three points are always below the chunk limit, so when AddMesh falls back to this method the
// call it makes in turn goes no deeper.
void VectorPicture::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    const Vec2 points[3] = {a, b, c};
    const Color colors[3] = {ca, cb, cc};
    const int indices[3] = {0, 1, 2};
    AddMesh(points, colors, indices);
}

void VectorPicture::AddMesh(std::span<const Vec2> points, std::span<const Color> colors,
                            std::span<const int> indices) {
    if (points.empty() || indices.size() < 3) return;
    // Colours apply per point only when the counts match; otherwise the first colour, or white if
    // there is none, covers the whole mesh.
    const bool perPoint = colors.size() == points.size();
    const Color single = colors.empty() ? Color::White() : colors[0];
    auto colorOf = [&](std::size_t i) { return perPoint ? colors[i] : single; };

    if (points.size() > kMaxChunkPoints) {
        // Too many shared points for one mesh: add the triangles one by one.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            AddTriangle(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]], colorOf(indices[i]),
                        colorOf(indices[i + 1]), colorOf(indices[i + 2]));
        return;
    }
    // A mesh is never split between chunks: with 65000 points held, 600 more would pass 65535 and
    // open a new one.
    if (chunks_.empty() || chunks_.back().pointCount + points.size() > kMaxChunkPoints) {
        Chunk chunk;
        chunk.firstPoint = static_cast<std::uint32_t>(points_.size());
        chunk.firstIndex = static_cast<std::uint32_t>(chunkIndices_.size());
        chunks_.push_back(chunk);
    }
    Chunk& chunk = chunks_.back();
    // Taken before the points are added, so it is where index 0 of this mesh will land.
    const std::uint32_t base = static_cast<std::uint32_t>(points_.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Include(points[i]);
        points_.push_back(points[i]);
        colors_.push_back(colorOf(i));
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            if (indices[i + k] < 0 || static_cast<std::size_t>(indices[i + k]) >= points.size()) valid = false;
        // Drops only this triangle; the mesh's points are already stored and counted in the
        // bounds.
        if (!valid) continue;
        for (int k = 0; k < 3; ++k) {
            const auto index = static_cast<std::uint32_t>(indices[i + k]);
            // Both lists get an entry for the same corner. With the chunk starting at 65000 and
            // base at 65010, index 2 is stored as 65012 here and as 12 below.
            indices_.push_back(base + index);
            chunkIndices_.push_back(static_cast<std::uint16_t>(base + index - chunk.firstPoint));
        }
    }
    // Only the last chunk grows, so its counts are the totals less its starts.
    chunk.pointCount = static_cast<std::uint32_t>(points_.size()) - chunk.firstPoint;
    chunk.indexCount = static_cast<std::uint32_t>(chunkIndices_.size()) - chunk.firstIndex;
}

// Works chunk by chunk because the 16 bit indices count from their chunk's first point. `other`
// must be a different picture, as AddMesh grows the vectors being read.
void VectorPicture::Append(const VectorPicture& other) {
    for (const Chunk& chunk : other.chunks_) {
        std::vector<int> indices;
        indices.reserve(chunk.indexCount);
        for (std::uint32_t i = 0; i < chunk.indexCount; ++i) indices.push_back(other.chunkIndices_[chunk.firstIndex + i]);
        AddMesh(std::span(other.points_).subspan(chunk.firstPoint, chunk.pointCount),
                std::span(other.colors_).subspan(chunk.firstPoint, chunk.pointCount), indices);
    }
}

void VectorPicture::Draw(DrawList& list) const {
    // One mesh per chunk, in order, so what was added last is painted on top.
    for (const Chunk& chunk : chunks_) {
        list.AddMesh(std::span(points_).subspan(chunk.firstPoint, chunk.pointCount),
                     std::span(colors_).subspan(chunk.firstPoint, chunk.pointCount),
                     std::span(chunkIndices_).subspan(chunk.firstIndex, chunk.indexCount));
    }
}

}  // namespace dr::art
