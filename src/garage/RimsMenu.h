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

/// The garage's rims shop: try a rims design on both wheels of the garage car and buy it for
/// `rimCost`.
class RimsMenu : public Behaviour {
public:
    static constexpr int kMaxButtons = 14;

    /// The garage car's rims layers (the preview); taken from the garage car (tag "MenuCar")
    /// when the panel opens, unless the scene set them.
    Ref<SpriteRenderer> rimsFRenderer;
    Ref<SpriteRenderer> rimsBRenderer;
    int currentIndex = 0;
    /// The rims buttons' images (objects tagged "Rims", in the order found): button i is design i.
    std::array<Ref<ui::Image>, kMaxButtons> buttons{};
    Color selectedColor{1.0f, 0.56f, 0.12f, 1};
    Color unselectedColor{0.22f, 0.25f, 0.31f, 1};
    Ref<ui::Button> applyButton;
    Ref<ui::Text> applyText;
    Ref<SceneObject> garageMenu;
    TemplateRef popUp;
    Ref<SceneObject> popUpParent;
    Ref<MainMenuController> mainMenuControl;
    Ref<GameController> gc;

    /// A rims button: try design `index` on both wheels.
    void ChangeRims(int index);
    /// Refuses with "Not Enough Money !" or "You already have this rims !" (in that order),
    /// else asks the price question.
    void ApplyChanges();
    /// Back to the owned design.
    void CancelRimChanges();
    void ConfirmChanges();
    void CancelPopUp();

    int buttonCount() const { return buttonCount_; }

    void OnEnabled() override;
    /// Closing without buying puts the owned rims back, and takes any open question with it.
    void OnDisabled() override;

private:
    void Tint(int index, const Color& color);
    void ShowRims(int index);
    int buttonCount_ = 0;
    Ref<PopUp> question_;
};

}  // namespace dr
