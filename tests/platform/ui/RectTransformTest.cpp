/*
 * Checks how anchors, pivot, position and size become a pixel rectangle on two screen shapes, and
 * how Screen reports a change of size. Layout is given in canvas units with y upwards from the
 * bottom, while the expected rectangles are in pixels with y downwards from the top, so an
 * expectation carries both a scale and a flip. ComputeScreenRect gives an empty result for an
 * element that is not shown, so it is tested before it is dereferenced. The screen size is global
 * state that several of the tests change.
 */
#include <gtest/gtest.h>

#include "platform/scene2d/Screen.h"
#include "UiFixture.h"

namespace dr::test {
namespace {

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    ui::UiRect onPhone;      // 1280 × 576 (20:9): the canvas is 1600 × 720 units, 0.8 px each
    ui::UiRect onTablet;     // 1280 × 720 (16:9): the canvas is 1280 × 720 units, 1 px each
};

// Where the two anchors meet, sizeDelta is the size itself; where they lie apart, it is added to
// the span between them: -100 on 1600 units leaves 1500, or 1200 px at 0.8. anchoredPosition
// places the pivot: the bottom-right case ends at 1600 - 20 = 1580 units and starts at 1380, which
// is 1104 px.
const LayoutCase kLayoutCases[] = {
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 576}}, {{0, 0}, {1280, 720}}},
    {"stretch with 50 units of margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
     {{40, 40}, {1200, 496}}, {{50, 50}, {1180, 620}}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}, {{1104, 480}, {160, 80}},
     {{1060, 600}, {200, 100}}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {300, 80}, {{8, 8}, {240, 64}}, {{10, 10}, {300, 80}}},
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {{480, 208}, {320, 160}},
     {{440, 260}, {400, 200}}},
    {"band along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {{0, 480}, {1280, 96}},
     {{0, 600}, {1280, 120}}},
    {"stretched between anchors, right pivot", {0.8f, 0.1f}, {0.95f, 0.5f}, {1, 0.5f}, {0, 0}, {0, 0},
     {{1024, 288}, {192, 230.4f}}, {{1024, 360}, {192, 288}}},
};

void ExpectRect(const ui::UiRect& actual, const ui::UiRect& expected, const char* name, const char* screen) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.min.x, expected.min.x, kTolerance) << name << " on " << screen;
    EXPECT_NEAR(actual.min.y, expected.min.y, kTolerance) << name << " on " << screen;
    EXPECT_NEAR(actual.size.x, expected.size.x, kTolerance) << name << " on " << screen;
    EXPECT_NEAR(actual.size.y, expected.size.y, kTolerance) << name << " on " << screen;
}

TEST_F(UiFixture, AnchorsPivotAndOffsetsPlaceElementsOnTwoScreens) {
    std::vector<ui::RectTransform*> elements;
    for (const LayoutCase& c : kLayoutCases) {
        ui::RectTransform& r = ui::RectOf(ui::CreateElement(root(), c.name));
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
        elements.push_back(&r);
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto rect = elements[i]->ComputeScreenRect();
        ASSERT_TRUE(rect) << kLayoutCases[i].name;
        ExpectRect(*rect, kLayoutCases[i].onPhone, kLayoutCases[i].name, "1280x576");
    }
    // The same elements are measured again after the resize alone, with no frame run in between,
    // so a rectangle kept from the first pass would fail.
    ASSERT_TRUE(Screen::SetSize(1280, 720));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto rect = elements[i]->ComputeScreenRect();
        ASSERT_TRUE(rect) << kLayoutCases[i].name;
        ExpectRect(*rect, kLayoutCases[i].onTablet, kLayoutCases[i].name, "1280x720");
    }
}

TEST_F(UiFixture, ChildrenAreLaidOutInTheirParentsRectangle) {
    ui::RectTransform& panel = ui::RectOf(ui::CreateElement(root(), "Panel"));
    panel.SetFixed({1, 0}, {400, 200}, {0, 0});   // the bottom-right 400 × 200 units
    ui::RectTransform& child = ui::RectOf(ui::CreateElement(panel.object(), "Child"));
    child.SetFixed({1, 1}, {100, 50}, {-10, -10});  // its top-right corner, 10 units in

    // In pixels the left edge is 1490 × 0.8 = 1192, and the top edge, counted down from the top,
    // is (720 - 190) × 0.8 = 424.
    const auto rect = child.ComputeScreenRect();
    ASSERT_TRUE(rect);
    // Panel: canvas (1200, 0)-(1600, 200); child: (1490, 140)-(1590, 190).
    ExpectRect(*rect, {{1192, 424}, {80, 40}}, "child", "1280x576");
}

TEST_F(UiFixture, HiddenElementsAndElementsOutsideCanvasesHaveNoScreenRect) {
    SceneObject& hidden = ui::CreateElement(root(), "Hidden");
    hidden.SetActive(false);
    EXPECT_FALSE(ui::RectOf(hidden).ComputeScreenRect());

    // Active, but with no canvas above it whose scale could turn units into pixels.
    SceneObject& loose = engine.CreateObject("Loose");
    EXPECT_FALSE(ui::RectOf(loose).ComputeScreenRect());
}

TEST_F(UiFixture, MatchingWidthKeepsTheReferenceWidth) {
    // At zero the width alone sets the scale. Matching the height would give 720 / 720 = 1 here,
    // so the two rules cannot be confused.
    canvas->matchWidthOrHeight = 0;
    ASSERT_TRUE(Screen::SetSize(1280, 720));
    // 1280 px over 1600 units: 0.8 px per unit whatever the height; the canvas is 900 units high.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(Screen::size()), 0.8f);
    EXPECT_FLOAT_EQ(canvas->CanvasSize(Screen::size()).y, 900.0f);
}

TEST(ScreenTest, ResizeListenersHearChangesOnlyWhileSubscribed) {
    Screen::Reset();
    int calls = 0;
    Vec2 last{};
    {
        // Declared after the locals it writes to and confined to this block: leaving the block
        // ends the subscription, so the later resize to 1280 × 720 is not counted.
        ScreenResizeSubscription subscription([&](int w, int h) {
            ++calls;
            last = {static_cast<float>(w), static_cast<float>(h)};
        });
        EXPECT_TRUE(Screen::SetSize(2400, 1080));
        EXPECT_TRUE(Screen::SetSize(2400, 1080));   // no change, no call
        // A refused size leaves the old one in force, as the aspect below shows.
        EXPECT_FALSE(Screen::SetSize(0, 1080));      // refused
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(last, (Vec2{2400, 1080}));
        EXPECT_FLOAT_EQ(Screen::aspect(), 2400.0f / 1080.0f);
    }
    EXPECT_TRUE(Screen::SetSize(1280, 720));
    EXPECT_EQ(calls, 1);
    // The size is global, so it is put back to the starting 1280 × 576 rather than left for later
    // tests.
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 576);
}

}  // namespace
}  // namespace dr::test
