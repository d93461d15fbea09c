#pragma once

#include <cstdint>
#include <vector>

namespace dr {

/// Reused working space of BlurRgba, so that a steady blur allocates nothing.
struct BlurScratch {
    std::vector<float> line;
    std::vector<float> work;
    std::vector<std::uint8_t> reduced;
    std::vector<int> columns;
};

/// Blurs 8-bit RGBA pixels in place, close to a Gaussian of standard deviation `sigma`
/// (pixels): three box passes along each axis, the boxes widened by fractions of a pixel so
/// that the blur grows smoothly with `sigma`. Edge pixels are repeated beyond the border, so
/// the frame does not darken. `pitchBytes` is the distance between rows. Wide blurs are done on
/// a reduced copy of the picture and scaled back, which looks the same and costs a fraction.
void BlurRgba(std::uint8_t* pixels, int width, int height, int pitchBytes, float sigma, BlurScratch& scratch);

}  // namespace dr
