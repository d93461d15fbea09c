/*
 * Matches each menu canvas to the window's shape, then sizes the camera from the first usable
 * canvas, when created and on every resize.
 */
#include "menus/MenuScreenFitter.h"

#include "platform/scene2d/Camera.h"
#include "platform/ui/Canvas.h"

namespace dr {

void MenuScreenFitter::Fit() {
    const Vec2 screen = Screen::size();
    float canvasHeight = 0;
    for (const Ref<ui::Canvas>& ref : canvases) {
        ui::Canvas* canvas = ref.Get();
        if (!canvas || canvas->referenceResolution.y <= 0) continue;
        const float referenceAspect = canvas->referenceResolution.x / canvas->referenceResolution.y;
        canvas->matchWidthOrHeight = Screen::aspect() >= referenceAspect ? 1.0f : 0.0f;
        if (canvasHeight == 0) canvasHeight = canvas->CanvasSize(screen).y;
    }
    // An orthographic size is half the view's height: a canvas 720 units high at 130 units per
    // world unit gives 360 / 130, about 2.77. Without a usable canvas the camera keeps its size.
    if (auto* camera = menuCamera.Get(); camera && canvasHeight > 0 && canvasUnitsPerWorldUnit > 0)
        camera->orthographicSize = 0.5f * canvasHeight / canvasUnitsPerWorldUnit;
}

void MenuScreenFitter::OnCreated() {
    Fit();
    Ref<MenuScreenFitter> self(this);
    resized_ = ScreenResizeSubscription([self](int, int) {
        if (auto* fitter = self.Get()) fitter->Fit();
    });
}

}  // namespace dr
