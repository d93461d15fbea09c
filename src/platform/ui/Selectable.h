#pragma once

#include <cstdint>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace dr::ui {

/// An interface element that takes pointer presses. The interface system finds the element
/// under a press (top-most graphic that catches pointers, then up through its parents to the
/// first object with controls) and tells every control on that object.
class PointerTarget : public dr::Component {
public:
    /// A pointer went down over the element.
    virtual void OnPointerDown(const PointerEvent&) {}
    /// The pointer that went down over it went up, wherever it is now.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// It went up over the same element it went down on: once per press.
    virtual void OnPointerClick(const PointerEvent&) {}
    /// The pointer that went down over it moved.
    virtual void OnDrag(const PointerEvent&) {}
    /// A pointer came over the element or left it (the mouse hovering; a pressing finger).
    virtual void OnPointerEnter(int pointer) {}
    virtual void OnPointerExit(int pointer) {}
};

/// The tints a control puts on its target graphic, multiplied with the graphic's own colour.
struct ColorBlock {
    Color normalColor = Color::White();
    /// The mouse is over it.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Not interactable: greyed and half transparent.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A control with the four looks normal, highlighted, pressed and disabled.
class Selectable : public PointerTarget {
public:
    enum class State : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    /// The image tinted for the control's state.
    Ref<Image> targetGraphic;
    ColorBlock colors;
    /// When not interactable, the other graphics inside the control (its label, an icon) are
    /// drawn at half opacity too.
    bool dimContentWhenDisabled = true;

    /// Interactable and on an active object.
    bool IsInteractable() const;
    State currentState() const;
    Color CurrentTint() const;
    /// A pointer holds it down (whether or not it is over it now).
    bool isPressed() const { return pressedPointers_ != 0; }
    /// Pointers holding it down.
    int pressCount() const;

    /// Puts the tint of the current state on the target graphic (the interface does it
    /// before every drawing).
    void ApplyTint();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(int pointer) override;
    void OnPointerExit(int pointer) override;
    /// Forgets every pointer (the interface lost its pointers: the window lost focus).
    virtual void ReleaseAllPointers();

protected:
    static std::uint32_t Bit(int pointer) { return pointer >= 0 && pointer < 32 ? 1u << pointer : 0u; }
    std::uint32_t pressedPointers_ = 0;
    std::uint32_t insidePointers_ = 0;
};

}  // namespace dr::ui
