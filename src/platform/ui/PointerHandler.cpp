/*
 * Compares the pressed-pointer mask before and after each change, so that the down and up
 * callbacks run once per hold, however many fingers share it.
 */
#include "platform/ui/PointerHandler.h"

#include "platform/ui/Handlers.h"

namespace dr::ui {

void PointerHandler::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    const bool first = !isPressed();
    Selectable::OnPointerDown(e);
    lastEvent_ = e;
    if (first) RunHandlers(onPointerDown, *this);
}

void PointerHandler::OnPointerUp(const PointerEvent& e) {
    // Checks the mask, not interactability, so a control disabled while held still reports its
    // release.
    if ((pressedPointers_ & Bit(e.pointer)) == 0) return;
    Selectable::OnPointerUp(e);
    lastEvent_ = e;
    if (!isPressed()) RunHandlers(onPointerUp, *this);
}

void PointerHandler::OnDrag(const PointerEvent& e) {
    if ((pressedPointers_ & Bit(e.pointer)) == 0) return;
    lastEvent_ = e;
    RunHandlersInPlace(onDrag, e);
}

void PointerHandler::ReleaseAllPointers() {
    const bool wasPressed = isPressed();
    Selectable::ReleaseAllPointers();
    if (wasPressed) RunHandlers(onPointerUp, *this);
}

}  // namespace dr::ui
