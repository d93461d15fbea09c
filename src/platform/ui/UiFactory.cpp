/*
 * Builds interface elements in layers: CreateElement makes a child object with a RectTransform,
 * CreateImage and CreateText add a graphic to it, and the widget functions start from an image,
 * put the control on the same object and make the image its target graphic. Labels, fills, handles
 * and field texts are child objects. The returned references are to components the new objects
 * hold, so the caller can place and adjust the widget afterwards.
 */
#include "platform/ui/UiFactory.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace dr::ui {

Canvas& CreateCanvas(Engine& engine, std::string name, Vec2 referenceResolution, int sortOrder) {
    SceneObject& object = engine.CreateObject(std::move(name));
    RectOf(object);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = referenceResolution;
    canvas.sortOrder = sortOrder;
    return canvas;
}

RectTransform& RectOf(SceneObject& object) {
    // Looks before adding, so calling it again on an object these helpers made gives the same
    // rectangle, not a second one.
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

SceneObject& CreateElement(SceneObject& parent, std::string name) {
    SceneObject& object = parent.engine().CreateObject(std::move(name), &parent);
    RectOf(object);
    return object;
}

Image& CreateImage(SceneObject& parent, std::string name, Color color, ImageShape shape) {
    SceneObject& object = CreateElement(parent, std::move(name));
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.shape = shape;
    image.cornerRadius = look::kCornerRadius;
    return image;
}

Text& CreateText(SceneObject& parent, std::string name, std::string text, float fontSize, Color color,
                 TextAnchor alignment) {
    SceneObject& object = CreateElement(parent, std::move(name));
    Text& t = object.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    return t;
}

namespace {
Text& AddLabel(SceneObject& control, std::string label, float fontSize) {
    Text& text = CreateText(control, "Label", std::move(label), fontSize, look::kText);
    text.bold = true;
    // Stretched over the control, so the label follows when the caller resizes the control later.
    RectOf(text.object()).SetStretch();
    return text;
}
}  // namespace

Button& CreateButton(SceneObject& parent, std::string name, std::string label, std::function<void()> onClick,
                     float fontSize) {
    Image& image = CreateImage(parent, std::move(name), look::kAccent, ImageShape::RoundedRectangle);
    SceneObject& object = image.object();
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = image;
    // An empty std::function throws when called, so it is kept out of the list; a button made
    // without one simply has no handlers yet.
    if (onClick) button.onClick.push_back(std::move(onClick));
    if (!label.empty()) AddLabel(object, std::move(label), fontSize);
    return button;
}

PointerHandler& CreateHoldControl(SceneObject& parent, std::string name, std::string label, float fontSize) {
    Image& image = CreateImage(parent, std::move(name), look::kControl, ImageShape::RoundedRectangle);
    SceneObject& object = image.object();
    PointerHandler& handler = object.AddComponent<PointerHandler>();
    handler.targetGraphic = image;
    if (!label.empty()) AddLabel(object, std::move(label), fontSize);
    return handler;
}

Slider& CreateSlider(SceneObject& parent, std::string name, float minValue, float maxValue, bool withHandle) {
    Image& background = CreateImage(parent, std::move(name), look::kControl, ImageShape::RoundedRectangle);
    background.cornerRadius = 8;
    SceneObject& object = background.object();
    RectOf(object).sizeDelta = {400, 24};
    Slider& slider = object.AddComponent<Slider>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // Has to follow the range: against the default 0..1, a minimum of 5 would be stored as 1. No
    // handlers are attached yet, so nobody needs telling.
    slider.SetValueWithoutNotify(minValue);
    slider.targetGraphic = background;

    Image& fill = CreateImage(object, "Fill", look::kAccent, ImageShape::RoundedRectangle);
    fill.cornerRadius = 8;
    // Presses go through the fill to the background, which is on the object that has the Slider.
    fill.raycastTarget = false;
    RectTransform& fillRect = RectOf(fill.object());
    // UpdateVisuals rewrites only the anchors along the slider's direction, so the span across the
    // bar stays as set here.
    fillRect.SetStretch();
    slider.fillRect = fillRect;

    if (withHandle) {
        Image& handle = CreateImage(object, "Handle", look::kText, ImageShape::Circle);
        RectTransform& handleRect = RectOf(handle.object());
        // Spans the bar's height: 24 + 16 makes it 40 high, equal to its width, so the circle is
        // round at the default size. The x anchors are provisional; UpdateVisuals moves both to
        // the value.
        handleRect.anchorMin = {0, 0};
        handleRect.anchorMax = {0, 1};
        handleRect.sizeDelta = {40, 16};   // as wide as 40 units, 8 units taller than the bar on each side
        slider.handleRect = handleRect;
    }
    // Has to come after fillRect and handleRect are set. The value is at the minimum, so the fill
    // starts with its anchors together at 0 and the handle sits at the start.
    slider.UpdateVisuals();
    return slider;
}

TextInput& CreateTextInput(SceneObject& parent, std::string name, std::string placeholder, int characterLimit,
                           float fontSize) {
    Image& background = CreateImage(parent, std::move(name), look::kControl, ImageShape::RoundedRectangle);
    SceneObject& object = background.object();
    RectOf(object).sizeDelta = {480, 72};
    TextInput& input = object.AddComponent<TextInput>();
    input.characterLimit = characterLimit;
    input.targetGraphic = background;

    auto place = [](Text& t) {
        RectTransform& r = RectOf(t.object());
        r.SetStretch();
        // At the default width of 480 this leaves 448 for the text, and the padding stays the same
        // if the field is resized.
        r.sizeDelta = {-32, 0};   // 16 units of padding at each end
    };
    // Starts empty: TextInput::UpdateVisuals overwrites it from the field's own `text`, so a
    // preset name belongs in `input.text`, not here.
    Text& shown = CreateText(object, "Text", {}, fontSize, look::kText, TextAnchor::MiddleLeft);
    place(shown);
    input.textComponent = shown;
    Text& hint = CreateText(object, "Placeholder", std::move(placeholder), fontSize, look::kDimText, TextAnchor::MiddleLeft);
    place(hint);
    input.placeholder = hint;
    return input;
}

}  // namespace dr::ui
