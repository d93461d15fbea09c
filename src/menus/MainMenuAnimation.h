#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace dr {

/// The main-menu camera's moves: it slides sideways between three stops when the menu opens or
/// closes its side panels (the statistics stop to the left, the menu stop to the right), and
/// while at rest it sways slowly around the stop it came to rest at.
class MainMenuAnimation : public Behaviour {
public:
    /// Sideways distance of the statistics and the menu stops from the start, world units.
    static constexpr float kStopOffset = 1.75f;
    /// Largest distance the idle sway takes the camera from its stop, world units.
    static constexpr float kSwayReach = 0.2f;
    /// A move ends this close to its target along x, world units.
    static constexpr float kArrivalDistance = 0.05f;
    /// First step of a slide and of a sway leg, world units per tick; each tick is 0.01 s.
    static constexpr float kSlideStep = 0.2f;
    static constexpr float kSwayStep = 0.001f;
    static constexpr float kStepDecrease = 0.001f;
    static constexpr float kTickSeconds = 0.01f;

    /// The statistics stop (x = -1.75), the menu stop (x = 1.75) and the start, each with the
    /// camera's starting y and z; set when the behaviour starts.
    Vec3 statsPosition{};
    Vec3 menuPosition{};
    Vec3 defaultPosition{};
    /// The camera's own position node (this object when left empty).
    Ref<SceneObject> camTransform;

    void moveToStatsPosition();
    void moveToMenuPosition();
    void moveToDefaultPosition();
    /// Moves the camera towards `pos` by `step` per tick, slowing down, then starts a sway leg.
    Routine moveToPosition(Vec3 pos, float step);
    /// One leg of the idle sway: towards a random point within reach of the rest stop.
    Routine shakeCamera();

    /// The x the sway stays around: the stop of the latest slide (the start until the first).
    float swayCentre() const { return swayCentre_; }

    void OnFirstFrame() override;

private:
    void SetUpStops();
    void SlideTo(Vec3 stop);
    SceneObject* camera();

    bool stopsSet_ = false;
    float swayCentre_ = 0;
};

}  // namespace dr
