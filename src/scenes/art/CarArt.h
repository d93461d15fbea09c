#pragma once

#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr::art {

class VectorPicture;

// The one side view every car shares (garage, race, computer, remote). Car space: world units,
// the nose towards +x, y = 0 the road under the tyres, x = 0 the middle of the car's length.
// Wheel space: world units around the wheel's centre.

/// Bumper to bumper, world units.
inline constexpr float kCarLength = 4.5f;
/// Roof height above the road, world units.
inline constexpr float kCarHeight = 1.265f;
/// Outer radius of the tyres, world units.
inline constexpr float kWheelRadius = 0.34f;
/// Wheel centres in car space, world units (wheelbase 2.76).
inline constexpr Vec2 kRearWheelCentre{-1.40f, kWheelRadius};
inline constexpr Vec2 kFrontWheelCentre{1.36f, kWheelRadius};

/// Decal designs: indexes 0..13; 14 is "no decal".
inline constexpr int kDecalDesignCount = 14;
inline constexpr int kRimsDesignCount = 14;
inline constexpr int kPresetColorCount = 14;

// The layers of a car from back to front, each a picture of its own: the underbody (ground
// shadow, wheel wells), then on each wheel the tyre, the disc, the calliper and the rims, then
// the body, the decal and the body's shading (glass, lights, trim, a light and a shadow band).
// Disc, calliper, rims, body and decal are drawn white with greys for depth, so their
// renderer's tint is the paint the player sees; the others carry their own colours.

/// The recorded pictures. Made on first use, kept for the whole run, safe to share.
const VectorPicture& UnderbodyPicture();
const VectorPicture& TyrePicture();
const VectorPicture& DiscPicture();
const VectorPicture& CalliperPicture();
const VectorPicture& BodyPicture();
const VectorPicture& BodyShadePicture();
/// Nothing (an empty picture) for a design outside 0..count-1.
const VectorPicture& RimsPicture(int design);
const VectorPicture& DecalPicture(int design);

/// The outline of the body, car space, counter-clockwise.
const std::vector<Vec2>& BodyOutline();

/// The pictures as sprites for the engine's sprite renderers, each made once and shared.
SpriteRef UnderbodySprite();
SpriteRef TyreSprite();
SpriteRef DiscSprite();
SpriteRef CalliperSprite();
SpriteRef BodySprite();
SpriteRef BodyShadeSprite();
/// The 14 rims and the 14 decal sprites, by design index.
const std::vector<SpriteRef>& RimsSprites();
const std::vector<SpriteRef>& DecalSprites();

/// The 14 preset paint colours, in the order the paint shop shows them.
const std::vector<Color>& PresetPaintColors();

/// A sprite that draws `picture` (which must outlive it: the pictures above do).
SpriteRef MakePictureSprite(std::string name, const VectorPicture& picture);

}  // namespace dr::art
