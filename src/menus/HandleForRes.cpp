/*
 * Recomputes a handle's width offset at start and on every resize, through one shared Fit.
 */
#include "menus/HandleForRes.h"

#include "platform/ui/RectTransform.h"

namespace dr {

void HandleForRes::Fit() {
    if (!rt) rt = GetComponent<ui::RectTransform>();
    // A height of 1080 pixels gives 1080 * 0.125 = 135.
    if (auto* rect = rt.Get()) rect->sizeDelta = {static_cast<float>(Screen::height()) * kHeightShare, 0};
}

void HandleForRes::OnFirstFrame() {
    Fit();
    Ref<HandleForRes> self(this);
    resized_ = ScreenResizeSubscription([self](int, int) {
        if (auto* handle = self.Get()) handle->Fit();
    });
}

}  // namespace dr
