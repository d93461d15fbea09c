#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace dr::ui {

class RectTransform;

/// A bar with a value between `minValue` and `maxValue`: dragging along it sets the value, and
/// the game can set it (the race's position bar). It shows the value through its fill (whose
/// anchors run from the start to the value) and its handle (anchored at the value).
class Slider : public Selectable {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    /// The part that grows with the value, a child stretched over the bar; optional.
    Ref<RectTransform> fillRect;
    /// The knob, a child placed at the value; optional.
    Ref<RectTransform> handleRect;
    /// Called with the new value after each change (by dragging or by SetValue). Called every
    /// frame while dragging: the handlers must not change this list.
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return Clamped(value_); }
    /// Sets the value (limited to the range, rounded if whole numbers) and tells the handlers
    /// if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    /// Puts the fill's and handle's anchors at the value (the interface does it before each
    /// layout).
    void UpdateVisuals();

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clamped(float v) const;
    void SetFromPointer(const PointerEvent& e);
    float value_ = 0;
};

}  // namespace dr::ui
