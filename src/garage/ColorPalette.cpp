/*
 * Runs a paint panel that previews colours directly on the garage car and stores them only after a
 * paid confirmation. Opening looks up the game, car and menu, then resets the selection; a colour
 * press paints the selected part. Buying goes through a money check and a question whose yes pays,
 * stores and saves. Closing by either route reapplies the car's saved paint.
 */
#include "garage/ColorPalette.h"

#include <vector>

#include "core/GameController.h"
#include "garage/MenuCar.h"
#include "garage/ShopSupport.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dr {
namespace {

/// The ring that marks the colour button last pressed, canvas units.
constexpr float kSelectedRing = 5;

void Show(const Ref<ui::Image>& mark, bool shown) {
    if (auto* image = mark.Get()) image->enabled = shown;
}

}  // namespace

void ColorPalette::OnCreated() {
    bodyPart = bodyParts::Body;
    SceneObject* container = colorPalette.Get();
    if (!container) return;
    std::vector<ui::Image*> buckets;
    container->GetComponentsInChildren(buckets, true);
    // Stops at the shorter list: with 16 images and 14 colours, the last two images keep their own
    // colour.
    for (std::size_t i = 0; i < buckets.size() && i < paletteColors.size(); ++i) buckets[i]->color = paletteColors[i];
}

void ColorPalette::OnEnabled() {
    // The lookups come first because TakeLayers needs mCar and ResetPanel needs gc.
    gc = GameController::instance;
    if (SceneObject* car = engine().FindWithTag("MenuCar")) mCar = car->GetComponent<MenuCar>();
    if (SceneObject* menu = engine().FindWithTag("MainMenuControl")) mainMenuControl = menu->GetComponent<MainMenuController>();
    TakeLayers();
    ResetPanel();
}

void ColorPalette::OnDisabled() {
    // The question's callbacks hold this panel, so it must not stay open after the panel closes.
    if (auto* open = question_.Get()) open->Destroy();
    question_.Reset();
    cancelColorChanges();
}

void ColorPalette::TakeLayers() {
    if (MenuCar* car = mCar.Get()) TakeCarLayers(*this, *car);
}

void ColorPalette::ResetPanel() {
    if (GameController* game = gc.Get()) {
        // Having exactly the price is enough: at a cost of 500, 500 enables the button and 499
        // shows the note.
        const bool canPay = game->playerMoney() >= game->normalColorCost;
        if (auto* buy = applyButton.Get()) buy->interactable = canPay;
        if (auto* note = applyButtonText.Get()) note->enabled = !canPay;
    }
    bodyPart = bodyParts::Body;
    Show(bodyButtonImg, true);
    Show(discButtonImg, false);
    Show(breakButtonImg, false);
    Show(rimsButtonImg, false);
    Show(decalsButtonImg, false);
    MarkBucket(nullptr);
}

void ColorPalette::changePart(int partID) { PartOfButton(partID, bodyPart); }

void ColorPalette::changeColor(ui::Image& bucket) {
    PaintPart(*this, bodyPart, bucket.color);
    MarkBucket(&bucket);
    // Enabled even when the money does not suffice: the buy step checks again and says why.
    if (auto* buy = applyButton.Get()) buy->interactable = true;
}

void ColorPalette::MarkBucket(ui::Image* bucket) {
    // The old ring goes before the new one is drawn, so pressing the same bucket twice leaves it
    // marked. A null bucket just clears the mark.
    if (auto* old = selectedBucket_.Get()) old->outlineThickness = 0;
    selectedBucket_ = bucket;
    if (bucket) {
        bucket->outlineThickness = kSelectedRing;
        bucket->outlineColor = Color::White();
    }
}

void ColorPalette::ApplyChangedColor() {
    GameController* game = gc.Get();
    if (!game) return;
    const int price = game->normalColorCost;
    if (game->playerMoney() < price) {
        Warn(mainMenuControl, "Not Enough Money !");
        return;
    }
    question_ = AskToPay(engine(), popUp, popUpParent.Get(), price, [this] { applyColorConfirmed(); },
                         [this] { CancelPopUp(); });
}

void ColorPalette::applyColorConfirmed() {
    GameController* game = gc.Get();
    if (!game) return;
    Pay(*game, game->normalColorCost);
    StorePreview(*this, *game);
    SaveAndRecheck(engine(), *game);
    if (auto* garage = garageMenu.Get()) garage->SetActive(true);
    // Hiding comes last: OnDisabled reapplies the saved paint, so the preview has to be stored by
    // then or the car would lose it.
    object().SetActive(false);
}

// Answering no leaves the unpaid preview on the car, so the player can go on trying colours.
void ColorPalette::CancelPopUp() {}

void ColorPalette::cancelColorChanges() {
    if (MenuCar* car = mCar.Get()) car->AssaignColors();
}

}  // namespace dr
