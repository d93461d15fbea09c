#pragma once

#include <cstddef>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace dr::ui {

class Graphic;
class Selectable;
class Slider;
class TextInput;

/// The interface components found on one object, kept by its RectTransform so that a layout
/// does not search the object's components every frame. Found again when the object's
/// component count changes (components are only ever added).
struct UiParts {
    std::size_t componentCount = static_cast<std::size_t>(-1);
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    Slider* slider = nullptr;
    TextInput* textInput = nullptr;
    bool hasControls = false;
};

/// The layout rectangle of an interface element inside its parent's rectangle. Canvas units,
/// y up. The anchors are fractions (0..1) of the parent's width and height: between anchorMin
/// and anchorMax the element stretches with its parent, and `sizeDelta` is added to that
/// stretched size. The pivot is the element's own reference point (0,0 its bottom-left corner,
/// 1,1 its top-right); `anchoredPosition` is the pivot's offset from the anchor point (the
/// anchors' box, at the pivot's fractions). The object's local rotation (degrees) and local
/// scale (x, y) turn and scale the element about its pivot, children with it; the object's
/// local position is not used.
class RectTransform : public dr::Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Canvas units.
    Vec2 anchoredPosition{};
    /// Canvas units added to the anchored size (the whole size when both anchors coincide).
    Vec2 sizeDelta{100, 100};

    /// The element's rectangle for a parent rectangle.
    static UiRect ComputeRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                              Vec2 sizeDelta);
    UiRect ComputeRect(const UiRect& parent) const {
        return ComputeRect(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    }
    /// The pivot's place in a rectangle made by ComputeRect.
    Vec2 PivotPoint(const UiRect& rect) const {
        return {rect.min.x + pivot.x * rect.size.x, rect.min.y + pivot.y * rect.size.y};
    }

    /// Fills the parent (anchors 0..1, no size offset, centred pivot, no offset).
    void SetStretch();
    /// Anchors, pivot and offset at one point of the parent (e.g. {1, 0} the bottom-right
    /// corner), with a fixed size.
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 offset = {}, std::optional<Vec2> pivotAt = std::nullopt);

    /// The element's rectangle in its own space after the latest layout (canvas units).
    const UiRect& rect() const { return rect_; }
    /// Its bounds on the screen after the latest layout (pixels, origin top-left, y down).
    const UiRect& screenRect() const { return screenRect_; }
    /// Lays out the element's canvas now and returns the element's bounds on the screen;
    /// empty if it is not inside an active canvas.
    std::optional<UiRect> ComputeScreenRect() const;

private:
    friend class Canvas;
    UiRect rect_{};
    UiRect screenRect_{};
    UiParts parts_;
};

}  // namespace dr::ui
