#pragma once

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/SpriteRenderer.h"

namespace dr {

class GameController;
class RimsManager;

/// The garage car of the main menu (tag "MenuCar"): wears the player's car paint, and the paint
/// and decal/rims shops preview their choices on its layers.
class MenuCar : public Behaviour {
public:
    // The eight paint layers (scene data).
    Ref<SpriteRenderer> body;
    Ref<SpriteRenderer> rimsF;
    Ref<SpriteRenderer> rimsB;
    Ref<SpriteRenderer> breakF;
    Ref<SpriteRenderer> breakB;
    Ref<SpriteRenderer> discF;
    Ref<SpriteRenderer> discB;
    /// The decal layer; hidden until the player owns a decal.
    Ref<SpriteRenderer> stickerR;

    /// Taken each time the car becomes active.
    Ref<GameController> gc;
    Ref<RimsManager> rimsManager;

    /// Puts the player's car paint on the garage car: rims design, the five colours and, unless
    /// the decal index is 14, the decal. Only sets values, so doing it twice changes nothing.
    void AssaignColors();
    /// Both rims layers show rims design `index`. An index outside the artwork is refused (logged,
    /// the layers keep their sprite).
    void ChangeRims(int index);

    void OnEnabled() override;

private:
    /// The game controller, taken now if the car has not become active yet.
    GameController* controller();
};

}  // namespace dr
