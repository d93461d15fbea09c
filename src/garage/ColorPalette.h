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
class MenuCar;

/// The garage's preset paint panel: pick the part of the car, try preset colours on the
/// garage car, buy the whole preview for one `normalColorCost`.
class ColorPalette : public Behaviour {
public:
    /// The part being painted.
    enum class bodyParts { Body = 0, Rim = 1, Break = 2, Disc = 3, Decals = 4 };
    static constexpr int kPaletteSize = 14;

    /// Reset to `Body` each time the panel opens.
    bodyParts bodyPart = bodyParts::Body;

    /// The garage car's layers, the preview. Taken from the garage car (tag "MenuCar") each
    /// time the panel opens.
    Ref<SpriteRenderer> BodySR, RimFrontSR, RimRearSR, BreakFrontSR, BreakRearSR, DiscFrontSR, DiscRearSR, DecalSR;

    /// Highlight marks of the five part buttons.
    Ref<ui::Image> bodyButtonImg, discButtonImg, breakButtonImg, rimsButtonImg, decalsButtonImg;
    Ref<ui::Button> applyButton;
    /// Shown beside the buy button while the price cannot be paid.
    Ref<ui::Text> applyButtonText;
    /// The garage menu to return to after a purchase.
    Ref<SceneObject> garageMenu;
    /// The confirmation pop-up template and where its copies go.
    TemplateRef popUp;
    Ref<SceneObject> popUpParent;

    Ref<GameController> gc;
    Ref<MenuCar> mCar;
    Ref<MainMenuController> mainMenuControl;

    /// The preset colours (scene data) and the container of the colour buttons: image i
    /// under it, in hierarchy order, gets colour i.
    std::array<Color, kPaletteSize> paletteColors{};
    Ref<SceneObject> colorPalette;

    /// Part button number 0..4: Body, Break, Decals, Disc, Rim; other numbers are ignored.
    void changePart(int partID);
    /// Gives the colour of `bucket` (a colour button's own image) to the selected part.
    void changeColor(ui::Image& bucket);
    /// The buy button: refuses with "Not Enough Money !", else asks the price question.
    void ApplyChangedColor();
    /// Puts the saved car paint back on the garage car; nothing is paid.
    void cancelColorChanges();
    void ResetPanel();
    /// The question's yes: pays, keeps all five preview colours, saves, back to the garage.
    void applyColorConfirmed();
    void CancelPopUp();

    /// The colour button last pressed (its image wears a ring), or none.
    ui::Image* selectedBucket() const { return selectedBucket_.Get(); }

    void OnCreated() override;
    void OnEnabled() override;
    /// A panel that closes without a purchase takes its preview off the garage car, and its
    /// open question with it.
    void OnDisabled() override;

private:
    void TakeLayers();
    void MarkBucket(ui::Image* bucket);
    Ref<ui::Image> selectedBucket_;
    Ref<PopUp> question_;
};

}  // namespace dr
