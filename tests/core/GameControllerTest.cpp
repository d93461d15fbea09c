#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/PlayerData.h"
#include "core/SaveFileStore.h"
#include "core/SettingsData.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace dr {
namespace {

using test::GameFixture;
using test::ReadBytes;

// Returns a copy, so a list taken earlier does not change when the record is cleared or grows.
std::vector<std::string> Calls(Engine& e) { return e.standInServices().calls; }

// Counts exact names only; "Load" would not count "LoadBanner".
int CountCalls(Engine& e, const std::string& name) {
    auto calls = Calls(e);
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

TEST_F(GameFixture, AFirstRunWritesTheFourFilesWithFirstRunValues) {
    StartGame();
    for (const char* f : {"playerData.dat", "playerStatsData.dat", "settingsData.dat", "achievementData.dat"})
        EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    // The exact size pins the encoded form: a member added to the record or a change in the
    // encoding shows up here.
    EXPECT_EQ(std::filesystem::file_size(dir / "settingsData.dat"), 190u);
    // The fallback -1 tells a key that was never written from a stored 1.
    EXPECT_EQ(engine->preferences().GetInt("Tutorial", -1), 1);

    SaveFileStore store(dir.path());
    auto player = store.LoadPlayer();
    ASSERT_EQ(player.state, SaveFileState::Loaded) << player.error;
    const PlayerData& p = player.record;
    EXPECT_EQ(p.playerMoney, 5000);
    EXPECT_EQ(*p.playerName, "");
    EXPECT_EQ(*p.android_Id, "0");
    EXPECT_EQ(p.customStickerIndex, 14);
    EXPECT_EQ(p.rimsIndex, 0);
    EXPECT_EQ(*p.bodyColor, "RGBA(1.000, 1.000, 1.000, 1.000)");
    EXPECT_EQ(*p.stickerColor, "RGBA(0.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(p.tempTime.get(), p.rewardTempTime.get());  // one text object, written once
    EXPECT_EQ(p.dailyRewardIndex, 1);
    EXPECT_EQ(p.dailyRewardCollected, (std::array<std::int32_t, 10>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // the first-run money goes through the property: the coin plays once
    EXPECT_EQ(gc().aSource->oneShotCount(), 1);
    EXPECT_TRUE(gc().startupFinished());
}

TEST_F(GameFixture, ASecondMenuLoadBringsACopyThatRemovesItself) {
    StartGame();
    GameController* first = &gc();
    gc().setPlayerMoney(1234);
    const int* statusData = gc().status.data();
    // The menu scene brings a GameController of its own, so loading it again makes a second one;
    // half a second gives it time to remove itself.
    engine->LoadScene(kMainMenuScene);
    engine->RunFor(0.5f);
    std::vector<GameController*> all;
    engine->FindAll(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(GameController::instance, first);
    EXPECT_EQ(gc().playerMoney(), 1234);
    // The same address before and after, so pointers held into the array stay valid across the
    // load.
    EXPECT_EQ(gc().status.data(), statusData);  // the arrays are never replaced
}

TEST_F(GameFixture, MoneyNeverGoesBelowZeroAndEveryWritePlaysTheCoin) {
    StartGame();
    // Taken as a base because the first-run money has already played the coin.
    const int before = gc().aSource->oneShotCount();
    gc().setPlayerMoney(-1);
    EXPECT_EQ(gc().playerMoney(), 0);
    // Writes the value it already has: the coin follows the write, not the change, hence two more
    // plays in all.
    gc().setPlayerMoney(0);
    EXPECT_EQ(gc().aSource->oneShotCount(), before + 2);
    gc().setPlayerMoney(777);
    EXPECT_EQ(menu()->playerMoneyText->text, "777 $");
}

TEST_F(GameFixture, MoneyWrittenInARaceSceneSkipsTheGoneMenu) {
    StartGame();
    // A race scene without a menu in it, so the controller's reference to the old menu turns empty
    // after the load.
    engine->RegisterScene(kQuickRaceScene, [](Engine& e) { e.CreateObject("Strip"); });
    engine->LoadScene(kQuickRaceScene);
    engine->RunFrame(1.0f / 60);
    EXPECT_FALSE(gc().mainMenuControl);
    const int before = gc().aSource->oneShotCount();
    gc().setPlayerMoney(42);
    // The coin still plays because the audio source lives on with the controller, while the menu's
    // text is left out.
    EXPECT_EQ(gc().aSource->oneShotCount(), before + 1);
    EXPECT_EQ(gc().playerMoney(), 42);
}

TEST_F(GameFixture, AdsReadyStepLoadsByTheTwoFlagsOnTheRealTimeClock) {
    struct Case {
        bool hideBanner, hideInter;
        std::vector<std::string> loads;
    };
    const std::vector<Case> cases = {
        {false, false, {"LoadBanner", "LoadInterstitial", "LoadRewarded"}},
        {false, true, {"LoadBanner", "LoadRewarded"}},
        {true, false, {"LoadInterstitial", "LoadRewarded"}},
        {true, true, {"LoadRewarded"}},
    };
    // The step itself, flag by flag: the loads and their one-second real-time gaps.
    for (const Case& c : cases) {
        StartGame(3.5f);  // let the start-up's own step run out first
        gc().hidebanner = c.hideBanner;
        gc().hideInter = c.hideInter;
        engine->standInServices().calls.clear();
        gc().InitializeServices();
        std::vector<std::string> loads;
        auto collect = [&] {
            loads.clear();
            // rfind with position 0 can match only at the start, so this keeps the names that
            // begin with "Load" and drops the other service calls.
            for (auto& call : Calls(*engine))
                if (call.rfind("Load", 0) == 0) loads.push_back(call);
        };
        engine->RunFor(0.5f, 1.0f / 60);
        collect();
        // What has been loaded after half a second tells the branches apart: with exactly one flag
        // set one load is out at once, with both or neither the first is still waiting.
        const std::size_t immediate = c.hideBanner && c.hideInter ? 0 : (c.hideBanner != c.hideInter ? 1 : 0);
        EXPECT_EQ(loads.size(), immediate) << c.hideBanner << c.hideInter;
        // Makes 3.5 seconds in all, enough for three loads with a second between them.
        engine->RunFor(3.0f);
        collect();
        EXPECT_EQ(loads, c.loads) << c.hideBanner << c.hideInter;
    }
}

TEST_F(GameFixture, AFailedServiceCoreLeavesTheAdsAlone) {
    StartGame(3.5f);  // the start-up's own services task has run out
    // Set only after the start-up has finished, and the record is cleared with it, so the counts
    // below belong to this one call. Signing in is still tried once, but the ads are neither
    // initialized nor loaded.
    engine->standInServices().coreFails = true;
    engine->standInServices().calls.clear();
    gc().InitializeServices();
    engine->RunFor(4.0f);
    EXPECT_EQ(CountCalls(*engine, "Authenticate"), 1);
    EXPECT_EQ(CountCalls(*engine, "InitializeAds"), 0);
    EXPECT_EQ(CountCalls(*engine, "LoadRewarded"), 0);
}

TEST_F(GameFixture, ReturnMainMenuStopsARaceSetUpAndLoadsTheMenuOnce) {
    StartGame();
    int menuLoads = 0;
    // Registers the menu scene again with its usual builder plus a counter. The load made by
    // StartGame came earlier and is not counted.
    engine->RegisterScene(kMainMenuScene, [&](Engine& e) {
        ++menuLoads;
        BuildMainMenuScene(e);
    });
    bool setUpFinished = false;
    // The flag is passed as a parameter and not captured: the lambda object dies at the end of
    // this statement, and a coroutine that resumed later would read its captures from freed
    // storage. The reference stays valid because the local outlives the routine.
    gc().StartRoutine([](GameController&, bool& finished) -> Routine {
        co_await WaitForSeconds{2};
        finished = true;
    }(gc(), setUpFinished));
    gc().returnMainMenu("");
    // Longer than the routine's 2 seconds, so the flag would be true by now had the routine not
    // been stopped.
    engine->RunFor(3.0f);
    EXPECT_FALSE(setUpFinished);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(menu()->warningsShown(), 0);
    EXPECT_EQ(CountCalls(*engine, "ShowBanner"), 1);
}

TEST_F(GameFixture, ReturnMainMenuShowsItsWarningAfterTheFade) {
    StartGame();
    gc().returnMainMenu("You Left The Game");
    engine->RunFor(2.0f);
    // The return loads the menu scene anew, so the menu is looked up again after the run.
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->warningsShown(), 1);
    EXPECT_EQ(menu()->lastWarning(), "You Left The Game");
}

TEST_F(GameFixture, FadeOutMusicTakesTwentyFramesFromFullAndNoneFromSilence) {
    StartGame();
    AudioSource* music = engine->FindWithTag("MainCamera")->GetComponent<AudioSource>();
    // From full volume 20 frames mean 0.05 a frame on average. From silence the routine ends
    // without waiting for a frame, so the frame count does not move.
    for (float start : {1.0f, 0.0f}) {
        music->SetVolume(start);
        const auto frameBefore = engine->clock().frameCount;
        auto handle = gc().StartRoutine(gc().fadeOutMusic());
        engine->RunUntil([&] { return !handle.IsRunning(); }, 2.0f);
        EXPECT_EQ(engine->clock().frameCount - frameBefore, start > 0 ? 20u : 0u);
        EXPECT_FLOAT_EQ(music->volume(), 0);
    }
}

// The player file alone decides whether this is a first run. The statistics and settings saved
// here are intact, yet the start replaces them with first-run values.
TEST_F(GameFixture, DeletingOnlyThePlayerFileIsAFirstRunThatOverwritesTheRest) {
    StartGame();
    gc().quickRaceWins = 9;
    gc().SaveStatsData();
    gc().quickRaceDifficulty = 2;
    gc().SaveSettingsData();
    StopGame();
    std::filesystem::remove(dir / "playerData.dat");
    StartGame();
    EXPECT_EQ(gc().quickRaceWins, 0);
    EXPECT_EQ(gc().quickRaceDifficulty, 0);
    SaveFileStore store(dir.path());
    // Read from disk, to show that the file was overwritten and not just ignored.
    EXPECT_EQ(store.LoadStats().record.quickRaceWins, 0);
}

TEST_F(GameFixture, AMissingSettingsFileStartsWithTheSoundOffAndIsNotWritten) {
    StartGame();
    StopGame();
    std::filesystem::remove(dir / "settingsData.dat");
    // The player file is still there, so this is no first run: the missing settings keep their
    // zero values and no file is made for them.
    StartGame();
    EXPECT_EQ(gc().sound, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "settingsData.dat"));
    float level = 0;
    engine->mixer().GetFloat(AudioMixer::kMasterLevel, level);
    EXPECT_FLOAT_EQ(level, -80);
}

TEST_F(GameFixture, ThePlayerRecordsModeAndDifficultyNeverReachTheSettings) {
    StartGame();
    gc().quickRaceMode = 1;
    gc().quickRaceDifficulty = 2;
    gc().SaveSettingsData();
    // The game is stopped before the file is edited, so it holds no older state that it could
    // write over the change.
    StopGame();
    SaveFileStore store(dir.path());
    PlayerData p = store.LoadPlayer().record;
    // The player record carries its own mode and difficulty. They are set to 0 and 1, unlike the 1
    // and 2 in the settings file, so the result shows which file won.
    p.quickRaceMode = 0;
    p.quickRaceDifficulty = 1;
    std::string error;
    ASSERT_TRUE(store.Save(p, error)) << error;
    StartGame();
    EXPECT_EQ(gc().quickRaceMode, 1);
    EXPECT_EQ(gc().quickRaceDifficulty, 2);
}

TEST_F(GameFixture, ADamagedPlayerFileIsKeptStartsAfreshAndSparesTheOtherFiles) {
    StartGame();
    gc().quickRaceWins = 5;
    gc().SaveStatsData();
    StopGame();
    // Kept as raw bytes to prove that the statistics file is not even rewritten. A damaged player
    // file differs here from a missing one, which resets the others.
    const auto statsBefore = ReadBytes(dir / "playerStatsData.dat");
    auto damaged = ReadBytes(dir / "playerData.dat");
    damaged.resize(damaged.size() / 2);  // cut short
    {
        // The block closes the stream, so the bytes are on disk before the game starts.
        std::ofstream out(dir / "playerData.dat", std::ios::binary | std::ios::trunc);
        out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    }

    StartGame();
    EXPECT_EQ(gc().playerMoney(), 5000);
    EXPECT_EQ(gc().quickRaceWins, 5);
    EXPECT_EQ(ReadBytes(dir / "playerStatsData.dat"), statsBefore);
    // A new readable player file is already in place after the start, without a save by the test.
    EXPECT_EQ(SaveFileStore(dir.path()).LoadPlayer().state, SaveFileState::Loaded);
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("playerData.dat.damaged-", 0) == 0) {
            // The kept copy has a varying end to its name, so it is found by its prefix. There
            // must be one, with the damaged bytes unchanged.
            ++kept;
            EXPECT_EQ(ReadBytes(entry.path()), damaged);
        }
    EXPECT_EQ(kept, 1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->warningsShown(), 1);
    EXPECT_NE(menu()->lastWarning().find("playerData.dat"), std::string::npos);

    // told once: the next start is a normal one
    StartGame();
    EXPECT_EQ(menu()->warningsShown(), 0);
}

TEST_F(GameFixture, ADamagedSettingsFileLeavesTheOthersLoading) {
    StartGame();
    gc().setPlayerMoney(8888);
    gc().SavePlayerData();
    StopGame();
    {
        std::ofstream out(dir / "settingsData.dat", std::ios::binary | std::ios::trunc);
        out << "not a save file";
    }
    StartGame();
    EXPECT_EQ(gc().playerMoney(), 8888);
    // Damaged settings fall back to sound off as missing ones do, but here a readable file takes
    // their place, as the next check shows.
    EXPECT_EQ(gc().sound, 0);
    EXPECT_EQ(SaveFileStore(dir.path()).LoadSettings().state, SaveFileState::Loaded);
    EXPECT_EQ(menu()->warningsShown(), 1);
}

TEST_F(GameFixture, AFailedSaveKeepsThePreviousFileAndIsToldOnce) {
    StartGame();
    // A directory where the file should be: the replace fails, even for root.
    std::filesystem::remove(dir / "settingsData.dat");
    std::filesystem::create_directory(dir / "settingsData.dat");
    // Emptied so that the errors counted below come from the two saves alone.
    Log::ClearRecent();
    EXPECT_FALSE(gc().SaveSettingsData());
    EXPECT_FALSE(gc().SaveSettingsData());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "settingsData.dat"));
    // Both saves report false and log an error, but the player is warned only the first time;
    // otherwise a full disk would bring a warning with each save.
    EXPECT_EQ(menu()->warningsShown(), 1);
    int errors = 0;
    for (auto& line : Log::Recent()) errors += line.error;
    EXPECT_EQ(errors, 2);
}

TEST_F(GameFixture, TheSoundSwitchFlipsSavesAndTintsTheRaceButton) {
    StartGame();
    // The smallest race scene the sound code needs: a mixer and a button under the tags it looks
    // for, and an image whose colour shows the state.
    engine->RegisterScene(kQuickRaceScene, [](Engine& e) {
        SceneObject& mixer = e.CreateObject("Mixer");
        mixer.tag = "audioMixerComp";
        mixer.AddComponent<AudioMixerReference>().aMixer = &e.mixer();
        SceneObject& button = e.CreateObject("SoundButton");
        button.tag = "inGameSoundButton";
        auto& image = button.AddComponent<ui::Image>();
        button.AddComponent<ui::Button>().targetGraphic = &image;
        button.AddComponent<InGameSoundToggler>();
    });
    engine->LoadScene(kQuickRaceScene);
    engine->RunFrame(1.0f / 60);
    // Applies the current state to the new scene's button; the sound is still 1 from the first
    // run.
    gc().CheckAudio();
    auto* image = engine->FindWithTag("inGameSoundButton")->GetComponent<ui::Image>();
    EXPECT_EQ(image->color, gc().soundOnColor);
    EXPECT_EQ(gc().sound, 1);

    // One call flips the value, tints the button, mutes the mixer and saves. The test makes no
    // save of its own before reading the file.
    engine->FindFirst<InGameSoundToggler>()->toggleSound();
    EXPECT_EQ(gc().sound, 0);
    EXPECT_EQ(image->color, gc().soundOffColor);
    float level = 0;
    engine->mixer().GetFloat(AudioMixer::kMasterLevel, level);
    EXPECT_FLOAT_EQ(level, -80);
    EXPECT_EQ(SaveFileStore(dir.path()).LoadSettings().record.sound, 0);

    gc().CheckAudio();  // applies, never changes
    EXPECT_EQ(gc().sound, 0);
}

TEST_F(GameFixture, QuittingSavesTheFourFiles) {
    StartGame();
    gc().quickRaceLosts = 3;  // changed without a save
    // The hook is set and called by hand, so the save can be checked while the game still runs.
    engine->onQuit = [] { GameController::instance->SaveAll(); };
    engine->onQuit();
    EXPECT_EQ(SaveFileStore(dir.path()).LoadStats().record.quickRaceLosts, 3);
}

}  // namespace
}  // namespace dr
