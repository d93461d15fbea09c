#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/DrawList.h"

namespace dr {

/// A picture drawn from vector shapes: the game's art has no image files. `draw` records the
/// picture into a list in the sprite's own space, world units (one unit is one metre), y up;
/// the sprite renderer has already moved, turned, scaled and tinted the list for its object.
struct VectorSprite {
    std::string name;
    /// The picture's extent in its own space, world units: from `boundsMin` by `boundsSize`.
    /// Used to leave out sprites the camera cannot see and to fit a sprite into an interface
    /// image; a zero size means "unknown" (always drawn, fitted as a unit square).
    Vec2 boundsMin{};
    Vec2 boundsSize{};
    std::function<void(DrawList&)> draw;

    bool HasBounds() const { return boundsSize.x > 0 && boundsSize.y > 0; }
};

/// Sprites are shared by every renderer and image that shows them; swapping a renderer's
/// picture is a pointer copy, so it can happen every frame without allocating.
using SpriteRef = std::shared_ptr<const VectorSprite>;

inline SpriteRef MakeSprite(std::string name, Vec2 boundsMin, Vec2 boundsSize, std::function<void(DrawList&)> draw) {
    return std::make_shared<const VectorSprite>(VectorSprite{std::move(name), boundsMin, boundsSize, std::move(draw)});
}

inline SpriteRef MakeSprite(std::string name, std::function<void(DrawList&)> draw) {
    return MakeSprite(std::move(name), {}, {}, std::move(draw));
}

}  // namespace dr
