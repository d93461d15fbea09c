/*
 * Lays out a tree of interface objects into nodes_, a flat list with parents ahead of their
 * children, then draws from that list and answers pointer hits with it. Layout fills it through
 * Visit, which carries the parent's rectangle, tint and transforms down to its children. Record
 * walks it forwards, so later nodes paint over earlier ones, and HitTest walks it backwards to
 * meet the topmost first. Both use the positions of the latest Layout, which must therefore run
 * before them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/scene2d/Camera.h"
#include "platform/scene2d/Screen.h"
#include "platform/scene2d/Transform2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"

namespace dr::ui {

namespace t2 = dr::transform2d;

namespace {
/// The opacity of what sits inside a control that cannot be used.
constexpr Color kDisabledContentTint{1, 1, 1, 0.5f};

// Keeps the first component of each kind. The recorded component count lets Layout and Visit reuse
// the result and search again only when the object's count differs.
void FindParts(const SceneObject& object, UiParts& parts) {
    parts = {};
    parts.componentCount = object.components().size();
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (!parts.graphic) parts.graphic = dynamic_cast<Graphic*>(component);
        if (auto* target = dynamic_cast<PointerTarget*>(component)) {
            parts.hasControls = true;
            if (!parts.selectable) parts.selectable = dynamic_cast<Selectable*>(target);
            if (!parts.slider) parts.slider = dynamic_cast<Slider*>(target);
            if (!parts.textInput) parts.textInput = dynamic_cast<TextInput*>(target);
        }
    }
}

// All four corners are needed: after a turn or a flip of y, any of them may be the lowest or
// highest.
UiRect ScreenBounds(const Affine2& toScreen, const UiRect& rect) {
    const Vec2 corners[4] = {toScreen.Apply(rect.min), toScreen.Apply({rect.max().x, rect.min.y}),
                             toScreen.Apply(rect.max()), toScreen.Apply({rect.min.x, rect.max().y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

/// World units to screen pixels through a camera.
Affine2 WorldToScreen(const Camera2D& camera, Vec2 screen) {
    const float ppu = camera.PixelsPerUnit(screen);
    // World y points up and screen y down, hence the minus. With 100 pixels per unit, a 1280 × 576
    // screen and the camera at (1, 2), the point (1, 2) lands on the centre (640, 288) and (1, 3)
    // on (640, 188).
    return {ppu, 0, 0, -ppu, 0.5f * screen.x - camera.position.x * ppu, 0.5f * screen.y + camera.position.y * ppu};
}
}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blends the two ratios as logarithms, so doubling and halving weigh the same. For width ratio
    // 2 and height ratio 1, a match of 0 gives 2, 1 gives 1 and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

Vec2 Canvas::CanvasSize(Vec2 screen) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return referenceResolution;
    const float s = ScaleFactor(screen);
    return {screen.x / s, screen.y / s};
}

bool Canvas::IsRoot() const {
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // Goes on past the first canvas found, so the outermost one wins; nested canvases are laid out
    // as part of it.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

// World-space canvases come first, then those blurred with the scene, then the sharp ones;
// sortOrder counts only within a group, and the serial settles ties so the order is stable between
// frames.
bool Canvas::DrawsBefore(const Canvas& a, const Canvas& b) {
    auto group = [](const Canvas& c) {
        if (c.renderMode == CanvasRenderMode::WorldSpace) return 0;
        return c.blurredWithScene ? 1 : 2;
    };
    if (group(a) != group(b)) return group(a) < group(b);
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.serial() < b.serial();
}

void Canvas::CollectRoots(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : ComponentRegistry<Canvas>::All()) {
        if (!c->IsAlive() || !c->enabled || &c->engine() != &engine) continue;
        const SceneObject& o = c->object();
        if (!o.IsAlive() || !o.activeInHierarchy() || !c->IsRoot()) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return DrawsBefore(*a, *b); });
}

void Canvas::Layout() {
    const Camera* camera = renderMode == CanvasRenderMode::WorldSpace ? Camera::Main(engine()) : nullptr;
    if (camera) {
        const Camera2D c = camera->ToCamera2D();
        Layout(Screen::size(), &c);
    } else {
        Layout(Screen::size(), nullptr);
    }
}

void Canvas::Layout(Vec2 screen, const Camera2D* camera) {
    // Starting from an empty list means an inactive root leaves no nodes, so nothing is drawn or
    // hit.
    nodes_.clear();
    SceneObject& root = object();
    if (!root.IsAlive() || !root.activeInHierarchy()) return;

    UiNode node;
    node.object = &root;
    node.rectTransform = root.GetComponent<RectTransform>();
    if (renderMode == CanvasRenderMode::WorldSpace) {
        node.rect = {{0, 0}, referenceResolution};
        // Applied from the inside out: centre the panel on the object, turn canvas units into
        // world units, then place it in the world. For a 200 × 100 panel at 0.01 world units per
        // unit, corner (0, 0) becomes (-1, -0.5) in the object's space.
        node.toList = t2::Compose(t2::LocalToWorld(root),
                                  t2::Compose(t2::Scaling({worldUnitsPerUnit, worldUnitsPerUnit}),
                                              t2::Translation({-0.5f * referenceResolution.x, -0.5f * referenceResolution.y})));
        // Without a camera the panel cannot be seen nor pressed: squash it off the screen.
        node.toScreen = camera ? t2::Compose(WorldToScreen(*camera, screen), node.toList) : Affine2{0, 0, 0, 0, -1e6f, -1e6f};
    } else {
        const float s = ScaleFactor(screen);
        node.rect = {{0, 0}, {screen.x / s, screen.y / s}};
        // Canvas y runs up from the bottom edge, screen y down from the top. At scale 2 on a 576
        // pixel high screen, canvas y 0 maps to 576 and y 288 to 0.
        node.toList = {s, 0, 0, -s, 0, screen.y};
        node.toScreen = node.toList;
    }
    if (RectTransform* rt = node.rectTransform) {
        if (rt->parts_.componentCount != root.components().size()) FindParts(root, rt->parts_);
        node.graphic = rt->parts_.graphic;
        node.selectable = rt->parts_.selectable;
        node.hasControls = rt->parts_.hasControls;
        rt->rect_ = node.rect;
        rt->screenRect_ = ScreenBounds(node.toScreen, node.rect);
    } else {
        UiParts parts;
        FindParts(root, parts);
        node.graphic = parts.graphic;
        node.selectable = parts.selectable;
        node.hasControls = parts.hasControls;
    }
    nodes_.push_back(node);
    for (SceneObject* child : root.children())
        if (child->IsAlive() && child->activeSelf()) Visit(*child, 0);
}

void Canvas::Visit(SceneObject& object, int parentIndex) {
    // This reference holds only until nodes_ grows, so the parent is read before the push below,
    // and children are given an index instead of a pointer.
    const UiNode& parent = nodes_[static_cast<std::size_t>(parentIndex)];
    UiNode node;
    node.object = &object;
    node.parent = parentIndex;
    node.inheritedTint = parent.inheritedTint;
    // Tests the parent, not the object itself: the dimming reaches what sits inside a disabled
    // control, and passes on down through inheritedTint.
    if (parent.selectable && parent.selectable->dimContentWhenDisabled && !parent.selectable->interactable)
        node.inheritedTint = Tint(node.inheritedTint, kDisabledContentTint);

    UiParts scratch;
    const UiParts* parts = &scratch;
    node.rectTransform = object.GetComponent<RectTransform>();
    if (RectTransform* rt = node.rectTransform) {
        if (rt->parts_.componentCount != object.components().size()) FindParts(object, rt->parts_);
        parts = &rt->parts_;
    } else {
        // Without a RectTransform there is nowhere to keep the parts, so they are searched for on
        // every layout.
        FindParts(object, scratch);
    }
    node.graphic = parts->graphic;
    node.selectable = parts->selectable;
    node.hasControls = parts->hasControls;
    // A slider places its fill and handle before they are laid out.
    if (parts->slider) parts->slider->UpdateVisuals();

    if (RectTransform* rt = node.rectTransform) {
        node.rect = rt->ComputeRect(parent.rect);
        const Vec2 pivotAt = rt->PivotPoint(node.rect);
        const float rotation = object.localRotation;
        const Vec2 scale{object.localScale.x, object.localScale.y};
        Affine2 local{};
        // Turns and scales about the pivot by moving it to the origin and back: with the pivot at
        // (50, 20) and scale 2, (60, 20) goes to (70, 20).
        if (rotation != 0 || scale.x != 1 || scale.y != 1)
            local = t2::Compose(t2::TRS(pivotAt, rotation, scale), t2::Translation({-pivotAt.x, -pivotAt.y}));
        node.toList = t2::Compose(parent.toList, local);
        node.toScreen = t2::Compose(parent.toScreen, local);
        rt->rect_ = node.rect;
        rt->screenRect_ = ScreenBounds(node.toScreen, node.rect);
    } else {
        // An object without a RectTransform is a plain group here: its own position, rotation and
        // scale are ignored and its children see the parent's rectangle.
        node.rect = parent.rect;
        node.toList = parent.toList;
        node.toScreen = parent.toScreen;
    }

    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    for (SceneObject* child : object.children())
        if (child->IsAlive() && child->activeSelf()) Visit(*child, index);
}

void Canvas::Record(DrawList& list, const TextMeasurer& measure, double realTime) {
    // The controls set their looks first: text fields their shown text, every control the
    // tint of its target graphic.
    for (const UiNode& n : nodes_) {
        if (n.graphic) n.graphic->ResetStateTint();
        if (n.hasControls && n.rectTransform && n.rectTransform->parts_.textInput)
            n.rectTransform->parts_.textInput->UpdateVisuals(realTime);
    }
    // This needs its own pass: a target graphic may come later in nodes_ than its control, and
    // resetting it then would wipe the tint.
    for (const UiNode& n : nodes_)
        if (n.selectable) n.selectable->ApplyTint();

    list.PushTransform();
    UiDrawContext context{list, measure};
    for (const UiNode& n : nodes_) {
        Graphic* g = n.graphic;
        if (!g || !g->enabled || !g->IsAlive()) continue;
        Color c = Tint(g->color, g->stateTint());
        // A graphic driven by a control shows that control's state tint alone, without the dimming
        // inherited from above.
        if (!g->drivenByControl()) c = Tint(c, n.inheritedTint);
        // Only drawing is skipped; HitTest ignores colour, so a fully transparent graphic can
        // still catch the pointer.
        if (c.a <= 0) continue;
        list.SetTransform(n.toList);
        g->Record(context, n.rect, c);
    }
    list.PopTransform();
}

int Canvas::HitTest(Vec2 screenPoint) const {
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[static_cast<std::size_t>(i)];
        const Graphic* g = n.graphic;
        if (!g || !g->enabled || !g->raycastTarget || !g->IsAlive() || !n.object->IsAlive()) continue;
        // Testing the point in the node's own space keeps turned rectangles exact. A transform
        // without an inverse is passed over, which includes world panels laid out without a
        // camera.
        const auto inverse = t2::Inverse(n.toScreen);
        if (!inverse) continue;
        if (n.rect.Contains(inverse->Apply(screenPoint))) return i;
    }
    return -1;
}

// Climbs from the graphic that was hit to the nearest node with a control, so pressing a label
// inside a button finds the button.
int Canvas::ControlNodeOf(int node) const {
    while (node >= 0) {
        const UiNode& n = nodes_[static_cast<std::size_t>(node)];
        if (n.hasControls) return node;
        node = n.parent;
    }
    return -1;
}

// Gives -1 for an object the latest layout left out, such as an inactive one.
int Canvas::NodeOf(const SceneObject& object) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].object == &object) return static_cast<int>(i);
    return -1;
}

PointerEvent Canvas::MakeEvent(int node, int pointer, Vec2 screenPoint) const {
    PointerEvent e;
    e.pointer = pointer;
    e.screenPosition = screenPoint;
    // Without a valid node the event carries just the pointer and its screen position.
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return e;
    const UiNode& n = nodes_[static_cast<std::size_t>(node)];
    if (const auto inverse = t2::Inverse(n.toScreen)) e.localPosition = inverse->Apply(screenPoint);
    // Not clamped: with a left edge at 100 and a width of 200, local x 350 gives 1.25, so a drag
    // can be followed outside the rectangle. A zero size gives 0 rather than a division by zero.
    e.normalizedPosition = {n.rect.size.x != 0 ? (e.localPosition.x - n.rect.min.x) / n.rect.size.x : 0,
                            n.rect.size.y != 0 ? (e.localPosition.y - n.rect.min.y) / n.rect.size.y : 0};
    return e;
}

}  // namespace dr::ui
