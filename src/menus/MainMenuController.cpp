#include "menus/MainMenuController.h"

#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dr {

namespace {
// The menu's balance: the plain amount followed by " $" (thousands separators come with the
// menu's own issue).
std::string MoneyText(int money) { return std::to_string(money) + " $"; }
}  // namespace

void MainMenuController::RefreshMoneyUI() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (auto* t = playerMoneyText.Get()) t->text = MoneyText(gc->playerMoney());
}

void MainMenuController::RefreshUI() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    RefreshMoneyUI();
    if (auto* t = playerNameText.Get()) t->text = gc->playerName.empty() ? "Player" : gc->playerName;
}

void MainMenuController::CheckAudio() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    engine().mixer().SetFloat(AudioMixer::kMasterLevel, gc->sound == 1 ? 5.0f : -80.0f);
}

void MainMenuController::CheckShopButtons() {}

void MainMenuController::CheckRemoveBannerButton() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (auto* b = removeBannerButton.Get()) b->interactable = gc->playerMoney() >= 500000 && !gc->hidebanner;
}

void MainMenuController::CheckRemoveInterButton() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (auto* b = removeInterButton.Get()) b->interactable = gc->playerMoney() >= 1000000 && !gc->hideInter;
}

void MainMenuController::DisplayWarning(const std::string& text) {
    ++warningsShown_;
    lastWarning_ = text;
    if (auto* t = warningText.Get()) t->text = text;
    if (auto* p = warningPanel.Get()) p->SetActive(true);
}

void MainMenuController::DisableAllButtons() {}
void MainMenuController::EnableAllButtons() {}
void MainMenuController::GameServicesAuthorised(bool) {}

}  // namespace dr
