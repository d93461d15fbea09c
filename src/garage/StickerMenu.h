#pragma once

#include <array>

#include "core/PopUp.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/scene2d/SpriteRenderer.h"

namespace dr {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
class GameController;
class MainMenuController;

/// The garage's decal shop: try a decal on the garage car, buy it for `stickerCost`, or pay
/// `stickerRemoveCost` to take the owned one off.
class StickerMenu : public Behaviour {
public:
    /// The decal index that means "no decal".
    static constexpr int kNoSticker = 14;
    static constexpr int kMaxButtons = 14;

    /// The garage car's decal layer (the preview); taken from the garage car (tag "MenuCar")
    /// when the panel opens, unless the scene set it.
    Ref<SpriteRenderer> stickerRenderer;
    /// The decal selected in the panel; 14 = none.
    int currentIndex = kNoSticker;
    /// The decal buttons' images (objects tagged "Decal", in the order found): button i is decal i.
    std::array<Ref<ui::Image>, kMaxButtons> buttons{};
    Color selectedColor{1.0f, 0.56f, 0.12f, 1};
    Color unselectedColor{0.22f, 0.25f, 0.31f, 1};
    /// The removal note's tint while removal is not possible.
    Color disabledColor{0.55f, 0.57f, 0.62f, 1};
    Ref<ui::Button> applyButton;
    Ref<ui::Text> applyButtonText;
    Ref<ui::Button> removeButton;
    Ref<ui::Text> removeButtonText;
    Ref<SceneObject> garageMenu;
    TemplateRef popUp;
    Ref<SceneObject> popUpParent;
    Ref<MainMenuController> mainMenuControl;
    Ref<GameController> gc;

    /// A decal button: try decal `index` on the car.
    void changeSticker(int index);
    /// Refuses with "Choose A Decal !", "Not Enough Money !" or "You already have this decal !"
    /// (checked in that order), else asks the price question.
    void applySticker();
    /// Asks the removal price question (the button is only usable when removal is possible).
    void removeSticker();
    /// Back to the owned decal (or to none).
    void cancelStickerChange();
    void applyStickerConfirmed();
    void removeStickerConfirmed();
    void CancelPopUp();

    /// How many decal buttons the panel found when it opened.
    int buttonCount() const { return buttonCount_; }

    void OnEnabled() override;
    /// Closing without buying takes the preview off the car, and any open question with it.
    void OnDisabled() override;

private:
    void Tint(int index, const Color& color);
    void ShowDecal(int index);
    int buttonCount_ = 0;
    Ref<PopUp> question_;
};

}  // namespace dr
