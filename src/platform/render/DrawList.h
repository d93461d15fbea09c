#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace dr {

/// Horizontal placement of a text against its anchor point.
enum class TextAlign : std::uint8_t { Left, Center, Right };

/// One corner of a recorded triangle, already transformed and tinted.
struct DrawVertex {
    /// In the list's units (world units for a world list, pixels for a screen list).
    Vec2 position;
    Color color;
};

/// One recorded text. Its characters live in the list's character buffer.
struct DrawText {
    /// The anchor, list units after the transform: the left end, centre or right end of the
    /// line (by `align`), at the line's vertical middle.
    Vec2 position;
    /// Font size (the em height) in list units after the transform's scale; a line of
    /// DejaVu Sans is about 1.17 × size tall.
    float size = 0;
    /// Direction of the line's baseline, degrees counter-clockwise from the list's +x axis.
    float rotation = 0;
    Color color;
    TextAlign align = TextAlign::Left;
    bool bold = false;
    /// Where the UTF-8 characters start in the character buffer; they end with a NUL.
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
};

/// A run of the list, drawn in order: either triangles or one text.
struct DrawCommand {
    enum class Kind : std::uint8_t { Triangles, Text };
    Kind kind = Kind::Triangles;
    /// Triangles: first entry in Indices() and the number of indices (three per triangle).
    /// Text: the index into Texts(); count is 1.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    /// Triangles: the indices of this run count from this vertex, and this many vertices follow.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

/// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// How much the transform stretches lengths on average (square root of the area factor).
    float LengthScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

/// A frame's picture in one coordinate space, recorded as vector shapes and drawn by a
/// renderer in order. Shapes are tessellated into triangles when recorded, through the current
/// transform and tint. Clear() keeps every buffer, so a picture recorded again the next frame
/// allocates nothing once the buffers have grown to fit it.
///
/// Angles are degrees counter-clockwise in the list's own axes (on a pixel list, whose y points
/// down, that turns clockwise on screen).
class DrawList {
public:
    DrawList();

    /// Forgets the picture; keeps the capacity of every buffer. Resets transform and tint.
    void Clear();
    void Reserve(std::size_t vertices, std::size_t indices, std::size_t texts, std::size_t textBytes);

    /// How many pixels one unit of this list covers on screen (about; 1 for pixel lists).
    /// Curves pick their segment counts from it so that they look round at any zoom.
    void SetPixelsPerUnit(float pixelsPerUnit);
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    // ---- Transform stack -------------------------------------------------------------------
    /// Saves the current transform; PopTransform() returns to it.
    void PushTransform();
    void PopTransform();
    /// Moves, turns (degrees, counter-clockwise) or scales everything recorded afterwards,
    /// in the current local axes.
    void Translate(Vec2 offset);
    void Rotate(float degrees);
    void Scale(Vec2 factors);
    void Scale(float factor) { Scale(Vec2{factor, factor}); }
    const Affine2& CurrentTransform() const { return transforms_.back(); }
    void SetTransform(const Affine2& transform) { transforms_.back() = transform; }

    // ---- Tint stack ------------------------------------------------------------------------
    /// Multiplies every colour recorded afterwards by `tint` (on top of the tints pushed before).
    void PushTint(Color tint);
    void PopTint();
    Color CurrentTint() const { return tints_.back(); }

    // ---- Shapes ----------------------------------------------------------------------------
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color colorA, Color colorB, Color colorC);
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) { AddTriangle(a, b, c, color, color, color); }
    /// Triangles over `points` by `indices` (three per triangle). `colors` holds one colour per
    /// point, or a single colour for all of them.
    void AddMesh(std::span<const Vec2> points, std::span<const Color> colors, std::span<const std::uint16_t> indices);

    /// Axis-aligned in local axes: from `min` (the corner with the smallest x and y) by `size`.
    void FillRect(Vec2 min, Vec2 size, Color color);
    /// A convex polygon, points in either winding.
    void FillConvexPolygon(std::span<const Vec2> points, Color color);
    /// Any simple polygon (concave allowed, no self-crossing), points in either winding.
    void FillPolygon(std::span<const Vec2> points, Color color);
    /// A simple polygon shaded from `colorAtMinY` at its lowest local y to `colorAtMaxY` at its
    /// highest (on a world list: bottom to top; on a pixel list: top to bottom).
    void FillPolygonVerticalGradient(std::span<const Vec2> points, Color colorAtMinY, Color colorAtMaxY);

    void FillCircle(Vec2 center, float radius, Color color);
    void FillEllipse(Vec2 center, Vec2 radii, Color color);
    /// The band between two circles.
    void FillRing(Vec2 center, float innerRadius, float outerRadius, Color color);
    /// Part of a ring from `startDegrees` to `endDegrees` (counter-clockwise from +x); an inner
    /// radius of 0 gives a pie slice.
    void FillArc(Vec2 center, float innerRadius, float outerRadius, float startDegrees, float endDegrees,
                 Color color);

    /// A straight band of `thickness` (list units) centred on the segment, square ends flush.
    void Line(Vec2 from, Vec2 to, float thickness, Color color);
    /// Connected segments with mitred corners (very sharp corners are cut short).
    void Polyline(std::span<const Vec2> points, float thickness, Color color, bool closed = false);

    /// Rectangle from `min` by `size` with quarter-circle corners of `radius` (clamped to half
    /// the shorter side).
    void FillRoundedRect(Vec2 min, Vec2 size, float radius, Color color);
    /// The outline of the same shape, `thickness` wide, lying inside the rectangle.
    void StrokeRoundedRect(Vec2 min, Vec2 size, float radius, float thickness, Color color);

    /// A line of text; see DrawText for what `position` and `size` mean.
    void Text(std::string_view text, Vec2 position, float size, Color color, TextAlign align = TextAlign::Left,
              bool bold = false);

    // ---- Reading the picture (renderers, tests) -------------------------------------------
    std::span<const DrawVertex> Vertices() const { return vertices_; }
    /// Indices of each triangle run count from that run's firstVertex.
    std::span<const int> Indices() const { return indices_; }
    std::span<const DrawCommand> Commands() const { return commands_; }
    std::span<const DrawText> Texts() const { return texts_; }
    /// The NUL-terminated characters of a recorded text.
    const char* TextChars(const DrawText& text) const { return chars_.data() + text.textOffset; }
    std::string_view TextOf(const DrawText& text) const { return {TextChars(text), text.textLength}; }
    bool Empty() const { return commands_.empty(); }

    /// The number of segments a full circle of `radius` (list units, before the current
    /// transform) gets: enough that no chord strays more than a fifth of a pixel from the
    /// curve, and a multiple of four.
    int CircleSegments(float radius) const;

private:
    /// Starts (or continues) a triangle run and returns the index of the first vertex to add
    /// relative to that run.
    int BeginTriangles();
    void PushVertex(Vec2 localPoint, Color color);
    void PushIndex(int relativeIndex) { indices_.push_back(relativeIndex); }
    void EndTriangles();
    /// Two quads' worth of indices per band segment, over vertices pushed as (outer, inner)
    /// pairs from `base`: `segments` quads, pair i joined to pair (i + 1) % `pairs`.
    void PushBandIndices(int base, int segments, int pairs);
    /// Fills `scratchIndices_` with triangles over `points` (ear clipping); returns false if
    /// the polygon has fewer than three points.
    bool Triangulate(std::span<const Vec2> points);
    void FillTriangulated(std::span<const Vec2> points, Color colorAtMinY, Color colorAtMaxY, bool gradient);
    /// Appends the outline of a rounded rectangle (counter-clockwise) to `out`.
    void RoundedRectOutline(Vec2 min, Vec2 size, float radius, int segmentsPerCorner, std::vector<Vec2>& out) const;
    Color Tinted(Color c) const;

    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<DrawText> texts_;
    std::vector<char> chars_;
    std::vector<Affine2> transforms_;
    std::vector<Color> tints_;
    // Reused working space of the tessellators.
    std::vector<int> scratchIndices_;
    std::vector<int> scratchRing_;
    std::vector<Vec2> scratchPoints_;
    std::vector<Vec2> scratchPoints2_;
    float pixelsPerUnit_ = 1;
};

}  // namespace dr
