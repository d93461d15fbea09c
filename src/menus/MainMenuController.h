#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

namespace ui {
class Text;
class Button;
}  // namespace ui

/// The main menu's controller (tag "MainMenuControl"): money and name texts, the sound switch,
/// the offers, the warning banner. The game controller refreshes it through these operations.
class MainMenuController : public Behaviour {
public:
    Ref<ui::Text> playerMoneyText;
    Ref<ui::Text> playerNameText;
    Ref<ui::Text> warningText;
    Ref<SceneObject> warningPanel;
    Ref<ui::Button> removeBannerButton;
    Ref<ui::Button> removeInterButton;
    Ref<ui::Button> soundButton;

    void RefreshMoneyUI();
    void RefreshUI();
    void CheckAudio();
    void CheckShopButtons();
    void CheckRemoveBannerButton();
    void CheckRemoveInterButton();
    /// Shows a text in the warning banner.
    void DisplayWarning(const std::string& text);
    void DisableAllButtons();
    void EnableAllButtons();
    void GameServicesAuthorised(bool authorised);

    /// Warnings shown so far in this menu (tests read it).
    int warningsShown() const { return warningsShown_; }
    const std::string& lastWarning() const { return lastWarning_; }

private:
    int warningsShown_ = 0;
    std::string lastWarning_;
};

}  // namespace dr
