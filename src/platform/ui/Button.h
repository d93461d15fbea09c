#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace dr::ui {

/// A pressable interface control. A click fires on release over the same button, once per
/// press, and only while the button is interactable.
class Button : public Selectable {
public:
    std::vector<std::function<void()>> onClick;

    /// Runs every onClick handler in order, as a click does; nothing when not interactable.
    /// A handler may change the list or destroy the button.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace dr::ui
