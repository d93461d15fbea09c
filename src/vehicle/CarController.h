#pragma once

#include <array>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/physics/Collider2D.h"

namespace dr {

namespace ui {
class Text;
class Image;
class Slider;
}  // namespace ui
class EngineController;
class ParticleEmitter;
class SceneObject;

/// The player's car in the race scenes (tag "Player"): sets up its engine model, runs the
/// engine start sequence, shows gear, speed, engine speed and track position, measures the race
/// time and the top speed, and is finished by the finish line.
class CarController : public Behaviour {
public:
    // Parts of the car (scene data unless set at start) ------------------------------------
    /// The car's own channel: engine start and shift one-shots, the looping skid sound.
    Ref<AudioSource> aSource;
    ClipRef engineStartClip;
    ClipRef shiftGearClip;
    /// Centre-of-mass marker, a child of the body: its local position is the centre of mass.
    Ref<SceneObject> centerofM;
    /// The body's first and second wheel joint: the driven and the free wheel.
    Ref<WheelJoint2DComponent> frontWheel, backWheel;
    Ref<RigidBody2DComponent> rb;
    Ref<ui::Text> gearText;
    Ref<ui::Text> speadText;
    /// Track position of the player, 0 at the start, 1 at the finish.
    Ref<ui::Slider> positionSlider;
    /// Length of the race along x, world units (set by the race flow).
    float levelDistance = 0;
    Ref<EngineController> engineControl;
    /// Wheelspin smoke, handed to the engine model.
    Ref<ParticleEmitter> ps;
    /// Rev counter needle.
    Ref<ui::Image> rpmImg;

    // Run-time state -----------------------------------------------------------------------
    /// Speed shown, whole km/h.
    float speed = 0;
    /// Engine speed shown, rpm.
    float rpm = 0;
    /// The race is running (set by the countdown's end, cleared at the finish).
    bool gameStarted = false;
    /// Game-clock time of the start, seconds.
    double startTime = 0;
    /// Race time, seconds, taken at the finish.
    float finishTime = 0;
    bool playerFinished = false;
    /// Highest whole km/h shown in this scene.
    float maxSpeed = 0;
    /// The engine start of a multiplayer race has ended.
    bool readyTostart = false;
    /// Set at the countdown's end of a multiplayer race: runs the broadcast clock.
    bool isMultiplayer = false;
    /// Game-clock time at which the next position message falls due, seconds.
    double _nextBroadcastTime = 0;

    /// What the display shows, for the tests and the simulator: the position bar's value and
    /// the rev needle's rotation (degrees).
    float positionValue() const { return positionValue_; }
    float rpmNeedleRotation() const { return needleRotation_; }
    /// The start button was accepted and its sequence has not ended yet.
    bool engineStarting() const { return starting_; }

    // Operations ---------------------------------------------------------------------------
    /// Shows a gear's label; plays the shift sound while the engine runs.
    void SetGearText(int gearNumber);
    /// The engine start button. One start sequence at a time, none once the car has finished.
    void StartEngine();
    /// Stops the engine.
    void EngineOff();
    /// The finish line reports the car: the race clock stops at the first report.
    void finishGame();

    /// Speed display of a body velocity along x (world units per second): whole km/h.
    static float SpeedKmh(float velocityX);
    /// Rev needle rotation for an engine speed, degrees (96 at 0 rpm, -84 at 7500 rpm).
    static float NeedleRotation(float engineRpm);

    void OnCreated() override;
    void OnFrame() override;

private:
    Routine StartSequence();
    void ShowSpeed(int kmh);

    bool setUp_ = false;
    bool starting_ = false;
    bool raceCalledOut_ = false;   // the start's call to the race flow is made once per race
    float positionValue_ = 0;
    float needleRotation_ = 96;
    int shownSpeed_ = -1;
};

}  // namespace dr
