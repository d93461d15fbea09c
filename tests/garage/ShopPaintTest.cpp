/*
 * Works the preset paint shop and the custom colour picker through their buttons and checks what a
 * purchase, a refusal, a declined question and a cancel each leave behind. A tapped colour goes
 * onto the menu car as a preview, while the stored colours and the money change once the question
 * is answered with yes. The tests therefore compare three places: the car on show, the game's
 * current values and the two save files. Comparing the files byte for byte shows that the paths
 * without payment write nothing new.
 */
#include <gtest/gtest.h>

#include <string>

#include "garage/ColorPalette.h"
#include "garage/CustomColorPalette.h"
#include "garage/ShopSupport.h"
#include "garage/ShopFixture.h"
#include "platform/ui/Image.h"
#include "scenes/art/CarArt.h"

namespace dr {
namespace {

using test::ShopFixture;
using Part = ColorPalette::bodyParts;

// These are indices into the preset list, and the swatch buttons use the same numbers:
// PaintSwatch4 gives entry 4. Reordering the presets breaks the tests and the saved strings
// expected below.
const Color kRacingRed = art::PresetPaintColors()[4];
const Color kGunmetal = art::PresetPaintColors()[3];

TEST_F(ShopFixture, ThePresetPanelsBuyButtonFollowsTheMoneyWhenItOpens) {
    struct Case {
        int money;
        bool usable;
    };
    // 10000 is the price itself and 9999 the nearest amount below it, so the pair pins the
    // comparison as "at least the price".
    for (const Case& c : {Case{10000, true}, Case{9999, false}, Case{0, false}}) {
        StartGarage(c.money);
        Tap("GaragePaintButton");
        // This must be read before a swatch is tapped, because trying a colour makes the button
        // pressable even when the money is short.
        EXPECT_EQ(Usable("PaintBuy"), c.usable) << c.money;
        EXPECT_EQ(TextShown("PaintNote"), !c.usable) << c.money;
        // the panel opens on the body, its mark the only one shown
        ColorPalette& palette = Shop<ColorPalette>();
        EXPECT_EQ(palette.bodyPart, Part::Body);
        EXPECT_TRUE(palette.bodyButtonImg->enabled);
        EXPECT_FALSE(palette.rimsButtonImg->enabled);
    }
}

TEST_F(ShopFixture, PartButtonNumbersSelectByTheTableAndOthersAreIgnored) {
    StartGarage(50000);
    Tap("GaragePaintButton");
    ColorPalette& palette = Shop<ColorPalette>();
    CustomColorPalette& picker = Shop<CustomColorPalette>();
    struct Case {
        int button;
        Part expected;
    };
    // The order of the rows matters. Button 4 selects the rims, and 5 and -1 must then leave that
    // choice alone, so their expected value is simply what the row before them set.
    const Case cases[] = {{0, Part::Body}, {1, Part::Break}, {2, Part::Decals}, {3, Part::Disc},
                          {4, Part::Rim},  {5, Part::Rim},   {-1, Part::Rim}};
    for (const Case& c : cases) {
        palette.changePart(c.button);
        picker.changePart(c.button);
        EXPECT_EQ(palette.bodyPart, c.expected) << c.button;
        // The two palettes have separate enum types, so their values are compared as integers.
        EXPECT_EQ(static_cast<int>(picker.bodyPart), static_cast<int>(c.expected)) << c.button;
    }
}

TEST_F(ShopFixture, BodyAndRimsPreviewedAreBoughtForOnePriceWithAllFiveColours) {
    StartGarage(25000);
    gc().carBreakColor = {0.2f, 0.4f, 0.6f, 1};   // unchanged by the preview, stored all the same
    // Puts the stored colours on the car, which does not pick up the direct assignment above by
    // itself.
    Car().AssaignColors();
    Tap("GaragePaintButton");
    // No part is tapped first because the panel opens on the body. The second swatch needs
    // PaintPart4 before it, or it would repaint the body.
    Tap("PaintSwatch4");   // body: racing red
    Tap("PaintPart4");
    Tap("PaintSwatch3");   // rims: gunmetal
    EXPECT_EQ(Car().body->color, kRacingRed);
    EXPECT_EQ(Car().rimsF->color, kGunmetal);
    EXPECT_EQ(Car().rimsB->color, kGunmetal);
    EXPECT_EQ(gc().carBodyColor, Color::White());   // a preview only

    Tap("PaintBuy");
    PopUp* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Message, "Are you sure ? <b>You will pay $ 10000</b>");
    // Taken once the question is up, so sounds from the earlier taps are not counted.
    const int coins = gc().aSource->oneShotCount();
    Answer(true);

    // Two parts were changed but one price is taken: 25000 - 10000 = 15000.
    EXPECT_EQ(gc().playerMoney(), 15000);
    EXPECT_EQ(gc().aSource->oneShotCount(), coins + 1) << "paid through the money property, once";
    EXPECT_EQ(gc().totalmoneySpend, 10000);
    EXPECT_EQ(gc().carBodyColor, kRacingRed);
    EXPECT_EQ(gc().carRimsColor, kGunmetal);
    const PlayerData saved = SavedPlayer();
    EXPECT_EQ(saved.playerMoney, 15000);
    // Colours are saved as text with three decimals, so these strings also pin the save format.
    EXPECT_EQ(*saved.bodyColor, "RGBA(0.840, 0.070, 0.100, 1.000)");
    EXPECT_EQ(*saved.rimsColor, "RGBA(0.300, 0.320, 0.360, 1.000)");
    EXPECT_EQ(*saved.breakColor, "RGBA(0.200, 0.400, 0.600, 1.000)");
    EXPECT_EQ(SavedStats().totalmoneySpend, 10000);
    // back in the garage's chooser, the car keeps the paint it was sold
    EXPECT_FALSE(Shown("PaintShop"));
    EXPECT_TRUE(Shown("GaragePaintButton"));
    EXPECT_EQ(Car().body->color, kRacingRed);
    EXPECT_EQ(Question(), nullptr);
}

// The boundary where money equals price: 10000 - 10000 = 0. No swatch is tapped, yet the purchase
// goes through, is charged in full and stores the white the car already had.
TEST_F(ShopFixture, BuyingWithExactlyThePriceAndNoChangeLeavesZero) {
    StartGarage(10000);
    Tap("GaragePaintButton");
    ASSERT_TRUE(Usable("PaintBuy"));
    Tap("PaintBuy");
    Answer(true);
    EXPECT_EQ(gc().playerMoney(), 0);
    EXPECT_EQ(gc().totalmoneySpend, 10000);
    EXPECT_EQ(gc().carBodyColor, Color::White());
    EXPECT_EQ(SavedPlayer().playerMoney, 0);
}

TEST_F(ShopFixture, TooLittleMoneyIsRefusedWithTheWarningAndNothingElse) {
    struct Case {
        const char* shop;
        const char* swatchOrField;
        const char* buy;
        int money;
    };
    // Each amount is one short of that shop's price, 10000 for the presets and 30000 for the
    // picker.
    for (const Case& c : {Case{"GaragePaintButton", "PaintSwatch6", "PaintBuy", 9999},
                          Case{"GarageCustomPaintButton", "PickerField", "PickerBuy", 29999}}) {
        StartGarage(c.money);
        const std::vector<char> before = PurchaseFiles();
        Tap(c.shop);
        EXPECT_FALSE(Usable(c.buy)) << c.shop;
        Tap(c.swatchOrField);   // a colour tried: the buy button can be pressed, to hear why not
        EXPECT_TRUE(Usable(c.buy)) << c.shop;
        // Read after the colour is tried and before the refusal, so the last check can tell
        // whether the refusal disturbed the preview.
        const Color preview = Car().body->color;
        Tap(c.buy);
        EXPECT_EQ(Warning(), "Not Enough Money !") << c.shop;
        EXPECT_EQ(Question(), nullptr) << c.shop;
        EXPECT_EQ(gc().playerMoney(), c.money);
        EXPECT_EQ(gc().totalmoneySpend, 0);
        EXPECT_EQ(PurchaseFiles(), before) << c.shop;
        EXPECT_EQ(Car().body->color, preview) << "the preview stays";
    }
}

TEST_F(ShopFixture, DecliningTheQuestionKeepsThePreviewAndThePanel) {
    StartGarage(50000);
    Tap("GaragePaintButton");
    Tap("PaintSwatch4");
    // Taken with the preview already showing, so the later comparison covers both asking the
    // question and answering no.
    const std::vector<char> before = PurchaseFiles();
    Tap("PaintBuy");
    Answer(false);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(gc().playerMoney(), 50000);
    EXPECT_EQ(PurchaseFiles(), before);
    EXPECT_TRUE(Shown("PaintShop"));
    EXPECT_EQ(Car().body->color, kRacingRed);
}

TEST_F(ShopFixture, CancelAndLeavingPutTheSavedPaintBackWithoutPaying) {
    struct Case {
        const char* shop;
        const char* tryColour;
        const char* leave;
    };
    for (const Case& c : {Case{"GaragePaintButton", "PaintSwatch4", "PaintCancel"},
                          Case{"GaragePaintButton", "PaintSwatch4", "PaintBack"},
                          Case{"GarageCustomPaintButton", "PickerField", "PickerCancel"},
                          Case{"GarageCustomPaintButton", "PickerField", "PickerBack"}}) {
        StartGarage(50000);
        // A colour other than the default white, so that putting the saved paint back can be told
        // apart from a reset to white.
        gc().carBodyColor = {0.1f, 0.2f, 0.3f, 1};
        Car().AssaignColors();
        const std::vector<char> before = PurchaseFiles();
        Tap(c.shop);
        Tap(c.tryColour);
        // Without a visible change here, the check after leaving would pass even if nothing were
        // restored.
        EXPECT_NE(Car().body->color, gc().carBodyColor) << c.leave;
        Tap(c.leave);
        EXPECT_EQ(Car().body->color, gc().carBodyColor) << c.leave;
        EXPECT_EQ(gc().playerMoney(), 50000);
        EXPECT_EQ(PurchaseFiles(), before) << c.leave;
    }
}

TEST_F(ShopFixture, ThePickersQuestionAsksThirtyThousandInBold) {
    StartGarage(30000);
    Tap("GarageCustomPaintButton");
    Tap("PickerField");
    Tap("PickerBuy");
    PopUp* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Message, "Are you sure ? <b>You will pay $ 30000</b>");
    Frames(1);   // the box shows its message from its first frame
    ui::Text* shown = question->popUpMessage.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PlainText(), "Are you sure ? You will pay $ 30000");
    const auto& runs = shown->Runs();
    // Runs are offsets into the text with its tags still in it. The plain run covers characters 0
    // to 14, the opening tag takes 15 to 17, and the bold run starts at 18 with length 20.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(shown->text.substr(runs[0].offset, runs[0].length), "Are you sure ? ");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(shown->text.substr(runs[1].offset, runs[1].length), "You will pay $ 30000");

    Answer(true);
    EXPECT_EQ(gc().playerMoney(), 0);
    EXPECT_EQ(gc().totalmoneySpend, 30000);
    EXPECT_EQ(SavedStats().totalmoneySpend, 30000);
    // The picker can still be looked up after its panel has closed, and it keeps the colour that
    // was bought.
    EXPECT_EQ(gc().carBodyColor, Shop<CustomColorPalette>().chosenColor);
    EXPECT_FALSE(Shown("CustomPaintShop"));
}

// Needs no game: it checks the wording alone, and that a million is written without separators or
// an exponent.
TEST(PaymentQuestion, ThePriceIsAPlainWholeNumberInTheBoldPart) {
    EXPECT_EQ(PaymentQuestion(75000), "Are you sure ? <b>You will pay $ 75000</b>");
    EXPECT_EQ(PaymentQuestion(1000000), "Are you sure ? <b>You will pay $ 1000000</b>");
}

}  // namespace
}  // namespace dr
