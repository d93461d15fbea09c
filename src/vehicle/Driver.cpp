#include "vehicle/Driver.h"

#include "platform/Engine.h"
#include "vehicle/CarController.h"
#include "vehicle/EngineController.h"

namespace dr {

namespace {
/// The driver shifts as a person watching the rev needle does: when the needle climbs past the
/// mark, and not again before it has fallen back (after the launch or a shift the needle first
/// drops towards the wheel's engine speed, slowly or quickly depending on the frame rate, and
/// then climbs with it).
constexpr float kRearmDropRpm = 300;
}  // namespace

DriverPlan DriverPlan::Shifter() {
    DriverPlan plan;
    plan.topGear = 6;
    plan.shiftRpm = kBestShiftRpm;
    return plan;
}

DriverPlan DriverPlan::FirstGearOnly() {
    DriverPlan plan;
    plan.topGear = 1;
    return plan;
}

void Driver::PressGas(EngineController& ec) {
    ec._gasPedalPosition(1);
    if (!gasDown_) ec.checkTutorialGas();   // the pedal's press, once per press
    gasDown_ = true;
}

void Driver::ReleaseGas(EngineController& ec) {
    if (gasDown_) ec.resetGasPedalPosition();
    gasDown_ = false;
}

bool Driver::ShiftUpWithPedal(EngineController& ec, const CarController& cc) {
    ec._shiftPedalValue(1);
    pedalReleaseAt_ = static_cast<float>(engine().clock().gameTime) + plan.shiftPedalSeconds;
    const int before = ec.gear;
    ec.ShiftUp();
    if (ec.gear == before) return false;
    ++shiftsUp_;
    if (ec.gear >= 1 && ec.gear <= 6) {
        shiftTimes_[ec.gear - 1] = cc.gameStarted ? static_cast<float>(engine().clock().gameTime - cc.startTime) : 0.0f;
        shiftRpms_[ec.gear - 1] = ec.rpm;
    }
    shiftArmed_ = false;
    return true;
}

void Driver::HoldOrReleaseShiftPedal(EngineController& ec) {
    if (pedalReleaseAt_ >= 0 && engine().clock().gameTime >= pedalReleaseAt_) {
        ec._shiftPedalValue(0);
        pedalReleaseAt_ = -1;
    }
}

void Driver::OnFrame() {
    if (!car) car = GetComponent<CarController>();
    CarController* cc = car.Get();
    EngineController* ec = cc ? cc->engineControl.Get() : nullptr;
    if (!cc || !ec) return;

    HoldOrReleaseShiftPedal(*ec);
    if (cc->playerFinished) phase_ = Phase::Finished;

    switch (phase_) {
        case Phase::WaitingForCar:
            if (!plan.startsEngine || ec->engineStarted) {
                phase_ = ec->engineStarted ? Phase::EngagingFirstGear : phase_;
                break;
            }
            // The start button wants neutral or the shift pedal fully down.
            if (ec->gear != 0) ec->_shiftPedalValue(1);
            cc->StartEngine();
            if (cc->engineStarting()) phase_ = Phase::StartingEngine;
            break;
        case Phase::StartingEngine:
            if (ec->engineStarted) {
                ec->_shiftPedalValue(0);
                phase_ = Phase::EngagingFirstGear;
            } else if (!cc->engineStarting()) {
                phase_ = Phase::WaitingForCar;   // the sequence was cut short: press again
            }
            break;
        case Phase::EngagingFirstGear:
            // Still coming off the pedal, or the start sequence (and the tutorial's first
            // hint) has not ended yet.
            if (pedalReleaseAt_ >= 0 || cc->engineStarting()) break;
            if (ec->gear >= 1) {
                PressGas(*ec);
                phase_ = Phase::OnTheLine;
            } else {
                ShiftUpWithPedal(*ec, *cc);
            }
            break;
        case Phase::OnTheLine:
            // Revs on the line through the countdown; the motor holds the car. When the
            // tutorial asks for the gas, the pedal is lifted and pressed again, as a person
            // reading the hint would.
            if (ec->tutorial && gasDown_) ReleaseGas(*ec);
            else PressGas(*ec);
            lastRpm_ = ec->rpm;
            if (cc->gameStarted) {
                phase_ = Phase::Racing;
                shiftArmed_ = false;   // the needle stands at the revs of the line
            }
            break;
        case Phase::Racing: {
            PressGas(*ec);
            const bool climbing = ec->rpm > lastRpm_;
            const bool falling = ec->rpm < lastRpm_;
            lastRpm_ = ec->rpm;
            if (pedalReleaseAt_ >= 0) break;
            if (!shiftArmed_ && (falling || ec->rpm < plan.shiftRpm - kRearmDropRpm)) shiftArmed_ = true;
            if (shiftArmed_ && climbing && ec->gear < plan.topGear && ec->rpm >= plan.shiftRpm)
                ShiftUpWithPedal(*ec, *cc);
            break;
        }
        case Phase::Finished:
            ReleaseGas(*ec);
            if (pedalReleaseAt_ < 0) ec->_shiftPedalValue(0);
            break;
    }
}

}  // namespace dr
