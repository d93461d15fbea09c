/*
 * Runs the rims shop from preview to purchase. OnEnabled collects the buttons and wheel layers,
 * ChangeRims moves currentIndex and the preview, ApplyChanges asks the price, and ConfirmChanges
 * pays, stores and closes. The owned design stays in the game controller until then, which is how
 * CancelRimChanges can restore it.
 */
#include "garage/RimsMenu.h"

#include <vector>

#include "core/GameController.h"
#include "garage/MenuCar.h"
#include "garage/RimsManager.h"
#include "garage/ShopSupport.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dr {

void RimsMenu::OnEnabled() {
    gc = GameController::instance;
    std::vector<SceneObject*> found;
    engine().FindAllWithTag("Rims", found);
    buttons = {};
    buttonCount_ = 0;
    for (SceneObject* button : found) {
        if (buttonCount_ >= kMaxButtons) break;
        ui::Image* image = button->GetComponent<ui::Image>();
        if (!image) continue;
        // Numbers go to objects with an image, in the order found; one without an image uses up no
        // number, so the next takes it.
        buttons[buttonCount_++] = image;
        image->color = unselectedColor;
    }
    // One missing wheel layer is enough to take both from the garage car.
    if (!rimsFRenderer || !rimsBRenderer)
        if (SceneObject* car = engine().FindWithTag("MenuCar"))
            if (auto* menuCar = car->GetComponent<MenuCar>()) {
                rimsFRenderer = menuCar->rimsF;
                rimsBRenderer = menuCar->rimsB;
            }
    if (SceneObject* menu = engine().FindWithTag("MainMenuControl")) mainMenuControl = menu->GetComponent<MainMenuController>();
    GameController* game = gc.Get();
    if (!game) return;
    currentIndex = game->playerRimsIndex;
    Tint(currentIndex, selectedColor);
    // Money equal to the price is enough; the note is shown in the opposite case to the button.
    const bool canBuy = game->playerMoney() >= game->rimCost;
    if (auto* buy = applyButton.Get()) buy->interactable = canBuy;
    if (auto* note = applyText.Get()) note->enabled = !canBuy;
}

void RimsMenu::OnDisabled() {
    // The question's answers call back into this panel, so it goes first; then the preview is
    // undone.
    if (auto* open = question_.Get()) open->Destroy();
    question_.Reset();
    CancelRimChanges();
}

void RimsMenu::Tint(int index, const Color& color) {
    if (index < 0 || index >= buttonCount_) return;
    if (auto* image = buttons[index].Get()) image->color = color;
}

void RimsMenu::ShowRims(int index) {
    RimsManager* rims = RimsManager::instance;
    if (!rims) return;
    SpriteRef sprite = rims->SpriteAt(index);
    if (!sprite) return;
    if (auto* front = rimsFRenderer.Get()) front->sprite = sprite;
    if (auto* rear = rimsBRenderer.Get()) rear->sprite = sprite;
}

void RimsMenu::ChangeRims(int index) {
    if (index < 0 || index >= kMaxButtons) return;
    ShowRims(index);
    // The old button is cleared before the new one is lit: when index equals currentIndex, the
    // other order would leave it unselected.
    Tint(currentIndex, unselectedColor);
    currentIndex = index;
    Tint(index, selectedColor);
}

void RimsMenu::CancelRimChanges() {
    GameController* game = gc.Get();
    if (!game) return;
    ShowRims(game->playerRimsIndex);
    Tint(currentIndex, unselectedColor);
    currentIndex = game->playerRimsIndex;
    Tint(currentIndex, selectedColor);
}

void RimsMenu::ApplyChanges() {
    GameController* game = gc.Get();
    if (!game) return;
    if (game->playerMoney() < game->rimCost) {
        Warn(mainMenuControl, "Not Enough Money !");
        return;
    }
    if (currentIndex == game->playerRimsIndex) {
        Warn(mainMenuControl, "You already have this rims !");
        return;
    }
    question_ = AskToPay(engine(), popUp, popUpParent.Get(), game->rimCost, [this] { ConfirmChanges(); },
                         [this] { CancelPopUp(); });
}

void RimsMenu::ConfirmChanges() {
    GameController* game = gc.Get();
    if (!game) return;
    Pay(*game, game->rimCost);
    // Stored before the save, so the new design is what gets saved, and before the panel closes,
    // because OnDisabled puts back whatever playerRimsIndex holds.
    game->playerRimsIndex = currentIndex;
    SaveAndRecheck(engine(), *game);
    if (auto* garage = garageMenu.Get()) garage->SetActive(true);
    object().SetActive(false);
}

// Nothing has been paid or stored yet, so the tried design stays on the wheels and selected.
void RimsMenu::CancelPopUp() {}

}  // namespace dr
