/*
 * Drives the garage's decal and rims shops by tapping named controls, then checks what the car
 * shows, what is charged and what is saved. Each test starts a garage with a given amount of
 * money, may set an owned design, and opens a shop, which starts on that design. Trying a design
 * changes the car at once, while money, the owned index and the save change only after the
 * question is answered with yes. Refused purchases give a warning and no question.
 */
#include <gtest/gtest.h>

#include <string>

#include "garage/RimsManager.h"
#include "garage/RimsMenu.h"
#include "garage/ShopFixture.h"
#include "garage/StickerManager.h"
#include "garage/StickerMenu.h"
#include "platform/ui/Image.h"

namespace dr {
namespace {

using test::ShopFixture;

/// Owns `decal` (14 = none) and `rims` in the controller and on the garage car, as a loaded
/// save file would.
void Own(ShopFixture& f, int decal, int rims) {
    // Both indexes are set first because AssaignColors paints the car from the controller.
    f.gc().playerStickerIndex = decal;
    f.gc().playerRimsIndex = rims;
    f.Car().AssaignColors();
}

bool Selected(const StickerMenu& m, int i) { return m.buttons[i]->color == m.selectedColor; }
bool Selected(const RimsMenu& m, int i) { return m.buttons[i]->color == m.selectedColor; }
int SelectedCount(const StickerMenu& m) {
    int n = 0;
    // Counting over the buttons shows that no second one stays highlighted. With no decal the
    // index is 14, one past the last button, so the count is 0.
    for (int i = 0; i < m.buttonCount(); ++i) n += Selected(m, i);
    return n;
}

TEST_F(ShopFixture, TheDecalShopOpensWithNoDecalOwnedAndAsksForOne) {
    StartGarage(100000);
    Tap("GarageDecalsButton");
    StickerMenu& menu = Shop<StickerMenu>();
    EXPECT_EQ(menu.buttonCount(), 14);
    EXPECT_EQ(menu.currentIndex, 14);
    EXPECT_EQ(SelectedCount(menu), 0);
    EXPECT_FALSE(Usable("DecalRemove"));
    EXPECT_TRUE(TextShown("DecalRemoveNote"));
    // The buy button follows the money alone; that no decal is chosen is found only when it is
    // tapped.
    EXPECT_TRUE(Usable("DecalBuy"));
    Tap("DecalBuy");
    EXPECT_EQ(Warning(), "Choose A Decal !");
    EXPECT_EQ(Question(), nullptr);
    EXPECT_FALSE(Car().stickerR->enabled);
}

TEST_F(ShopFixture, DecalRefusalsComeInTheirOrder) {
    struct Case {
        int money;
        int owned;
        int tried;   // -1: nothing tried
        const char* warning;
    };
    // The rows fix the order of the checks: a choice first, then the money, then whether it is
    // already owned. Row two is short of money and has no choice, yet is asked to choose; the last
    // row tries nothing, so the owned decal 3 counts as the choice.
    const Case cases[] = {
        {100000, 14, -1, "Choose A Decal !"},
        {39999, 14, -1, "Choose A Decal !"},
        {39999, 14, 5, "Not Enough Money !"},
        {39999, 3, 3, "Not Enough Money !"},   // too little money is said before "already"
        {100000, 3, 3, "You already have this decal !"},
        {100000, 3, -1, "You already have this decal !"},
    };
    for (const Case& c : cases) {
        StartGarage(c.money);
        Own(*this, c.owned, 0);
        Tap("GarageDecalsButton");
        if (c.tried >= 0) Tap("Decal" + std::to_string(c.tried));
        // Taken after the try and before the purchase, so the comparison below covers the refused
        // purchase alone.
        const std::vector<char> before = PurchaseFiles();
        Shop<StickerMenu>().applySticker();   // the buy button may be greyed: its operation all the same
        Frames(1);
        EXPECT_EQ(Warning(), c.warning) << c.money << " " << c.owned << " " << c.tried;
        EXPECT_EQ(Question(), nullptr);
        EXPECT_EQ(gc().playerMoney(), c.money);
        EXPECT_EQ(PurchaseFiles(), before);
    }
}

TEST_F(ShopFixture, BuyingADecalStoresItAndLetsItBeRemoved) {
    StartGarage(50000);
    Tap("GarageDecalsButton");
    Tap("Decal5");
    StickerMenu& menu = Shop<StickerMenu>();
    EXPECT_TRUE(Selected(menu, 5));
    // The tried decal is on the car before anything is paid.
    EXPECT_TRUE(Car().stickerR->enabled);
    EXPECT_EQ(Car().stickerR->sprite, StickerManager::instance->SpriteAt(5));
    Tap("DecalBuy");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Message, "Are you sure ? <b>You will pay $ 40000</b>");
    Answer(true);
    EXPECT_EQ(gc().playerMoney(), 10000);
    EXPECT_EQ(gc().totalmoneySpend, 40000);
    EXPECT_EQ(gc().playerStickerIndex, 5);
    EXPECT_EQ(SavedPlayer().customStickerIndex, 5);
    EXPECT_EQ(SavedPlayer().playerMoney, 10000);
    EXPECT_EQ(SavedStats().totalmoneySpend, 40000);
    // The 10000 left after the purchase is exactly the price of a removal, so the button can be
    // used straight away.
    EXPECT_TRUE(menu.removeButton->interactable);
    EXPECT_EQ(menu.removeButtonText->color, Color::White());
    EXPECT_FALSE(Shown("DecalShop"));
    EXPECT_TRUE(Shown("GarageDecalsButton"));
    // the garage car keeps showing it
    EXPECT_TRUE(Car().stickerR->enabled);
    EXPECT_EQ(Car().stickerR->sprite, StickerManager::instance->SpriteAt(5));
}

TEST_F(ShopFixture, RemovingTheDecalCostsTheRemovalAndKeepsThePanelOpen) {
    StartGarage(20000);
    Own(*this, 6, 0);
    Tap("GarageDecalsButton");
    StickerMenu& menu = Shop<StickerMenu>();
    EXPECT_TRUE(Selected(menu, 6));
    ASSERT_TRUE(Usable("DecalRemove"));
    EXPECT_FALSE(TextShown("DecalRemoveNote"));
    Tap("DecalRemove");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Message, "Are you sure ? <b>You will pay $ 10000</b>");
    Answer(true);
    EXPECT_EQ(gc().playerMoney(), 10000);
    EXPECT_EQ(gc().totalmoneySpend, 10000);
    EXPECT_EQ(gc().playerStickerIndex, 14);
    EXPECT_EQ(SavedPlayer().customStickerIndex, 14);
    EXPECT_EQ(SavedStats().totalmoneySpend, 10000);
    EXPECT_FALSE(Car().stickerR->enabled);
    EXPECT_TRUE(Shown("DecalShop"));
    // The 10000 left would still pay for a removal, so here the button is off because no decal is
    // owned.
    EXPECT_FALSE(Usable("DecalRemove"));
    EXPECT_EQ(menu.removeButtonText->color, menu.disabledColor);
    EXPECT_EQ(menu.currentIndex, 14);
    EXPECT_EQ(SelectedCount(menu), 0);
}

TEST_F(ShopFixture, RemovalNeedsADecalAndItsPrice) {
    struct Case {
        int money, owned;
        bool usable;
    };
    // Money equal to the price is enough and one less is not; without a decal even 100000 does not
    // help.
    for (const Case& c : {Case{10000, 4, true}, Case{9999, 4, false}, Case{100000, 14, false}}) {
        StartGarage(c.money);
        Own(*this, c.owned, 0);
        Tap("GarageDecalsButton");
        EXPECT_EQ(Usable("DecalRemove"), c.usable) << c.money << " " << c.owned;
        EXPECT_EQ(TextShown("DecalRemoveNote"), !c.usable) << c.money << " " << c.owned;
        // Buying has its own limit of 40000, whether or not a decal is owned.
        EXPECT_EQ(Usable("DecalBuy"), c.money >= 40000);
        EXPECT_EQ(TextShown("DecalNote"), c.money < 40000);
    }
}

TEST_F(ShopFixture, CancellingATriedDecalWithNoneOwnedLeavesNothingToCharge) {
    StartGarage(100000);
    Tap("GarageDecalsButton");
    Tap("Decal6");
    EXPECT_TRUE(Car().stickerR->enabled);
    Tap("DecalCancel");
    StickerMenu& menu = Shop<StickerMenu>();
    EXPECT_FALSE(Car().stickerR->enabled);
    EXPECT_FALSE(Usable("DecalRemove"));
    EXPECT_EQ(menu.removeButtonText->color, menu.disabledColor);
    EXPECT_EQ(menu.currentIndex, 14);
    // The highlight has to go together with the index, or the panel would show a choice that a
    // purchase does not see.
    EXPECT_EQ(SelectedCount(menu), 0);
    // a buy now asks for a decal instead of selling the cancelled one
    Tap("DecalBuy");
    EXPECT_EQ(Warning(), "Choose A Decal !");
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(gc().playerMoney(), 100000);
    EXPECT_EQ(gc().playerStickerIndex, 14);
}

TEST_F(ShopFixture, CancellingATriedDecalGoesBackToTheOwnedOne) {
    StartGarage(100000);
    Own(*this, 2, 0);
    Tap("GarageDecalsButton");
    Tap("Decal9");
    EXPECT_EQ(Car().stickerR->sprite, StickerManager::instance->SpriteAt(9));
    Tap("DecalCancel");
    StickerMenu& menu = Shop<StickerMenu>();
    EXPECT_EQ(menu.currentIndex, 2);
    EXPECT_TRUE(Selected(menu, 2));
    // Exactly one highlight: decal 9 must lose it when decal 2 gets it back.
    EXPECT_EQ(SelectedCount(menu), 1);
    EXPECT_TRUE(Car().stickerR->enabled);
    EXPECT_EQ(Car().stickerR->sprite, StickerManager::instance->SpriteAt(2));
    // leaving after another try shows the owned decal again too
    Tap("Decal11");
    Tap("DecalBack");
    EXPECT_EQ(Car().stickerR->sprite, StickerManager::instance->SpriteAt(2));
    EXPECT_EQ(gc().playerMoney(), 100000);
}

TEST_F(ShopFixture, TheRimsShopOpensOnTheOwnedDesignAndSaysWhyItRefuses) {
    struct Case {
        int money;
        int tried;   // -1: nothing tried
        const char* warning;
    };
    // Here the money is checked before ownership. 75000 is the exact price, so those rows pass the
    // money check and reach the second refusal.
    const Case cases[] = {
        {74999, -1, "Not Enough Money !"},   // money first, though the rims are unchanged
        {74999, 9, "Not Enough Money !"},
        {75000, -1, "You already have this rims !"},
        {75000, 3, "You already have this rims !"},   // trying the owned design again
    };
    for (const Case& c : cases) {
        StartGarage(c.money);
        Own(*this, 14, 3);
        Tap("GarageRimsButton");
        RimsMenu& menu = Shop<RimsMenu>();
        EXPECT_EQ(menu.buttonCount(), 14);
        EXPECT_EQ(menu.currentIndex, 3);
        EXPECT_TRUE(Selected(menu, 3));
        EXPECT_EQ(Usable("RimsBuy"), c.money >= 75000);
        EXPECT_EQ(TextShown("RimsNote"), c.money < 75000);
        if (c.tried >= 0) Tap("Rims" + std::to_string(c.tried));
        const std::vector<char> before = PurchaseFiles();
        // Called directly because the buy button is off in the rows with 74999.
        menu.ApplyChanges();
        Frames(1);
        EXPECT_EQ(Warning(), c.warning) << c.money << " " << c.tried;
        EXPECT_EQ(Question(), nullptr);
        EXPECT_EQ(gc().playerMoney(), c.money);
        EXPECT_EQ(PurchaseFiles(), before);
    }
}

TEST_F(ShopFixture, BuyingRimsPutsThemOnBothWheelsAndSavesThem) {
    StartGarage(80000);
    Tap("GarageRimsButton");
    Tap("Rims7");
    RimsMenu& menu = Shop<RimsMenu>();
    EXPECT_TRUE(Selected(menu, 7));
    // The car starts on rims 0, so choosing 7 must also clear the old highlight.
    EXPECT_FALSE(Selected(menu, 0));
    const SpriteRef seven = RimsManager::instance->SpriteAt(7);
    EXPECT_EQ(Car().rimsF->sprite, seven);
    EXPECT_EQ(Car().rimsB->sprite, seven);
    Tap("RimsBuy");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Message, "Are you sure ? <b>You will pay $ 75000</b>");
    Answer(true);
    EXPECT_EQ(gc().playerMoney(), 5000);
    EXPECT_EQ(gc().totalmoneySpend, 75000);
    EXPECT_EQ(gc().playerRimsIndex, 7);
    EXPECT_EQ(SavedPlayer().rimsIndex, 7);
    EXPECT_EQ(SavedStats().totalmoneySpend, 75000);
    EXPECT_FALSE(Shown("RimsShop"));
    EXPECT_EQ(Car().rimsF->sprite, seven);
}

TEST_F(ShopFixture, CancellingOrLeavingTheRimsShopPutsTheOwnedRimsBack) {
    // Both ways out must undo the try on the car and in the panel, so they share one set of
    // checks.
    for (const char* leave : {"RimsCancel", "RimsBack"}) {
        StartGarage(100000);
        Own(*this, 14, 2);
        Tap("GarageRimsButton");
        Tap("Rims12");
        Tap(leave);
        // The panel's own state is checked right after leaving, without opening the shop again.
        RimsMenu& menu = Shop<RimsMenu>();
        EXPECT_EQ(Car().rimsF->sprite, RimsManager::instance->SpriteAt(2)) << leave;
        EXPECT_EQ(Car().rimsB->sprite, RimsManager::instance->SpriteAt(2)) << leave;
        EXPECT_EQ(menu.currentIndex, 2) << leave;
        EXPECT_TRUE(Selected(menu, 2)) << leave;
        EXPECT_FALSE(Selected(menu, 12)) << leave;
        EXPECT_EQ(gc().playerMoney(), 100000);
    }
}

TEST_F(ShopFixture, AShopThatClosesTakesItsOpenQuestionWithIt) {
    StartGarage(100000);
    Tap("GarageRimsButton");
    Tap("Rims4");
    Tap("RimsBuy");
    // Without this check the test could pass with no question ever opened, since it later expects
    // none.
    ASSERT_NE(Question(), nullptr);
    // the menu leaves the garage while the question is open
    menu()->OpenQuickRaceMenu();
    // The question gets two frames to go away after the menu switches.
    Frames(2);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(gc().playerMoney(), 100000);
    // Rims 4 were only tried, so closing the shop must also put the starting rims 0 back.
    EXPECT_EQ(Car().rimsF->sprite, RimsManager::instance->SpriteAt(0));
}

}  // namespace
}  // namespace dr
