#pragma once

#include "platform/Math.h"

namespace dr {

/// An orthographic side-view camera. World y points up; screen pixels count from the top-left
/// corner of the viewport with y pointing down. The viewport's aspect decides how wide the view is.
struct Camera2D {
    /// World point shown at the centre of the viewport, world units.
    Vec2 position;
    /// Half of the visible height, world units.
    float orthographicSize = 5;

    /// Pixels covered by one world unit on a viewport of `viewportPixels` (width, height).
    float PixelsPerUnit(Vec2 viewportPixels) const { return viewportPixels.y / (2.0f * orthographicSize); }
    /// Width over height of the viewport.
    static float Aspect(Vec2 viewportPixels) { return viewportPixels.y > 0 ? viewportPixels.x / viewportPixels.y : 1.0f; }
    /// Half the visible width and height, world units.
    Vec2 HalfExtents(Vec2 viewportPixels) const {
        return {orthographicSize * Aspect(viewportPixels), orthographicSize};
    }

    Vec2 WorldToScreen(Vec2 world, Vec2 viewportPixels) const {
        const float scale = PixelsPerUnit(viewportPixels);
        return {(world.x - position.x) * scale + 0.5f * viewportPixels.x,
                0.5f * viewportPixels.y - (world.y - position.y) * scale};
    }

    Vec2 ScreenToWorld(Vec2 screen, Vec2 viewportPixels) const {
        const float scale = PixelsPerUnit(viewportPixels);
        return {position.x + (screen.x - 0.5f * viewportPixels.x) / scale,
                position.y - (screen.y - 0.5f * viewportPixels.y) / scale};
    }
};

}  // namespace dr
