/*
 * These tests blur small RGBA images in place and check the outcome by its properties, not against
 * stored pictures. A blurred line must spread by the requested deviation and keep its light, a
 * flat image must not change, and a deviation of 0 must leave the bytes as they were.
 */
#include "platform/render/BoxBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dr {
namespace {

/// Grey pixels with one bright column at x = 50 (of 101), opaque.
std::vector<std::uint8_t> LineImage(int width, int height, int column) {
    // Everything starts at 0, and just the red and alpha bytes are written below.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = x == column ? 255 : 0;
            p[3] = 255;
        }
    return pixels;
}

TEST(BoxBlur, SpreadsALineByTheRequestedDeviation) {
    // The spread of a blurred one-pixel line measures the blur itself: its variance is sigma².
    const int width = 161, height = 9, column = 80;
    for (float sigma : {1.5f, 3.0f, 7.5f, 12.25f}) {
        SCOPED_TRACE(sigma);
        std::vector<std::uint8_t> pixels = LineImage(width, height, column);
        BlurScratch scratch;
        BlurRgba(pixels.data(), width, height, width * 4, sigma, scratch);
        double total = 0, moment = 0;
        // All rows are alike, so blurring vertically changes nothing and one row stands for the
        // whole image.
        const int row = height / 2;
        for (int x = 0; x < width; ++x) {
            const double v = pixels[(static_cast<std::size_t>(row) * width + x) * 4];
            total += v;
            moment += v * (x - column) * (x - column);
        }
        // Rounding to whole bytes weighs more in wide blurs: at 12.25 the peak is only about 8 of
        // 255.
        EXPECT_NEAR(total, 255, 255 * 0.08) << "the light is kept, not lost";
        // The root of the mean squared distance from the column, weighted by brightness.
        EXPECT_NEAR(std::sqrt(moment / total), sigma, 0.1 * sigma + 0.2);
        EXPECT_EQ(pixels[(static_cast<std::size_t>(row) * width + column) * 4 + 3], 255) << "alpha stays opaque";
    }
}

TEST(BoxBlur, KeepsFlatAreasAndEdgesOfTheFrame) {
    const int width = 40, height = 30;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    BlurScratch scratch;
    BlurRgba(pixels.data(), width, height, width * 4, 6, scratch);
    for (std::uint8_t v : pixels) ASSERT_EQ(v, 200) << "a flat picture stays flat, also at its border";
}

TEST(BoxBlur, ZeroLeavesThePictureAlone) {
    std::vector<std::uint8_t> pixels = LineImage(21, 3, 10);
    const std::vector<std::uint8_t> before = pixels;
    BlurScratch scratch;
    BlurRgba(pixels.data(), 21, 3, 21 * 4, 0, scratch);
    EXPECT_EQ(pixels, before);
}

}  // namespace
}  // namespace dr
