/*
 * Keeps the state that outlives a scene, such as money, car look, settings and statistics, and
 * moves it between memory, the save files and the scene's objects. One instance survives scene
 * changes; its first frame starts a routine that loads the saves, starts the services and clears
 * the screen. Starting a race and returning to the menu share one pattern: blur, request the
 * scene, wait for it, look its objects up anew, clear the blur. References to scene objects are
 * good only until the next load, so they are tested before use. Problems with save files are
 * queued as warnings for the menu.
 */
#include "core/GameController.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "core/AchievementData.h"
#include "core/CountDownPrefab.h"
#include "core/Fader.h"
#include "core/GameServicesManager.h"
#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/SaveFileStore.h"
#include "core/SettingsData.h"
#include "core/TickTime.h"
#include "garage/MenuCar.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/AchievementsManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/LeaderBoardManager.h"
#include "Utility/ColorText.h"
#include "Utility/ObjectPool.h"
#include "platform/physics/Collider2D.h"
#include "vehicle/AIController.h"
#include "vehicle/CarController.h"
#include "vehicle/GameTutorial.h"

namespace dr {

GameController* GameController::instance = nullptr;

namespace {
// Decibels for the mixer's master level. -80 dB scales the amplitude by 1/10000, which is silence
// in practice.
constexpr float kSoundOnLevelDb = 5.0f;
constexpr float kSoundOffLevelDb = -80.0f;
constexpr const char* kTutorialKey = "Tutorial";
const std::string kSaveFailedWarning = "Your progress could not be saved!";
}  // namespace

GameController::GameController() = default;

// Defined here, where SaveFileStore is a complete type, which deleting the owned store requires.
GameController::~GameController() = default;

// Creation: the single-instance rule -----------------------------------------------------------

void GameController::OnCreated() {
    if (instance == nullptr) {
        instance = this;
        engine().KeepAcrossScenes(object());
        // Done at creation, so that the start-up sequence on the first frame already finds the
        // menu's objects.
        Assignments();
        // Multi-touch is always on in this engine: each pointer is tracked on its own.
    } else if (instance != this) {
        // A later controller, such as one brought by a reloaded scene, removes its own object and
        // leaves the first with its state.
        engine().Destroy(object());
    }
}

void GameController::OnDestroyed() {
    // `instance` is set once and never cleared while the game runs; a torn-down engine (the end
    // of the program, or a test) takes its controller with it.
    if (instance == this) instance = nullptr;
}

void GameController::Assignments() {
    // Outside the menu nothing is looked up and the references stay as they were. After each load
    // of the menu this has to run again, because the old objects went with the old scene.
    if (engine().ActiveSceneIndex() != kMainMenuScene) return;
    // Gives null when no object has the tag or the object lacks the component. T cannot be deduced
    // from the arguments, hence the explicit operator() calls below.
    auto tagged = [&]<class T>(const char* tag) -> T* {
        SceneObject* o = engine().FindWithTag(tag);
        return o ? o->GetComponent<T>() : nullptr;
    };
    mainMenuControl = tagged.operator()<MainMenuController>("MainMenuControl");
    mCar = tagged.operator()<MenuCar>("MenuCar");
    aManager = tagged.operator()<AchievementsManager>("AchievementManager");
    lManager = tagged.operator()<LeaderBoardManager>("LeaderBoardManager");
    rewardManager = tagged.operator()<DailyRewardManager>("DailyRewardManager");
    adManager = engine().FindFirst<AdManager>();
    aSource = object().GetComponent<AudioSource>();
    gameServicesManager = engine().FindFirst<GameServicesManager>();
    // The engine's mixer is only the fallback; CheckAudio and ToggleSound replace it with the one
    // a scene refers to.
    if (!aMixer) aMixer = &engine().mixer();
}

// Money --------------------------------------------------------------------------------------

void GameController::setPlayerMoney(int value) {
    // A negative amount becomes 0, so setting -200 leaves 0. Nothing is written to disk here; the
    // caller has to save.
    _playerMoney = value >= 0 ? value : 0;
    if (auto* source = aSource.Get()) source->PlayOneShot(coins, 1.0f);
    if (auto* menu = mainMenuControl.Get()) menu->RefreshMoneyUI();
}

// Start-up -----------------------------------------------------------------------------------

void GameController::OnFirstFrame() {
    // A duplicate that is about to be destroyed must not load the saves a second time.
    if (instance != this) return;
    StartRoutine(StartupSequence());
}

// The sizes match the arrays of AchievementData: 27 levels and 9 counters. This has to come before
// loading, since the copies stop at the shorter side and an empty vector would take nothing.
// SaveAll also reads an empty status as a sign that nothing was loaded.
void GameController::MakeStateArrays() {
    status.assign(27, 0);
    reward.assign(27, 0);
    syncronised.assign(27, 0);
    currentProgress.assign(9, 0);
    dailyRewardCollected.assign(10, 0);
}

// The order matters: loading needs the arrays at their full size, and the services task reads ad
// flags that come from the player file.
Routine GameController::StartupSequence() {
    // 1. the state arrays
    MakeStateArrays();
    // 2. the save files
    LoadPlayerData();
    // 3. the services, without waiting for them
    InitializeServices();
    // 4. the two ad-removal offers
    CheckOffersAndAds();
    // 5. clear the screen; a damaged save file is told here, once
    co_await FadeOut(TakePendingWarning(""));
    // Until this is set, save failures are queued instead of shown at once. The simulator also
    // waits for it before touching the menu.
    startupFinished_ = true;
}

// Runs as a task of the engine, not as a routine of this object, because returnMainMenu stops all
// of those.
void GameController::InitializeServices() { engine().StartTask(ServicesTask()); }

Routine GameController::ServicesTask() {
    // 1. sign-in; its answer comes later on its own
    if (auto* services = gameServicesManager.Get()) services->SignIn();

    // 2. the service core, awaited
    struct CoreResult {
        bool done = false;
        bool ok = false;
        std::string error;
    };
    // Shared between the callback and the wait condition, so the result lives as long as either
    // may still use it.
    auto result = std::make_shared<CoreResult>();
    engine().serviceCore().Initialize([result](bool ok, std::string error) {
        result->done = true;
        result->ok = ok;
        result->error = std::move(error);
    });
    const WaitUntil coreAnswered{[result] { return result->done; }};
    co_await coreAnswered;
    // Without the service core the advertising is not initialised; the rest of the game carries
    // on.
    if (!result->ok) {
        Log::Errorf("service core initialisation failed: {}", result->error);
        co_return;
    }

    // 3. the debug line with the two advertising flags
    Log::Debugf("Hidebanner :{0}, HideInter : {1}", hidebanner ? "True" : "False", hideInter ? "True" : "False");

    // 4. the advertising SDK, with the ads-ready step as its answer
    if (auto* ads = adManager.Get()) {
        Engine* e = &engine();
        // The answer may come after this controller is gone; the reference is then empty and the
        // answer is dropped.
        Ref<GameController> self(this);
        ads->InitializeAds([e, self](bool ready) {
            if (auto* gc = self.Get()) e->StartTask(gc->AdsReadyStep(ready));
        });
    }
}

// Spaces the ad requests by a second of real time. With both flags clear, the banner is requested
// after 1 s, the interstitial after 2 s and the rewarded ad after 3 s. With one flag set, the ad
// still allowed is requested at once and the rewarded one after 1 s. With both set, only the
// rewarded ad is requested, after 1 s.
Routine GameController::AdsReadyStep(bool ready) {
    if (!ready) co_return;
    Log::Debug("Ads Initialized");
    // Asked again at each use, because the manager may have changed or gone during a wait.
    auto ads = [] { return AdManager::instance; };
    if (!hidebanner && !hideInter) {
        co_await WaitForRealSeconds{1.0};
        if (ads()) ads()->LoadBanner();
        co_await WaitForRealSeconds{1.0};
        if (ads()) ads()->LoadInterstitialAd();
    } else if (!hidebanner && hideInter) {
        if (ads()) ads()->LoadBanner();
    } else if (hidebanner && !hideInter) {
        if (ads()) ads()->LoadInterstitialAd();
    }
    co_await WaitForRealSeconds{1.0};
    if (ads()) ads()->LoadRewardedAd();
}

void GameController::CheckOffersAndAds() {
    if (auto* menu = mainMenuControl.Get()) {
        menu->CheckRemoveBannerButton();
        menu->CheckRemoveInterButton();
    }
}

// Fades and scene changes --------------------------------------------------------------------

Routine GameController::FadeIn(std::string message) {
    // Looked up for every fade, since the scene may have changed since the last one. Without a
    // fader the blur is skipped and the caller goes on.
    Fader* fader = engine().FindFirst<Fader>();
    if (!fader) co_return;
    co_await fader->FadeIn(std::move(message));
}

Routine GameController::FadeOut(std::string message) {
    Fader* fader = engine().FindFirst<Fader>();
    if (!fader) {
        // No fader: the warning still reaches the menu.
        if (!message.empty() && engine().ActiveSceneIndex() == kMainMenuScene)
            if (auto* menu = engine().FindFirst<MainMenuController>()) menu->DisplayWarning(message);
        co_return;
    }
    co_await fader->FadeOut(std::move(message));
}

Routine GameController::fadeOutMusic() {
    SceneObject* camera = engine().FindWithTag("MainCamera");
    AudioSource* music = camera ? camera->GetComponent<AudioSource>() : nullptr;
    if (!music) co_return;
    while (music->volume() > 0) {
        // The step is per frame, not per second: from full volume it takes about 20 frames, a
        // third of a second at 60 frames per second.
        music->SetVolume(music->volume() - 0.05f);
        co_await NextFrame{};
        if (!camera->IsAlive()) co_return;
    }
}

void GameController::returnMainMenu(std::string errorMsg) {
    // Ends a race set-up or an earlier return still in progress, so that two routines do not load
    // scenes against each other.
    StopAllRoutines();
    StartRoutine(loadMainMenu(std::move(errorMsg)));
}

Routine GameController::loadMainMenu(std::string msg) {
    // 1.-3. blur, load the menu, wait until it is there
    co_await FadeIn("");
    // Only requests the load. The loop then needs both tests: when the menu is loaded from the
    // menu itself, the scene index is right from the start and only the pending flag tells that
    // the load is not done.
    engine().LoadScene(kMainMenuScene);
    while (engine().ActiveSceneIndex() != kMainMenuScene || engine().SceneLoadPending()) co_await NextFrame{};

    // 4. the new menu's objects
    Assignments();
    if (auto* services = gameServicesManager.Get()) services->OnSceneChanged();
    // The fresh menu knows nothing of the state kept here, so it is filled while the blur still
    // covers it.
    if (auto* menu = mainMenuControl.Get()) {
        menu->RefreshUI();
        menu->CheckShopButtons();
    }
    if (auto* daily = rewardManager.Get()) daily->CheckDailyReward();
    if (auto* car = mCar.Get()) car->AssaignColors();
    if (auto* achievements = aManager.Get()) achievements->CheckAchToSave();
    if (auto* boards = lManager.Get()) boards->ReportProgress();
    if (SceneObject* camera = engine().FindWithTag("MainCamera"))
        if (auto* music = camera->GetComponent<AudioSource>()) {
            // The music belongs to the scene's camera, so it is started again with each return, at
            // full volume.
            music->SetVolume(1.0f);
            music->Play();
        }

    // 5. clear the screen, with the warning
    co_await FadeOut(TakePendingWarning(msg));

    // 6. advertising
    if (auto* ads = adManager.Get()) {
        // Ads come only after the screen is clear and follow the two removal flags; the rewarded
        // check is independent of them.
        if (!hidebanner) ads->ShowBanner();
        if (!hideInter) ads->ShowInterstitialAd();
        ads->CheckRewarded();
    }
    // Raised last, so a higher count means that the whole return is finished, fade-out included.
    ++menuReturns_;
}

// Puts msg first and each queued warning on its own line: "A" with "B" and "C" queued gives three
// lines, and an empty msg leaves no blank line on top. Emptying the queue is what makes each
// warning appear once.
std::string GameController::TakePendingWarning(const std::string& msg) {
    std::string text = msg;
    for (const std::string& w : pendingWarnings_) text += (text.empty() ? "" : "\n") + w;
    pendingWarnings_.clear();
    return text;
}

// The quick race -----------------------------------------------------------------------------

void GameController::StartQuickRace() {
    if (auto* ads = adManager.Get()) {
        ads->HideBanner();
        ads->StopCounter();
    }
    gameMode = 0;
    // Any mode other than 0 counts as full length.
    if (quickRaceMode != 0) StartRoutine(fullSingleLevel());
    else StartRoutine(halfSingleLevel());
}

Routine GameController::halfSingleLevel() { return QuickRaceSetUp(0); }
Routine GameController::fullSingleLevel() { return QuickRaceSetUp(1); }

// Prepares the race scene behind the blur and stops there; the cars stand until QuickRaceCountDown
// is called. A missing scene object skips its own step and the set-up continues.
Routine GameController::QuickRaceSetUp(int length) {
    const bool full = length != 0;
    const float distance = full ? 500.0f : 250.0f;
    // Lets the new race have its one countdown; without the reset, only the first race of a
    // session would start.
    countdownStarted_ = false;
    // 1.-4. blur, music out, the race scene
    co_await FadeIn("Loading...");
    // Must finish before the load, because the music plays on the old scene's camera.
    co_await fadeOutMusic();
    engine().LoadScene(kQuickRaceScene);
    while (engine().ActiveSceneIndex() != kQuickRaceScene || engine().SceneLoadPending()) co_await NextFrame{};
    // 5. sound
    CheckAudio();
    // 6.-8. the strip
    groundParent = engine().FindWithTag("GroundParent");
    finishLine = engine().FindWithTag("FinishLine");
    // Only x follows the race length; the height set in the scene is kept.
    if (auto* line = finishLine.Get()) line->SetPosition({distance, line->position().y, 0});
    buildRoad(full ? fullLengthCount : halfLengthCount);
    // 9. the computer car
    playerTwo = nullptr;
    // Without a template the race is set up with no opponent, and playerTwo stays null, which the
    // countdown accepts.
    if (AIcar) {
        SceneObject& ai = engine().Instantiate(*AIcar, {}, 0);
        // A template's own position and rotation are those its build function gives the root.
        playerTwo = &ai;
        if (auto* controller = ai.GetComponent<AIController>()) {
            // The menu's 0, 1, 2 become 1, 2, 3 for the controller.
            controller->difficulty = static_cast<float>(quickRaceDifficulty + 1);
            controller->levelDistance = distance;
            // Enabled last, after the difficulty and distance are in place.
            controller->SetEnabled(true);
        }
    }
    // 10. the player's car
    playerOne = engine().FindWithTag("Player");
    // Mode 0 gives 250 and mode 1 gives 500, the same distances as for the finish line and the
    // computer car. The values must agree, or the cars would race over different lengths.
    if (auto* player = playerOne.Get())
        if (auto* car = player->GetComponent<CarController>()) car->levelDistance = quickRaceMode * 250.0f + 250.0f;
    // 11. the finish line's trigger
    if (auto* line = finishLine.Get())
        if (auto* trigger = line->GetComponent<Collider2D>()) trigger->SetEnabled(true);
    // 12. the tutorial
    if (engine().preferences().GetInt("Tutorial", 0) == 1)
        if (SceneObject* t = engine().FindWithTag("Tutorial"))
            if (auto* tutorial = t->GetComponent<GameTutorial>()) {
                // The preference is set to 1 by LoadPlayerData when it does not exist yet.
                tutorial->tutorial = true;
                tutorial->StartTutorial();
            }
    // 13. clear the screen
    co_await FadeOut("");
}

void GameController::buildRoad(int length) {
    ObjectPool* pool = ObjectPool::instance;
    if (!pool) return;
    // Places length - 1 pieces, 16 units apart: a length of 5 gives x = 16, 32, 48 and 64. Nothing
    // is placed at x = 0.
    for (int i = 1; i <= length - 1; ++i) {
        SceneObject* piece = pool->GetObjectForType("Road", false);
        // An empty answer from the pool ends the road early; the pieces already placed stay.
        if (!piece) return;
        piece->SetPosition({16.0f * static_cast<float>(i), piece->position().y, 0});
        piece->SetParent(groundParent.Get(), true);
        piece->SetActive(true);
    }
}

void GameController::QuickRaceCountDown() {
    // One countdown per race: a second one would restart both race clocks.
    if (countdownStarted_) return;
    CountDownPrefab* countdown = engine().FindFirst<CountDownPrefab>();
    if (!countdown) return;
    // Set only once a countdown object was found, so a call that came too early can be repeated.
    countdownStarted_ = true;
    // The countdown releases exactly these two cars, so they are handed over before it starts.
    countdown->playerOne = playerOne.Get();
    countdown->playerTwo = playerTwo.Get();
    countdown->StartCountDown();
}

// Leads to the same guard, so mixing both names still gives one countdown per race.
void GameController::StartQuickRaceCountDown() { QuickRaceCountDown(); }

void GameController::LocalPlayerFinishRace(float, float) {
    // The local race's finish comes with the multiplayer flow.
}

// The sound switch ---------------------------------------------------------------------------

void GameController::ApplyMasterLevel() {
    // Only the value 1 means on; anything else mutes.
    if (aMixer) aMixer->SetFloat(AudioMixer::kMasterLevel, sound == 1 ? kSoundOnLevelDb : kSoundOffLevelDb);
}

// Brings a newly loaded scene in line with the sound setting: its mixer, its button's colour and
// the master level.
void GameController::CheckAudio() {
    if (SceneObject* o = engine().FindWithTag("audioMixerComp"))
        if (auto* ref = o->GetComponent<AudioMixerReference>(); ref && ref->aMixer) aMixer = ref->aMixer;
    // Cleared first, so that a scene without the button does not leave the former scene's button
    // in use.
    inGameSoundButton = nullptr;
    if (SceneObject* o = engine().FindWithTag("inGameSoundButton")) inGameSoundButton = o->GetComponent<ui::Button>();
    auto* image = inGameSoundButton ? inGameSoundButton->targetGraphic.Get() : nullptr;
    if (image) image->color = sound == 1 ? soundOnColor : soundOffColor;
    ApplyMasterLevel();
}

void GameController::ToggleSound() {
    if (SceneObject* o = engine().FindWithTag("audioMixerComp"))
        if (auto* ref = o->GetComponent<AudioMixerReference>(); ref && ref->aMixer) aMixer = ref->aMixer;
    // Flips between 1 and 0; a stored value other than 1 counts as off and becomes 1.
    sound = sound == 1 ? 0 : 1;
    if (auto* button = inGameSoundButton.Get())
        if (auto* image = button->targetGraphic.Get()) image->color = sound == 1 ? soundOnColor : soundOffColor;
    ApplyMasterLevel();
    // Written at once, so the choice survives even if the game ends without SaveAll.
    SaveSettingsData();
}

void InGameSoundToggler::toggleSound() {
    if (GameController::instance) GameController::instance->ToggleSound();
}

// The save files -----------------------------------------------------------------------------

SaveFileStore& GameController::store() {
    // Made on first use and then kept, so all loads and saves go through one store.
    if (!store_) store_ = std::make_unique<SaveFileStore>(engine().dataDirectory());
    return *store_;
}

// Changes only the state in memory; LoadPlayerData decides which files are written afterwards. It
// runs for a missing player file and for a damaged one.
void GameController::SetFirstRunValues() {
    hidebanner = false;
    hideInter = false;
    tempTime = MakeText(TicksToText(LocalTicksNow()));
    // Both times start from the same instant.
    rewardTempTime = tempTime;
    dailyRewardIndex = 1;
    playerAdShown = 0;
    // Goes through the setter, so the coin sound and the menu's money display follow where they
    // are available.
    setPlayerMoney(5000);
    playerName = "";
    carBodyColor = Color::White();
    carStickerColor = Color::Black();
    carRimsColor = Color::White();
    carBreakColor = Color::White();
    carDiscColor = Color::White();
    playerStickerIndex = 14;
    playerRimsIndex = 0;
    sound = 1;
    quickRaceMode = 0;
    quickRaceDifficulty = 0;
    RefreshStatsdata(PlayerStatsData{});
    RefreshAchievementData(AchievementData{});
    std::fill(dailyRewardCollected.begin(), dailyRewardCollected.end(), 0);
    if (!dailyRewardCollected.empty()) dailyRewardCollected[0] = 2;
}

// The log gets the full summary, the player a short line at the next fade-out that takes the
// queue.
void GameController::ReportDamagedFile(std::string_view file, const std::string& summary) {
    Log::Error(summary);
    pendingWarnings_.push_back("Damaged save file " + std::string(file) + " was reset.");
}

void GameController::ReportSaveFailure(std::string_view file, const std::string& error) {
    Log::Errorf("saving {} failed: {}", file, error);
    // Counts every failure, repeats included, because the simulator judges the run by this number.
    // The player hears of each file at most once.
    ++saveFailures_;
    if (std::find(failedSaveFiles_.begin(), failedSaveFiles_.end(), file) != failedSaveFiles_.end()) return;
    failedSaveFiles_.emplace_back(file);
    // Told once: at once when the menu is up, otherwise with the next fade into the menu.
    if (engine().ActiveSceneIndex() == kMainMenuScene && startupFinished_)
        if (auto* menu = mainMenuControl.Get()) {
            menu->DisplayWarning(kSaveFailedWarning);
            return;
        }
    // Several files failing before the menu is up share one line: if the player and statistics
    // files both fail, the counter reads 2 but the warning is queued once.
    if (std::find(pendingWarnings_.begin(), pendingWarnings_.end(), kSaveFailedWarning) == pendingWarnings_.end())
        pendingWarnings_.push_back(kSaveFailedWarning);
}

void GameController::LoadPlayerData() {
    Preferences& prefs = engine().preferences();
    // Written only when absent, so a value stored later is not overwritten on the next start.
    if (!prefs.HasKey(kTutorialKey)) prefs.SetInt(kTutorialKey, 1);

    SaveFileStore& files = store();
    auto player = files.LoadPlayer();
    // The player file alone decides what a first run is. If it is missing, all four files are
    // written with first-run values, even where one of the others exists.
    if (player.state == SaveFileState::Missing) {
        // First run: every file is written afresh.
        SetFirstRunValues();
        SavePlayerData();
        SaveSettingsData();
        SaveStatsData();
        SaveAchievementData();
    } else {
        // Read every present file before applying any of them.
        auto settings = files.LoadSettings();
        auto stats = files.LoadStats();
        auto achievements = files.LoadAchievements();

        if (player.state == SaveFileState::Damaged) {
            ReportDamagedFile(SaveFileStore::kPlayerFile, player.Summary());
            // Only the player record starts afresh: the other records are applied below, over
            // the first-run values, and their files are not written.
            SetFirstRunValues();
        } else {
            RefreshGameData(player.record);
        }
        if (settings.state == SaveFileState::Damaged)
            ReportDamagedFile(SaveFileStore::kSettingsFile, settings.Summary());
        // The record is applied whatever the file's state, so missing and damaged files need no
        // branch of their own here.
        quickRaceMode = settings.record.quickRaceMode;
        quickRaceDifficulty = settings.record.quickRaceDifficulty;
        sound = settings.record.sound;
        if (stats.state == SaveFileState::Damaged)
            ReportDamagedFile(SaveFileStore::kStatsFile, stats.Summary());
        RefreshStatsdata(stats.record);
        if (achievements.state == SaveFileState::Damaged)
            ReportDamagedFile(SaveFileStore::kAchievementFile, achievements.Summary());
        RefreshAchievementData(achievements.record);

        // A damaged file was moved aside: its fresh record is written now, so the next start
        // finds a sound file and does not count as a first run.
        if (player.state == SaveFileState::Damaged) SavePlayerData();
        // This covers damaged files only. A missing one is not written here; it appears with the
        // next save of its record.
        if (settings.state == SaveFileState::Damaged) SaveSettingsData();
        if (stats.state == SaveFileState::Damaged) SaveStatsData();
        if (achievements.state == SaveFileState::Damaged) SaveAchievementData();
    }

    // Comes after every record is applied, so the menu does not show a mix of old and loaded
    // values.
    if (auto* menu = mainMenuControl.Get()) {
        menu->CheckAudio();
        menu->RefreshUI();
    }
    // The daily reward depends on the stored times and the collected list, so it is checked after
    // loading.
    if (auto* daily = rewardManager.Get()) daily->CheckDailyReward();
}

void GameController::RefreshGameData(const PlayerData& data) {
    // Bypasses setPlayerMoney, so loading plays no coin sound and takes the amount as stored.
    _playerMoney = data.playerMoney;
    // The name may be absent from the record; it then becomes an empty string.
    playerName = data.playerName ? *data.playerName : std::string();
    playerAdShown = data.playerAdShown;
    // Bounded by both sizes, so a vector not yet sized by MakeStateArrays is left alone instead of
    // written past its end.
    for (std::size_t i = 0; i < data.dailyRewardCollected.size() && i < dailyRewardCollected.size(); ++i)
        dailyRewardCollected[i] = data.dailyRewardCollected[i];
    hidebanner = data.hideBanner;
    hideInter = data.hideInter;
    dailyRewardIndex = data.dailyRewardIndex;
    tempTime = data.tempTime;
    rewardTempTime = data.rewardTempTime;
    // The record was checked when it was read: every colour text parses.
    auto color = [](const SharedText& text) { return ParseColorText(text ? *text : "").value_or(Color::White()); };
    carBodyColor = color(data.bodyColor);
    carBreakColor = color(data.breakColor);
    carDiscColor = color(data.discColor);
    carRimsColor = color(data.rimsColor);
    playerRimsIndex = data.rimsIndex;
    carStickerColor = color(data.stickerColor);
    playerStickerIndex = data.customStickerIndex;
    // The menu car is recoloured only after all colours and indexes above are set.
    if (auto* car = mCar.Get()) car->AssaignColors();
}

void GameController::RefreshSettingsData(const SettingsData& data) {
    quickRaceMode = data.quickRaceMode;
    quickRaceDifficulty = data.quickRaceDifficulty;
    sound = data.sound;
}

// The counterpart of SaveStatsData. A new statistic has to be added to both: missing here, it
// would be lost at the next start; missing there, it would never reach the file.
void GameController::RefreshStatsdata(const PlayerStatsData& d) {
    quickRaceWins = d.quickRaceWins;
    quickRaceLosts = d.quickRaceLosts;
    quickRaceDraws = d.quickRaceDraws;
    onlineRaceWins = d.onlineRaceWins;
    onlineRaceLosts = d.onlineRaceLosts;
    onlineRaceDraws = d.onlineRaceDraws;
    lanRaceWins = d.lanRaceWins;
    lanRaceLosts = d.lanRaceLosts;
    lanRaceDraws = d.lanRaceDraws;
    quickGamesPlayed = d.quickGamesPlayed;
    onlineGamesPlayed = d.onlineGamesPlayed;
    lanGamesPlayed = d.lanGamesPlayed;
    totalmoneyEarned = d.totalmoneyEarned;
    totalmoneySpend = d.totalmoneySpend;
    returningPlayer = d.returningPlayer;
    bestSpeedHalf = d.bestSpeedHalf;
    bestTimeHalf = d.bestTimeHalf;
    bestSpeedFull = d.bestSpeedFull;
    bestTimeFull = d.bestTimeFull;
    lastReportedWinStat = d.lastReportedWinStat;
    lastReportedMoneyStat = d.lastReportedMoneyStat;
}

void GameController::RefreshAchievementData(const AchievementData& d) {
    // Stops at the shorter side; surplus entries of the target keep their values.
    auto copy = [](const auto& from, std::vector<int>& to) {
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) to[i] = from[i];
    };
    copy(d.status, status);
    copy(d.reward, reward);
    copy(d.syncronised, syncronised);
    copy(d.currentProgress, currentProgress);
}

bool GameController::SavePlayerData() {
    // A fixed text goes into this field; it is made once and shared by all saves.
    static const SharedText kAndroidId = MakeText("0");
    PlayerData d;
    d.hideBanner = hidebanner;
    d.hideInter = hideInter;
    d.android_Id = kAndroidId;
    d.playerName = MakeText(playerName);
    d.playerMoney = _playerMoney;
    d.customStickerIndex = playerStickerIndex;
    d.rimsIndex = playerRimsIndex;
    d.bodyColor = MakeText(FormatColorText(carBodyColor));
    d.rimsColor = MakeText(FormatColorText(carRimsColor));
    d.discColor = MakeText(FormatColorText(carDiscColor));
    d.breakColor = MakeText(FormatColorText(carBreakColor));
    d.stickerColor = MakeText(FormatColorText(carStickerColor));
    // The real race mode and difficulty are kept in the settings file; the player record carries 0
    // for both, and loading does not read them from here.
    d.quickRaceMode = 0;
    d.quickRaceDifficulty = 0;
    d.tempTime = tempTime;
    d.rewardTempTime = rewardTempTime;
    d.dailyRewardIndex = dailyRewardIndex;
    d.playerAdShown = playerAdShown;
    for (std::size_t i = 0; i < d.dailyRewardCollected.size() && i < dailyRewardCollected.size(); ++i)
        d.dailyRewardCollected[i] = dailyRewardCollected[i];
    std::string error;
    // Each Save method ends this way: the failure is logged and reported centrally, and the return
    // value lets the caller react as well.
    if (store().Save(d, error)) return true;
    ReportSaveFailure(SaveFileStore::kPlayerFile, error);
    return false;
}

bool GameController::SaveStatsData() {
    PlayerStatsData d;
    d.quickRaceWins = quickRaceWins;
    d.quickRaceLosts = quickRaceLosts;
    d.quickRaceDraws = quickRaceDraws;
    d.onlineRaceWins = onlineRaceWins;
    d.onlineRaceLosts = onlineRaceLosts;
    d.onlineRaceDraws = onlineRaceDraws;
    d.lanRaceWins = lanRaceWins;
    d.lanRaceLosts = lanRaceLosts;
    d.lanRaceDraws = lanRaceDraws;
    d.quickGamesPlayed = quickGamesPlayed;
    d.onlineGamesPlayed = onlineGamesPlayed;
    d.lanGamesPlayed = lanGamesPlayed;
    d.totalmoneyEarned = totalmoneyEarned;
    d.totalmoneySpend = totalmoneySpend;
    d.returningPlayer = returningPlayer;
    d.bestSpeedHalf = bestSpeedHalf;
    d.bestTimeHalf = bestTimeHalf;
    d.bestSpeedFull = bestSpeedFull;
    d.bestTimeFull = bestTimeFull;
    d.lastReportedWinStat = lastReportedWinStat;
    d.lastReportedMoneyStat = lastReportedMoneyStat;
    std::string error;
    if (store().Save(d, error)) return true;
    ReportSaveFailure(SaveFileStore::kStatsFile, error);
    return false;
}

bool GameController::SaveSettingsData() {
    SettingsData d;
    d.sound = sound;
    // Written as 0 each time; RefreshSettingsData does not read it back.
    d.music = 0;
    d.quickRaceMode = quickRaceMode;
    d.quickRaceDifficulty = quickRaceDifficulty;
    std::string error;
    if (store().Save(d, error)) return true;
    ReportSaveFailure(SaveFileStore::kSettingsFile, error);
    return false;
}

bool GameController::SaveAchievementData() {
    AchievementData d;
    // The reverse of the copy in RefreshAchievementData. Entries without a source keep the
    // record's default of 0.
    auto fill = [](auto& to, const std::vector<int>& from) {
        for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] = from[i];
    };
    fill(d.status, status);
    fill(d.reward, reward);
    fill(d.syncronised, syncronised);
    fill(d.currentProgress, currentProgress);
    std::string error;
    if (store().Save(d, error)) return true;
    ReportSaveFailure(SaveFileStore::kAchievementFile, error);
    return false;
}

void GameController::SaveAll() {
    if (status.empty()) return;   // the start-up sequence never ran: nothing was loaded
    // The results are not looked at: each method reports its own failure, and one failed file does
    // not keep the others from being written.
    SavePlayerData();
    SaveStatsData();
    SaveSettingsData();
    SaveAchievementData();
}

}  // namespace dr
