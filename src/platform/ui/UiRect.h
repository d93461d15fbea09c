#pragma once

#include <algorithm>

#include "platform/Math.h"

namespace dr::ui {

/// An axis-aligned rectangle. In canvas space: canvas units, y up, `min` the bottom-left corner.
/// On the screen: pixels, y down, `min` the top-left corner.
struct UiRect {
    Vec2 min{};
    Vec2 size{};

    constexpr Vec2 max() const { return {min.x + size.x, min.y + size.y}; }
    constexpr Vec2 center() const { return {min.x + 0.5f * size.x, min.y + 0.5f * size.y}; }
    constexpr float width() const { return size.x; }
    constexpr float height() const { return size.y; }
    /// Edges included.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend constexpr bool operator==(const UiRect&, const UiRect&) = default;
};

/// Where a pointer event happened, as a control receives it.
struct PointerEvent {
    /// 0 the mouse, 1.. the fingers (each keeps its id while it touches).
    int pointer = 0;
    /// Output pixels, origin top-left, y down.
    Vec2 screenPosition{};
    /// In the receiving element's own rectangle space (canvas units, y up).
    Vec2 localPosition{};
    /// 0..1 across the receiving element's rectangle (may lie outside while dragging).
    Vec2 normalizedPosition{};
};

}  // namespace dr::ui
