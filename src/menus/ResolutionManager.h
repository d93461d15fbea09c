#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/Screen.h"

namespace dr {

namespace ui {
class RectTransform;
}

/// Gives a panel the screen's shape at a fixed height: its size offset becomes (the width the
/// screen would have at `Refheight`, truncated to whole units, `Refheight`). Fits when the
/// panel starts and again after every change of the window's size.
class ResolutionManager : public Behaviour {
public:
    /// The panel's layout rectangle (the object's own when left empty).
    Ref<ui::RectTransform> rectransform;
    /// Results of the latest fit: the screen in pixels, then the width at the reference height.
    float width = 0;
    float height = 0;
    /// The panel's height, canvas units (scene data).
    float Refheight = 720;
    /// Kept for the scene data; the fit does not read it.
    float currentAspect = 0;

    void Fit();
    void OnFirstFrame() override;

private:
    ScreenResizeSubscription resized_;
};

}  // namespace dr
