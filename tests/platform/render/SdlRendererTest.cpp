/*
 * Draws small frames with a renderer that has no window, reads the pixels back and compares them
 * with positions worked out by hand. A frame takes the same path throughout: shapes are recorded
 * into a draw list, BeginFrame clears to a colour, the lists are drawn, a blur may be set between
 * them, and EndFrame finishes the picture before it is read. The order matters, since a blur acts
 * on what was drawn before it. Beyond shapes and blur the tests cover the camera, the placing and
 * reuse of texts, allocations in steady frames, and screenshots.
 */
#include "platform/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/render/AllocationCounter.h"
#include "platform/render/RenderTestPictures.h"

namespace dr {
namespace {

using test::EdgeWidth;
using test::IsColor;
using test::kBlack;
using test::kRed;
using test::kWhite;

// Each test gets a new fixture, so the renderer's store of texts and the draw list start empty.
// The test that counts cached texts relies on this.
class OffscreenRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        renderer = SdlRenderer::CreateOffscreen(kWidth, kHeight, &whyNot);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // renderer without checking for null.
        ASSERT_NE(renderer, nullptr) << whyNot;
    }

    RgbaImage Read() {
        RgbaImage image;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }

    /// The first and last column of the middle row lit brighter than half.
    std::pair<int, int> LitColumns(const RgbaImage& image, int y) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y)[0] > 128 || image.At(x, y)[1] > 128) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 90;
    std::unique_ptr<SdlRenderer> renderer;
    DrawList list;
};

TEST_F(OffscreenRenderer, FillsExactlyTheRectangleAsked) {
    list.FillRect({20, 10}, {40, 30}, kRed);
    renderer->BeginFrame(kBlack);
    renderer->DrawScreen(list);
    renderer->EndFrame();
    const RgbaImage image = Read();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The right and bottom limits are outside: starting at 20 with a width of 40 lights
            // the columns 20 to 59, and 60 is black again.
            const bool inside = x >= 20 && x < 60 && y >= 10 && y < 40;
            // ASSERT stops at the first wrong pixel; otherwise one shifted edge could print
            // thousands of messages.
            ASSERT_TRUE(inside ? IsColor(image, x, y, 255, 0, 0) : IsColor(image, x, y, 0, 0, 0))
                << "pixel " << x << "," << y;
        }
}

TEST_F(OffscreenRenderer, PlacesWorldShapesThroughTheCamera) {
    // 90 pixels show 9 units: 10 pixels per unit, world (0, 0) at the picture's centre.
    const Camera2D camera{{0, 0}, 4.5f};
    list.SetPixelsPerUnit(camera.PixelsPerUnit(renderer->OutputSize()));
    list.FillRect({1, 1}, {2, 1}, kRed);
    renderer->BeginFrame(kBlack);
    renderer->DrawWorld(list, camera);
    renderer->EndFrame();
    const RgbaImage image = Read();
    // x from 1 to 3 units right of centre, y from 1 to 2 units above it.
    EXPECT_TRUE(IsColor(image, 100 + 15, 45 - 15, 255, 0, 0));
    // Just inside the upper left corner, at world (1.1, 1.9), so a shift of two pixels right or
    // down would be noticed.
    EXPECT_TRUE(IsColor(image, 100 + 11, 45 - 19, 255, 0, 0));
    EXPECT_TRUE(IsColor(image, 100 + 5, 45 - 15, 0, 0, 0)) << "left of the rectangle";
    EXPECT_TRUE(IsColor(image, 100 + 15, 45 - 5, 0, 0, 0)) << "below it: world y points up";
    EXPECT_TRUE(IsColor(image, 100 + 15, 45 - 25, 0, 0, 0)) << "above it";
}

TEST_F(OffscreenRenderer, BlurSpreadsAHardEdgeMoreWithEachLevel) {
    struct Case {
        float level;
        int minWidth;
        int maxWidth;
    };
    // sigma = level × 90 / 120 pixels; the 10–90 % band of a blurred edge is about 2.56 sigma.
    const Case cases[] = {
        {0, 0, 0},
        {-1, 0, 0},
        {1, 1, 4},
        {3, 4, 8},
        {10, 14, 22},
    };
    int previous = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test::DrawHardEdge(*renderer, list, c.level);
        const RgbaImage image = Read();
        const int width = EdgeWidth(image);
        EXPECT_GE(width, c.minWidth);
        EXPECT_LE(width, c.maxWidth);
        // Levels 0 and -1 both leave the edge sharp with a width of 0, so a strict increase is
        // asked only of the positive levels.
        if (c.level > 0) {
            EXPECT_GT(width, previous);
        }
        previous = width;
        // Far from the edge the picture keeps its colours.
        EXPECT_TRUE(IsColor(image, 2, kHeight / 2, 255, 255, 255));
        EXPECT_TRUE(IsColor(image, kWidth - 3, kHeight / 2, 0, 0, 0));
    }
}

TEST_F(OffscreenRenderer, LevelZeroKeepsEveryPixel) {
    list.FillCircle({50, 40}, 23, kRed);
    // An alpha of 0.6 over the background gives blended colours, and the round shapes give edge
    // pixels, so that small changes in value would show and not only changes of place.
    list.FillRoundedRect({90, 20}, {60, 30}, 8, {0.2f, 0.7f, 0.4f, 0.6f});
    renderer->BeginFrame({0.1f, 0.2f, 0.3f, 1});
    renderer->DrawScreen(list);
    // This first frame never calls SetBlur. The second one differs only by a call with 0, which
    // must not send the picture through a filter that changes even one byte.
    renderer->EndFrame();
    const RgbaImage sharp = Read();
    renderer->BeginFrame({0.1f, 0.2f, 0.3f, 1});
    renderer->DrawScreen(list);
    renderer->SetBlur(0);
    renderer->EndFrame();
    EXPECT_EQ(Read().pixels, sharp.pixels);
}

TEST_F(OffscreenRenderer, WhatIsDrawnAfterTheBlurStaysSharp) {
    DrawList overlay;
    // Covers columns 80 to 119 and rows 30 to 59, across the white edge at 100. Its own sides lie
    // about 20 pixels from that edge, far beyond the reach of a blur with a sigma of 2.25, so the
    // pixels beside it must be pure white and pure black.
    overlay.FillRect({80, 30}, {40, 30}, kRed);
    list.FillRect({0, 0}, {100, 90}, kWhite);
    renderer->BeginFrame(kBlack);
    renderer->DrawScreen(list);
    renderer->SetBlur(3);
    renderer->DrawScreen(overlay);
    renderer->EndFrame();
    const RgbaImage image = Read();
    EXPECT_TRUE(IsColor(image, 80, 30, 255, 0, 0));
    EXPECT_TRUE(IsColor(image, 119, 59, 255, 0, 0));
    // Row 20 is above the overlay, and column 99 is the last white one before the edge, so the
    // blur must have darkened it.
    EXPECT_FALSE(IsColor(image, 99, 20, 255, 255, 255)) << "the edge under the blur is soft";
    // The overlay's own edges are hard: its neighbours show no red.
    EXPECT_TRUE(IsColor(image, 79, 45, 255, 255, 255));
    EXPECT_TRUE(IsColor(image, 120, 45, 0, 0, 0));
}

TEST_F(OffscreenRenderer, DrawsTextWhereItsAlignmentAndMeasurePutIt) {
    // Capitals and digits only, so the ink spans the cap height, which DejaVu Sans centres
    // on the line's middle within a few hundredths of the size.
    const char* text = "RACE 88";
    const float size = 16;
    const float width = renderer->MeasureText(text, size, false);
    ASSERT_GT(width, 40);
    EXPECT_NEAR(renderer->MeasureText(text, 2 * size, false), 2 * width, 2);
    EXPECT_GT(renderer->MeasureText(text, size, true), width) << "bold is wider";
    EXPECT_EQ(renderer->MeasureText("", size, false), 0);

    struct Case {
        TextAlign align;
        float left;  // where the text should start
    };
    // The same point, x = 100, is the start, the middle or the end of the text. With a width of 60
    // the text would start at 100, 70 or 40.
    for (const Case c : {Case{TextAlign::Left, 100}, Case{TextAlign::Center, 100 - width / 2},
                         Case{TextAlign::Right, 100 - width}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        list.Clear();
        list.Text(text, {100, 45}, size, kWhite, c.align);
        renderer->BeginFrame(kBlack);
        renderer->DrawScreen(list);
        renderer->EndFrame();
        const RgbaImage image = Read();
        // Starts inside out, so the first lit pixel sets all four limits. If nothing is lit, last
        // stays -1, which the check after the loops catches.
        int first = kWidth, last = -1, top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (image.At(x, y)[0] > 100) {
                    // Only pixels brighter than 100 count, so faint smoothing at the rim of a
                    // letter does not widen the box.
                    first = std::min(first, x), last = std::max(last, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(last, 0) << "some text was drawn";
        EXPECT_NEAR(first, c.left, 2.5);
        // last is the index of a lit column, so the right side of the ink is one further.
        EXPECT_NEAR(last + 1, c.left + width, 2.5);
        // Cap height is 0.73 of the size: about 5.8 pixels either side of the middle.
        EXPECT_NEAR(top, 45 - 0.365f * size, 1.5);
        EXPECT_NEAR(bottom + 1, 45 + 0.365f * size, 1.5);
    }
}

TEST_F(OffscreenRenderer, TintsTextWithItsColour) {
    list.Text("88", {100, 45}, 30, {0, 1, 0, 1}, TextAlign::Center, true);
    renderer->BeginFrame(kBlack);
    renderer->DrawScreen(list);
    renderer->EndFrame();
    const RgbaImage image = Read();
    int green = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Green on black may only differ in how green it is, so red and blue must be exactly 0
            // even in the half-covered pixels at the rim of a digit.
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[2], 0);
            if (p[1] > 200) ++green;
        }
    // An empty picture would pass the checks above; this makes sure that the digits were drawn.
    EXPECT_GT(green, 50);
}

TEST_F(OffscreenRenderer, KeepsUnchangedTextRendered) {
    for (int frame = 0; frame < 5; ++frame) {
        list.Clear();
        list.Text("Loading...", {100, 45}, 18, kWhite, TextAlign::Center);
        list.Text("Loading...", {100, 65}, 18, kRed, TextAlign::Center);  // same glyphs, other colour
        renderer->BeginFrame(kBlack);
        renderer->DrawScreen(list);
        renderer->EndFrame();
    }
    // Ten draws of the same words at one size leave one entry: neither position nor colour makes a
    // new one.
    EXPECT_EQ(renderer->CachedTextCount(), 1u);
    list.Clear();
    list.Text("Loading...", {100, 45}, 18, kWhite, TextAlign::Center, true);
    renderer->BeginFrame(kBlack);
    renderer->DrawScreen(list);
    renderer->EndFrame();
    // Bold needs other glyphs and so an entry of its own. The regular text is still kept, though
    // this frame did not draw it.
    EXPECT_EQ(renderer->CachedTextCount(), 2u);
}

TEST_F(OffscreenRenderer, SteadyFramesAllocateNothing) {
    const Camera2D camera{{3, 1}, 4.5f};
    DrawList world;
    world.SetPixelsPerUnit(camera.PixelsPerUnit(renderer->OutputSize()));
    world.FillPolygonVerticalGradient(std::vector<Vec2>{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}, kBlack, kWhite);
    world.FillCircle({3, 1}, 0.5f, kRed);
    list.FillRoundedRect({10, 10}, {60, 20}, 6, {0.2f, 0.5f, 1, 1});
    list.Text("123", {40, 20}, 14, kWhite, TextAlign::Center, true);
    // Replays lists recorded once, so what is counted is the renderer's work and not the
    // recording. It goes through both kinds of drawing, a text and a blur.
    auto frame = [&] {
        renderer->BeginFrame(kBlack);
        renderer->DrawWorld(world, camera);
        renderer->SetBlur(2);
        renderer->DrawScreen(list);
        renderer->EndFrame();
    };
    // Warm-up: what the renderer makes on first use, such as the cached text, has to exist before
    // counting begins.
    frame();
    frame();
    test::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(OffscreenRenderer, WritesScreenshots) {
    list.FillRect({0, 0}, {50, 50}, kRed);
    renderer->BeginFrame(kBlack);
    renderer->DrawScreen(list);
    renderer->EndFrame();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "dragrace-render-shot.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    std::ifstream in(path, std::ios::binary);
    // Filled with zeros, so a file that is too short gives a failed comparison and not leftover
    // memory.
    char signature[8] = {};
    in.read(signature, 8);
    // Byte 0 of the signature is not a letter; the name stands in bytes 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // Closed before removal, since some systems do not delete a file that is still open.
    in.close();
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-dir/shot.png"));
}

// Uses no fixture, because no renderer is meant to come into being.
TEST(SdlRendererOffscreen, RefusesImpossibleSizes) {
    std::string whyNot;
    EXPECT_EQ(SdlRenderer::CreateOffscreen(0, 10, &whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
    // The reason is optional: a refusal must also work when the caller passes no string for it.
    EXPECT_EQ(SdlRenderer::CreateOffscreen(10, -1), nullptr);
}

}  // namespace
}  // namespace dr
