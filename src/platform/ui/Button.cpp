/*
 * Runs the click handlers, from a pointer or from code, only while interactable.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Handlers.h"

namespace dr::ui {

void Button::Click() {
    if (!interactable) return;
    RunHandlers(onClick, *this);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Click();
}

}  // namespace dr::ui
