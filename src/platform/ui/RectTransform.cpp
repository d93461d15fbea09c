/*
 * Works out an element's rectangle from its parent's, and fetches its screen bounds on demand by
 * running a fresh layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace dr::ui {

// For a parent 0 to 1600 wide, anchors 0 and 1, pivot 0.5 and sizeDelta -40, the width is 1560,
// the pivot lands at 800 and the left edge at 20.
UiRect RectTransform::ComputeRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                  Vec2 anchoredPosition, Vec2 sizeDelta) {
    const Vec2 lo{parent.min.x + anchorMin.x * parent.size.x, parent.min.y + anchorMin.y * parent.size.y};
    const Vec2 hi{parent.min.x + anchorMax.x * parent.size.x, parent.min.y + anchorMax.y * parent.size.y};
    const Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    const Vec2 anchorPoint{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vec2 pivotAt = anchorPoint + anchoredPosition;
    return {{pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y}, size};
}

void RectTransform::SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 offset, std::optional<Vec2> pivotAt) {
    anchorMin = anchorMax = anchor;
    // Without `pivotAt` the pivot equals the anchor, so anchor {1, 0} puts the element's own
    // bottom-right corner in the parent's.
    pivot = pivotAt.value_or(anchor);
    sizeDelta = size;
    anchoredPosition = offset;
}

std::optional<UiRect> RectTransform::ComputeScreenRect() const {
    Canvas* canvas = Canvas::RootCanvasOf(object());
    if (!canvas || !object().activeInHierarchy()) return std::nullopt;
    canvas->Layout();
    return screenRect_;
}

}  // namespace dr::ui
