#pragma once

#include <locale>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"

namespace dr {

class AudioMixer;
class AudioSource;
class GameController;
namespace ui {
class Animator;
class Button;
class Image;
class Text;
class TextInput;
}  // namespace ui

/// The main menu (scene 0, tag "MainMenuControl"): the player's money, name and quick-race
/// statistics; the quick race's length and difficulty; the quick, online, local and garage
/// panels; the statistics panel with its four tabs; the two ad removals for in-game money; the
/// sound switch; the warning banner; the touch-blocking overlay; and the way out of the game.
/// It keeps no game state: every value lives in the game controller and every change is saved
/// through it at once.
class MainMenuController : public Behaviour {
public:
    /// Prices of the two ad removals, in-game money.
    static constexpr int kRemoveBannerPrice = 500000;
    static constexpr int kRemoveInterPrice = 1000000;
    /// Master level of the mixer for sound on and off, dB.
    static constexpr float kSoundOnLevelDb = 5.0f;
    static constexpr float kSoundOffLevelDb = -80.0f;

    // Audio ----------------------------------------------------------------------------------
    /// The mixer whose "MyExposedParam" mutes or sounds the game (the engine's when left empty).
    AudioMixer* aMixer = nullptr;
    /// The click of the menu's controls.
    Ref<AudioSource> buttonAudioSource;

    // Panels and texts -----------------------------------------------------------------------
    /// The statistics panel's animation controller ("StatsOut" true = out of view).
    Ref<ui::Animator> statsAnim;
    Ref<ui::TextInput> playerNameText;
    Ref<ui::Text> playerMoneyText;
    /// Its object carries the blinking state "WarningBlinkAnim".
    Ref<ui::Text> warningText;
    /// The warning banner.
    Ref<SceneObject> warningObject;
    Ref<SceneObject> quickRaceMenu;
    Ref<SceneObject> onlineRaceMenu;
    Ref<SceneObject> localLanMenu;
    Ref<SceneObject> garageMenu;
    /// The choice of race kinds (hidden while the garage is open).
    Ref<SceneObject> raceMenu;

    // Sound button ---------------------------------------------------------------------------
    Ref<ui::Button> soundOnOff;
    Color soundOnColor{1.0f, 0.56f, 0.12f, 1};
    Color soundOffColor{0.38f, 0.40f, 0.45f, 1};

    // Shop buttons ---------------------------------------------------------------------------
    Ref<ui::Button> removeBanner;
    Ref<ui::Button> removeInter;
    /// The two buttons' labels: "BUY", or "OWNED" once bought (optional).
    Ref<ui::Text> removeBannerLabel;
    Ref<ui::Text> removeInterLabel;

    // Quick race options: difficulty 0, 1, 2 and length 0, 1 -------------------------------
    Ref<ui::Button> quickRaceEasy;
    Ref<ui::Button> quickRaceHard;
    Ref<ui::Button> quickRacePro;
    Ref<ui::Button> halfLength;
    Ref<ui::Button> fullLength;

    // Game-services buttons ------------------------------------------------------------------
    Ref<ui::Button> leaderBoardUI;
    Ref<ui::Button> achievementUI;

    Ref<SceneObject> cancelButton;

    // Tints ----------------------------------------------------------------------------------
    /// The selected option of a group.
    Color activeColor{1.0f, 0.56f, 0.12f, 1};
    /// An option that is not selected; also the selected tab of the statistics panel.
    Color disabledColor{0.22f, 0.25f, 0.31f, 1};
    /// A tab that is not selected.
    Color noColor{1, 1, 1, 0};

    // Statistics texts -----------------------------------------------------------------------
    Ref<ui::Text> quickRaceWins;
    Ref<ui::Text> quickRaceLosts;
    Ref<ui::Text> quickRaceDraws;
    Ref<ui::Text> bestSpeedHalf;
    Ref<ui::Text> bestTimeHalf;
    Ref<ui::Text> bestSpeedFull;
    Ref<ui::Text> bestTimeFull;

    // The statistics panel's tabs and their contents ----------------------------------------
    Ref<ui::Image> statsMenu;
    Ref<ui::Image> leaderBoardMenu;
    /// Tabs with the notice flag "HasEvent" and the selection flag "HasClicked".
    Ref<ui::Animator> achievementsMenu;
    Ref<ui::Animator> dailyRewardsMenu;
    Ref<SceneObject> statsMenuContent;
    Ref<SceneObject> leaderBoardMenuContent;
    Ref<SceneObject> achievementsMenuContent;
    Ref<SceneObject> dailyRewardsMenuContent;

    /// The offers panel's animation controller ("OffersIn" true = in view).
    Ref<ui::Animator> specialOffersMenu;
    /// A full-screen overlay that swallows every touch while shown.
    Ref<SceneObject> disableButtonsObj;
    /// The yes/no pop-up's template and where pop-ups are placed.
    TemplateRef popUp;
    Ref<SceneObject> popUpParent;

    /// The game controller, taken when the menu becomes active.
    Ref<GameController> gc;

    /// The locale whose thousands separators the money text uses: the machine's.
    std::locale moneyLocale = std::locale::classic();

    MainMenuController();

    // Texts ----------------------------------------------------------------------------------
    void RefreshUI();
    void RefreshMoneyUI();
    void SetPlayerMoneyText();
    void SetPlayerNameText();
    /// Takes the name input's text as the player's name (an empty entry changes nothing).
    void SetPlayerName();
    void RefreshStatsUI();

    // Quick race -----------------------------------------------------------------------------
    void changeQuickRaceMode(int mode);
    void changeQuickRaceDiff(int difficulty);
    void RefreshQuickRaceUI();
    void StartQuickRace();

    // Panels ---------------------------------------------------------------------------------
    void OpenQuickRaceMenu();
    void OpenOnlineRaceMenu();
    void OpenLocalLanMenu();
    void OpenGarageMenu();
    void FindOfflineGame();
    void HostOfflineGame();
    /// Hides the cancel button (the names are the other way round, as the callers expect).
    void CancelButtonOn();
    /// Shows the cancel button.
    void CancelButtonOff();

    // Statistics panel -----------------------------------------------------------------------
    void StatsOnOff();
    void StatsOff();
    void StatsMenuClicked();
    void LeaderBoardMenuClicked();
    void AchievementMenuClicked();
    void DailyRewardsClicked();
    void OpenLeaderBoardUI();
    void OpenAchievementsUI();

    // Offers ---------------------------------------------------------------------------------
    void SpecialOfferButton();
    void SpecialOfferOff();
    void CheckShopButtons();
    void CheckRemoveBannerButton();
    void CheckRemoveInterButton();
    void RemoveBannerButton();
    void RemoveInterButton();

    // Sound, warnings, overlay, services -----------------------------------------------------
    void ToggleSound();
    void CheckAudio();
    /// Shows a warning in the banner (main menu only; an empty message only clears the text).
    void DisplayWarning(const std::string& msg);
    void GameServicesAuthorised(bool mAuthenticated);
    void DisableAllButtons();
    void EnableAllButtons();

    // Leaving the game -----------------------------------------------------------------------
    void QuitGamePopup();
    void QuitGameConfirmed();
    void QuitGameCancelled();
    Routine quitApplication();

    // Read by tests and by the scene's own bindings -----------------------------------------
    bool statsOut() const;
    bool offersIn() const;
    /// Warnings the banner has shown in this menu, and the latest one.
    int warningsShown() const { return warningsShown_; }
    const std::string& lastWarning() const { return lastWarning_; }

    void OnEnabled() override;
    void OnFirstFrame() override;

private:
    GameController* controller();
    void SetMasterLevel(float db);
    void TintSoundButton(bool on);

    int warningsShown_ = 0;
    std::string lastWarning_;
};

}  // namespace dr
