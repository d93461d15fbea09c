#pragma once

#include <cstdint>
#include <vector>

namespace dr {

/// Pixels read back from a renderer: rows from the top, four bytes per pixel in the order
/// red, green, blue, alpha, no padding between rows.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace dr
