#pragma once

#include <array>

#include "platform/Math.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr::art {

// The menu's garage. World units, the floor the garage car stands on at y = 0, the car's middle
// at x = 0 (the middle of the menu camera's start).

/// The garage behind the menu's car: back wall with a roller door and the game's sign, spot
/// lights, side shelves with tyres and a tool chest, the floor with its turntable. Wide and tall
/// enough for the camera's three stops on any window shape.
SpriteRef MenuBackdrop();
/// Half the width and the height range the backdrop covers, world units.
inline constexpr float kMenuBackdropHalfWidth = 16;
inline constexpr float kMenuBackdropBottom = -9;
inline constexpr float kMenuBackdropTop = 10;

// The race background. One tile, `kRaceBackgroundTile` wide, repeated side by side along the
// strip: from its bottom edge (y = 0, the top of the verge) up, an opaque picture of sky, far
// hills, a skyline, lamp posts and a hedge.

inline constexpr float kRaceBackgroundTile = 40;
inline constexpr float kRaceBackgroundHeight = 12;
inline constexpr int kRaceBackgroundBands = 6;

/// The six pictures of the race background by speed band: 0 sharp (standing, below 10 km/h),
/// then ever stronger horizontal motion blur and speed streaks up to band 5 (50 km/h and up).
/// Made once, recorded as triangles, so swapping and drawing them allocates nothing.
const std::array<SpriteRef, kRaceBackgroundBands>& RaceBackgrounds();

/// Width of the horizontal blur of band `band` for the far parts of the picture, world units.
float RaceBackgroundBlurWidth(int band);

}  // namespace dr::art
