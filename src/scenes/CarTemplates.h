#pragma once

#include <cstdint>
#include <functional>

#include "platform/Audio.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"

namespace dr {

class SceneObject;

/// Who touches whom on the strip. The road touches everything; the player's car touches the
/// road and the trigger areas; the computer car, moved by its own law, touches only the
/// trigger areas (so it crosses the finish line without ever meeting the road or the player);
/// the player's wheels touch only the road, so the car body is the one part of the car that
/// reports the finish.
namespace collision {
inline constexpr std::uint16_t kRoad = 0x0001;
inline constexpr std::uint16_t kPlayerCar = 0x0002;
inline constexpr std::uint16_t kComputerCar = 0x0004;
/// Trigger areas (the finish line): their colliders take this category.
inline constexpr std::uint16_t kTrigger = 0x0008;
}  // namespace collision

/// The physical car, chosen so that a race is a race: a driver who shifts well beats the
/// hardest computer car's fastest draw by about half a second over 250 units and 0.8 s over
/// 500, one who stays in first gear (top speed 63 km/h) loses to the easiest car's slowest
/// draw, and the car stops in the run-off after either length (near x = 375 and x = 715). The geometry is that of the car picture
/// (car space: y = 0 the road under the tyres, x = 0 the middle of the car's length).
struct PlayerCarTuning {
    /// Car body without wheels, kilograms.
    float bodyMass = 1150;
    /// Air and rolling drag: the body's linear damping, per second (the speed lost each second
    /// is this fraction of the speed). It also keeps the braking distance after a full-length
    /// race inside the run-off.
    float drag = 0.03f;
    /// Each wheel with its tyre, kilograms.
    float wheelMass = 22;
    /// Tyre radius, world units.
    float wheelRadius = 0.34f;
    /// Wheel centres in car space, world units; the front wheel is the driven one.
    Vec2 frontWheelCentre{1.36f, 0.34f};
    Vec2 backWheelCentre{-1.40f, 0.34f};
    /// Tyre friction coefficient (the road's is kRoadFriction; the pair uses the square root
    /// of the product).
    float tyreFriction = 1.0f;
    /// Suspension: spring frequency (hertz, of the wheel's mass on its spring, so a stiff
    /// number) and damping ratio; travel limits below and above the rest place, world units.
    float suspensionFrequency = 11;
    float suspensionDamping = 2.5f;
    float suspensionLower = -0.12f;
    float suspensionUpper = 0.06f;
    /// Car body box: size and centre in car space, world units.
    Vec2 bodySize{4.3f, 0.75f};
    Vec2 bodyCentre{0, 0.8f};
    /// The centre-of-mass marker, car space: between the wheels at road height (the engine
    /// model then moves the centre of mass between here and half a unit forward).
    Vec2 centreOfMass{0, 0};
};

/// Friction coefficient of the road pieces.
inline constexpr float kRoadFriction = 1.0f;

/// The player car's sounds (scene data; empty clips play nothing).
struct PlayerCarSounds {
    ClipRef skid;          // looping, on the car's own channel
    ClipRef engineStart;
    ClipRef shiftGear;
};

/// The player's car as scene data, built on `root` (which it tags "Player"): the body with its
/// collider, engine model and car behaviour; the driven and the free wheel on wheel joints (the
/// driven one first); the centre-of-mass marker; the car's audio channel; the wheelspin smoke
/// at the driven wheel. `dress` adds the pictures (the car art) once the parts exist.
struct PlayerCarParts {
    SceneObject* body = nullptr;
    SceneObject* frontWheel = nullptr;   // driven
    SceneObject* backWheel = nullptr;
    SceneObject* centreOfMass = nullptr;
    SceneObject* smoke = nullptr;
};
PlayerCarParts BuildPlayerCar(SceneObject& root, const PlayerCarTuning& tuning = {},
                              const PlayerCarSounds& sounds = {},
                              const std::function<void(const PlayerCarParts&)>& dress = {});

/// The computer car as a template (tag "AICar"): a body that follows its own pace law and
/// meets only trigger areas, two wheel objects that turn, and its computer-car behaviour,
/// disabled until the race flow has set its difficulty and race distance. `dress` adds the
/// pictures and hands the paint layers to the behaviour.
struct ComputerCarParts {
    SceneObject* body = nullptr;
    SceneObject* frontWheel = nullptr;
    SceneObject* backWheel = nullptr;
};
TemplateRef MakeComputerCarTemplate(const std::function<void(const ComputerCarParts&)>& dress = {});

}  // namespace dr
