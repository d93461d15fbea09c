/*
 * Opens the garage chooser and four shops at six window sizes and checks where their controls
 * land. For each shop the test taps it open, gathers the screen rectangles of the card's controls,
 * and compares them with the card and with one another using two rectangle tests that forgive
 * rounding. Each shop is closed through its own back button before the next is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/ShopFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace dr {
namespace {

using test::ShopFixture;

struct Placed {
    std::string name;
    ui::UiRect rect;
};

/// The controls of the open shop (buttons and the colour field) where they are on the screen.
std::vector<Placed> ControlsOf(SceneObject& card) {
    std::vector<ui::Selectable*> controls;
    card.GetComponentsInChildren(controls);
    std::vector<Placed> placed;
    // A control whose screen rectangle cannot be computed is left out, so the count check in the
    // test falls short of the expected number.
    for (ui::Selectable* c : controls)
        if (auto rect = c->object().GetComponent<ui::RectTransform>()->ComputeScreenRect())
            placed.push_back({c->object().name, *rect});
    return placed;
}

// The slack widens the outer box: against a right edge at 1280, an inner edge at 1280.5 still
// counts as inside.
bool Inside(const ui::UiRect& inner, const ui::UiRect& outer) {
    constexpr float kSlack = 0.5f;   // pixels of rounding
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// Here the slack works the other way, so the boxes must share more than half a pixel on both axes.
// Neighbours that meet at x = 100 do not overlap, since 100 < 99.5 is false.
bool Overlap(const ui::UiRect& a, const ui::UiRect& b) {
    constexpr float kSlack = 0.5f;
    return a.min.x < b.max().x - kSlack && b.min.x < a.max().x - kSlack && a.min.y < b.max().y - kSlack &&
           b.min.y < a.max().y - kSlack;
}

TEST_F(ShopFixture, EveryShopFitsWideAndNarrowWindowsWithNoControlOverAnother) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 576}, {2400, 1080}, {1920, 1080}, {1024, 768}, {900, 900}, {640, 480}};
    struct Shop {
        const char* open;
        const char* card;
        int controls;   // buttons (and the field) the card must show
    };
    // An empty `open` marks the chooser, which is already up, so it is neither tapped open nor
    // closed.
    const Shop shops[] = {{"", "GarageChooser", 4},
                          {"GaragePaintButton", "PaintShop", 1 + 5 + 14 + 2},
                          {"GarageCustomPaintButton", "CustomPaintShop", 1 + 5 + 1 + 1 + 2},
                          {"GarageDecalsButton", "DecalShop", 1 + 14 + 1 + 2},
                          {"GarageRimsButton", "RimsShop", 1 + 14 + 2}};
    StartGarage(1000000);
    for (const Size& size : sizes) {
        // A false result from SetSize is accepted if the screen already has the wanted size.
        ASSERT_TRUE(Screen::SetSize(size.w, size.h) || (Screen::width() == size.w && Screen::height() == size.h));
        Frames(2);
        const ui::UiRect screen{{0, 0}, {static_cast<float>(size.w), static_cast<float>(size.h)}};
        for (const Shop& shop : shops) {
            if (*shop.open) Tap(shop.open);
            SceneObject* card = engine->Find(shop.card);
            ASSERT_NE(card, nullptr) << shop.card;
            const ui::UiRect cardRect = *card->GetComponent<ui::RectTransform>()->ComputeScreenRect();
            EXPECT_TRUE(Inside(cardRect, screen)) << shop.card << " at " << size.w << "x" << size.h;
            const std::vector<Placed> controls = ControlsOf(*card);
            EXPECT_EQ(static_cast<int>(controls.size()), shop.controls) << shop.card;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                EXPECT_TRUE(Inside(controls[i].rect, cardRect))
                    << controls[i].name << " at " << size.w << "x" << size.h;
                // The least height is 3% of the window's: 14.4 pixels at 480 high, 32.4 at 1080.
                EXPECT_GT(controls[i].rect.size.y, 0.06f * size.h * 0.5f) << controls[i].name;
                // Starting at i + 1 tests each pair once and keeps a control from being compared
                // with itself.
                for (std::size_t k = i + 1; k < controls.size(); ++k)
                    EXPECT_FALSE(Overlap(controls[i].rect, controls[k].rect))
                        << controls[i].name << " over " << controls[k].name << " at " << size.w << "x" << size.h;
            }
            // The names are C strings, so one side is made a std::string to compare the text and
            // not the addresses.
            if (*shop.open) Tap(std::string(shop.card == std::string("PaintShop") ? "PaintBack"
                                            : shop.card == std::string("CustomPaintShop") ? "PickerBack"
                                            : shop.card == std::string("DecalShop") ? "DecalBack"
                                                                                    : "RimsBack"));
        }
    }
}

}  // namespace
}  // namespace dr
