#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/Screen.h"

namespace dr {

namespace ui {
class RectTransform;
}

/// Sizes a handle from the screen: its size offset becomes (an eighth of the screen height in
/// pixels, 0), so a handle stretched along its bar's height is as wide as a thumb on any phone.
/// Fits when the element starts and again after every change of the window's size.
class HandleForRes : public Behaviour {
public:
    /// The share of the screen height, in pixels, the handle's width offset takes.
    static constexpr float kHeightShare = 0.125f;

    /// The handle's layout rectangle (the object's own when left empty).
    Ref<ui::RectTransform> rt;

    void Fit();
    void OnFirstFrame() override;

private:
    ScreenResizeSubscription resized_;
};

}  // namespace dr
