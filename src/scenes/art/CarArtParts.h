#pragma once

// Shared by the art files of the car: the body's paint region and the wheel-arch sizes.

#include "platform/Math.h"
#include "scenes/art/CarArt.h"
#include "scenes/art/PaintRegion.h"

namespace dr::art {

/// Radius of a wheel arch's opening, world units; its centre sits a little above the wheel's.
inline constexpr float kArchRadius = 0.398f;
inline constexpr float kArchRise = 0.022f;
inline constexpr Vec2 kRearArchCentre{kRearWheelCentre.x, kRearWheelCentre.y + kArchRise};
inline constexpr Vec2 kFrontArchCentre{kFrontWheelCentre.x, kFrontWheelCentre.y + kArchRise};

/// Radii in wheel space, world units.
inline constexpr float kRimRadius = 0.248f;       // outer edge of the rim's lip
inline constexpr float kRimLipInner = 0.228f;     // where the spokes meet the lip
inline constexpr float kDiscRadius = 0.205f;
inline constexpr float kHubRadius = 0.062f;

/// Everything inside the body's outline: decals and shading are cut to it.
const PaintRegion& BodyRegion();

}  // namespace dr::art
