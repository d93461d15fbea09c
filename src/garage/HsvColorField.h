#pragma once

#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/RgbaImage.h"

namespace dr {

class DrawList;

/// The colour picker's field, drawn by the game and computed in memory from the same numbers:
/// the hues from red round to red again across the left nine tenths, white at the top through
/// the full colour at mid height to black at the bottom; the last tenth is a grey ramp from
/// black to white, for the silvers and gunmetals.
///
/// The field is a grid of coloured points split into triangles, and a colour inside a
/// triangle is the linear blend of its three corners: exactly what the renderer does with the
/// same triangles, so a pixel read from the computed field is the pixel the player sees.
class HsvColorField {
public:
    /// Hue segments of 30 degrees across the hue part.
    static constexpr int kHueColumns = 12;
    /// Rows from black to white; the full colours sit on the middle row.
    static constexpr int kRows = 8;
    /// Where the hues end and the grey ramp begins, as a fraction of the width.
    static constexpr float kGreyStart = 0.9f;

    HsvColorField();

    /// The colour at (u, v), both 0..1 across the field, v up (0 the bottom edge).
    Color At(float u, float v) const;

    /// The field drawn into the rectangle from `min` by `size` (the list's units, y up).
    void Draw(DrawList& list, Vec2 min, Vec2 size, Color tint = Color::White()) const;

    /// The field at exactly `width` × `height` pixels: pixel (x, row) is the colour at the
    /// pixel's centre. Rows from the top, as RgbaImage keeps them. Empty for a size below 1.
    RgbaImage Render(int width, int height) const;

private:
    struct Strip {
        float u0, u1;
        int columns;
        int firstPoint;
    };
    Color Node(const Strip& strip, int column, int row) const;
    Color InStrip(const Strip& strip, float u, float v) const;

    Strip hues_;
    Strip greys_;
    std::vector<Vec2> points_;         // unit square, v up
    std::vector<Color> colors_;
    std::vector<std::uint16_t> indices_;
};

/// The colour of pixel (x, y) of an image, y counted from the bottom row up; alpha as stored.
Color PixelFromBottom(const RgbaImage& image, int x, int y);

}  // namespace dr
