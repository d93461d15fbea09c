#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace dr::ui {

/// Press-and-hold callbacks for controls that act while they are held (the gas pedal, the
/// shift pedal). Each pointer is followed on its own, so two fingers can hold two controls at
/// once; `onPointerDown` runs when the first pointer presses the control and `onPointerUp`
/// when the last one holding it lifts, wherever that happens on the screen.
class PointerHandler : public Selectable {
public:
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;
    /// A holding pointer moved; the event's normalized position says where over the control.
    std::vector<std::function<void(const PointerEvent&)>> onDrag;

    /// Where the latest press or move of a holding pointer was.
    const PointerEvent& lastEvent() const { return lastEvent_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void ReleaseAllPointers() override;

private:
    PointerEvent lastEvent_;
};

}  // namespace dr::ui
