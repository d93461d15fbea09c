#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/render/DrawList.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiRect.h"

namespace dr::ui {

/// What a graphic draws with: the list (already transformed so that the graphic draws in its
/// element's rectangle space, canvas units, y up) and the text widths.
struct UiDrawContext {
    DrawList& list;
    const TextMeasurer& measure;
};

/// Something an interface element shows: an image or a text. Drawn in its object's
/// RectTransform, in the canvas's hierarchy order (children over parents, later siblings over
/// earlier ones).
class Graphic : public dr::Component {
public:
    Color color = Color::White();
    /// Whether a pointer press over it is caught by it (and goes to the controls it belongs to).
    bool raycastTarget = true;
    /// Shown or hidden (hidden graphics also catch no pointer).
    bool enabled = true;

    /// The tint a control puts on its target graphic for its state (normal, pressed, ...),
    /// multiplied with `color` when drawn; white when no control drives it.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) {
        stateTint_ = tint;
        drivenByControl_ = true;
    }
    void ResetStateTint() {
        stateTint_ = Color::White();
        drivenByControl_ = false;
    }
    /// A control tints this graphic this frame (so the dimming of a disabled control's
    /// content does not apply to it twice).
    bool drivenByControl() const { return drivenByControl_; }

    /// Records the graphic into `rect` with the final colour (colour × tints).
    virtual void Record(UiDrawContext& context, const UiRect& rect, Color finalColor) = 0;

private:
    Color stateTint_ = Color::White();
    bool drivenByControl_ = false;
};

/// Component-wise product: one colour tinted by another.
inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace dr::ui
