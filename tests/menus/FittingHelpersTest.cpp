/*
 * Checks how three UI helpers size an element for screens of different shapes. A case sets the
 * Screen size, adds the helper under test through Element, fills in its fields and runs one Frame,
 * in which the helper makes its first fit. Later size changes are checked with no further frame,
 * so a helper has to fit again while SetSize runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menus/AnchorAspectFitter.h"
#include "menus/HandleForRes.h"
#include "menus/ResolutionManager.h"
#include "platform/Engine.h"
#include "platform/scene2d/Camera.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"

namespace dr {
namespace {

/// One full-screen canvas with one element, on a screen of the size each case sets.
struct FittingFixture : ::testing::Test {
    Engine engine;
    ui::Canvas* canvas = nullptr;

    void SetUp() override {
        // Screen is reached through static calls, so a size set by one test would carry over to
        // the next without the resets here and in TearDown.
        Screen::Reset();
        engine.CreateObject("Main Camera").AddComponent<Camera>();
        canvas = &ui::CreateCanvas(engine, "Canvas");
    }
    void TearDown() override { Screen::Reset(); }

    template <class Helper>
    Helper& Element(ui::RectTransform*& rect) {
        SceneObject& o = ui::CreateElement(canvas->object(), "Element");
        rect = &ui::RectOf(o);
        return o.AddComponent<Helper>();
    }
    void Frame() { engine.RunFrame(1.0f / 60); }
};

TEST_F(FittingFixture, AnchorAspectFitterMakesTheElementSquareOnTheScreen) {
    struct Case {
        // The height decides. For the first row it is 0.4 of 1080, or 432 pixels, which is 432 /
        // 2400 = 0.18 of the width, so the left edge becomes 0.95 - 0.18 = 0.77. The third row
        // gives 288 / 1280 = 0.225: a centred pivot keeps the right edge too.
        int width, height;
        Vec2 min, max;
        float pivotX;
        Vec2 fittedMin, fittedMax;
    } cases[] = {
        // anchored right: the right edge stays
        {2400, 1080, {0.8f, 0.1f}, {0.95f, 0.5f}, 1, {0.77f, 0.1f}, {0.95f, 0.5f}},
        // anchored left: the right edge is placed from the parent's left
        {2400, 1080, {0, 0.2f}, {0.3f, 0.6f}, 0, {0, 0.2f}, {0.18f, 0.6f}},
        {1280, 720, {0.8f, 0.1f}, {0.95f, 0.5f}, 0.5f, {0.725f, 0.1f}, {0.95f, 0.5f}},
        {1024, 768, {0, 0}, {0.5f, 0.3f}, 0, {0, 0}, {0.225f, 0.3f}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Screen::SetSize(c.width, c.height));
        ui::RectTransform* rect = nullptr;
        Element<AnchorAspectFitter>(rect);
        rect->anchorMin = c.min;
        rect->anchorMax = c.max;
        rect->pivot = {c.pivotX, 0.5f};
        // With no extra size, the anchors alone give the rectangle measured below.
        rect->sizeDelta = {};
        Frame();
        EXPECT_NEAR(rect->anchorMin.x, c.fittedMin.x, 0.001f) << c.width;
        EXPECT_NEAR(rect->anchorMin.y, c.fittedMin.y, 1e-6f) << c.width;
        EXPECT_NEAR(rect->anchorMax.x, c.fittedMax.x, 0.001f) << c.width;
        EXPECT_NEAR(rect->anchorMax.y, c.fittedMax.y, 1e-6f) << c.width;
        const auto onScreen = rect->ComputeScreenRect();
        ASSERT_TRUE(onScreen);
        EXPECT_NEAR(onScreen->width(), onScreen->height(), 1.0f) << c.width;
    }
}

TEST_F(FittingFixture, AnchorAspectFitterFitsAgainWhenTheWindowChangesShape) {
    ASSERT_TRUE(Screen::SetSize(2400, 1080));
    ui::RectTransform* rect = nullptr;
    Element<AnchorAspectFitter>(rect);
    rect->anchorMin = {0.8f, 0.1f};
    rect->anchorMax = {0.95f, 0.5f};
    rect->pivot = {1, 0.5f};
    rect->sizeDelta = {};
    Frame();
    ASSERT_TRUE(Screen::SetSize(1200, 900));
    // 1200 / 900 is 1.333, and 0.4 / 1.333 = 0.3, so the left edge moves from 0.77 to 0.65.
    EXPECT_NEAR(rect->anchorMin.x, 0.95f - 0.4f / (1200.0f / 900), 1e-4f);
    EXPECT_NEAR(rect->anchorMax.x, 0.95f, 1e-6f);
    const auto onScreen = rect->ComputeScreenRect();
    ASSERT_TRUE(onScreen);
    EXPECT_NEAR(onScreen->width(), onScreen->height(), 1.0f);
}

TEST_F(FittingFixture, HandleForResTakesAnEighthOfTheScreenHeight) {
    ASSERT_TRUE(Screen::SetSize(1920, 1080));
    ui::RectTransform* rect = nullptr;
    Element<HandleForRes>(rect);
    Frame();
    EXPECT_EQ(rect->sizeDelta, (Vec2{135, 0}));
    // 720 / 8 = 90, expected straight after SetSize.
    ASSERT_TRUE(Screen::SetSize(1280, 720));
    EXPECT_EQ(rect->sizeDelta, (Vec2{90, 0}));
}

TEST_F(FittingFixture, ResolutionManagerGivesThePanelTheScreensShapeAtItsReferenceHeight) {
    // The width is the reference height times the screen's aspect, cut to a whole number: 1080 *
    // 1000 / 700 = 1542.86 becomes 1542.
    struct Case {
        int width, height;
        Vec2 size;
    } cases[] = {{2400, 1080, {2400, 1080}}, {1280, 720, {1920, 1080}}, {1000, 700, {1542, 1080}}, {1080, 1080, {1080, 1080}}};
    ui::RectTransform* rect = nullptr;
    auto& manager = Element<ResolutionManager>(rect);
    manager.Refheight = 1080;
    ASSERT_TRUE(Screen::SetSize(cases[0].width, cases[0].height));
    Frame();
    for (const Case& c : cases) {
        // After the first fit, every change of the window fits again.
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(rect->sizeDelta, c.size) << c.width << " x " << c.height;
        EXPECT_EQ(manager.height, static_cast<float>(c.height));
    }
}

}  // namespace
}  // namespace dr
