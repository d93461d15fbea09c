#include "menus/AnchorAspectFitter.h"

#include "platform/Engine.h"
#include "platform/scene2d/Camera.h"
#include "platform/ui/RectTransform.h"

namespace dr {

void AnchorAspectFitter::Fit() {
    if (!rectT) rectT = GetComponent<ui::RectTransform>();
    ui::RectTransform* rect = rectT.Get();
    if (!rect) return;

    // 1. the screen's shape as the main camera sees it
    const Camera* camera = Camera::Main(engine());
    currentAspect = camera ? camera->aspect() : Screen::aspect();
    if (!(currentAspect > 0)) return;
    // 2. the anchors, and the element's height as a share of its parent's
    anchorMaxX = rect->anchorMax.x;
    anchorMaxY = rect->anchorMax.y;
    anchorMinX = rect->anchorMin.x;
    anchorMinY = rect->anchorMin.y;
    anchorY = anchorMaxY - anchorMinY;
    if (rect->pivot.x > 0) {
        // 3. anchored on its right: the right edge stays, the left one moves
        anchorX = anchorMaxX - anchorY / currentAspect;
        rect->anchorMin = {anchorX, anchorMinY};
        rect->anchorMax = {anchorMaxX, anchorMaxY};
    } else {
        // 4. anchored on its left: the right edge goes to the square width from the parent's left
        anchorX = anchorY / currentAspect;
        rect->anchorMin = {anchorMinX, anchorMinY};
        rect->anchorMax = {anchorX, anchorMaxY};
    }
}

void AnchorAspectFitter::OnFirstFrame() {
    Fit();
    // Only the anchors' heights and the right edge are read, so fitting again after a resize
    // starts from the same numbers.
    Ref<AnchorAspectFitter> self(this);
    resized_ = ScreenResizeSubscription([self](int, int) {
        if (auto* fitter = self.Get()) fitter->Fit();
    });
}

}  // namespace dr
