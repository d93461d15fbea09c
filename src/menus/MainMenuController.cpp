/*
 * Drives the main menu: it copies the game controller's values into texts, tints and button
 * states, and writes the player's choices back, saving after each one. Opening a race panel or the
 * garage hides the others and puts the offers and statistics panels away. The game controller is
 * fetched through controller(), and methods that need it do nothing while there is none. Scene
 * references are tested before use, so a menu that lacks an element still runs the rest.
 */
#include "menus/MainMenuController.h"

#include <type_traits>

#include <fmt/format.h>

#include "core/Fader.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "garage/MenuCar.h"
#include "menus/MainMenuAnimation.h"
#include "menus/MoneyText.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "progression/AchievementsManager.h"
#include "progression/LeaderBoardManager.h"

#if __has_include("multiplayer/NearbyManager.h")
#include "multiplayer/NearbyManager.h"
// Defined only when the header is found, so the nearby-play calls below drop out of a build
// without it.
#define DRAGRACE_HAS_NEARBY_MANAGER 1
#endif

namespace dr {

namespace {

// These strings must match the parameter and clip names set up in the animators; the compiler
// can't catch a mismatch.
constexpr const char* kStatsOut = "StatsOut";
constexpr const char* kOffersIn = "OffersIn";
constexpr const char* kHasEvent = "HasEvent";
constexpr const char* kHasClicked = "HasClicked";
constexpr const char* kWarningBlink = "WarningBlinkAnim";

// The leaderboards, the achievement list and the account's own screens come with later work;
// until their operations exist these calls do nothing.
template <class Manager>
void LoadScores(Manager& boards) {
    // The test works because boards has a template type: with a concrete type, a missing GetScores
    // would be a compile error instead of a false condition.
    if constexpr (requires { boards.GetScores(); }) boards.GetScores();
}

template <class Manager>
void BuildAchievementList(Manager& achievements) {
    if constexpr (requires { achievements.OpenAchievementMenu(); }) {
        // decltype only looks at the result type and doesn't run the call, so the list is opened
        // once. A Routine result is handed to the manager's own StartRoutine; any other kind needs
        // just the plain call.
        if constexpr (std::is_same_v<decltype(achievements.OpenAchievementMenu()), Routine>)
            achievements.StartRoutine(achievements.OpenAchievementMenu());
        else
            achievements.OpenAchievementMenu();
    }
}

template <class Client>
void ShowAccountLeaderboards(Client& client) {
    if constexpr (requires { client.ShowLeaderboardUI(); }) client.ShowLeaderboardUI();
}

template <class Client>
void ShowAccountAchievements(Client& client) {
    if constexpr (requires { client.ShowAchievementsUI(); }) client.ShowAchievementsUI();
}

// Gives null both when no object has the tag and when the object lacks the component, so one check
// by the caller covers both cases.
template <class T>
T* Tagged(const Engine& engine, const char* tag) {
    SceneObject* o = engine.FindWithTag(tag);
    return o ? o->GetComponent<T>() : nullptr;
}

// An unset reference is skipped, so callers can list panels without first checking that the scene
// has them.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void TintButton(const Ref<ui::Button>& button, const Color& color) {
    if (auto* b = button.Get())
        if (auto* image = b->targetGraphic.Get()) image->color = color;
}

void SetUsable(const Ref<ui::Button>& button, bool usable) {
    if (auto* b = button.Get()) b->interactable = usable;
}

/// "Release" of an animated tab: a tab with a pending notice keeps its state.
void Release(const Ref<ui::Animator>& tab) {
    if (auto* a = tab.Get())
        if (!a->GetBool(kHasEvent)) a->SetBool(kHasClicked, false);
}

void Select(const Ref<ui::Animator>& tab) {
    if (auto* a = tab.Get()) {
        // Opening a tab settles its notice: with HasEvent cleared, the next Release can turn
        // HasClicked off again.
        a->SetBool(kHasEvent, false);
        a->SetBool(kHasClicked, true);
    }
}

MainMenuAnimation* MenuCamera(const Engine& engine) { return Tagged<MainMenuAnimation>(engine, "MainCamera"); }

}  // namespace

MainMenuController::MainMenuController() : moneyLocale(MachineLocale()) {}

GameController* MainMenuController::controller() {
    // Looked up on demand: a call made before the game controller exists finds nothing, and the
    // next call tries again.
    if (!gc) gc = GameController::instance;
    return gc.Get();
}

// Becoming active ----------------------------------------------------------------------------

void MainMenuController::OnEnabled() {
    // Assigned outright, unlike the lookup in controller(), so a reference kept from an earlier
    // activation gives way to the current instance.
    gc = GameController::instance;
    if (!aMixer) aMixer = &engine().mixer();
    if (auto* tab = statsMenu.Get()) tab->color = disabledColor;
    SetShown(statsMenuContent, true);
    SetShown(leaderBoardMenuContent, false);
    SetShown(achievementsMenuContent, false);
    SetShown(dailyRewardsMenuContent, false);
    // The stored sound setting shows on every load of the menu, not only after the save files
    // were first read: a return from a race brings a fresh sound button.
    if (GameController* game = controller(); game && game->startupFinished()) CheckAudio();
}

void MainMenuController::OnFirstFrame() {
    // The controller's start-up, which runs first, has read or made the save files by now.
    GameController* game = controller();
    if (!game) return;
    // The garage car wears the player's paint from the menu's first frame, a first run included,
    // and the quick race's options show the stored choice before any of them is pressed.
    if (auto* car = game->mCar.Get()) car->AssaignColors();
    RefreshQuickRaceUI();
}

// Texts --------------------------------------------------------------------------------------

void MainMenuController::RefreshUI() {
    SetPlayerMoneyText();
    SetPlayerNameText();
    RefreshStatsUI();
    if (auto* achievements = Tagged<AchievementsManager>(engine(), "AchievementManager"))
        achievements->CheckAchievementData();
}

void MainMenuController::RefreshMoneyUI() { SetPlayerMoneyText(); }

void MainMenuController::SetPlayerMoneyText() {
    GameController* game = controller();
    if (!game) return;
    if (auto* t = playerMoneyText.Get()) t->text = MoneyText(game->playerMoney(), moneyLocale);
}

void MainMenuController::SetPlayerNameText() {
    GameController* game = controller();
    // With no stored name the input keeps whatever it shows.
    if (!game || game->playerName.empty()) return;
    if (auto* input = playerNameText.Get()) input->text = game->playerName;
}

void MainMenuController::SetPlayerName() {
    GameController* game = controller();
    ui::TextInput* input = playerNameText.Get();
    // An empty field is ignored, so clearing the input can't erase the stored name.
    if (!game || !input || input->text.empty()) return;
    game->playerName = input->text;
    game->SavePlayerData();
}

void MainMenuController::RefreshStatsUI() {
    GameController* game = controller();
    if (!game) return;
    // A text the scene doesn't set is skipped. Speeds and times are rounded to two decimals, so a
    // time of 12.346 reads "Best Time : 12.35 sec".
    auto set = [](const Ref<ui::Text>& text, std::string value) {
        if (auto* t = text.Get()) t->text = std::move(value);
    };
    set(quickRaceWins, std::to_string(game->quickRaceWins));
    set(quickRaceLosts, std::to_string(game->quickRaceLosts));
    set(quickRaceDraws, std::to_string(game->quickRaceDraws));
    set(bestSpeedHalf, fmt::format("Best Speed : {:.2f} km/h", game->bestSpeedHalf));
    set(bestTimeHalf, fmt::format("Best Time : {:.2f} sec", game->bestTimeHalf));
    set(bestSpeedFull, fmt::format("Best Speed : {:.2f} km/h", game->bestSpeedFull));
    set(bestTimeFull, fmt::format("Best Time : {:.2f} sec", game->bestTimeFull));
}

// Quick race ---------------------------------------------------------------------------------

void MainMenuController::changeQuickRaceMode(int mode) {
    GameController* game = controller();
    if (!game) return;
    // Stored before the refresh, which reads the value back from the game controller to pick the
    // tints.
    game->quickRaceMode = mode;
    game->SaveSettingsData();
    RefreshQuickRaceUI();
}

void MainMenuController::changeQuickRaceDiff(int difficulty) {
    GameController* game = controller();
    if (!game) return;
    game->quickRaceDifficulty = difficulty;
    game->SaveSettingsData();
    RefreshQuickRaceUI();
}

void MainMenuController::RefreshQuickRaceUI() {
    GameController* game = controller();
    if (!game) return;
    // Mode 0 is the half length and any other value counts as full, so exactly one of the two
    // buttons gets the active tint.
    const bool half = game->quickRaceMode == 0;
    TintButton(halfLength, half ? activeColor : disabledColor);
    TintButton(fullLength, half ? disabledColor : activeColor);
    const int d = game->quickRaceDifficulty;
    if (d < 0 || d > 2) return;   // an unknown difficulty leaves the three tints as they are
    TintButton(quickRaceEasy, d == 0 ? activeColor : disabledColor);
    TintButton(quickRaceHard, d == 1 ? activeColor : disabledColor);
    TintButton(quickRacePro, d == 2 ? activeColor : disabledColor);
}

void MainMenuController::StartQuickRace() {
    if (GameController* game = controller()) game->StartQuickRace();
}

// Panels -------------------------------------------------------------------------------------

void MainMenuController::OpenQuickRaceMenu() {
    RefreshQuickRaceUI();
    SetShown(quickRaceMenu, true);
    SetShown(onlineRaceMenu, false);
    SetShown(localLanMenu, false);
    SetShown(garageMenu, false);
    SpecialOfferOff();
    StatsOff();
}

void MainMenuController::OpenOnlineRaceMenu() {
    SetShown(quickRaceMenu, false);
    SetShown(onlineRaceMenu, true);
    SetShown(localLanMenu, false);
    SetShown(garageMenu, false);
    SpecialOfferOff();
    StatsOff();
}

void MainMenuController::OpenLocalLanMenu() {
#ifdef DRAGRACE_HAS_NEARBY_MANAGER
    // This runs on every opening of the panel, so InitializeNearby has to cope with being called
    // more than once.
    if (NearbyManager::instance) NearbyManager::instance->InitializeNearby();
#endif
    SetShown(quickRaceMenu, false);
    SetShown(onlineRaceMenu, false);
    SetShown(localLanMenu, true);
    SetShown(garageMenu, false);
    SpecialOfferOff();
    StatsOff();
}

void MainMenuController::OpenGarageMenu() {
    SetShown(quickRaceMenu, false);
    SetShown(onlineRaceMenu, false);
    SetShown(localLanMenu, false);
    SetShown(garageMenu, true);
    // Only the garage also hides raceMenu; the other three panel methods leave it as it is.
    SetShown(raceMenu, false);
    SpecialOfferOff();
    StatsOff();
}

void MainMenuController::FindOfflineGame() {
#ifdef DRAGRACE_HAS_NEARBY_MANAGER
    if (NearbyManager::instance) NearbyManager::instance->FindAGame();
#endif
}

void MainMenuController::HostOfflineGame() {
#ifdef DRAGRACE_HAS_NEARBY_MANAGER
    if (NearbyManager::instance) NearbyManager::instance->HostAGame();
#endif
}

// On hides the cancel button and Off shows it, so look at how the callers are wired before
// changing either one.
void MainMenuController::CancelButtonOn() { SetShown(cancelButton, false); }
void MainMenuController::CancelButtonOff() { SetShown(cancelButton, true); }

// Statistics panel ---------------------------------------------------------------------------

bool MainMenuController::statsOut() const {
    const auto* a = statsAnim.Get();
    // StatsOut is true while the panel is put away, so a missing animator reports a closed panel.
    return a ? a->GetBool(kStatsOut) : true;
}

bool MainMenuController::offersIn() const {
    const auto* a = specialOffersMenu.Get();
    // This flag runs the other way from StatsOut: true means open, so a missing animator gives
    // false, again for closed.
    return a ? a->GetBool(kOffersIn) : false;
}

void MainMenuController::StatsOnOff() {
    ui::Animator* panel = statsAnim.Get();
    if (!panel) return;
    // A set flag means the panel is away, so this branch opens it and the else branch closes it.
    // The camera moves along: to the statistics stop on opening, and back to its start on closing.
    if (panel->GetBool(kStatsOut)) {
        panel->SetBool(kStatsOut, false);
        if (auto* cam = MenuCamera(engine())) cam->moveToStatsPosition();
        SetShown(quickRaceMenu, false);
        SetShown(localLanMenu, false);
        SetShown(onlineRaceMenu, false);
    } else {
        if (auto* cam = MenuCamera(engine())) cam->moveToDefaultPosition();
        panel->SetBool(kStatsOut, true);
        // The panel always opens again on its statistics.
        StatsMenuClicked();
    }
}

// Leaves the camera alone. SpecialOfferButton calls this just after sending the camera to the menu
// stop, and a new slide started here would stop that one, since each slide ends the routine before
// it.
void MainMenuController::StatsOff() {
    if (auto* panel = statsAnim.Get())
        if (!panel->GetBool(kStatsOut)) panel->SetBool(kStatsOut, true);
    // Runs even when the panel is already away, so the statistics tab is the selected one at the
    // next opening.
    StatsMenuClicked();
}

void MainMenuController::StatsMenuClicked() {
    // Among these tabs disabledColor marks the open one and noColor a closed one. On the quick
    // race buttons disabledColor means the opposite: the option that is not chosen.
    if (auto* tab = statsMenu.Get()) tab->color = disabledColor;
    if (auto* tab = leaderBoardMenu.Get()) tab->color = noColor;
    Release(achievementsMenu);
    Release(dailyRewardsMenu);
    SetShown(statsMenuContent, true);
    SetShown(leaderBoardMenuContent, false);
    SetShown(achievementsMenuContent, false);
    SetShown(dailyRewardsMenuContent, false);
}

void MainMenuController::LeaderBoardMenuClicked() {
    if (auto* tab = statsMenu.Get()) tab->color = noColor;
    if (auto* tab = leaderBoardMenu.Get()) tab->color = disabledColor;
    Release(achievementsMenu);
    Release(dailyRewardsMenu);
    SetShown(statsMenuContent, false);
    SetShown(leaderBoardMenuContent, true);
    SetShown(achievementsMenuContent, false);
    SetShown(dailyRewardsMenuContent, false);
    // Scores are asked for on each press of the tab, not just the first, and a scene without the
    // tagged manager still switches to the tab.
    if (auto* boards = Tagged<LeaderBoardManager>(engine(), "LeaderBoardManager")) LoadScores(*boards);
}

void MainMenuController::AchievementMenuClicked() {
    if (auto* tab = statsMenu.Get()) tab->color = noColor;
    if (auto* tab = leaderBoardMenu.Get()) tab->color = noColor;
    Select(achievementsMenu);
    Release(dailyRewardsMenu);
    SetShown(statsMenuContent, false);
    SetShown(leaderBoardMenuContent, false);
    SetShown(achievementsMenuContent, true);
    SetShown(dailyRewardsMenuContent, false);
    if (auto* achievements = Tagged<AchievementsManager>(engine(), "AchievementManager"))
        BuildAchievementList(*achievements);
}

void MainMenuController::DailyRewardsClicked() {
    if (auto* tab = statsMenu.Get()) tab->color = noColor;
    if (auto* tab = leaderBoardMenu.Get()) tab->color = noColor;
    Release(achievementsMenu);
    Select(dailyRewardsMenu);
    SetShown(statsMenuContent, false);
    SetShown(leaderBoardMenuContent, false);
    SetShown(achievementsMenuContent, false);
    SetShown(dailyRewardsMenuContent, true);
}

// Whether this and the next method do anything is settled at compile time, by whether the client's
// type has the matching call.
void MainMenuController::OpenLeaderBoardUI() { ShowAccountLeaderboards(engine().gameServicesClient()); }
void MainMenuController::OpenAchievementsUI() { ShowAccountAchievements(engine().gameServicesClient()); }

// Offers -------------------------------------------------------------------------------------

void MainMenuController::SpecialOfferButton() {
    ui::Animator* panel = specialOffersMenu.Get();
    if (!panel) return;
    // A set flag means the offers are open, so this branch closes them. The other one opens them
    // and clears the race and statistics panels out of the way.
    if (panel->GetBool(kOffersIn)) {
        panel->SetBool(kOffersIn, false);
        if (auto* cam = MenuCamera(engine())) cam->moveToDefaultPosition();
    } else {
        if (auto* cam = MenuCamera(engine())) cam->moveToMenuPosition();
        panel->SetBool(kOffersIn, true);
        SetShown(quickRaceMenu, false);
        SetShown(onlineRaceMenu, false);
        SetShown(localLanMenu, false);
        StatsOff();
    }
}

void MainMenuController::SpecialOfferOff() {
    if (auto* panel = specialOffersMenu.Get())
        if (panel->GetBool(kOffersIn)) panel->SetBool(kOffersIn, false);
}

void MainMenuController::CheckShopButtons() {
    CheckRemoveInterButton();
    CheckRemoveBannerButton();
}

void MainMenuController::CheckRemoveBannerButton() {
    GameController* game = controller();
    if (!game) return;
    // The price is checked here: RemoveBannerButton subtracts it without looking at the balance
    // and relies on the button being off when money is short. A balance equal to the price is
    // enough.
    SetUsable(removeBanner, game->playerMoney() >= kRemoveBannerPrice && !game->hidebanner);
    if (auto* label = removeBannerLabel.Get()) label->text = game->hidebanner ? "OWNED" : "BUY";
}

void MainMenuController::CheckRemoveInterButton() {
    GameController* game = controller();
    if (!game) return;
    SetUsable(removeInter, game->playerMoney() >= kRemoveInterPrice && !game->hideInter);
    if (auto* label = removeInterLabel.Get()) label->text = game->hideInter ? "OWNED" : "BUY";
}

void MainMenuController::RemoveBannerButton() {
    GameController* game = controller();
    if (!game) return;
    game->hidebanner = true;
    game->setPlayerMoney(game->playerMoney() - kRemoveBannerPrice);
    // The flag and the money both change before this single save, so one write carries the removal
    // and its payment together.
    game->SavePlayerData();
    // Evaluated again at once: the removal is bought, and the money left may no longer cover
    // the other one, so a second press can never charge again.
    CheckShopButtons();
}

void MainMenuController::RemoveInterButton() {
    GameController* game = controller();
    if (!game) return;
    game->hideInter = true;
    game->setPlayerMoney(game->playerMoney() - kRemoveInterPrice);
    game->SavePlayerData();
    // Both buttons depend on one balance. If this removal cost 100 and the other 80, a player
    // holding 150 would have 50 left, and the other button would turn off here.
    CheckShopButtons();
}

// Sound --------------------------------------------------------------------------------------

void MainMenuController::SetMasterLevel(float db) {
    // Fetched here as well, so the level can be set even if OnEnabled has not filled in the mixer
    // yet.
    if (!aMixer) aMixer = &engine().mixer();
    aMixer->SetFloat(AudioMixer::kMasterLevel, db);
}

void MainMenuController::TintSoundButton(bool on) { TintButton(soundOnOff, on ? soundOnColor : soundOffColor); }

void MainMenuController::ToggleSound() {
    GameController* game = controller();
    if (!game) return;
    // Only 1 counts as on. With any other stored value the first press turns the sound on and
    // stores 1.
    if (game->sound == 1) {
        game->sound = 0;
        TintSoundButton(false);
        SetMasterLevel(kSoundOffLevelDb);
    } else {
        game->sound = 1;
        TintSoundButton(true);
        SetMasterLevel(kSoundOnLevelDb);
    }
    // Saved on each press, because CheckAudio restores the tint and the level from this value when
    // the menu loads again.
    game->SaveSettingsData();
}

// Applies the stored setting without changing or saving it. OnEnabled holds this back until the
// start-up has finished, since the setting may not have been read before then.
void MainMenuController::CheckAudio() {
    GameController* game = controller();
    if (!game) return;
    const bool on = game->sound == 1;
    TintSoundButton(on);
    SetMasterLevel(on ? kSoundOnLevelDb : kSoundOffLevelDb);
    Log::Debug("Check Auddio");
}

// Warnings, overlay, services ----------------------------------------------------------------

void MainMenuController::DisplayWarning(const std::string& msg) {
    // Outside the main menu scene the message is dropped entirely: the text, the count and
    // lastWarning_ stay as they were.
    if (engine().ActiveSceneIndex() != kMainMenuScene) return;
    if (auto* t = warningText.Get()) t->text = msg;
    // An empty message only clears the text. It isn't counted, doesn't replace lastWarning_, and
    // neither shows nor hides the warning object.
    if (msg.empty()) return;
    ++warningsShown_;
    lastWarning_ = msg;
    SetShown(warningObject, true);
    // The blink is played by an animator on the text's own object, not on warningObject, so moving
    // the text elsewhere in the scene must take the animator along.
    if (auto* t = warningText.Get())
        if (auto* blink = t->object().GetComponent<ui::Animator>()) blink->Play(kWarningBlink);
}

// Success only switches the two buttons on. A failed sign-in leaves them as they are, so a later
// failure does not turn them off again.
void MainMenuController::GameServicesAuthorised(bool mAuthenticated) {
    if (!mAuthenticated) return;
    SetUsable(leaderBoardUI, true);
    SetUsable(achievementUI, true);
}

// No button is changed here: showing one object is the whole effect, so each button still has its
// own usable state once EnableAllButtons hides that object.
void MainMenuController::DisableAllButtons() { SetShown(disableButtonsObj, true); }
void MainMenuController::EnableAllButtons() { SetShown(disableButtonsObj, false); }

// Leaving the game ---------------------------------------------------------------------------

void MainMenuController::QuitGamePopup() {
    SceneObject* parent = popUpParent.Get();
    if (!popUp || !parent) return;
    SceneObject& object = engine().Instantiate(*popUp, parent->position(), 0, parent);
    object.localScale = {1, 1, 1};
    // With no size offset the question's size comes from its anchors alone.
    if (auto* rect = object.GetComponent<ui::RectTransform>()) rect->sizeDelta = {0, 0};
    PopUp* question = object.GetComponent<PopUp>();
    if (!question) return;
    question->Message = "Exit the game ?";
    // Has to come before the two Add calls below, since clearing the listeners afterwards would
    // drop the new ones too.
    question->resetListeners();
    // The question is an object of its own and could be answered after this menu is gone, so its
    // listeners hold a Ref and test it instead of capturing this.
    Ref<MainMenuController> self(this);
    question->yesButtonClicked.Add([self] {
        if (auto* menu = self.Get()) menu->QuitGameConfirmed();
    });
    question->noButtonClicked.Add([self] {
        if (auto* menu = self.Get()) menu->QuitGameCancelled();
    });
}

// Started as a routine because leaving waits for the fade, which takes more than one frame.
void MainMenuController::QuitGameConfirmed() { StartRoutine(quitApplication()); }

// Staying needs no work, as nothing was changed when the question opened.
void MainMenuController::QuitGameCancelled() {}

// The wait happens only when a Fader is found; without one the game goes to the background
// straight away. The process is not ended here, only its task is moved back.
Routine MainMenuController::quitApplication() {
    // 1. blur the screen with the farewell and wait for it
    if (SceneObject* o = engine().FindWithTag("Fader"))
        if (auto* fader = o->GetComponent<Fader>()) co_await fader->FadeIn("Exiting Game...");
    // 2. to the background; everything was saved when it changed
    engine().host().MoveTaskToBack();
}

}  // namespace dr
