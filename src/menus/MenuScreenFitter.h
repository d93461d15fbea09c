#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/Screen.h"

namespace dr {

class Camera;
namespace ui {
class Canvas;
}

/// Fits the menu to any window: each of its canvases keeps its whole reference box on the
/// screen (the reference height on screens wider than 20:9, the reference width on narrower
/// ones, the rest growing with the window), and the menu camera shows the world at the same
/// scale as the layout, so the garage car keeps its place between the panels. Fits when made
/// and again after every change of the window's size.
class MenuScreenFitter : public Behaviour {
public:
    std::vector<Ref<ui::Canvas>> canvases;
    Ref<Camera> menuCamera;
    /// Canvas units per world unit: how large the garage is drawn against the layout.
    float canvasUnitsPerWorldUnit = 130;

    void Fit();

    void OnCreated() override;

private:
    ScreenResizeSubscription resized_;
};

}  // namespace dr
