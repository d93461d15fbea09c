#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Game.h"
#include "garage/CustomColorPalette.h"
#include "garage/HsvColorField.h"
#include "garage/ShopFixture.h"
#include "platform/render/RgbaImage.h"
#include "platform/scene2d/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dr {
namespace {

using test::ShopFixture;

struct PickerFixture : ShopFixture {
    CustomColorPalette* picker = nullptr;

    void OpenPicker(int money = 50000) {
        StartGarage(money);
        Tap("GarageCustomPaintButton");
        picker = &Shop<CustomColorPalette>();
    }
    ui::UiRect FieldOnScreen() {
        auto* rect = picker->hsvColorImg->object().GetComponent<ui::RectTransform>();
        return *rect->ComputeScreenRect();
    }
    /// A finger down at `at` (screen pixels), moved there, lifted; then a frame.
    void Touch(Vec2 at) {
        game->ui().InjectPointer(1, ui::PointerPhase::Down, at);
        game->ui().InjectPointer(1, ui::PointerPhase::Up, at);
        Frames(1);
    }
    /// The pointer the cursor follows, put exactly at `at` (a press lands there only as far
    /// as the hit test's arithmetic allows; the edges are the picker's own reading).
    void PointExactly(Vec2 at) {
        picker->PointAt(at);
        Frames(1);
    }
    Color FieldPixel(int x, int yFromBottom) { return PixelFromBottom(*picker->scaledHsvTexture, x, yFromBottom); }
};

TEST_F(PickerFixture, TheFieldIsMadeAtTheOnScreenSizeOfItsImage) {
    OpenPicker();
    const ui::UiRect field = FieldOnScreen();
    EXPECT_EQ(picker->rectWidth, static_cast<int>(std::floor(field.size.x)));
    EXPECT_EQ(picker->rectHeight, static_cast<int>(std::floor(field.size.y)));
    ASSERT_TRUE(picker->scaledHsvTexture);
    EXPECT_EQ(picker->scaledHsvTexture->width, picker->rectWidth);
    EXPECT_EQ(picker->scaledHsvTexture->height, picker->rectHeight);
    EXPECT_GT(picker->rectWidth, 100);
    EXPECT_TRUE(picker->visible);
    EXPECT_TRUE(picker->picker->activeSelf());
}

TEST_F(PickerFixture, ThePixelUnderThePointerIsReadAndNeverOneOutsideTheField) {
    OpenPicker();
    const ui::UiRect f = FieldOnScreen();
    const int w = picker->rectWidth, h = picker->rectHeight;
    struct Case {
        const char* where;
        Vec2 at;   // screen pixels, y down
        int px, py;
    };
    const Vec2 mid = f.center();
    const Case cases[] = {
        {"left edge", {f.min.x, mid.y}, 0, -1},
        {"right edge", {f.max().x, mid.y}, w - 1, -1},
        {"top edge", {mid.x, f.min.y}, -1, h - 1},
        {"bottom edge", {mid.x, f.max().y}, -1, 0},
        {"top right corner", {f.max().x, f.min.y}, w - 1, h - 1},
        {"bottom left corner", {f.min.x, f.max().y}, 0, 0},
        {"middle", mid, -1, -1},
    };
    for (const Case& c : cases) {
        PointExactly(c.at);
        const Vec2 pixel = picker->lastPixel();
        ASSERT_GE(pixel.x, 0) << c.where;
        ASSERT_LT(pixel.x, w) << c.where;
        ASSERT_GE(pixel.y, 0) << c.where;
        ASSERT_LT(pixel.y, h) << c.where;
        if (c.px >= 0) EXPECT_EQ(pixel.x, c.px) << c.where;
        if (c.py >= 0) EXPECT_EQ(pixel.y, c.py) << c.where;
        Color expected = FieldPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        expected.a = 1;
        EXPECT_EQ(picker->chosenColor, expected) << c.where;
        // the chosen colour went straight onto the selected part (the body)
        EXPECT_EQ(Car().body->color, picker->chosenColor) << c.where;
    }
    // the corners of the field: white at the top of the hues, black at the bottom
    Touch({f.min.x + 2, f.min.y + 1});
    EXPECT_GT(picker->chosenColor.r + picker->chosenColor.g + picker->chosenColor.b, 2.8f);
    Touch({f.min.x + 2, f.max().y - 1});
    EXPECT_LT(picker->chosenColor.r + picker->chosenColor.g + picker->chosenColor.b, 0.2f);
}

TEST_F(PickerFixture, APointerOutsideTheFieldKeepsTheColourAndTheCursor) {
    OpenPicker();
    const ui::UiRect f = FieldOnScreen();
    Touch(f.center());
    const Color chosen = picker->chosenColor;
    const Vec2 cursor = picker->picker->GetComponent<ui::RectTransform>()->anchoredPosition;
    // a drag that starts on the field and leaves it past each edge
    for (Vec2 out : {Vec2{f.max().x + 1, f.center().y}, Vec2{f.min.x - 1, f.center().y},
                     Vec2{f.center().x, f.min.y - 1}, Vec2{f.center().x, f.max().y + 1}}) {
        game->ui().InjectPointer(1, ui::PointerPhase::Down, f.center());
        Frames(1);
        game->ui().InjectPointer(1, ui::PointerPhase::Move, out);
        game->ui().InjectPointer(1, ui::PointerPhase::Up, out);
        Frames(1);
        EXPECT_EQ(picker->chosenColor, chosen);
        EXPECT_EQ(picker->picker->GetComponent<ui::RectTransform>()->anchoredPosition, cursor);
    }
}

TEST_F(PickerFixture, TheCursorFollowsADragAcrossTheField) {
    OpenPicker();
    const ui::UiRect f = FieldOnScreen();
    const Vec2 from{f.min.x + 0.2f * f.size.x, f.center().y};
    const Vec2 to{f.min.x + 0.7f * f.size.x, f.min.y + 0.25f * f.size.y};
    game->ui().InjectPointer(1, ui::PointerPhase::Down, from);
    Frames(1);
    const Color first = picker->chosenColor;
    game->ui().InjectPointer(1, ui::PointerPhase::Move, to);
    Frames(1);
    EXPECT_NE(picker->chosenColor, first);
    // the cursor sits over the pointer: its offset from the field's centre, in canvas units
    auto* field = picker->hsvColorImg->object().GetComponent<ui::RectTransform>();
    const Vec2 cursor = picker->picker->GetComponent<ui::RectTransform>()->anchoredPosition;
    const float unitsPerPixel = field->rect().size.x / f.size.x;
    EXPECT_NEAR(cursor.x, (to.x - f.center().x) * unitsPerPixel, 0.01f);
    EXPECT_NEAR(cursor.y, (f.center().y - to.y) * unitsPerPixel, 0.01f);
    game->ui().InjectPointer(1, ui::PointerPhase::Up, to);
    Frames(1);
}

TEST_F(PickerFixture, TheChosenPixelIsThePixelOnTheScreen) {
    OpenPicker();
    // Drawn for real (offscreen): the field on the screen and the field in memory agree.
    RenderSystem* render = RenderSystem::Of(*engine);
    ASSERT_NE(render, nullptr);
    const ui::UiRect f = FieldOnScreen();
    picker->picker->SetActive(false);   // keep the cursor off the pixels compared
    picker->visible = true;
    RgbaImage screen;
    if (!render->RenderNow(screen)) GTEST_SKIP() << "no offscreen renderer here";
    // The field in memory starts at the field's own (fractional) edge, the screen's pixels at
    // whole numbers: the screen pixel holding an in-memory pixel's centre must show a colour
    // between those of its in-memory neighbours (within rounding).
    int compared = 0;
    for (float fx : {0.05f, 0.3f, 0.5f, 0.77f, 0.95f})
        for (float fy : {0.1f, 0.5f, 0.85f}) {
            const int x = static_cast<int>(fx * (picker->rectWidth - 3)) + 1;
            const int y = static_cast<int>(fy * (picker->rectHeight - 3)) + 1;   // from the bottom
            const int sx = static_cast<int>(std::floor(f.min.x + x + 0.5f));
            const int sy = static_cast<int>(std::floor(f.max().y - (y + 0.5f)));
            const std::uint8_t* onScreen = screen.At(sx, sy);
            for (int channel = 0; channel < 3; ++channel) {
                float low = 1, high = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const Color c = FieldPixel(x + dx, y + dy);
                        const float v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                const float shown = onScreen[channel] / 255.0f;
                EXPECT_GE(shown, low - 2 / 255.0f) << fx << "," << fy << " channel " << channel;
                EXPECT_LE(shown, high + 2 / 255.0f) << fx << "," << fy << " channel " << channel;
            }
            ++compared;
        }
    EXPECT_EQ(compared, 15);
}

TEST_F(PickerFixture, AResizedWindowMakesTheFieldAgainAndItsEdgesStayInside) {
    OpenPicker();
    const int before = picker->rectWidth;
    ASSERT_TRUE(Screen::SetSize(1920, 1080));
    Frames(2);
    Touch(FieldOnScreen().center());   // the first touch on the new layout
    const ui::UiRect f = FieldOnScreen();
    EXPECT_NE(picker->rectWidth, before);
    EXPECT_EQ(picker->rectWidth, static_cast<int>(std::floor(f.size.x)));
    EXPECT_EQ(picker->rectHeight, static_cast<int>(std::floor(f.size.y)));
    ASSERT_TRUE(picker->scaledHsvTexture);
    EXPECT_EQ(picker->scaledHsvTexture->width, picker->rectWidth);
    EXPECT_EQ(picker->scaledHsvTexture->height, picker->rectHeight);
    PointExactly({f.max().x, f.min.y});
    EXPECT_EQ(picker->lastPixel(), (Vec2{static_cast<float>(picker->rectWidth - 1), static_cast<float>(picker->rectHeight - 1)}));
    // made once: reopening at the same size keeps it
    const std::uint8_t* pixels = picker->scaledHsvTexture->pixels.data();
    Tap("PickerBack");
    Tap("GarageCustomPaintButton");
    EXPECT_EQ(picker->scaledHsvTexture->pixels.data(), pixels);
}

TEST(HsvColorField, PixelsAreTheFieldAtTheirCentresHuesAcrossGreysAtTheEnd) {
    const HsvColorField field;
    const RgbaImage image = field.Render(60, 20);
    ASSERT_EQ(image.width, 60);
    ASSERT_EQ(image.height, 20);
    for (int x = 0; x < 60; x += 7)
        for (int y = 0; y < 20; y += 3) {
            const Color at = field.At((x + 0.5f) / 60, (y + 0.5f) / 20);
            const Color pixel = PixelFromBottom(image, x, y);
            EXPECT_NEAR(pixel.r, at.r, 0.5f / 255 + 1e-6f);
            EXPECT_NEAR(pixel.g, at.g, 0.5f / 255 + 1e-6f);
            EXPECT_NEAR(pixel.b, at.b, 0.5f / 255 + 1e-6f);
        }
    struct Case {
        float u, v;
        Color expected;
    };
    const Case cases[] = {
        {0.0f, 0.5f, {1, 0, 0, 1}},                   // red at mid height on the left
        {0.3f, 0.5f, {0, 1, 0, 1}},                   // green a third of the hues across
        {0.6f, 0.5f, {0, 0, 1, 1}},                   // blue two thirds across
        {0.45f, 1.0f, {1, 1, 1, 1}},                  // white along the top
        {0.45f, 0.0f, {0, 0, 0, 1}},                  // black along the bottom
        {0.95f, 0.25f, {0.25f, 0.25f, 0.25f, 1}},     // the grey ramp
        {0.95f, 0.75f, {0.75f, 0.75f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        const Color got = field.At(c.u, c.v);
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.u << "," << c.v;
        EXPECT_NEAR(got.g, c.expected.g, 1e-4f) << c.u << "," << c.v;
        EXPECT_NEAR(got.b, c.expected.b, 1e-4f) << c.u << "," << c.v;
    }
    EXPECT_EQ(field.Render(0, 10).width, 0);
}

}  // namespace
}  // namespace dr
