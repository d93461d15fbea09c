#pragma once

#include "platform/scene2d/VectorSprite.h"

namespace dr::strip {

/// Length of one road piece along x, world units; pieces are centred on their x.
inline constexpr float kRoadPieceLength = 16;
/// The road's surface is at y = 0; a piece is this deep below it, world units.
inline constexpr float kRoadDepth = 1.2f;

/// One road piece: asphalt in two lanes with the lane line, the kerb and the verge.
SpriteRef RoadPiece();
/// The start line across both lanes (at x = 0 of the sprite).
SpriteRef StartLine();
/// The chequered finish line with its gantry and "FINISH" board (at x = 0 of the sprite).
SpriteRef FinishLine();

}  // namespace dr::strip
