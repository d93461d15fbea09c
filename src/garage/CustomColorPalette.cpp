#include "garage/CustomColorPalette.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "garage/MenuCar.h"
#include "garage/ShopSupport.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dr {

void CustomColorPalette::OnEnabled() {
    // 1. the game controller, the garage car and the main menu
    gc = GameController::instance;
    mCar = engine().FindFirst<MenuCar>();
    mainMenuControl = engine().FindFirst<MainMenuController>();
    if (MenuCar* car = mCar.Get()) TakeCarLayers(*this, *car);
    // 2. the field at its on-screen size, made once (and again when the window's size changes)
    if (!scaledHsvTexture) MakeScaledField();
    // 3. the buy button
    if (GameController* game = gc.Get()) {
        const bool canPay = game->playerMoney() >= game->customColorCost;
        if (auto* buy = applyButton.Get()) buy->interactable = canPay;
        if (auto* note = applyButtonText.Get()) note->enabled = !canPay;
    }
    // 4. the cursor
    visible = true;
    if (auto* cursor = picker.Get()) cursor->SetActive(true);
}

void CustomColorPalette::OnDisabled() {
    visible = false;
    if (auto* cursor = picker.Get()) cursor->SetActive(false);
    if (auto* open = question_.Get()) open->Destroy();
    question_.Reset();
    hasPointer_ = false;
    paintOnNextUpdate_ = false;
    // Closing without buying takes the preview off the garage car.
    cancelColorChanges();
}

void CustomColorPalette::OnFrame() {
    if (!visible) return;
    if (fieldStale_) {
        fieldStale_ = false;
        MakeScaledField();
    }
    UpdateCursor();
}

RgbaImage CustomColorPalette::Resize(const HsvColorField& texture, int targetX, int targetY) {
    return texture.Render(targetX, targetY);
}

bool CustomColorPalette::MakeScaledField() {
    ui::Image* image = hsvColorImg.Get();
    if (!image || !hsvTexture) return false;
    auto* rect = image->object().GetComponent<ui::RectTransform>();
    if (!rect) return false;
    const std::optional<ui::UiRect> onScreen = rect->ComputeScreenRect();
    if (!onScreen) return false;
    rectWidth = static_cast<int>(std::floor(onScreen->size.x));
    rectHeight = static_cast<int>(std::floor(onScreen->size.y));
    scaledHsvTexture = Resize(*hsvTexture, rectWidth, rectHeight);
    // The finger's old screen point means another place of the new field: wait for a new
    // touch. The chosen colour stays; the cursor goes back over the pixel it came from.
    hasPointer_ = false;
    paintOnNextUpdate_ = false;
    // Before any touch the cursor marks the starting colour, black, on the field's bottom edge.
    const ui::UiRect& own = rect->rect();
    auto* cursor = picker.Get();
    if (auto* cursorRect = cursor ? cursor->GetComponent<ui::RectTransform>() : nullptr)
        cursorRect->anchoredPosition = {(cursorUv_.x - 0.5f) * own.size.x, (cursorUv_.y - 0.5f) * own.size.y};
    return true;
}

void CustomColorPalette::PointAt(Vec2 screenPosition, bool paint) {
    pointerPosition = screenPosition;
    hasPointer_ = true;
    paintOnNextUpdate_ = paintOnNextUpdate_ || paint;
}

void CustomColorPalette::PlaceCursor(Vec2 localPixels) {
    ui::Image* image = hsvColorImg.Get();
    auto* rect = image ? image->object().GetComponent<ui::RectTransform>() : nullptr;
    SceneObject* cursor = picker.Get();
    auto* cursorRect = cursor ? cursor->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect || !cursorRect) return;
    const ui::UiRect& screen = rect->screenRect();
    const ui::UiRect& own = rect->rect();
    if (screen.size.x <= 0 || screen.size.y <= 0) return;
    // Screen pixels to the field's own canvas units.
    cursorRect->anchoredPosition = {localPixels.x * own.size.x / screen.size.x, localPixels.y * own.size.y / screen.size.y};
}

void CustomColorPalette::UpdateCursor() {
    // 1. no field, nothing
    if (!hsvTexture) return;
    ui::Image* image = hsvColorImg.Get();
    auto* rect = image ? image->object().GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) return;
    const ui::UiRect& screen = rect->screenRect();
    if (screen.size.x <= 0 || screen.size.y <= 0) return;
    // The field was laid out at another size since it was made (a window resize, a new
    // layout): make it again before reading it.
    if (static_cast<int>(std::floor(screen.size.x)) != rectWidth || static_cast<int>(std::floor(screen.size.y)) != rectHeight) {
        const Vec2 keep = pointerPosition;
        const bool touched = hasPointer_, paint = paintOnNextUpdate_;
        if (!MakeScaledField()) return;
        // a touch of this frame was measured against the layout now in place
        if (touched) PointAt(keep, paint);
    }
    // 2. the pointer: the last touch on the field, screen pixels; none yet, nothing
    if (!hasPointer_) return;
    // 3. outside the field (edges included in it): the colour and the cursor keep their last values
    const float left = screen.min.x, right = screen.min.x + screen.size.x;
    const float top = screen.min.y, bottom = screen.min.y + screen.size.y;
    const Vec2 p = pointerPosition;
    if (p.x < left || p.x > right || p.y < top || p.y > bottom) {
        paintOnNextUpdate_ = false;
        return;
    }
    // 4. the cursor, at the point in the field's own coordinates (from its centre, y up)
    const Vec2 centre = screen.center();
    PlaceCursor({p.x - centre.x, centre.y - p.y});
    // 5. the pixel under it, counted from the field's left and bottom edges. The last column
    // is rectWidth - 1 and the last row rectHeight - 1: a pointer on the right or top edge
    // reads the edge pixel, never one past the field.
    if (!scaledHsvTexture || scaledHsvTexture->width < 1 || scaledHsvTexture->height < 1) return;
    const int width = std::min(rectWidth, scaledHsvTexture->width);
    const int height = std::min(rectHeight, scaledHsvTexture->height);
    const int px = static_cast<int>(std::floor(std::clamp(p.x - left, 0.0f, static_cast<float>(width - 1))));
    const int py = static_cast<int>(std::floor(std::clamp(bottom - p.y, 0.0f, static_cast<float>(height - 1))));
    lastPixel_ = {static_cast<float>(px), static_cast<float>(py)};
    cursorUv_ = {(static_cast<float>(px) + 0.5f) / width, (static_cast<float>(py) + 0.5f) / height};
    // 6. the colour, opaque; the buy button can be pressed
    chosenColor = PixelFromBottom(*scaledHsvTexture, px, py);
    chosenColor.a = 1;
    if (auto* buy = applyButton.Get()) buy->interactable = true;
    if (paintOnNextUpdate_) changeColor();
    paintOnNextUpdate_ = false;
}

void CustomColorPalette::changePart(int partID) { PartOfButton(partID, bodyPart); }

void CustomColorPalette::changeColor() { PaintPart(*this, bodyPart, chosenColor); }

void CustomColorPalette::applyCustomColor() {
    GameController* game = gc.Get();
    if (!game) return;
    const int price = game->customColorCost;
    if (game->playerMoney() < price) {
        Warn(mainMenuControl, "Not Enough Money !");
        return;
    }
    question_ = AskToPay(engine(), popUp, popUpParent.Get(), price, [this] { applyCustomColorConfirmed(); },
                         [this] { CancelPopUp(); });
}

void CustomColorPalette::applyCustomColorConfirmed() {
    GameController* game = gc.Get();
    if (!game) return;
    Pay(*game, game->customColorCost);
    StorePreview(*this, *game);
    SaveAndRecheck(engine(), *game);
    if (auto* garage = garageMenu.Get()) garage->SetActive(true);
    object().SetActive(false);
}

void CustomColorPalette::CancelPopUp() {}

void CustomColorPalette::cancelColorChanges() {
    if (MenuCar* car = mCar.Get()) car->AssaignColors();
}

}  // namespace dr
