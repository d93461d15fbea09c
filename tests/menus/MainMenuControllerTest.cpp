/*
 * Drives the main menu both by taps on named buttons and by direct calls to its methods, then
 * compares the widgets with the values held by gc() and with what store() reads back from the
 * saved files. The fixture cases begin with StartGame, and Run lets time pass wherever a camera
 * slide, an animator or a timed wait has to progress. A second StartGame or a return to the menu
 * builds fresh widgets, so whatever they show then must come from kept state. The money formatting
 * cases and one warning case do without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <locale>
#include <string>

#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/PopUp.h"
#include "core/SettingsData.h"
#include "menus/MoneyText.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "menus/MenuFixture.h"

namespace dr {
namespace {

using test::MenuFixture;

// Option buttons and the sound button show their state through this colour, so the cases compare
// it with the menu's own colour fields and not with fixed values.
Color Tint(const Ref<ui::Button>& button) { return button->targetGraphic->color; }

// ---- The money text ------------------------------------------------------------------------

/// Thousands separators as a locale's numbers would have them, for the locales a machine may
/// not have installed.
class Grouping : public std::numpunct<wchar_t> {
public:
    explicit Grouping(wchar_t separator) : separator_(separator) {}

protected:
    wchar_t do_thousands_sep() const override { return separator_; }
    // The string holds the byte 3, not the digit character '3', which would ask for groups of 51
    // digits or so. The last group size repeats, so 1234567 is split into 1, 234 and 567.
    std::string do_grouping() const override { return "\3"; }

private:
    wchar_t separator_;
};

// The locale takes ownership of the facet, whose reference count starts at zero, and deletes it
// with the last copy of the locale, so the plain new needs no matching delete. Only the
// wide-character number rules are replaced; the rest stays classic.
std::locale WithSeparator(wchar_t separator) { return std::locale(std::locale::classic(), new Grouping(separator)); }

TEST(MoneyText, UsesTheThousandsSeparatorsOfTheLocaleItIsGiven) {
    struct Case {
        const char* what;
        std::locale locale;
        int amount;
        std::string expected;
    } cases[] = {
        {"English", WithSeparator(L','), 1234567, "1,234,567 $"},
        {"German", WithSeparator(L'.'), 1234567, "1.234.567 $"},
        {"French (narrow no-break space, three bytes in UTF-8)", WithSeparator(L'\u202F'), 1234567,
         "1\u202F234\u202F567 $"},
        {"no grouping", std::locale::classic(), 1234567, "1234567 $"},
        {"below a thousand", WithSeparator(L','), 999, "999 $"},
        {"nothing", WithSeparator(L','), 0, "0 $"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyText(c.amount, c.locale), c.expected) << c.what;
}

TEST(MoneyText, AnInstalledEnglishLocaleGroupsByThousands) {
    std::locale english;
    // Constructing a locale by a name the machine does not know throws std::runtime_error, so the
    // case is skipped there and not failed.
    try {
        english = std::locale("en_US.UTF-8");
    } catch (const std::exception&) {
        GTEST_SKIP() << "en_US.UTF-8 is not installed on this machine";
    }
    EXPECT_EQ(MoneyText(1234567, english), "1,234,567 $");
}

TEST_F(MenuFixture, TheMoneyTextFollowsEveryChangeWithTheMenusLocaleAndLeavesTheGlobalOneAlone) {
    // A locale built with an added facet has no name and reports "*", so if the menu made its own
    // locale global, the comparison at the end would notice.
    const std::string globalBefore = std::locale().name();
    StartGame();
    // The locale has to be set before the money changes, because the text is checked right after
    // setPlayerMoney and nothing else here asks for it to be written again.
    menu().moneyLocale = WithSeparator(L',');
    gc().setPlayerMoney(1234567);
    EXPECT_EQ(menu().playerMoneyText->text, "1,234,567 $");
    // A negative amount must read as zero; the check covers the shown text.
    gc().setPlayerMoney(-5);
    EXPECT_EQ(menu().playerMoneyText->text, "0 $");
    EXPECT_EQ(std::locale().name(), globalBefore);
}

// ---- Statistics texts and the name ---------------------------------------------------------

TEST_F(MenuFixture, TheStatisticsShowQuickRaceFiguresWithTwoDecimals) {
    StartGame();
    gc().quickRaceWins = 12;
    gc().quickRaceLosts = 3;
    gc().quickRaceDraws = 1;
    gc().bestTimeHalf = 12.3456f;
    gc().bestSpeedHalf = 0;
    gc().bestSpeedFull = 201.5f;
    gc().bestTimeFull = 20;
    // The figures above are plain field assignments, so the texts are brought up to date by this
    // call. 12.3456 is rounded to 12.35, and a best speed of 0 is printed as 0.00 with no special
    // wording.
    menu().RefreshUI();
    EXPECT_EQ(menu().quickRaceWins->text, "12");
    EXPECT_EQ(menu().quickRaceLosts->text, "3");
    EXPECT_EQ(menu().quickRaceDraws->text, "1");
    EXPECT_EQ(menu().bestTimeHalf->text, "Best Time : 12.35 sec");
    EXPECT_EQ(menu().bestSpeedHalf->text, "Best Speed : 0.00 km/h");
    EXPECT_EQ(menu().bestSpeedFull->text, "Best Speed : 201.50 km/h");
    EXPECT_EQ(menu().bestTimeFull->text, "Best Time : 20.00 sec");
}

TEST_F(MenuFixture, ANameTypedIntoTheFieldIsSavedAndAnEmptyOneIsIgnored) {
    StartGame();
    // The whole file is compared byte for byte, so a save that altered anything in it would show
    // up, not just a changed name.
    const auto before = Bytes("playerData.dat");
    menu().playerNameText->text.clear();
    menu().SetPlayerName();
    EXPECT_EQ(gc().playerName, "");
    EXPECT_EQ(Bytes("playerData.dat"), before);

    ASSERT_TRUE(Tap("NameField"));
    ui->InjectText("Alice");
    // The key is pressed and released, which ends the edit. No other button is needed for the name
    // to reach both gc() and the player file.
    ui->InjectKey(Key::Enter, true);
    ui->InjectKey(Key::Enter, false);
    Run(0.1f);
    EXPECT_EQ(gc().playerName, "Alice");
    EXPECT_EQ(*store().LoadPlayer().record.playerName, "Alice");

    // The next start shows it in the field.
    StartGame();
    // The second StartGame built a new field, so this text can only have come from the name saved
    // above.
    EXPECT_EQ(menu().playerNameText->text, "Alice");
}

// ---- Quick race options --------------------------------------------------------------------

TEST_F(MenuFixture, TheQuickRaceOptionsAreTintedByTheStoredChoiceAndSavedAtOnce) {
    StartGame();
    const Color on = menu().activeColor;
    const Color off = menu().disabledColor;
    // The stored choice shows before anything is pressed.
    EXPECT_EQ(Tint(menu().halfLength), on);
    EXPECT_EQ(Tint(menu().fullLength), off);
    EXPECT_EQ(Tint(menu().quickRaceEasy), on);

    // The rows run in order on one menu and build on each other: ProButton expects mode 1 because
    // FullLengthButton was pressed before it, and HalfLengthButton expects difficulty 1 left by
    // HardButton. Moving a row changes what the rows after it should expect.
    struct Case {
        const char* tap;
        int mode, difficulty;
        bool half;
        int lit;   // the difficulty button that is lit
    } cases[] = {
        {"FullLengthButton", 1, 0, false, 0},
        {"ProButton", 1, 2, false, 2},
        {"HardButton", 1, 1, false, 1},
        {"HalfLengthButton", 0, 1, true, 1},
        {"EasyButton", 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Tap(c.tap)) << c.tap;
        EXPECT_EQ(gc().quickRaceMode, c.mode) << c.tap;
        EXPECT_EQ(gc().quickRaceDifficulty, c.difficulty) << c.tap;
        // The settings are read back after each tap, so a choice that was saved later, say on
        // leaving the menu, would fail here.
        const SettingsData saved = store().LoadSettings().record;
        EXPECT_EQ(saved.quickRaceMode, c.mode) << c.tap;
        EXPECT_EQ(saved.quickRaceDifficulty, c.difficulty) << c.tap;
        EXPECT_EQ(Tint(menu().halfLength), c.half ? on : off) << c.tap;
        EXPECT_EQ(Tint(menu().fullLength), c.half ? off : on) << c.tap;
        EXPECT_EQ(Tint(menu().quickRaceEasy), c.lit == 0 ? on : off) << c.tap;
        EXPECT_EQ(Tint(menu().quickRaceHard), c.lit == 1 ? on : off) << c.tap;
        EXPECT_EQ(Tint(menu().quickRacePro), c.lit == 2 ? on : off) << c.tap;
    }
}

TEST_F(MenuFixture, UnknownOptionValuesAreStoredAsTheyAreAndLeaveTheDifficultyTints) {
    StartGame();
    // Difficulty 2 is lit first because a fresh menu lights the easy button. Without this step,
    // tints that were kept could not be told from tints that fell back to easy.
    menu().changeQuickRaceDiff(2);
    menu().changeQuickRaceMode(7);
    menu().changeQuickRaceDiff(5);
    // The values are neither clamped nor rejected on the way to the file: 7 and 5 come back as
    // given.
    EXPECT_EQ(store().LoadSettings().record.quickRaceMode, 7);
    EXPECT_EQ(store().LoadSettings().record.quickRaceDifficulty, 5);
    // Mode 7 counts as full length; the difficulty buttons keep the tints of difficulty 2.
    EXPECT_EQ(Tint(menu().fullLength), menu().activeColor);
    EXPECT_EQ(Tint(menu().halfLength), menu().disabledColor);
    EXPECT_EQ(Tint(menu().quickRacePro), menu().activeColor);
    EXPECT_EQ(Tint(menu().quickRaceEasy), menu().disabledColor);
    EXPECT_EQ(Tint(menu().quickRaceHard), menu().disabledColor);
}

// ---- The ad removals -----------------------------------------------------------------------

TEST_F(MenuFixture, TheAdRemovalsAreUsableExactlyWithEnoughMoneyAndNotYetBought) {
    StartGame();
    // The rows sit on both sides of the two prices, 500000 and 1000000, and the exact price is
    // enough. 499999 buys neither and 999999 buys the banner removal alone. With both already
    // bought, even 2000000000, which still fits a 32-bit int, makes neither button usable.
    struct Case {
        int money;
        bool bannerBought, interBought;
        bool bannerUsable, interUsable;
    } cases[] = {
        {500000, false, false, true, false},   {499999, false, false, false, false},
        {999999, false, false, true, false},   {1000000, false, false, true, true},
        {1000000, true, false, false, true},   {2000000000, true, true, false, false},
        {0, false, false, false, false},
    };
    for (const Case& c : cases) {
        gc().setPlayerMoney(c.money);
        gc().hidebanner = c.bannerBought;
        gc().hideInter = c.interBought;
        // The flags are set after the money and by plain assignment, so the buttons have to be
        // evaluated again here before they are read.
        menu().CheckShopButtons();
        EXPECT_EQ(menu().removeBanner->interactable, c.bannerUsable) << c.money;
        EXPECT_EQ(menu().removeInter->interactable, c.interUsable) << c.money;
        // The label follows the purchase and not the money: at 499999 the button cannot be used
        // but still says BUY.
        EXPECT_EQ(menu().removeBannerLabel->text, c.bannerBought ? "OWNED" : "BUY");
    }
}

TEST_F(MenuFixture, BuyingTheBannerRemovalTakesItsPriceSetsTheFlagAndWritesThePlayerFile) {
    StartGame();
    gc().setPlayerMoney(700000);
    // An arbitrary figure that must come through the purchase unchanged, just like the statistics
    // file whose bytes are kept below.
    gc().totalmoneySpend = 1234;
    menu().CheckShopButtons();
    const auto stats = Bytes("playerStatsData.dat");
    ASSERT_TRUE(Tap("OffersButton"));
    Run(0.5f);
    ASSERT_TRUE(Tap("RemoveBannerBuy"));

    // 700000 - 500000 = 200000, expected in memory first and then in the saved record.
    EXPECT_EQ(gc().playerMoney(), 200000);
    EXPECT_TRUE(gc().hidebanner);
    EXPECT_EQ(gc().totalmoneySpend, 1234);
    const PlayerData saved = store().LoadPlayer().record;
    EXPECT_EQ(saved.playerMoney, 200000);
    EXPECT_TRUE(saved.hideBanner);
    EXPECT_FALSE(saved.hideInter);
    EXPECT_EQ(Bytes("playerStatsData.dat"), stats);
    // The expected text is made with the menu's own locale, so the check holds whichever
    // separators that locale uses.
    EXPECT_EQ(menu().playerMoneyText->text, MoneyText(200000, menu().moneyLocale));
    // The banner on screen stays until advertising is shown again.
    const auto& calls = engine->standInServices().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideBanner"), 0);

    // Evaluated again at once: a second press cannot charge again.
    EXPECT_FALSE(menu().removeBanner->interactable);
    EXPECT_EQ(menu().removeBannerLabel->text, "OWNED");
    // Tap returns true even though the button is not interactable, so its result does not tell
    // whether a purchase ran. The unchanged money, in memory and in the file, does.
    ASSERT_TRUE(Tap("RemoveBannerBuy"));
    EXPECT_EQ(gc().playerMoney(), 200000);
    EXPECT_EQ(store().LoadPlayer().record.playerMoney, 200000);
}

TEST_F(MenuFixture, AfterOnePurchaseTheOtherRemovalIsRefusedWhenTheMoneyLeftIsTooLittle) {
    StartGame();
    // 1200000 is enough for either removal but not for both: after the banner removal 700000 is
    // left, short of the 1000000 the other one costs.
    gc().setPlayerMoney(1200000);
    menu().CheckShopButtons();
    ASSERT_TRUE(menu().removeInter->interactable);
    ASSERT_TRUE(Tap("OffersButton"));
    Run(0.5f);
    ASSERT_TRUE(Tap("RemoveBannerBuy"));
    EXPECT_EQ(gc().playerMoney(), 700000);
    // 700000 no longer buys the interstitial removal: the button says so right away.
    EXPECT_FALSE(menu().removeInter->interactable);
    // Taken after the first purchase has been saved, so the comparison below concerns the refused
    // press alone.
    const auto file = Bytes("playerData.dat");
    ASSERT_TRUE(Tap("RemoveInterBuy"));
    EXPECT_EQ(gc().playerMoney(), 700000);
    EXPECT_FALSE(gc().hideInter);
    EXPECT_EQ(Bytes("playerData.dat"), file);
}

TEST_F(MenuFixture, BuyingTheInterstitialRemovalTakesAMillion) {
    StartGame();
    // Exactly the price, so the money ends at 0 and not below. The banner button is then unusable
    // for lack of money, since hidebanner is still false.
    gc().setPlayerMoney(1000000);
    menu().CheckShopButtons();
    ASSERT_TRUE(Tap("OffersButton"));
    Run(0.5f);
    ASSERT_TRUE(Tap("RemoveInterBuy"));
    EXPECT_EQ(gc().playerMoney(), 0);
    EXPECT_TRUE(gc().hideInter);
    EXPECT_FALSE(gc().hidebanner);
    EXPECT_TRUE(store().LoadPlayer().record.hideInter);
    EXPECT_FALSE(menu().removeInter->interactable);
    EXPECT_FALSE(menu().removeBanner->interactable);
}

// ---- The statistics panel and its tabs ----------------------------------------------------

TEST_F(MenuFixture, OpeningTheStatisticsMovesTheCameraLeftAndHidesTheRacePanels) {
    StartGame();
    const float start = cameraX();
    // Opens a race panel other than the quick race one, so that the statistics have to hide
    // whichever panel is showing.
    menu().OpenLocalLanMenu();
    menu().StatsOnOff();
    // statsOut() is false while the statistics panel is open and true once it is closed.
    EXPECT_FALSE(menu().statsOut());
    EXPECT_FALSE(menu().quickRaceMenu->activeSelf());
    EXPECT_FALSE(menu().localLanMenu->activeSelf());
    EXPECT_FALSE(menu().onlineRaceMenu->activeSelf());
    Run(1.0f);
    // The camera keeps swaying up to 0.2 to either side of its stop, so the position is compared
    // within that reach, plus a little for rounding.
    EXPECT_LE(std::fabs(cameraX() - (start - 1.75f)), 0.2f + 1e-4f);

    // Another tab is chosen before closing, otherwise the return to the statistics tab could not
    // be seen.
    menu().AchievementMenuClicked();
    menu().StatsOnOff();
    EXPECT_TRUE(menu().statsOut());
    Run(1.0f);
    EXPECT_LE(std::fabs(cameraX() - start), 0.2f + 1e-4f);
    // Closed on the statistics tab.
    EXPECT_EQ(menu().statsMenu->color, menu().disabledColor);
    EXPECT_TRUE(menu().statsMenuContent->activeSelf());
    EXPECT_FALSE(menu().achievementsMenuContent->activeSelf());
    EXPECT_FALSE(menu().achievementsMenu->GetBool("HasClicked"));
}

TEST_F(MenuFixture, EachTabShowsItsOwnContentAndTintsTheTwoImageTabs) {
    StartGame();
    MainMenuController& m = menu();
    // StatsTab comes last because a fresh menu already starts on it; after three other tabs its
    // tap has something to change.
    struct Case {
        const char* tap;
        int shown;   // 0 statistics, 1 leaderboards, 2 achievements, 3 daily rewards
    } cases[] = {{"LeaderBoardTab", 1}, {"AchievementsTab", 2}, {"DailyRewardsTab", 3}, {"StatsTab", 0}};
    ASSERT_TRUE(Tap("StatsButton"));
    Run(0.5f);
    for (const Case& c : cases) {
        ASSERT_TRUE(Tap(c.tap)) << c.tap;
        // The order has to match the numbers used for shown, because the loop compares each index
        // with it.
        const SceneObject* contents[] = {m.statsMenuContent.Get(), m.leaderBoardMenuContent.Get(),
                                         m.achievementsMenuContent.Get(), m.dailyRewardsMenuContent.Get()};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(contents[i]->activeSelf(), i == c.shown) << c.tap << " content " << i;
        EXPECT_EQ(m.statsMenu->color, c.shown == 0 ? m.disabledColor : m.noColor) << c.tap;
        EXPECT_EQ(m.leaderBoardMenu->color, c.shown == 1 ? m.disabledColor : m.noColor) << c.tap;
        // The achievements and daily rewards tabs show their selection through an animator flag,
        // where the other two change an image colour.
        EXPECT_EQ(m.achievementsMenu->GetBool("HasClicked"), c.shown == 2) << c.tap;
        EXPECT_EQ(m.dailyRewardsMenu->GetBool("HasClicked"), c.shown == 3) << c.tap;
    }
}

TEST_F(MenuFixture, ATabWithAPendingNoticeKeepsItsStateWhenAnotherTabIsChosen) {
    StartGame();
    MainMenuController& m = menu();
    // Daily rewards chosen, then something to claim arrives there.
    m.DailyRewardsClicked();
    // While HasEvent is set, choosing another tab leaves HasClicked alone, so two tabs can be
    // marked as clicked at the same time.
    m.dailyRewardsMenu->SetBool("HasEvent", true);
    m.AchievementMenuClicked();
    EXPECT_TRUE(m.dailyRewardsMenu->GetBool("HasEvent"));
    EXPECT_TRUE(m.dailyRewardsMenu->GetBool("HasClicked"));
    EXPECT_TRUE(m.achievementsMenu->GetBool("HasClicked"));

    // Without a notice the other tab lets go of its selection.
    m.dailyRewardsMenu->SetBool("HasEvent", false);
    // Dropping the notice alone does not release the daily rewards tab; the next choice of another
    // tab does, even when that tab is already the chosen one.
    m.AchievementMenuClicked();
    EXPECT_FALSE(m.dailyRewardsMenu->GetBool("HasClicked"));

    // Choosing a tab with a notice clears the notice and selects it.
    m.dailyRewardsMenu->SetBool("HasEvent", true);
    m.DailyRewardsClicked();
    EXPECT_FALSE(m.dailyRewardsMenu->GetBool("HasEvent"));
    EXPECT_TRUE(m.dailyRewardsMenu->GetBool("HasClicked"));
    // The animator takes up its new state as time runs, whereas the flags can be read back at
    // once.
    Run(0.2f);
    EXPECT_EQ(m.dailyRewardsMenu->currentState(), "Selected");
    // The achievements tab lost its selection when daily rewards was chosen, so with the flag set
    // it goes to the Notice state.
    m.achievementsMenu->SetBool("HasEvent", true);
    Run(0.2f);
    EXPECT_EQ(m.achievementsMenu->currentState(), "Notice");
}

TEST_F(MenuFixture, TheOffersPanelMovesTheCameraRightAndClosesTheStatistics) {
    StartGame();
    const float start = cameraX();
    // The statistics are opened first so that the offers have a panel to close; statsOut() turning
    // true again shows that they did.
    menu().StatsOnOff();
    Run(0.5f);
    menu().SpecialOfferButton();
    EXPECT_TRUE(menu().offersIn());
    EXPECT_TRUE(menu().statsOut());
    EXPECT_FALSE(menu().quickRaceMenu->activeSelf());
    Run(1.0f);
    EXPECT_LE(std::fabs(cameraX() - (start + 1.75f)), 0.2f + 1e-4f);

    // Switched off from elsewhere: the panel goes, the camera stays.
    menu().SpecialOfferOff();
    EXPECT_FALSE(menu().offersIn());
    Run(0.5f);
    EXPECT_LE(std::fabs(cameraX() - (start + 1.75f)), 0.2f + 1e-4f);

    // The panel was switched off above, so the first press opens it again and the second closes
    // it. Unlike SpecialOfferOff, closing by the button also sends the camera back to where it
    // began.
    menu().SpecialOfferButton();
    menu().SpecialOfferButton();
    EXPECT_FALSE(menu().offersIn());
    Run(1.0f);
    EXPECT_LE(std::fabs(cameraX() - start), 0.2f + 1e-4f);
}

TEST_F(MenuFixture, ExactlyOneRacePanelIsShownAndTheSidePanelsClose) {
    StartGame();
    MainMenuController& m = menu();
    struct Case {
        // Pointers to member functions let one loop run the four operations, so each of them has
        // to take no arguments and return nothing.
        void (MainMenuController::*open)();
        int shown;   // 0 quick, 1 online, 2 local, 3 garage
        bool raceMenuShown;
    } cases[] = {{&MainMenuController::OpenOnlineRaceMenu, 1, true},
                 {&MainMenuController::OpenLocalLanMenu, 2, true},
                 {&MainMenuController::OpenQuickRaceMenu, 0, true},
                 {&MainMenuController::OpenGarageMenu, 3, false}};
    for (const Case& c : cases) {
        // The button toggles, so this opens the offers only because the operation in the previous
        // pass closed them. An operation that left them open would upset the next pass too.
        m.SpecialOfferButton();
        Run(0.3f);
        // Read after 0.3 seconds, when the slide to the offers has had time to end. No time runs
        // between this reading and the one below, so a difference could only come from the
        // operation itself.
        const float before = cameraX();
        (m.*c.open)();
        const SceneObject* panels[] = {m.quickRaceMenu.Get(), m.onlineRaceMenu.Get(), m.localLanMenu.Get(),
                                       m.garageMenu.Get()};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == c.shown) << c.shown << " panel " << i;
        EXPECT_EQ(m.raceMenu->activeSelf(), c.raceMenuShown);
        EXPECT_FALSE(m.offersIn());
        EXPECT_TRUE(m.statsOut());
        // The operations themselves leave the camera where it is.
        EXPECT_LE(std::fabs(cameraX() - before), 0.002f);
        // The garage hides raceMenu; showing it again here gives the next pass the same start
        // whatever row came before it.
        m.raceMenu->SetActive(true);
    }
}

TEST_F(MenuFixture, TheChoiceOfRaceKindsAlongTheBottomOpensThePanelsAndTheGarage) {
    StartGame();
    // The local panel is opened before the garage so that GarageBack has a particular panel to
    // return to.
    ASSERT_TRUE(Tap("LocalRaceTab"));
    EXPECT_TRUE(menu().localLanMenu->activeSelf());
    ASSERT_TRUE(Tap("GarageTab"));
    EXPECT_TRUE(menu().garageMenu->activeSelf());
    EXPECT_FALSE(menu().raceMenu->activeSelf());
    ASSERT_TRUE(Tap("GarageBack"));
    EXPECT_FALSE(menu().garageMenu->activeSelf());
    EXPECT_TRUE(menu().raceMenu->activeSelf());
    EXPECT_TRUE(menu().localLanMenu->activeSelf());   // back where the player was
}

// ---- Sound ---------------------------------------------------------------------------------

TEST_F(MenuFixture, TogglingTheSoundTwiceReturnsToOnAndWritesTheSettingsEachTime) {
    StartGame();
    ASSERT_EQ(gc().sound, 1);
    float level = 0;
    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_EQ(gc().sound, 0);
    EXPECT_EQ(store().LoadSettings().record.sound, 0);
    EXPECT_EQ(Tint(menu().soundOnOff), menu().soundOffColor);
    // GetFloat reports whether the parameter exists and writes its value into level. The switch
    // uses two fixed values, -80 for off and 5 for on.
    ASSERT_TRUE(engine->mixer().GetFloat("MyExposedParam", level));
    EXPECT_EQ(level, -80);
    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_EQ(gc().sound, 1);
    EXPECT_EQ(store().LoadSettings().record.sound, 1);
    EXPECT_EQ(Tint(menu().soundOnOff), menu().soundOnColor);
    ASSERT_TRUE(engine->mixer().GetFloat("MyExposedParam", level));
    EXPECT_EQ(level, 5);
}

TEST_F(MenuFixture, TheSoundButtonShowsTheStoredSettingOnEveryLoadOfTheMenu) {
    StartGame();
    // The sound is turned off first because on is the starting value, and a new menu that ignored
    // the setting could pass by chance.
    menu().ToggleSound();
    ASSERT_EQ(gc().sound, 0);
    // Back from a race: a fresh menu with a fresh button.
    gc().returnMainMenu("");
    // The return takes some frames, and until the count reaches 1 the new menu cannot be relied on
    // to be there. menu() is called afresh afterwards, since the earlier button belonged to the
    // earlier menu.
    ASSERT_TRUE(engine->RunUntil([&] { return gc().menuReturns() == 1; }, 10));
    EXPECT_EQ(Tint(menu().soundOnOff), menu().soundOffColor);
    float level = 0;
    ASSERT_TRUE(engine->mixer().GetFloat("MyExposedParam", level));
    EXPECT_EQ(level, -80);

    // And on the next start of the game.
    StartGame();
    // After a new start the setting has to come from the file that ToggleSound wrote.
    EXPECT_EQ(Tint(menu().soundOnOff), menu().soundOffColor);
}

TEST_F(MenuFixture, CheckAudioAppliesTheStoredValueWithoutChangingIt) {
    StartGame();
    // Empties the recent log so that the three lines counted at the end come from the loop and not
    // from the start of the game.
    Log::ClearRecent();
    const auto settings = Bytes("settingsData.dat");
    // Exactly 1 means on. The 7 is treated as off, yet it must stay 7 in the field and must not be
    // turned into 0.
    for (int stored : {0, 1, 7}) {
        gc().sound = stored;
        menu().CheckAudio();
        float level = 0;
        ASSERT_TRUE(engine->mixer().GetFloat("MyExposedParam", level));
        EXPECT_EQ(level, stored == 1 ? 5 : -80) << stored;
        EXPECT_EQ(Tint(menu().soundOnOff), stored == 1 ? menu().soundOnColor : menu().soundOffColor);
        EXPECT_EQ(gc().sound, stored);
    }
    EXPECT_EQ(Bytes("settingsData.dat"), settings);
    int lines = 0;
    // Each comparison adds 0 or 1 to the count. The text has to match the logged line letter for
    // letter.
    for (const auto& line : Log::Recent()) lines += line.text == "Check Auddio";
    EXPECT_EQ(lines, 3);
}

// ---- Warnings, the overlay, the services --------------------------------------------------

TEST_F(MenuFixture, AWarningBlinksAndGoesFiveSecondsAfterTheBannerAppeared) {
    StartGame();
    MainMenuController& m = menu();
    m.DisplayWarning("Not Enough Money !");
    EXPECT_TRUE(m.warningObject->activeSelf());
    EXPECT_EQ(m.warningText->text, "Not Enough Money !");
    EXPECT_EQ(m.warningText->object().GetComponent<ui::Animator>()->currentState(), "WarningBlinkAnim");
    Run(3.0f);
    m.DisplayWarning("Second");   // still shown: the first wait goes on
    EXPECT_EQ(m.warningText->text, "Second");
    // 3.0 + 2.1 = 5.1 seconds after the first warning, just past its five. Had the second warning
    // restarted the wait, the banner would stay until 8 seconds.
    Run(2.1f);
    EXPECT_FALSE(m.warningObject->activeSelf());
    // The count goes up for each warning with text, even when the banner is already showing.
    EXPECT_EQ(m.warningsShown(), 2);
}

TEST_F(MenuFixture, AnEmptyWarningOnlyClearsTheText) {
    StartGame();
    MainMenuController& m = menu();
    // Leaves a text to be cleared, so that an empty result shows the call did something.
    m.warningText->text = "old";
    m.DisplayWarning("");
    EXPECT_EQ(m.warningText->text, "");
    EXPECT_FALSE(m.warningObject->activeSelf());
    EXPECT_EQ(m.warningsShown(), 0);
}

TEST(MainMenuWarning, IsIgnoredOutsideTheMainMenuScene) {
    Engine engine;
    // Builds a small scene under another number, with just the banner and the text that a warning
    // would touch. The banner starts hidden and the text empty, so a warning that got through
    // would change both.
    engine.RegisterScene(5, [](Engine& e) {
        SceneObject& banner = e.CreateObject("Banner");
        SceneObject& text = e.CreateObject("Text", &banner);
        auto& menu = e.CreateObject("Menu").AddComponent<MainMenuController>();
        menu.warningObject = &banner;
        menu.warningText = &text.AddComponent<ui::Text>();
        banner.SetActive(false);
    });
    engine.LoadSceneNow(5);
    MainMenuController* menu = engine.FindFirst<MainMenuController>();
    menu->DisplayWarning("Connection Problem...");
    EXPECT_EQ(menu->warningText->text, "");
    EXPECT_FALSE(menu->warningObject->activeSelf());
}

TEST_F(MenuFixture, TheTouchBlockingOverlaySwallowsEveryPressWhileShown) {
    StartGame();
    menu().DisableAllButtons();
    EXPECT_TRUE(menu().disableButtonsObj->activeSelf());
    // The result is left unchecked because the overlay lies over the button and takes the press;
    // what counts is that the sound stays on.
    Tap("SoundButton");
    EXPECT_EQ(gc().sound, 1);
    menu().EnableAllButtons();
    EXPECT_FALSE(menu().disableButtonsObj->activeSelf());
    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_EQ(gc().sound, 0);
}

TEST_F(MenuFixture, TheAccountScreensOpenOnceSignedInAndASignInFailureChangesNothing) {
    StartGame();
    // The stand-in account signs in at start-up.
    EXPECT_TRUE(menu().leaderBoardUI->interactable);
    EXPECT_TRUE(menu().achievementUI->interactable);
    // Set by hand because the sign-in at start has already enabled the button. From here a failure
    // must leave it disabled and a success must enable it.
    menu().leaderBoardUI->interactable = false;
    menu().GameServicesAuthorised(false);
    EXPECT_FALSE(menu().leaderBoardUI->interactable);
    menu().GameServicesAuthorised(true);
    EXPECT_TRUE(menu().leaderBoardUI->interactable);
}

TEST_F(MenuFixture, TheCancelButtonIsShownAndHiddenOnRequest) {
    StartGame();
    EXPECT_FALSE(menu().cancelButton->activeSelf());
    // CancelButtonOff is the call that shows the cancel button, and CancelButtonOn hides it, so
    // callers have to go by the effect.
    menu().CancelButtonOff();
    EXPECT_TRUE(menu().cancelButton->activeSelf());
    menu().CancelButtonOn();
    EXPECT_FALSE(menu().cancelButton->activeSelf());
}

TEST_F(MenuFixture, AFreshMenuStartsOnTheStatisticsTab) {
    StartGame();
    // Leaves the menu on a different tab, so a choice carried over to the next menu would be
    // noticed.
    menu().LeaderBoardMenuClicked();
    gc().returnMainMenu("");
    ASSERT_TRUE(engine->RunUntil([&] { return gc().menuReturns() == 1; }, 10));
    EXPECT_EQ(menu().statsMenu->color, menu().disabledColor);
    EXPECT_TRUE(menu().statsMenuContent->activeSelf());
    EXPECT_FALSE(menu().leaderBoardMenuContent->activeSelf());
    EXPECT_TRUE(menu().statsOut());
    EXPECT_FALSE(menu().offersIn());
}

// ---- Leaving the game ----------------------------------------------------------------------

TEST_F(MenuFixture, TheExitQuestionAsksAndANoLeavesEverythingAsItWas) {
    StartGame();
    ASSERT_TRUE(Tap("ExitButton"));
    std::vector<PopUp*> open;
    engine->FindAll(open);
    ASSERT_EQ(open.size(), 1u);
    PopUp& question = *open[0];
    EXPECT_EQ(question.object().parent(), menu().popUpParent.Get());
    EXPECT_EQ(question.Message, "Exit the game ?");
    // One handler on each answer: a second one would make a single press act twice.
    EXPECT_EQ(question.yesButtonClicked.size(), 1u);
    EXPECT_EQ(question.noButtonClicked.size(), 1u);
    // Message is set as soon as the question opens, but the visible text is read after some time
    // has run.
    Run(0.1f);
    EXPECT_EQ(question.popUpMessage->text, "Exit the game ?");
    ASSERT_TRUE(Tap("PopUpNo"));
    // The list still holds the pointer from the first search, so it is emptied before searching
    // again. The question is gone by now, and the reference to it must not be used any more.
    open.clear();
    engine->FindAll(open);
    EXPECT_TRUE(open.empty());
    // Leaving waits for a fade, so a quit started by mistake would not show at once; the second
    // gives it time to appear.
    Run(1.0f);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(MenuFixture, AYesBlursTheScreenWithItsFarewellThenMovesTheGameToTheBack) {
    StartGame();
    menu().QuitGamePopup();
    Run(0.1f);
    ASSERT_TRUE(Tap("PopUpYes"));
    // A reference to the live list, not a copy, so the same name sees the call added after the
    // fade: 0 entries now, 1 once quitting is requested.
    const auto& calls = engine->standInServices().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MoveTaskToBack"), 0);   // the fade comes first
    ASSERT_TRUE(engine->RunUntil([&] { return engine->quitRequested(); }, 5));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MoveTaskToBack"), 1);
    SceneObject* fader = engine->FindWithTag("Fader");
    ASSERT_NE(fader, nullptr);
    // The farewell is a child of the object tagged Fader, so it is looked up from there; both
    // lookups are checked for null before use.
    SceneObject* text = fader->FindChild("FadeText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(text->GetComponent<ui::Text>()->text, "Exiting Game...");
}

}  // namespace
}  // namespace dr
