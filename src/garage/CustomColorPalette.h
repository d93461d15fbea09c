#pragma once

#include <memory>
#include <optional>

#include "core/PopUp.h"
#include "garage/HsvColorField.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/render/RgbaImage.h"
#include "platform/scene2d/Screen.h"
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

/// The garage's free colour picker: pick the part, drag over the colour field, try the colour
/// under the finger on the garage car, buy the whole preview for one `customColorCost`.
class CustomColorPalette : public Behaviour {
public:
    enum class bodyParts { Body = 0, Rim = 1, Break = 2, Disc = 3, Decals = 4 };

    /// Kept between openings.
    bodyParts bodyPart = bodyParts::Body;

    /// The garage car's layers, the preview; taken from the garage car each time the panel opens.
    Ref<SpriteRenderer> BodySR, RimFrontSR, RimRearSR, BreakFrontSR, BreakRearSR, DiscFrontSR, DiscRearSR, DecalSR;

    Ref<ui::Image> bodyButtonImg, discButtonImg, breakButtonImg, rimsButtonImg, decalsButtonImg;
    Ref<ui::Button> applyButton;
    Ref<ui::Text> applyButtonText;
    Ref<SceneObject> garageMenu;
    TemplateRef popUp;
    Ref<SceneObject> popUpParent;

    Ref<GameController> gc;
    Ref<MenuCar> mCar;
    Ref<MainMenuController> mainMenuControl;

    /// The colour field (scene data); `hsvColorImg` shows it and `picker` is the cursor mark,
    /// a child of the field's element placed by its anchored position.
    std::shared_ptr<const HsvColorField> hsvTexture;
    Ref<ui::Image> hsvColorImg;
    Ref<SceneObject> picker;
    /// The field at exactly the on-screen size of `hsvColorImg`, one image pixel per screen
    /// pixel; made on the first opening and again after every change of the window's size.
    std::optional<RgbaImage> scaledHsvTexture;
    /// The on-screen size of `hsvColorImg`, whole pixels.
    int rectWidth = 0;
    int rectHeight = 0;
    Color chosenColor{0, 0, 0, 1};
    bool visible = false;
    /// The last touch on the colour field, screen pixels (origin top-left, y down).
    Vec2 pointerPosition{};

    void changePart(int partID);
    /// Gives `chosenColor` to the selected part.
    void changeColor();
    void applyCustomColor();
    void cancelColorChanges();
    void applyCustomColorConfirmed();
    void CancelPopUp();
    /// The chosen colour follows the pointer over the field (every frame while shown).
    void UpdateCursor();
    /// `texture` at exactly targetX × targetY pixels.
    static RgbaImage Resize(const HsvColorField& texture, int targetX, int targetY);

    /// A press or a drag on the colour field at a screen point: the pointer the cursor
    /// follows. With `paint`, the colour found there is also tried on the car.
    void PointAt(Vec2 screenPosition, bool paint = true);
    /// The field pixel last read, x from the left and y from the bottom; (-1, -1) before any.
    Vec2 lastPixel() const { return lastPixel_; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    /// Makes `scaledHsvTexture` for the field's size on the screen now; false when the field is
    /// not laid out.
    bool MakeScaledField();
    void PlaceCursor(Vec2 localPixels);

    bool hasPointer_ = false;
    bool paintOnNextUpdate_ = false;
    bool fieldStale_ = false;
    Vec2 lastPixel_{-1, -1};
    Vec2 cursorUv_{0.5f, 0.0f};   // the cursor's place across the field, 0..1, y up
    Ref<PopUp> question_;
    // A new window size makes the field again (at the next frame, once laid out anew).
    ScreenResizeSubscription resized_{[this](int, int) { fieldStale_ = true; }};
};

}  // namespace dr
