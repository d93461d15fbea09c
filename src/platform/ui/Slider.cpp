/*
 * Keeps one number inside a range and converts it to and from a position along a bar. Presses and
 * drags become a 0..1 position and then a value through SetValue, which limits it and runs the
 * handlers only on a change. UpdateVisuals goes the other way, from the value to anchors, and has
 * to run after a change for it to show.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Handlers.h"
#include "platform/ui/RectTransform.h"

namespace dr::ui {

float Slider::Clamped(float v) const {
    // The bounds may come in either order: with minValue 10 and maxValue 0, a position of 0.25
    // gives 7.5, and normalizedValue turns 7.5 back into 0.25.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp, so it is replaced first; both infinities also become the
    // lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    // Compared with what value() reports: with whole numbers and a value of 3, setting 3.2 rounds
    // to 3 and runs no handlers.
    if (next == Clamped(value_)) {
        value_ = next;
        return;
    }
    value_ = next;
    RunHandlersInPlace(onValueChanged, value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamped(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; };
    // When reversed, a t of 0.3 makes the fill span 0.7 to 1 and puts the handle at 0.7.
    if (RectTransform* fill = fillRect.Get()) {
        set(fill->anchorMin, axis, reversed ? 1 - t : 0);
        set(fill->anchorMax, axis, reversed ? 1 : t);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - t : t;
        set(handle->anchorMin, axis, at);
        set(handle->anchorMax, axis, at);
    }
}

void Slider::SetFromPointer(const PointerEvent& e) {
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight: t = e.normalizedPosition.x; break;
        case Direction::RightToLeft: t = 1 - e.normalizedPosition.x; break;
        case Direction::BottomToTop: t = e.normalizedPosition.y; break;
        case Direction::TopToBottom: t = 1 - e.normalizedPosition.y; break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    if ((pressedPointers_ & Bit(e.pointer)) != 0 && IsInteractable()) SetFromPointer(e);
}

}  // namespace dr::ui
