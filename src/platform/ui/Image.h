#pragma once

#include <cstdint>
#include <functional>

#include "platform/Color.h"
#include "platform/scene2d/VectorSprite.h"
#include "platform/ui/Graphic.h"

namespace dr::ui {

enum class ImageShape : std::uint8_t {
    Rectangle,
    /// Corners of `cornerRadius`.
    RoundedRectangle,
    /// The largest circle centred in the rectangle.
    Circle,
    /// Drawn by `customDraw`.
    Custom,
};

/// A flat interface graphic filling its RectTransform: a rectangle, a rounded rectangle, a circle,
/// a vector sprite fitted into it, or a custom vector drawing. `color` tints all of them.
class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rectangle;
    /// Corner radius of a rounded rectangle, canvas units (clamped to half the shorter side).
    float cornerRadius = 16;
    /// An outline inside the edge, canvas units wide; 0 draws none. Not tinted by `color`.
    float outlineThickness = 0;
    Color outlineColor = Color::Black();
    /// When set, this picture is drawn fitted into the rectangle instead of the shape.
    SpriteRef sprite;
    /// Keep the sprite's proportions (centred, letterboxed) rather than stretching it.
    bool preserveAspect = true;
    /// Draws the image itself: in the rectangle's space (canvas units, y up) with the final colour.
    std::function<void(DrawList& list, const UiRect& rect, Color color)> customDraw;

    void Record(UiDrawContext& context, const UiRect& rect, Color finalColor) override;
};

}  // namespace dr::ui
