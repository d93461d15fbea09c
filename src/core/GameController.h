#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SharedText.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "vehicle/RaceEvents.h"

namespace dr {

namespace ui {
class Button;
}
class MainMenuController;
class AchievementsManager;
class LeaderBoardManager;
class DailyRewardManager;
class AdManager;
class GameServicesManager;
class MenuCar;
class OpponentController;
struct PlayerData;
struct PlayerStatsData;
struct SettingsData;
struct AchievementData;
class SaveFileStore;

/// Build indexes of the scenes.
constexpr int kMainMenuScene = 0;
constexpr int kQuickRaceScene = 1;
constexpr int kOnlineRaceScene = 2;
constexpr int kLocalRaceScene = 3;

/// The one long-lived object of the game: the player's whole state, the economy's prices and
/// rewards, start-up, the sound switch and the scene changes. Comes with the main-menu scene,
/// survives every scene load; a later copy removes itself at once.
class GameController : public Behaviour, public RaceFlowEvents {
public:
    /// The live controller; empty until the first one is created, then never cleared.
    static GameController* instance;

    GameController();
    ~GameController() override;

    // Bound references and scene data ------------------------------------------------------
    Ref<AudioSource> aSource;
    AudioMixer* aMixer = nullptr;
    ClipRef coins;
    Ref<MainMenuController> mainMenuControl;
    Ref<AchievementsManager> aManager;
    Ref<LeaderBoardManager> lManager;
    Ref<DailyRewardManager> rewardManager;
    Ref<AdManager> adManager;
    Ref<GameServicesManager> gameServicesManager;
    Ref<MenuCar> mCar;
    Ref<SceneObject> groundParent;
    Ref<SceneObject> finishLine;
    TemplateRef AIcar;
    TemplateRef opponentCarPref;
    Ref<OpponentController> opControl;

    /// Road pieces of a half- and a full-length race, plus one (buildRoad places one less).
    int halfLengthCount = 32;
    int fullLengthCount = 52;

    Ref<ui::Button> inGameSoundButton;
    Color soundOnColor{1, 1, 1, 1};
    Color soundOffColor{0.45f, 0.45f, 0.45f, 1};

    // The player ---------------------------------------------------------------------------
    std::string playerName;
    int playerAdShown = 0;
    bool hidebanner = false;
    bool hideInter = false;
    /// Decal of the player's car, 14 = no decal.
    int playerStickerIndex = 14;
    int playerRimsIndex = 0;
    Color carBodyColor = Color::White();
    Color carStickerColor = Color::Black();
    Color carBreakColor = Color::White();
    Color carDiscColor = Color::White();
    Color carRimsColor = Color::White();

    Ref<SceneObject> playerOne;
    Ref<SceneObject> playerTwo;

    // The opponent of a multiplayer race ---------------------------------------------------
    std::string otherPlayerName;
    int otherPlayerStickerIndex = 14;
    int otherPlayerRimsIndex = 0;
    Color otherPlayerBodyColor = Color::White();
    Color otherPlayerStickerColor = Color::Black();
    Color otherPlayerBreakColor = Color::White();
    Color otherPlayerDiscColor = Color::White();
    Color otherPlayerRimsColor = Color::White();
    bool otherPlayerInfoFinished = false;

    // Statistics and best values -----------------------------------------------------------
    int quickRaceWins = 0, quickRaceLosts = 0, quickRaceDraws = 0;
    int onlineRaceWins = 0, onlineRaceLosts = 0, onlineRaceDraws = 0;
    int lanRaceWins = 0, lanRaceLosts = 0, lanRaceDraws = 0;
    int quickGamesPlayed = 0, onlineGamesPlayed = 0, lanGamesPlayed = 0;
    int totalmoneyEarned = 0, totalmoneySpend = 0;
    int returningPlayer = 0;
    /// Best top speed, km/h, and best time, s, over each length; a time of 0 means none yet.
    float bestSpeedHalf = 0, bestTimeHalf = 0, bestSpeedFull = 0, bestTimeFull = 0;
    int lastReportedWinStat = 0, lastReportedMoneyStat = 0;

    // Settings -------------------------------------------------------------------------------
    /// Quick-race length: 0 half, 1 full.
    int quickRaceMode = 0;
    /// Quick-race difficulty: 0 easy, 1 normal, 2 hard.
    int quickRaceDifficulty = 0;
    /// Kind of the race last started: 0 quick, 1 online, 2 local.
    int gameMode = 0;
    /// 1 = sound on, anything else = off.
    int sound = 1;

    /// Reference time of the daily reward and time of the last paid rewarded advertisement,
    /// tick texts. After a first run both are the same text object.
    SharedText tempTime;
    SharedText rewardTempTime;

    // State arrays: made by the start-up sequence, never replaced afterwards -----------------
    std::vector<int> status;                 // 27: achievement level reached
    std::vector<int> reward;                 // 27: achievement level claimed
    std::vector<int> syncronised;            // 27: achievement level reported to the account
    std::vector<int> currentProgress;        // 9: progress per achievement
    std::vector<int> dailyRewardCollected;   // 10: daily-reward slots

    // Prices and rewards of the economy ----------------------------------------------------
    int stickerCost = 40000;
    int stickerRemoveCost = 10000;
    int rimCost = 75000;
    int normalColorCost = 10000;
    int customColorCost = 30000;
    int onlineMatchReward = 15000;
    int offlineMatchReward = 7500;
    int quickeasyReward = 1000;
    int quicknormalReward = 3000;
    int quickhardReward = 5000;

    int dailyRewardIndex = 1;

    // Money ----------------------------------------------------------------------------------
    int playerMoney() const { return _playerMoney; }
    /// Never below 0; plays the coin sound on every write and refreshes the menu's money text.
    void setPlayerMoney(int value);

    // Operations -----------------------------------------------------------------------------
    void Assignments();
    void LoadPlayerData();
    /// Each rewrites its whole file; false when the file could not be written (the previous
    /// file stays, the error is logged and the player is told once in the menu).
    bool SavePlayerData();
    bool SaveStatsData();
    bool SaveSettingsData();
    bool SaveAchievementData();
    void RefreshGameData(const PlayerData& data);
    void RefreshSettingsData(const SettingsData& data);
    void RefreshStatsdata(const PlayerStatsData& data);
    void RefreshAchievementData(const AchievementData& data);

    void InitializeServices();
    void CheckOffersAndAds();
    Routine FadeIn(std::string message);
    Routine FadeOut(std::string message);
    Routine fadeOutMusic();
    void returnMainMenu(std::string errorMsg);
    Routine loadMainMenu(std::string msg);
    void ToggleSound();
    void CheckAudio();

    // The quick race ---------------------------------------------------------------------------
    void StartQuickRace();
    Routine halfSingleLevel();
    Routine fullSingleLevel();
    /// Places `length` - 1 road pieces at x = 16, 32, ... under `groundParent`.
    void buildRoad(int length);
    /// Starts the countdown of the race scene; only the first call of a race does.
    void QuickRaceCountDown() override;
    void StartQuickRaceCountDown();
    void LocalPlayerFinishRace(float time, float speed) override;

    /// The start-up sequence has run to its end.
    bool startupFinished() const { return startupFinished_; }
    /// Returns to the menu that have run to their end (the menu is back and clear).
    int menuReturns() const { return menuReturns_; }
    /// Saves that failed in this run.
    int saveFailures() const { return saveFailures_; }
    /// Saves all four files (the desktop window is closing).
    void SaveAll();
    /// Warnings waiting for the menu (damaged save files, failed saves); each is shown once.
    const std::vector<std::string>& pendingWarnings() const { return pendingWarnings_; }

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    int _playerMoney = 0;

    Routine StartupSequence();
    Routine QuickRaceSetUp(int length);
    bool countdownStarted_ = false;   // per race: one countdown only
    Routine ServicesTask();
    Routine AdsReadyStep(bool ready);
    void SetFirstRunValues();
    void MakeStateArrays();
    SaveFileStore& store();
    void ReportSaveFailure(std::string_view file, const std::string& error);
    void ReportDamagedFile(std::string_view file, const std::string& summary);
    /// The menu warnings that are due, joined for the fader to hand over; empties the queue.
    std::string TakePendingWarning(const std::string& msg);
    void ApplyMasterLevel();

    std::unique_ptr<SaveFileStore> store_;
    std::vector<std::string> pendingWarnings_;
    std::vector<std::string> failedSaveFiles_;
    bool startupFinished_ = false;
    int menuReturns_ = 0;
    int saveFailures_ = 0;
};

/// The mixer of a race scene (tagged "audioMixerComp").
class AudioMixerReference : public Behaviour {
public:
    AudioMixer* aMixer = nullptr;
};

/// The race screen's sound button.
class InGameSoundToggler : public Behaviour {
public:
    void toggleSound();
};

}  // namespace dr
