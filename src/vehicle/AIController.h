#pragma once

#include <span>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Ref.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr {

namespace ui {
class Slider;
}
class SceneObject;
class SpriteRenderer;

/// The computer car of the quick race. Not simulated by forces: every physics step it moves
/// itself along the strip at a speed that follows a closed-form law whose strength is its pace,
/// turns its wheels as wheels rolling at that speed, moves its track-position bar and keeps its
/// top speed. Past the race distance it brakes at a constant rate. Its paint is drawn at random.
///
/// The race flow makes it from a template, sets `difficulty` and `levelDistance`, then enables
/// it; the countdown sets `gameStarted` and `startTime`; the finish line calls `finishGame`.
class AIController : public Behaviour {
public:
    /// The two wheel objects, turned every step.
    Ref<SceneObject> frontWheel, backWheel;
    /// Paint layers: body, rims, brake callipers, discs, decal.
    Ref<SpriteRenderer> body, rimsF, rimsB, breakF, breakB, discF, discB, stickerR;

    /// Current speed, world units per second.
    float speed = 0;
    /// Speed scale of the pace law, world units per second.
    float speedLimit = 45;
    /// Before set-up: the chosen difficulty D (1, 2, 3). After: the pace d.
    float difficulty = 0;
    /// The car's own race clock, game seconds, advanced by the physics step.
    float time = 0;
    /// Last value of the pace law.
    float acceleration = 0;
    /// The race runs: only then does the car move.
    bool gameStarted = false;
    /// Race distance along x, world units (250 or 500).
    float levelDistance = 0;
    /// Game-clock time of the start, seconds.
    double startTime = 0;
    /// Race time, seconds, taken at the finish line.
    float finishTime = 0;
    bool aiFinished = false;
    /// Highest speed reached, km/h.
    float maxSpeed = 0;
    /// Radius of the wheels as drawn, world units: sets how fast they turn.
    float wheelRadius = 0.34f;

    /// Speed lost per physics step past the race distance, world units per second.
    static constexpr float kBrakePerStep = 0.2f;

    /// The finish line reports the car: takes the race time at the first report.
    void finishGame();
    /// One step of the movement law over `h` seconds (the physics step).
    void MovementStep(float h);
    /// The pace of a difficulty for a uniform draw u in [0, 1]: 2.1 + r, r in [0.35 D, 0.5 D].
    static float PaceFor(float difficultySetting, float u);
    /// Paints the car at random from the preset colours and the rims and decal designs, each
    /// draw independent and uniform; the rear rims, calliper and disc copy the front ones.
    /// Empty lists leave their layers as they are.
    void PaintFrom(std::span<const Color> colors, std::span<const SpriteRef> rims, std::span<const SpriteRef> decals);
    /// Track-position bar value, for the tests (the bar shows it).
    float positionValue() const { return positionValue_; }

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void Paint();
    void TurnWheels(float degrees);
    void ShowPosition();

    Ref<ui::Slider> positionSlider;
    float positionValue_ = 0;
};

}  // namespace dr
