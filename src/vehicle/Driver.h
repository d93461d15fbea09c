#pragma once

#include <array>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

class CarController;
class EngineController;

/// How a built-in driver drives.
struct DriverPlan {
    /// The shift point that accelerates the car best. The torque limit is nearly level across
    /// the gears, so the best moment to shift is where the next gear's torque at its lower
    /// engine speed overtakes this gear's (about 5300 rpm from first to second); races run
    /// with shift points from 5200 to 6200 rpm all finish within a frame of each other, and
    /// they lose time below 4500 and above 6800 (the motor aims at 7000).
    static constexpr float kBestShiftRpm = 5500;

    /// The highest gear it shifts into (1 = never leaves first gear).
    int topGear = 6;
    /// Engine speed at which it shifts up, rpm, as the rev counter shows it.
    float shiftRpm = kBestShiftRpm;
    /// How long it holds the shift pedal down for one shift, game seconds.
    float shiftPedalSeconds = 0.15f;
    /// It presses the start button by itself as soon as the car stands ready.
    bool startsEngine = true;

    /// Shifts up through all six gears at the engine speed that accelerates the car best.
    static DriverPlan Shifter();
    /// Engages first gear and never leaves it.
    static DriverPlan FirstGearOnly();
};

/// A built-in driver of the player's car: it works the controls a player works on the race
/// screen (the engine start button, the shift pedal, the gear buttons, the gas pedal) and
/// nothing else. Put it on the player car's object (or point `car` at the car):
///
///     car.AddComponent<Driver>(DriverPlan::Shifter());
///
/// It starts the engine, presses the shift pedal and engages first gear, holds the gas down
/// through the countdown, shifts up at the plan's engine speed while racing, and lifts off
/// the gas once the car has crossed the line. The race flow (countdown, finish line) is left
/// to the scene.
class Driver : public Behaviour {
public:
    Driver() = default;
    explicit Driver(DriverPlan drivingPlan) : plan(drivingPlan) {}

    DriverPlan plan;
    /// The car driven; the CarController on this object when left empty.
    Ref<CarController> car;

    enum class Phase { WaitingForCar, StartingEngine, EngagingFirstGear, OnTheLine, Racing, Finished };
    Phase phase() const { return phase_; }
    /// Shifts up made in this race (engaging first gear included).
    int shiftsUp() const { return shiftsUp_; }
    /// Race time (seconds since the start) and engine speed of each shift into gear g, at g - 1.
    float shiftTime(int gear) const { return gear >= 1 && gear <= 6 ? shiftTimes_[gear - 1] : 0.0f; }
    float shiftRpm(int gear) const { return gear >= 1 && gear <= 6 ? shiftRpms_[gear - 1] : 0.0f; }

    void OnFrame() override;

private:
    void PressGas(EngineController& ec);
    void ReleaseGas(EngineController& ec);
    /// Presses the shift pedal fully and presses the gear-up button; true if the gear changed.
    bool ShiftUpWithPedal(EngineController& ec, const CarController& cc);
    void HoldOrReleaseShiftPedal(EngineController& ec);

    Phase phase_ = Phase::WaitingForCar;
    int shiftsUp_ = 0;
    bool gasDown_ = false;
    bool shiftArmed_ = true;
    float pedalReleaseAt_ = -1;
    float lastRpm_ = 0;           // the needle in the previous frame   // game time at which the shift pedal comes up, < 0: it is up
    std::array<float, 6> shiftTimes_{};
    std::array<float, 6> shiftRpms_{};
};

}  // namespace dr
