#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Camera2D.h"
#include "platform/render/DrawList.h"
#include "platform/scene2d/ComponentRegistry.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiRect.h"

namespace dr {
class Engine;
class SceneObject;
}

namespace dr::ui {

class Graphic;
class RectTransform;
class Selectable;
class Slider;
class TextInput;

enum class CanvasRenderMode : std::uint8_t {
    /// Over the whole screen, scaled from its reference resolution to the screen.
    ScreenSpaceOverlay,
    /// A panel in the world at its object's place (centred on it), seen through the main
    /// camera like a sprite, so it slides with the camera's moves.
    WorldSpace,
};

/// One element of a laid-out canvas, in drawing order (parents before children).
struct UiNode {
    SceneObject* object = nullptr;
    RectTransform* rectTransform = nullptr;   // null: the element fills its parent
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    /// The object carries pointer controls (buttons, hold controls, sliders, text fields).
    bool hasControls = false;
    /// Index of the parent element; -1 for the canvas itself.
    int parent = -1;
    /// The element's rectangle in its own space, canvas units.
    UiRect rect{};
    /// Own space to the units of the canvas's drawing list (pixels, or world units).
    Affine2 toList{};
    /// Own space to screen pixels.
    Affine2 toScreen{};
    /// Tint its graphics inherit from disabled controls above them.
    Color inheritedTint = Color::White();
};

/// The root of an interface: its children are laid out in a rectangle of canvas units made
/// from the screen (or, in the world, from the reference resolution) and drawn in hierarchy
/// order. Canvases are drawn by sort order, lower first; those blurred with the scene go under
/// the screen blur and the others over it, sharp (the fader's text).
class Canvas : public dr::Component {
public:
    Canvas() : registered_(this) {}

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// The screen size the layout was made for, canvas units (20:9 landscape).
    Vec2 referenceResolution{1600, 720};
    /// How the canvas follows the screen: 0 keeps the reference width, 1 the reference
    /// height (the other side follows the screen's shape); in between mixes the two.
    float matchWidthOrHeight = 1;
    /// Higher orders are drawn later (on top) and are hit first.
    int sortOrder = 0;
    /// Drawn before the camera's screen blur, so blurred with the scene; off: drawn after
    /// it, sharp. Screen-space canvases only.
    bool blurredWithScene = true;
    bool enabled = true;
    /// World-space canvases: world units per canvas unit.
    float worldUnitsPerUnit = 0.01f;

    /// Screen-space canvases: screen pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;
    /// The canvas's own rectangle size, canvas units.
    Vec2 CanvasSize(Vec2 screen) const;

    /// Lays the elements out for the current screen and main camera.
    void Layout();
    void Layout(Vec2 screen, const Camera2D* camera);
    /// Records the laid-out elements; `realTime` (seconds) drives the text caret's blink.
    void Record(DrawList& list, const TextMeasurer& measure, double realTime);

    const std::vector<UiNode>& nodes() const { return nodes_; }
    /// The top-most element whose graphic catches pointers at `screenPoint`, or -1.
    int HitTest(Vec2 screenPoint) const;
    /// From `node` up through its parents, the first element with pointer controls, or -1.
    int ControlNodeOf(int node) const;
    /// The element of `object` in the latest layout, or -1.
    int NodeOf(const SceneObject& object) const;
    /// A pointer event as the element `node` receives it.
    PointerEvent MakeEvent(int node, int pointer, Vec2 screenPoint) const;

    /// Not inside another canvas (canvases inside canvases are laid out as plain elements).
    bool IsRoot() const;
    /// The root canvas `object` belongs to, or null.
    static Canvas* RootCanvasOf(const SceneObject& object);
    /// Drawing order: world canvases first, then screen canvases under the blur, then those
    /// over it; by sort order within each; by making order on ties.
    static bool DrawsBefore(const Canvas& a, const Canvas& b);

    /// The enabled root canvases of `engine` on active objects, in drawing order (bottom
    /// first). `out` is emptied first and reused.
    static void CollectRoots(const Engine& engine, std::vector<Canvas*>& out);

    std::uint64_t serial() const { return registered_.serial(); }

private:
    void Visit(SceneObject& object, int parent);

    std::vector<UiNode> nodes_;
    Registered<Canvas> registered_;
};

}  // namespace dr::ui
