/*
 * Runs the decal panel: opening it collects the buttons and starts from the owned decal, a button
 * press previews a decal on the car, and buying or removing goes through a price question whose
 * confirmation changes the saved game. currentIndex holds the preview while playerStickerIndex
 * holds the owned decal, and the two can differ until a purchase is confirmed or the preview is
 * cancelled. Closing the panel runs the cancel path as well.
 */
#include "garage/StickerMenu.h"

#include <vector>

#include "core/GameController.h"
#include "garage/MenuCar.h"
#include "garage/ShopSupport.h"
#include "garage/StickerManager.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dr {

void StickerMenu::OnEnabled() {
    // 1. the game controller and the decal buttons, in the order found
    gc = GameController::instance;
    std::vector<SceneObject*> found;
    engine().FindAllWithTag("Decal", found);
    buttons = {};
    buttonCount_ = 0;
    for (SceneObject* button : found) {
        // An object without an image takes no slot, so the buttons found after it move down by one
        // index.
        if (buttonCount_ >= kMaxButtons) break;
        ui::Image* image = button->GetComponent<ui::Image>();
        if (!image) continue;
        buttons[buttonCount_++] = image;
        image->color = unselectedColor;
    }
    if (!stickerRenderer)
        if (SceneObject* car = engine().FindWithTag("MenuCar"))
            if (auto* menuCar = car->GetComponent<MenuCar>()) stickerRenderer = menuCar->stickerR;
    // 2. the main menu
    if (SceneObject* menu = engine().FindWithTag("MainMenuControl")) mainMenuControl = menu->GetComponent<MainMenuController>();
    GameController* game = gc.Get();
    if (!game) return;
    // 3. start from the owned decal
    currentIndex = game->playerStickerIndex;
    // 4. the remove button
    bool canRemove = false;
    if (currentIndex != kNoSticker) {
        Tint(currentIndex, selectedColor);
        // Removal needs both an owned decal and its price: owning decal 3 with 400 in hand and a
        // cost of 500 leaves the button off and its note showing.
        canRemove = game->playerMoney() >= game->stickerRemoveCost;
    }
    if (auto* remove = removeButton.Get()) remove->interactable = canRemove;
    if (auto* note = removeButtonText.Get()) note->enabled = !canRemove;
    // 5. the buy button
    const bool canBuy = game->playerMoney() >= game->stickerCost;
    if (auto* buy = applyButton.Get()) buy->interactable = canBuy;
    if (auto* note = applyButtonText.Get()) note->enabled = !canBuy;
}

void StickerMenu::OnDisabled() {
    // The question goes first, so it can't be answered once the panel has closed.
    if (auto* open = question_.Get()) open->Destroy();
    question_.Reset();
    cancelStickerChange();
}

void StickerMenu::Tint(int index, const Color& color) {
    // This also covers "no decal": 14 is never below buttonCount_, which is at most 14, so nothing
    // is tinted.
    if (index < 0 || index >= buttonCount_) return;
    if (auto* image = buttons[index].Get()) image->color = color;
}

void StickerMenu::ShowDecal(int index) {
    SpriteRenderer* layer = stickerRenderer.Get();
    StickerManager* stickers = StickerManager::instance;
    if (!layer || !stickers) return;
    SpriteRef sprite = stickers->SpriteAt(index);
    if (!sprite) return;
    layer->sprite = sprite;
    // A cancel or a removal may have switched the layer off, so showing a decal turns it on again.
    layer->enabled = true;
}

void StickerMenu::changeSticker(int index) {
    if (index < 0 || index >= kNoSticker) return;
    ShowDecal(index);
    // The old mark goes before the new one is set, so pressing the selected button again leaves it
    // marked.
    if (currentIndex != kNoSticker) Tint(currentIndex, unselectedColor);
    currentIndex = index;
    Tint(index, selectedColor);
}

void StickerMenu::cancelStickerChange() {
    if (currentIndex != kNoSticker) Tint(currentIndex, unselectedColor);
    GameController* game = gc.Get();
    if (!game) return;
    if (game->playerStickerIndex == kNoSticker) {
        if (auto* layer = stickerRenderer.Get()) layer->enabled = false;
        if (auto* remove = removeButton.Get()) remove->interactable = false;
        if (auto* note = removeButtonText.Get()) note->color = disabledColor;
        // The cancelled preview is no longer the selection: a later buy asks for a decal
        // instead of charging for one the car does not show.
        currentIndex = kNoSticker;
    } else {
        ShowDecal(game->playerStickerIndex);
        currentIndex = game->playerStickerIndex;
        Tint(currentIndex, selectedColor);
    }
}

void StickerMenu::applySticker() {
    GameController* game = gc.Get();
    if (!game) return;
    if (currentIndex == kNoSticker) {
        Warn(mainMenuControl, "Choose A Decal !");
        return;
    }
    // Money is checked before ownership, so buying the owned decal with too little money reports
    // the money.
    if (game->playerMoney() < game->stickerCost) {
        Warn(mainMenuControl, "Not Enough Money !");
        return;
    }
    if (currentIndex == game->playerStickerIndex) {
        Warn(mainMenuControl, "You already have this decal !");
        return;
    }
    // The question is kept in question_ so that OnDisabled can take it down with the panel.
    question_ = AskToPay(engine(), popUp, popUpParent.Get(), game->stickerCost, [this] { applyStickerConfirmed(); },
                         [this] { CancelPopUp(); });
}

void StickerMenu::applyStickerConfirmed() {
    GameController* game = gc.Get();
    if (!game) return;
    if (auto* remove = removeButton.Get()) remove->interactable = true;
    if (auto* note = removeButtonText.Get()) note->color = Color::White();
    Pay(*game, game->stickerCost);
    game->playerStickerIndex = currentIndex;
    SaveAndRecheck(engine(), *game);
    if (auto* garage = garageMenu.Get()) garage->SetActive(true);
    // Closing leads to cancelStickerChange, which goes back to the owned decal. playerStickerIndex
    // must already hold the new decal by now, or the purchase would vanish from the car.
    object().SetActive(false);
}

void StickerMenu::removeSticker() {
    GameController* game = gc.Get();
    if (!game) return;
    Tint(game->playerStickerIndex, unselectedColor);
    // The removal's question keeps the template's own place.
    question_ = AskToPay(engine(), popUp, popUpParent.Get(), game->stickerRemoveCost,
                         [this] { removeStickerConfirmed(); }, [this] { CancelPopUp(); }, false);
}

void StickerMenu::removeStickerConfirmed() {
    GameController* game = gc.Get();
    if (!game) return;
    if (auto* layer = stickerRenderer.Get()) layer->enabled = false;
    if (auto* remove = removeButton.Get()) remove->interactable = false;
    if (auto* note = removeButtonText.Get()) note->color = disabledColor;
    // Cleared before the save below, so the stored game holds the removal together with its
    // payment.
    game->playerStickerIndex = kNoSticker;
    Pay(*game, game->stickerRemoveCost);
    SaveAndRecheck(engine(), *game);
    // A decal tried before the removal no longer shows on the car: nothing stays marked.
    Tint(currentIndex, unselectedColor);
    currentIndex = kNoSticker;
}

// Declining charges nothing and leaves the preview on the car.
void StickerMenu::CancelPopUp() {}

}  // namespace dr
