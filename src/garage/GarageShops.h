#pragma once

#include <functional>

#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"

namespace dr {

class Engine;
class SceneObject;
class ColorPalette;
class CustomColorPalette;
class StickerMenu;
class RimsMenu;

/// What the menu scene hands the garage shops besides the garage panel.
struct GarageShopsOptions {
    /// Where the shops' confirmation pop-ups are placed (they fill it by their anchors); a
    /// full-screen element of the menu's canvas. Empty: the root of the garage panel's canvas.
    SceneObject* popUpParent = nullptr;
    /// The menu's yes/no pop-up template. Empty: the shops make their own
    /// (`MakeGaragePopUpTemplate`).
    TemplateRef popUpTemplate;
    /// Canvas units kept free at the top of the garage panel (for a bar of the menu that lies
    /// over it); 0 when the panel is already below the menu's bars.
    float topReserved = 0;
    /// When set, the chooser shows a "Back" button that calls it (the menu leaves the garage).
    std::function<void()> onBack;
};

/// The garage's objects made by `BuildGarageShops`, for the menu scene and the tests.
struct GarageShops {
    /// The chooser inside the garage panel (paint, custom paint, decals, rims): the panel every
    /// shop returns to after a purchase or a cancel. Shown; the four shop panels start hidden.
    Ref<SceneObject> garageMenu;
    Ref<SceneObject> paintPanel;
    Ref<SceneObject> customPaintPanel;
    Ref<SceneObject> stickerPanel;
    Ref<SceneObject> rimsPanel;
    Ref<ColorPalette> colorPalette;
    Ref<CustomColorPalette> customColorPalette;
    Ref<StickerMenu> stickerMenu;
    Ref<RimsMenu> rimsMenu;
    /// The pop-up template the shops copy (the given one, or their own).
    TemplateRef popUpTemplate;
};

/// The yes/no pop-up: a dimmed full-size backdrop that swallows presses, a centred box with
/// the question (bold tags drawn bold) and the buttons "PopUpYes" and "PopUpNo", bound to the
/// pop-up's two answers, and the hidden advertising panel with its two texts.
TemplateRef MakeGaragePopUpTemplate();

/// Makes the paint shop, the colour picker, the decal shop and the rims shop with their
/// chooser inside `garagePanel` (an interface element of the menu's canvas: the panel the
/// menu's `OpenGarageMenu` shows). The shops find the garage car by the tag "MenuCar" and the
/// main menu by "MainMenuControl" when they open, so those may be made before or after.
///
/// Layout: one card at a time, 660 canvas units wide (less on a narrower panel), against the
/// panel's right edge, as tall as the panel up to 660 units and centred in it; the rest of the
/// panel is left to the garage car. Opening the garage always shows the chooser.
///
/// Object names, for input scripts and tests:
/// - chooser "GarageChooser": "GaragePaintButton", "GarageCustomPaintButton",
///   "GarageDecalsButton", "GarageRimsButton" (and "GarageChooserBack" with `onBack`);
/// - preset paint "PaintShop": "PaintBack", "PaintPart0".."PaintPart4" (body, brakes, decal,
///   discs, rims), "PaintSwatch0".."PaintSwatch13", "PaintCancel" (labelled Reset: the
///   preview goes, the shop stays), "PaintBuy", the note "PaintNote";
/// - colour picker "CustomPaintShop": "PickerBack", "PickerPart0".."PickerPart4",
///   "PickerField" (press or drag: the colour under the finger goes on the selected part),
///   "PickerPaint" (the chosen colour on the selected part), "PickerCancel", "PickerBuy",
///   "PickerNote";
/// - decals "DecalShop": "DecalBack", "Decal0".."Decal13" (tagged "Decal"), "DecalRemove",
///   the note "DecalRemoveNote", "DecalCancel", "DecalBuy", "DecalNote";
/// - rims "RimsShop": "RimsBack", "Rims0".."Rims13" (tagged "Rims"), "RimsCancel",
///   "RimsBuy", "RimsNote";
/// - a question (the shops' own template): "PopUpYes", "PopUpNo".
/// "Back" closes a shop without buying: its preview leaves the car.
GarageShops BuildGarageShops(Engine& engine, SceneObject& garagePanel, const GarageShopsOptions& options = {});

}  // namespace dr
