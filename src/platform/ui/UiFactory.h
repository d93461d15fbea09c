#pragma once

#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

namespace dr {
class Engine;
class SceneObject;
}  // namespace dr

/// Short ways for scene builders to make interface elements: each makes an object under
/// `parent` with a RectTransform (centred, 100 × 100 canvas units until the caller places it)
/// and the components of the widget, in the interface's usual look.
namespace dr::ui {

/// The interface's look: flat, rounded, one accent colour for what can be pressed now.
namespace look {
inline constexpr Color kAccent{1.0f, 0.56f, 0.12f, 1};
inline constexpr Color kPanel{0.10f, 0.12f, 0.16f, 0.92f};
inline constexpr Color kControl{0.22f, 0.25f, 0.31f, 1};
inline constexpr Color kText{0.97f, 0.97f, 0.98f, 1};
inline constexpr Color kDimText{0.70f, 0.72f, 0.76f, 1};
inline constexpr float kCornerRadius = 18;
}  // namespace look

/// A screen canvas on a new root object of the active scene.
Canvas& CreateCanvas(Engine& engine, std::string name, Vec2 referenceResolution = {1600, 720}, int sortOrder = 0);
/// The object's RectTransform, added if it has none.
RectTransform& RectOf(SceneObject& object);
/// An empty element (a panel to group others, shown or hidden whole).
SceneObject& CreateElement(SceneObject& parent, std::string name);
Image& CreateImage(SceneObject& parent, std::string name, Color color, ImageShape shape = ImageShape::Rectangle);
Text& CreateText(SceneObject& parent, std::string name, std::string text, float fontSize = 32,
                 Color color = look::kText, TextAnchor alignment = TextAnchor::MiddleCenter);
/// A rounded accent button with a centred label filling it; the image is its target graphic.
Button& CreateButton(SceneObject& parent, std::string name, std::string label, std::function<void()> onClick = {},
                     float fontSize = 36);
/// A rounded control that reports press and release (a pedal), with an optional label.
PointerHandler& CreateHoldControl(SceneObject& parent, std::string name, std::string label = {}, float fontSize = 32);
/// A bar with a background, a fill and a round handle (`withHandle`).
Slider& CreateSlider(SceneObject& parent, std::string name, float minValue = 0, float maxValue = 1,
                     bool withHandle = true);
/// A one-line field with its text and a placeholder.
TextInput& CreateTextInput(SceneObject& parent, std::string name, std::string placeholder, int characterLimit = 0,
                           float fontSize = 32);

}  // namespace dr::ui
