/*
 * Keeps one bit per pointer in two masks, holding and inside, and derives the control's state and
 * tint from them on request. Nothing is cached, so a change of `interactable` shows at the next
 * ApplyTint.
 */
#include "platform/ui/Selectable.h"

#include <bit>

#include "platform/SceneObject.h"

namespace dr::ui {

bool Selectable::IsInteractable() const { return interactable && object().activeInHierarchy(); }

Selectable::State Selectable::currentState() const {
    if (!interactable) return State::Disabled;
    // The same pointer must hold and be inside: a finger dragged off no longer looks pressed,
    // though isPressed() stays true.
    if ((pressedPointers_ & insidePointers_) != 0) return State::Pressed;
    if (insidePointers_ != 0) return State::Highlighted;
    return State::Normal;
}

Color Selectable::CurrentTint() const {
    switch (currentState()) {
        case State::Highlighted: return colors.highlightedColor;
        case State::Pressed: return colors.pressedColor;
        case State::Disabled: return colors.disabledColor;
        case State::Normal: break;
    }
    return colors.normalColor;
}

int Selectable::pressCount() const { return std::popcount(pressedPointers_); }

void Selectable::ApplyTint() {
    if (Image* target = targetGraphic.Get()) target->SetStateTint(CurrentTint());
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    // Bit is 0 for pointers outside 0..31, so they change neither mask.
    pressedPointers_ |= Bit(e.pointer);
    insidePointers_ |= Bit(e.pointer);
}

// The inside bit stays, so a hovering mouse returns to Highlighted.
void Selectable::OnPointerUp(const PointerEvent& e) { pressedPointers_ &= ~Bit(e.pointer); }

void Selectable::OnPointerEnter(int pointer) { insidePointers_ |= Bit(pointer); }

void Selectable::OnPointerExit(int pointer) { insidePointers_ &= ~Bit(pointer); }

void Selectable::ReleaseAllPointers() {
    pressedPointers_ = 0;
    insidePointers_ = 0;
}

}  // namespace dr::ui
