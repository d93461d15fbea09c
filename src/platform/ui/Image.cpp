/*
 * Records one flat graphic into the drawing list. A drawable sprite takes the place of the shape,
 * and the outline is recorded last so that it lies over either. The final colour arrives already
 * multiplied, so it is passed on as it is; only the outline brings a colour of its own.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace dr::ui {

void Image::Record(UiDrawContext& context, const UiRect& rect, Color finalColor) {
    DrawList& list = context.list;
    if (rect.size.x <= 0 || rect.size.y <= 0) return;

    if (sprite && sprite->draw) {
        // A sprite without bounds is taken as a unit square centred on its origin.
        const Vec2 boundsMin = sprite->HasBounds() ? sprite->boundsMin : Vec2{-0.5f, -0.5f};
        const Vec2 boundsSize = sprite->HasBounds() ? sprite->boundsSize : Vec2{1, 1};
        Vec2 scale{rect.size.x / boundsSize.x, rect.size.y / boundsSize.y};
        // The smaller ratio fits both sides: a 200 by 100 rectangle and 1 by 1 bounds give scale
        // 100, and the origin moves 50 right to centre it.
        if (preserveAspect) scale.x = scale.y = std::min(scale.x, scale.y);
        const Vec2 drawn{boundsSize.x * scale.x, boundsSize.y * scale.y};
        const Vec2 origin{rect.min.x + 0.5f * (rect.size.x - drawn.x), rect.min.y + 0.5f * (rect.size.y - drawn.y)};
        list.PushTransform();
        list.Translate(origin);
        list.Scale(scale);
        // Brings the bounds' lower corner to zero before scaling, so the sprite starts exactly at
        // `origin`.
        list.Translate({-boundsMin.x, -boundsMin.y});
        list.PushTint(finalColor);
        sprite->draw(list);
        list.PopTint();
        list.PopTransform();
    } else {
        switch (shape) {
            case ImageShape::Rectangle:
                list.FillRect(rect.min, rect.size, finalColor);
                break;
            case ImageShape::RoundedRectangle:
                list.FillRoundedRect(rect.min, rect.size, cornerRadius, finalColor);
                break;
            case ImageShape::Circle:
                list.FillCircle(rect.center(), 0.5f * std::min(rect.size.x, rect.size.y), finalColor);
                break;
            case ImageShape::Custom:
                if (customDraw) customDraw(list, rect, finalColor);
                break;
        }
    }

    if (outlineThickness > 0) {
        Color outline = outlineColor;
        outline.a *= finalColor.a;   // fades with the image (a dimmed control, a fading panel)
        // The outline follows `shape` even around a sprite.
        if (shape == ImageShape::Circle) {
            const float r = 0.5f * std::min(rect.size.x, rect.size.y);
            list.FillRing(rect.center(), std::max(0.0f, r - outlineThickness), r, outline);
        } else {
            const float radius = shape == ImageShape::RoundedRectangle ? cornerRadius : 0.0f;
            list.StrokeRoundedRect(rect.min, rect.size, radius, outlineThickness, outline);
        }
    }
}

}  // namespace dr::ui
