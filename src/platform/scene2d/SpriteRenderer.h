#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/scene2d/ComponentRegistry.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr {

/// Shows a vector sprite at its object's place in the world: moved, turned and scaled with
/// the object, tinted by `color`. Lower sorting orders are drawn first (further back).
class SpriteRenderer : public Component {
public:
    SpriteRenderer() : registered_(this) {}
    explicit SpriteRenderer(SpriteRef picture) : sprite(std::move(picture)), registered_(this) {}

    SpriteRef sprite;
    /// Multiplies every colour of the picture.
    Color color = Color::White();
    /// Back to front: lower orders first; equal orders by depth (larger z further back),
    /// then in the order the renderers were made.
    int sortingOrder = 0;
    /// Shown or hidden.
    bool enabled = true;

    /// Sorting tie-break: the order the renderers were made in.
    std::uint64_t serial() const { return registered_.serial(); }

private:
    Registered<SpriteRenderer> registered_;
};

}  // namespace dr
