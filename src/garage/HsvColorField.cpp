/*
 * Lays out the picker field as one mesh of coloured points and answers colour queries about it.
 * The constructor fills the point, colour and index lists once, with Node giving the corner
 * colours; Draw passes those lists on, while At and Render go through InStrip, which asks Node for
 * the same corners and blends them. The way cells are cut and the blend must change together, or
 * drawn and computed colours part.
 */
#include "garage/HsvColorField.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace dr {
namespace {

/// The full colour of a hue in degrees (0 red, 120 green, 240 blue, 360 red again).
Color PureHue(float degrees) {
    // The wrap puts 360 degrees back in sector 0, so the last hue column matches the first. For 90
    // degrees h is 1.5: sector 1, f 0.5, giving (0.5, 1, 0).
    const float h = std::fmod(std::max(degrees, 0.0f), 360.0f) / 60.0f;
    const int sector = static_cast<int>(h);
    const float f = h - static_cast<float>(sector);
    switch (sector) {
        case 0: return {1, f, 0, 1};
        case 1: return {1 - f, 1, 0, 1};
        case 2: return {0, 1, f, 1};
        case 3: return {0, 1 - f, 1, 1};
        case 4: return {f, 0, 1, 1};
        default: return {1, 0, 1 - f, 1};
    }
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The corner weights are 1 - s, s - t and t, so the caller must pass s no smaller than t. With
// 0.75 and 0.25 they are 0.25, 0.5 and 0.25.
Color Add(Color base, Color a, float s, Color b, float t) {
    // base + s·(a − base) + t·(b − a): the blend inside one triangle of the grid
    return {base.r + s * (a.r - base.r) + t * (b.r - a.r), base.g + s * (a.g - base.g) + t * (b.g - a.g),
            base.b + s * (a.b - base.b) + t * (b.b - a.b), 1};
}

/// Black at the bottom, the colour at mid height, white at the top.
Color Shade(Color pure, float v) {
    if (v <= 0.5f) return Mix(Color::Black(), pure, v * 2);
    return Mix(pure, Color::White(), (v - 0.5f) * 2);
}

std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

HsvColorField::HsvColorField() {
    hues_ = {0, kGreyStart, kHueColumns, 0};
    // The grey points follow the 13 × 9 = 117 hue points. The strips share no points at their
    // border, so red does not bleed into the grey ramp.
    greys_ = {kGreyStart, 1, 1, (kHueColumns + 1) * (kRows + 1)};
    for (const Strip* strip : {&hues_, &greys_}) {
        const int first = static_cast<int>(points_.size());
        for (int c = 0; c <= strip->columns; ++c)
            for (int r = 0; r <= kRows; ++r) {
                const float u = strip->u0 + (strip->u1 - strip->u0) * static_cast<float>(c) / strip->columns;
                points_.push_back({u, static_cast<float>(r) / kRows});
                colors_.push_back(Node(*strip, c, r));
            }
        // Each cell is cut along its rising diagonal, bottom-left to top-right.
        for (int c = 0; c < strip->columns; ++c)
            for (int r = 0; r < kRows; ++r) {
                // Points are stored column by column, kRows + 1 to a column. The first hue cell
                // has corners 0, 9, 10 and 1, so its triangles are 0, 9, 10 and 0, 10, 1.
                const auto at = [&](int dc, int dr) {
                    return static_cast<std::uint16_t>(first + (c + dc) * (kRows + 1) + (r + dr));
                };
                indices_.insert(indices_.end(), {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)});
            }
    }
}

Color HsvColorField::Node(const Strip& strip, int column, int row) const {
    const float v = static_cast<float>(row) / kRows;
    // The strip is told by its address, so pass the member itself; a copy of greys_ would be
    // coloured as hues.
    if (&strip == &greys_) return {v, v, v, 1};
    return Shade(PureHue(360.0f * static_cast<float>(column) / strip.columns), v);
}

Color HsvColorField::InStrip(const Strip& strip, float u, float v) const {
    const float x = (u - strip.u0) / (strip.u1 - strip.u0) * static_cast<float>(strip.columns);
    const float y = v * kRows;
    // At the top edge v = 1 gives y = 8; the clamp keeps r at 7 and t becomes 1, so r + 1 stays on
    // the grid.
    const int c = std::clamp(static_cast<int>(std::floor(x)), 0, strip.columns - 1);
    const int r = std::clamp(static_cast<int>(std::floor(y)), 0, kRows - 1);
    const float s = std::clamp(x - static_cast<float>(c), 0.0f, 1.0f);
    const float t = std::clamp(y - static_cast<float>(r), 0.0f, 1.0f);
    const Color c00 = Node(strip, c, r), c10 = Node(strip, c + 1, r);
    const Color c01 = Node(strip, c, r + 1), c11 = Node(strip, c + 1, r + 1);
    // Below the diagonal: corners (0,0), (1,0), (1,1); above it: (0,0), (0,1), (1,1).
    if (s >= t) return Add(c00, c10, s, c11, t);
    return Add(c00, c01, t, c11, s);
}

Color HsvColorField::At(float u, float v) const {
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    return InStrip(u < kGreyStart ? hues_ : greys_, u, v);
}

void HsvColorField::Draw(DrawList& list, Vec2 min, Vec2 size, Color tint) const {
    list.PushTransform();
    list.Translate(min);
    list.Scale(size);
    list.PushTint(tint);
    list.AddMesh(points_, colors_, indices_);
    list.PopTint();
    list.PopTransform();
}

RgbaImage HsvColorField::Render(int width, int height) const {
    RgbaImage image;
    if (width < 1 || height < 1) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        // Rows run down while v runs up: at height 4, row 0 samples v = 0.875 and row 3 samples
        // 0.125.
        const float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const Color c = At((static_cast<float>(x) + 0.5f) / static_cast<float>(width), v);
            std::uint8_t* p = image.At(x, row);
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = 255;
        }
    }
    return image;
}

// With height 4, y = 0 reads stored row 3.
Color PixelFromBottom(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.At(x, image.height - 1 - y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace dr
