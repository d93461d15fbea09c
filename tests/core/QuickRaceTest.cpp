/*
 * Plays the quick race from the menu to the saved result, and checks the finish decision by
 * itself. One fixture starts the whole game, picks length and difficulty, and works through the
 * start: engine, then tutorial or countdown, then the release of both cars. The other puts a small
 * hand-built scene under the race scene's index and sets the cars' finish flags and times
 * directly. Both advance time by running the engine, and the finish line looks at the cars once a
 * second, so the order of setting state and running frames decides what a test sees.
 */
#include <gtest/gtest.h>

#include "core/CountDownPrefab.h"
#include "app/Game.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/scene2d/RenderSystem.h"
#include "core/QuickGameFinishLine.h"
#include "core/SaveFileStore.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"
#include "vehicle/Driver.h"
#include "vehicle/EngineController.h"
#include "vehicle/GameTutorial.h"

namespace dr {
namespace {

/// The whole game: the menu, then the quick race of the chosen length and difficulty.
struct QuickRace : test::GameFixture {
    // The preference and the race choices are set after StartGame and before StartQuickRace, so
    // they are in place when the race scene is set up. Tests call this repeatedly in loops, and
    // each call starts the game again.
    void StartRace(int mode, int difficulty, int tutorialPreference) {
        StartGame();
        engine->preferences().SetInt("Tutorial", tutorialPreference);
        gc().quickRaceMode = mode;
        gc().quickRaceDifficulty = difficulty;
        gc().StartQuickRace();
        // The set-up ends with the race scene's fade-out: its camera's blur is back at 0.
        ASSERT_TRUE(engine->RunUntil(
            [&] {
                // The camera is looked up on each check, not kept, because the scene changes while
                // this waits and there may be no tagged camera at that moment.
                SceneObject* camera = engine->FindWithTag("MainCamera");
                return engine->ActiveSceneIndex() == kQuickRaceScene && camera &&
                       camera->GetComponent<BlurEffect>()->blurSize == 0;
            },
            10));
    }
    CarController& car() { return *engine->FindWithTag("Player")->GetComponent<CarController>(); }
    EngineController& engineModel() { return *engine->FindWithTag("Player")->GetComponent<EngineController>(); }
    // Null when no object carries the AICar tag, so a test can assert that the opponent exists
    // before using it.
    AIController* ai() {
        SceneObject* o = engine->FindWithTag("AICar");
        return o ? o->GetComponent<AIController>() : nullptr;
    }
    GameTutorial& tutorial() { return *engine->FindWithTag("Tutorial")->GetComponent<GameTutorial>(); }
    bool countingDown() {
        SceneObject* c = engine->FindWithTag("CountDown");
        return c && c->GetComponent<ui::Animator>()->IsInState("Counting");
    }
    /// Starts the engine and runs until its start sequence has ended: the engine runs, and a
    /// second later the sequence hands the start to the tutorial or the race flow.
    void StartEngine() {
        car().StartEngine();
        ASSERT_TRUE(engine->RunUntil([&] { return engineModel().engineStarted; }, 10));
        // Slightly more than the one-second delay, so the hand-over has happened by the time this
        // returns.
        engine->RunFor(1.05f);
    }
    // The pedal value must be at 1 when ShiftUp is called, and goes back to 0 afterwards so that
    // the next shift starts from a released pedal.
    void EngageFirstGear() {
        engineModel()._shiftPedalValue(1);
        engineModel().ShiftUp();
        engineModel()._shiftPedalValue(0);
    }
};

TEST_F(QuickRace, TheStripIsLaidOutForEachLength) {
    struct Case {
        int mode;
        std::size_t pieces;
        float lastPiece, finish;
    };
    // The expected numbers fit pieces laid 16 apart from x = 16: 31 * 16 = 496 for mode 0 and 51 *
    // 16 = 816 for mode 1. The ground thus runs well past the finish at 250 or 500. Pieces at x =
    // 0 or behind it are left out of the count.
    for (const Case c : {Case{0, 31, 496, 250}, Case{1, 51, 816, 500}}) {
        StartRace(c.mode, 2, 0);
        SceneObject* ground = engine->FindWithTag("GroundParent");
        std::vector<float> xs;
        for (SceneObject* piece : ground->children())
            if (piece->position().x > 0) xs.push_back(piece->position().x);
        ASSERT_EQ(xs.size(), c.pieces);
        EXPECT_FLOAT_EQ(xs.front(), 16);
        EXPECT_FLOAT_EQ(xs.back(), c.lastPiece);
        EXPECT_FLOAT_EQ(engine->FindWithTag("FinishLine")->position().x, c.finish);
        EXPECT_TRUE(engine->FindWithTag("FinishLine")->GetComponent<Collider2D>()->enabled());
        EXPECT_FLOAT_EQ(car().levelDistance, c.finish);
        ASSERT_NE(ai(), nullptr);
        EXPECT_FLOAT_EQ(ai()->levelDistance, c.finish);
        EXPECT_TRUE(ai()->enabled());
    }
}

TEST_F(QuickRace, WithoutTheTutorialTheEngineStartStartsTheCountdownOnce) {
    StartRace(0, 0, 0);
    EXPECT_FALSE(countingDown());
    StartEngine();
    EXPECT_TRUE(countingDown());
    car().StartEngine();  // a second press while the race waits does nothing
    ASSERT_TRUE(engine->RunUntil([&] { return car().gameStarted; }, 5));
    const double start = car().startTime;
    EXPECT_EQ(ai()->startTime, start);   // both released at one instant
    EXPECT_TRUE(ai()->gameStarted);
    // A further countdown would release the cars again and move startTime, so an unchanged value
    // after this run shows there was just one.
    engine->RunFor(4);
    EXPECT_EQ(car().startTime, start);   // no second countdown restarted the clocks
}

// The steps advance on the player's actions: starting the engine leads from 1 to 2, first gear to
// 3, and the gas to 0, which also begins the countdown. Neither a shift down nor waiting moves it
// on.
TEST_F(QuickRace, TheTutorialHoldsTheCountdownUntilTheGasOfItsLastStep) {
    StartRace(0, 0, 1);
    EXPECT_EQ(tutorial().step(), 1);
    StartEngine();
    EXPECT_EQ(tutorial().step(), 2);
    EXPECT_FALSE(countingDown());
    EngageFirstGear();
    EXPECT_EQ(tutorial().step(), 3);
    engineModel().ShiftDown();            // a shift down does nothing to it
    EXPECT_EQ(tutorial().step(), 3);
    engine->RunFor(2);
    EXPECT_FALSE(countingDown());
    engineModel().checkTutorialGas();     // the gas pedal's press
    EXPECT_TRUE(countingDown());
    EXPECT_EQ(tutorial().step(), 0);
    EXPECT_EQ(engine->preferences().GetInt("Tutorial"), 1);  // completing it does not switch it off
}

TEST_F(QuickRace, ALateSkipOrAnOddPreferenceStillStartsTheRaceWithOneCountdown) {
    struct Case {
        const char* what;
        int preference;
        bool skipAfterEngine;
        int expectedPreference;
    };
    // The first case skips after the engine has started, when the tutorial already holds the
    // countdown, so the skip itself must release it and store 0. With preference 2 the countdown
    // begins without any skip, as it does with the tutorial off.
    for (const Case c : {Case{"skip in step 2", 1, true, 0}, Case{"preference 2", 2, false, 2}}) {
        StartRace(0, 0, c.preference);
        StartEngine();
        if (c.skipAfterEngine) {
            ASSERT_EQ(tutorial().step(), 2) << c.what;
            tutorial().SkipButton();
        }
        EXPECT_TRUE(countingDown()) << c.what;
        tutorial().SkipButton();  // another press: still one countdown
        ASSERT_TRUE(engine->RunUntil([&] { return car().gameStarted; }, 5)) << c.what;
        const double start = car().startTime;
        engine->RunFor(4);
        EXPECT_EQ(car().startTime, start) << c.what;
        if (c.skipAfterEngine) EXPECT_EQ(engine->preferences().GetInt("Tutorial"), c.expectedPreference);
    }
}

TEST_F(QuickRace, TheBackControlDuringTheCountdownLeavesUncounted) {
    StartRace(0, 1, 0);
    // Taken before the engine starts and copied by value, so it can be compared once the menu is
    // back. The bytes of the stats file are compared as well, which shows that leaving wrote no
    // changed statistics.
    const auto before = std::make_tuple(gc().quickGamesPlayed, gc().quickRaceLosts, gc().returningPlayer, gc().playerMoney());
    const auto statsFile = test::ReadBytes(dir / "playerStatsData.dat");
    StartEngine();
    ASSERT_TRUE(countingDown());
    engine->FindFirst<SinglePlayerBackButton>()->ReturnMainMenu();
    ASSERT_TRUE(engine->RunUntil([&] { return engine->ActiveSceneIndex() == kMainMenuScene && gc().menuReturns() == 1; }, 10));
    EXPECT_EQ(menu()->lastWarning(), "You Left The Game");
    EXPECT_EQ(before, std::make_tuple(gc().quickGamesPlayed, gc().quickRaceLosts, gc().returningPlayer, gc().playerMoney()));
    EXPECT_EQ(test::ReadBytes(dir / "playerStatsData.dat"), statsFile);
}

TEST_F(QuickRace, TheEndOfTheCountdownHidesTheBannerUnlessBoughtAway) {
    for (bool bought : {false, true}) {
        StartRace(0, 0, 0);
        gc().hidebanner = bought;
        // Cleared after StartRace so that calls made on the way to the race are not counted, and
        // before the countdown, whose end makes the call under test.
        engine->standInServices().calls.clear();
        StartEngine();
        ASSERT_TRUE(engine->RunUntil([&] { return car().gameStarted; }, 5));
        const auto& calls = engine->standInServices().calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideBanner"), bought ? 0 : 1);
    }
}

TEST_F(QuickRace, ADrivenRaceEndsInItsResultAndTheButtonWaitsForThirtyKmh) {
    StartRace(0, 2, 0);
    engine->FindWithTag("Player")->AddComponent<Driver>(DriverPlan::Shifter());
    auto* line = engine->FindFirst<QuickGameFinishLine>();
    ASSERT_TRUE(engine->RunUntil([&] { return line->outcome() != QuickGameFinishLine::Outcome::None; }, 60));
    EXPECT_EQ(line->outcome(), QuickGameFinishLine::Outcome::Win);
    EXPECT_EQ(line->finishText->text, "You Win $5000 Reward!");
    EXPECT_TRUE(line->scoreTable->activeSelf());
    EXPECT_FALSE(line->backButton->activeSelf());
    EXPECT_EQ(gc().quickRaceWins, 1);
    EXPECT_FLOAT_EQ(gc().bestTimeHalf, car().finishTime);

    // The car may already have slowed below 30 when the result appears, so the refusal is checked
    // just when it applies.
    if (car().speed >= 30) {
        line->returnMainMenu();   // still rolling fast: ignored
        EXPECT_FALSE(line->returningMainMenu);
    }
    ASSERT_TRUE(engine->RunUntil([&] { return car().speed < 30; }, 30));
    line->returnMainMenu();
    EXPECT_TRUE(line->returningMainMenu);
    line->returnMainMenu();       // a second press only plays the sound
    ASSERT_TRUE(engine->RunUntil([&] { return gc().menuReturns() == 1; }, 10));
    SaveFileStore store(dir.path());
    EXPECT_EQ(store.LoadStats().record.quickRaceWins, 1);
    // One 5000 is the reward for difficulty 2, the other the money held before the race. Both
    // records are read back from disk through a separate store.
    EXPECT_EQ(store.LoadPlayer().record.playerMoney, 5000 + 5000);
    EXPECT_EQ(menu()->warningsShown(), 0);
}

/// The finish line's decision on its own: two stand-in cars whose flags the test sets.
struct FinishDecision : test::GameFixture {
    QuickGameFinishLine* line = nullptr;
    CarController* cc = nullptr;
    AIController* aic = nullptr;
    ui::Text* texts[7] = {};

    // Registers its own scene under the race scene's index after StartGame, so loading that index
    // builds these objects. The pointers are assigned while the scene is built, so those of an
    // earlier Build must not be used once a new one begins.
    void Build() {
        StartGame();
        engine->RegisterScene(kQuickRaceScene, [this](Engine& e) {
            SceneObject& player = e.CreateObject("Player");
            player.tag = "Player";
            cc = &player.AddComponent<CarController>();
            SceneObject& ai = e.CreateObject("AI");
            ai.tag = "AICar";
            aic = &ai.AddComponent<AIController>();
            aic->SetEnabled(false);
            SceneObject& table = e.CreateObject("Table");
            for (auto*& t : texts) t = &e.CreateObject("Text", &table).AddComponent<ui::Text>();
            // The table starts hidden, so a test can take its becoming active as the sign that the
            // result was shown.
            table.SetActive(false);
            auto& l = e.CreateObject("Finish").AddComponent<QuickGameFinishLine>();
            l.cc = cc;
            l.scoreTable = &table;
            l.firstPlayerName = texts[0];
            l.firstPlayerFinishTime = texts[1];
            l.firstPlayerMaxSpeed = texts[2];
            l.secondPlayerName = texts[3];
            l.secondPlayerFinishTime = texts[4];
            l.secondPlayerMaxSpeed = texts[5];
            l.finishText = texts[6];
            line = &l;
        });
        engine->LoadScene(kQuickRaceScene);
        engine->RunFrame(1.0f / 60);
    }
    // The first run lets the finish line see a started race. Both cars' flags, times and speeds
    // are then set with no frame in between, so the next look finds a complete result, and 1.1
    // seconds is long enough to include that look.
    void Finish(float tp, float ta, float playerSpeed = 150, float aiSpeed = 140) {
        cc->gameStarted = true;
        engine->RunFor(1.1f);
        cc->playerFinished = true;
        cc->finishTime = tp;
        cc->maxSpeed = playerSpeed;
        aic->aiFinished = true;
        aic->finishTime = ta;
        aic->maxSpeed = aiSpeed;
        engine->RunFor(1.1f);
    }
};

TEST_F(FinishDecision, WinLossAndDrawPayCountAndFillTheTable) {
    struct Case {
        int difficulty;
        float tp, ta;
        QuickGameFinishLine::Outcome outcome;
        int reward;
        const char* headline;
        const char* firstRow;
    };
    using O = QuickGameFinishLine::Outcome;
    // Difficulties 0, 1 and 2 pay 1000, 3000 and 5000 for a win, while a loss or draw pays
    // nothing. The lower time takes the first row; on equal times that is the player.
    const Case cases[] = {
        {0, 12.5f, 13.0f, O::Win, 1000, "You Win $1000 Reward!", "Player"},
        {1, 12.5f, 13.0f, O::Win, 3000, "You Win $3000 Reward!", "Player"},
        {2, 12.5f, 13.0f, O::Win, 5000, "You Win $5000 Reward!", "Player"},
        {1, 14.0f, 13.0f, O::Loss, 0, "You Lost!", "AI"},
        {1, 13.0f, 13.0f, O::Draw, 0, "Draw!", "Player"},
        {7, 12.5f, 13.0f, O::Win, 0, "", "Player"},   // an edited settings file: no reward, headline kept
    };
    for (const Case& c : cases) {
        Build();
        gc().quickRaceDifficulty = c.difficulty;
        // Money is compared as a difference, so the starting amount does not matter. The game
        // counts are compared with 1 outright, which relies on Build starting each case from fresh
        // counts.
        const int money = gc().playerMoney();
        const int earned = gc().totalmoneyEarned;
        Finish(c.tp, c.ta);
        EXPECT_EQ(line->outcome(), c.outcome);
        EXPECT_EQ(gc().playerMoney() - money, c.reward);
        EXPECT_EQ(gc().totalmoneyEarned - earned, c.reward);
        EXPECT_EQ(texts[6]->text, c.headline);
        EXPECT_EQ(texts[0]->text, c.firstRow);
        EXPECT_EQ(gc().quickGamesPlayed, 1);
        EXPECT_EQ(gc().returningPlayer, 1);
        EXPECT_EQ(gc().quickRaceWins + gc().quickRaceLosts + gc().quickRaceDraws, 1);
        EXPECT_TRUE(line->scoreTable->activeSelf());
    }
}

TEST_F(FinishDecision, TimesAndSpeedsShowTwoDecimalsWhateverTheLocale) {
    Build();
    Finish(12.345f, 13.0f, 131.0f, 120.5f);
    EXPECT_EQ(texts[1]->text, "12.35 sec");   // 12.345 as a float is 12.3450002
    EXPECT_EQ(texts[2]->text, "131.00 km/h");
    EXPECT_EQ(texts[4]->text, "13.00 sec");
}

TEST_F(FinishDecision, BestValuesImproveEvenOnALossAndTheFirstTimeAlwaysCounts) {
    Build();
    gc().quickRaceMode = 0;
    gc().bestTimeHalf = 0;
    gc().bestSpeedHalf = 200;
    // A loss, 19 against 13, still sets the best time. A plain lower-than test against the stored
    // 0 would reject 19, so 0 has to be treated as empty. The speed of 150 does not beat 200 and
    // leaves it alone.
    Finish(19.0f, 13.0f, 150);
    EXPECT_FLOAT_EQ(gc().bestTimeHalf, 19.0f);   // 0 means none yet
    EXPECT_FLOAT_EQ(gc().bestSpeedHalf, 200);
    Build();
    gc().quickRaceMode = 1;
    gc().bestTimeFull = 18.5f;
    // Lost to 17.0, yet 18.0 beats the stored 18.5 and replaces it. Mode 1 uses the Full pair of
    // records, mode 0 the Half pair.
    Finish(18.0f, 17.0f, 160);
    EXPECT_EQ(line->outcome(), QuickGameFinishLine::Outcome::Loss);
    EXPECT_FLOAT_EQ(gc().bestTimeFull, 18.0f);
    EXPECT_FLOAT_EQ(gc().bestSpeedFull, 160);
}

TEST_F(FinishDecision, TheResultWaitsForTheComputerCarAtTheNextLook) {
    Build();
    cc->gameStarted = true;
    engine->RunFor(1.1f);
    cc->playerFinished = true;
    cc->finishTime = 12;
    engine->RunFor(3);
    EXPECT_FALSE(line->scoreTable->activeSelf());
    aic->aiFinished = true;
    aic->finishTime = 13;
    // Half a second may or may not include a look, so the state here is not asserted. Together
    // with the next 0.6 it makes 1.1 seconds, which must include one.
    engine->RunFor(0.5f);
    const bool early = line->scoreTable->activeSelf();
    engine->RunFor(0.6f);
    EXPECT_TRUE(line->scoreTable->activeSelf());
    (void)early;   // shown at the first once-a-second look after the crossing
}

}  // namespace
}  // namespace dr

namespace dr {
namespace {

TEST_F(FinishDecision, BothCarsCrossingInOnePhysicsStepIsADraw) {
    Build();
    cc->gameStarted = true;
    aic->gameStarted = true;
    cc->startTime = aic->startTime = engine->clock().gameTime;   // one countdown, one instant
    engine->RunFor(12.3f);
    // The finish line reports both bodies in the same physics step.
    cc->finishGame();
    // No frame runs between the two calls, so both read the same game time and subtract the same
    // start. That is why the times can be compared exactly, without a tolerance.
    aic->finishGame();
    EXPECT_EQ(cc->finishTime, aic->finishTime);
    engine->RunFor(1.1f);
    EXPECT_EQ(line->outcome(), QuickGameFinishLine::Outcome::Draw);
    EXPECT_EQ(texts[6]->text, "Draw!");
    EXPECT_EQ(gc().quickRaceDraws, 1);
}

}  // namespace
}  // namespace dr

#include "support/AllocationCounter.h"

namespace dr {
namespace {

TEST_F(QuickRace, ARunningRaceOfTheWholeGameAllocatesNothingPerFrame) {
    StartRace(1, 2, 0);
    game->render().recording = true;   // the frames are recorded as a window would draw them
    engine->FindWithTag("Player")->AddComponent<Driver>(DriverPlan::Shifter());
    ASSERT_TRUE(engine->RunUntil([&] { return car().gameStarted; }, 10));
    engine->RunFor(3);   // launched, past the first shifts
    // Created after the warm-up, so allocations from loading, the countdown and the launch are not
    // counted. The 300 frames cover 5 seconds of racing, and the longer strip of mode 1 leaves
    // more room for them before the finish.
    test::AllocationCounter counter;
    for (int frame = 0; frame < 300; ++frame) engine->RunFrame(1.0f / 60);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(car().gameStarted);
}

}  // namespace
}  // namespace dr
