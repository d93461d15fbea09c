#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/Screen.h"

namespace dr {

namespace ui {
class RectTransform;
}

/// Keeps an interface element square on any screen shape: its height is a fraction of its
/// parent's (the screen), and its width fraction is made as wide on the screen as that. An
/// element whose pivot leans right keeps its right edge; any other keeps its left edge.
/// Fits when the element starts and again after every change of the window's size.
class AnchorAspectFitter : public Behaviour {
public:
    /// The element's layout rectangle (the object's own when left empty).
    Ref<ui::RectTransform> rectT;
    /// Screen width over height at the latest fit.
    float currentAspect = 0;
    // Working values of the latest fit: the anchors read, and the two derived fractions.
    float anchorX = 0;
    float anchorY = 0;
    float anchorMaxX = 0;
    float anchorMaxY = 0;
    float anchorMinX = 0;
    float anchorMinY = 0;

    /// Fits the anchors to the current screen now.
    void Fit();

    void OnFirstFrame() override;

private:
    ScreenResizeSubscription resized_;
};

}  // namespace dr
