#pragma once

// Small pictures and measurements shared by the renderer tests.

#include <cstdint>

#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/RgbaImage.h"

namespace dr::test {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

inline bool IsColor(const RgbaImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t* p = image.At(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
}

/// A frame with the left half white and the right half black: one hard vertical edge.
inline void DrawHardEdge(Renderer& renderer, DrawList& list, float level) {
    const Vec2 size = renderer.OutputSize();
    list.Clear();
    list.FillRect({0, 0}, {size.x * 0.5f, size.y}, kWhite);
    renderer.BeginFrame(kBlack);
    renderer.DrawScreen(list);
    renderer.SetBlur(level);
    renderer.EndFrame();
}

/// How many pixels of the middle row lie between 10 % and 90 % of white: the width of the
/// soft edge a blur makes of a hard one (0 when it is sharp).
inline int EdgeWidth(const RgbaImage& image) {
    const int y = image.height / 2;
    int soft = 0;
    for (int x = 0; x < image.width; ++x) {
        const int v = image.At(x, y)[0];
        if (v > 25 && v < 230) ++soft;
    }
    return soft;
}

}  // namespace dr::test
