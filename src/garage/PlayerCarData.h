#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/SpriteRenderer.h"

namespace dr {

class GameController;

/// Puts the player's car paint on the race car when the car is set up.
class PlayerCarData : public Behaviour {
public:
    // The eight paint layers (scene data).
    Ref<SpriteRenderer> BodySR;
    Ref<SpriteRenderer> RimFrontSR;
    Ref<SpriteRenderer> RimRearSR;
    Ref<SpriteRenderer> BreakFrontSR;
    Ref<SpriteRenderer> BreakRearSR;
    Ref<SpriteRenderer> DiscFrontSR;
    Ref<SpriteRenderer> DiscRearSR;
    /// The decal layer; hidden unless the player owns a decal.
    Ref<SpriteRenderer> DecalSR;

    /// Taken when the car is set up.
    Ref<GameController> gc;

    /// Puts the player's car paint on the race car: body colour, rims design, the other colours
    /// and, unless the decal index is 14, the decal. An index outside the artwork leaves that
    /// layer as it is (logged).
    void AssaignColors();

    void OnFirstFrame() override;
};

}  // namespace dr
