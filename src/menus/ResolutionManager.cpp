#include "menus/ResolutionManager.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace dr {

void ResolutionManager::Fit() {
    if (!rectransform) rectransform = GetComponent<ui::RectTransform>();
    ui::RectTransform* rect = rectransform.Get();
    if (!rect) return;
    // 1. the screen in pixels
    width = static_cast<float>(Screen::width());
    height = static_cast<float>(Screen::height());
    if (!(height > 0)) return;
    // 2. the width at the reference height with the screen's shape
    width = Refheight / height * width;
    // 3. whole units across, the reference height up
    rect->sizeDelta = {std::trunc(width), Refheight};
}

void ResolutionManager::OnFirstFrame() {
    Fit();
    Ref<ResolutionManager> self(this);
    resized_ = ScreenResizeSubscription([self](int, int) {
        if (auto* manager = self.Get()) manager->Fit();
    });
}

}  // namespace dr
