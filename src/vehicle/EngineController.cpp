#include "vehicle/EngineController.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "vehicle/CarController.h"
#include "vehicle/RaceEvents.h"

namespace dr {

namespace {
/// Revolutions per minute to radians per second.
constexpr float kRpmToRadiansPerSecond = 0.1047f;
/// Torque limit with which the motor holds the driven wheel still on the line (a hand brake),
/// newton-metres.
constexpr float kHoldTorque = 250;
/// Brake torque of the driven wheel once the car has crossed the line, newton-metres.
constexpr float kFinishBrakeTorque = 2000;
/// A shift is accepted only with the shift pedal pressed beyond this.
constexpr float kShiftPedalPressed = 0.95f;
/// Wheelspin: the driven wheel turns forward faster than the free one by more than this,
/// degrees per second, while the body moves faster than 1 unit per second.
constexpr float kWheelspinDegreesPerSecond = 4;
constexpr float kWheelspinMinSpeed = 1;
}  // namespace

int EngineController::GearIndex() const { return std::clamp(gear + 1, 0, kGearCount - 1); }

const char* EngineController::GearLabel(int gearNumber) {
    static constexpr const char* kLabels[kGearCount] = {"R", "N", "1", "2", "3", "4", "5", "6"};
    if (gearNumber < -1 || gearNumber > 6) return "";
    return kLabels[gearNumber + 1];
}

void EngineController::Assaignments() {
    // 1. The car's parts.
    cc = GetComponent<CarController>();
    CarController* car = cc.Get();
    if (car) {
        rb = car->rb;
        cOm = car->centerofM;
        frontWheel = car->frontWheel;
        backWheel = car->backWheel;
        ps = car->ps;
    }
    // 2. The centre of mass from the marker's place in the body (its local position: the world
    //    position is only right for a car standing at the origin).
    if (rb && cOm) rb->SetCenterOfMass(cOm->localPosition.xy());
    // 3. Idle: the free engine turns 1000 rpm.
    const float idle = 1000 / rpmRedLine;
    mingasPedalValue = idle;
    gasPedalPosition = idle;
    gasPedalValue = idle;
    // 4. The torque curve.
    ConstantCalculations();
}

void EngineController::ConstantCalculations() {
    powerOne = powerMax / maxEngineRotation;
    powerTwo = powerMax / (maxEngineRotation * maxEngineRotation);
    powerThree = powerMax / (maxEngineRotation * maxEngineRotation * maxEngineRotation);
}

void EngineController::_gasPedalPosition(float position) {
    if (std::isnan(position)) return;
    gasPedalPosition = Clamp01(position);
}

void EngineController::resetGasPedalPosition() { gasPedalPosition = mingasPedalValue; }

void EngineController::_shiftPedalValue(float value) {
    if (std::isnan(value)) return;
    shiftPedalValue = Clamp01(value);
}

void EngineController::ShiftUp() {
    if (gear > 5 || !(shiftPedalValue > kShiftPedalPressed)) return;
    gear += 1;
    if (CarController* car = cc.Get()) car->SetGearText(gear);
    if (tutorial) {
        // Cleared first: the tutorial sets it again when it moves on to the gas step.
        tutorial = false;
        if (TutorialEvents* t = FindTutorial(engine())) t->GearChanged();
    }
}

void EngineController::ShiftDown() {
    if (gear < 1 || !(shiftPedalValue > kShiftPedalPressed)) return;
    gear -= 1;
    if (CarController* car = cc.Get()) car->SetGearText(gear);
}

void EngineController::checkTutorialGas() {
    if (!tutorial) return;
    if (TutorialEvents* t = FindTutorial(engine())) t->GasPedalPressed();
}

float EngineController::CalculateTorque(float engineRpm) {
    efficiency = static_cast<float>(gear - 1) * 0.35f + 0.6f;
    const float w = engineRpm * kRpmToRadiansPerSecond;
    const float engineTorque = powerOne + w * powerTwo - w * w * powerThree;
    const float torque =
        efficiency * (engineTorque * GearRatios[GearIndex()] * finalDrive * (1 - shiftPedalValue)) * 0.5f;
    return std::max(torque, 0.0f);
}

void EngineController::gasPedalUpdate() {
    const float dt = engine().clock().frameTime;
    if (gasPedalPosition > gasPedalValue) {
        gasPedalValue += (1 - gasPedalValue) * Clamp01(2 * dt);
        if (gasPedalValue > gasPedalPosition) gasPedalValue = gasPedalPosition;
    } else if (gasPedalPosition < gasPedalValue) {
        gasPedalValue += (0 - gasPedalValue) * Clamp01(dt);
        if (gasPedalValue < gasPedalPosition) gasPedalValue = mingasPedalValue;
    }
}

void EngineController::OnFrame() {
    CarController* car = cc.Get();
    if (!car) return;
    if (engineStarted) {
        gasPedalUpdate();
        Engine();
    } else if (car->playerFinished) {
        // The engine was stopped at the line: the motor brakes the driven wheel to a stand and
        // the engine winds down with it.
        targetTorque = kFinishBrakeTorque;
        targetAngle = 0;
        const float jointSpeed = frontWheel ? frontWheel->jointSpeed() : 0.0f;
        rpm = finalDrive * (jointSpeed / -360 * GearRatios[GearIndex()] * 60);
        if (rpm < 1) rpm = 0;
    }
}

void EngineController::Engine() {
    CarController* car = cc.Get();
    const float dt = engine().clock().frameTime;
    if (!car->gameStarted) {
        // On the line or in the countdown: the motor holds the driven wheel still.
        rpm = gasPedalValue * rpmRedLine;
        targetTorque = kHoldTorque;
        targetAngle = 0;
        tempRpm = rpm;
        return;
    }
    // 1., 2. The wheel and what it means for the engine in this gear.
    wheelRpm = (frontWheel ? frontWheel->jointSpeed() : 0.0f) / -6;
    transmissionRpm = wheelRpm * GearRatios[GearIndex()] * finalDrive;
    // 3., 4. Gaining speed or not: where the centre of mass goes, how fast the motor follows.
    const float v = rb ? rb->velocity().x : 0.0f;
    float torqueRate, angleRate;
    const Vec3& comTarget = v > tempSpeed ? speedingCom : slowingCom;
    if (v > tempSpeed) {
        speedingUp = true;
        torqueRate = 10 * dt;
        angleRate = dt;
    } else {
        speedingUp = false;
        torqueRate = 15 * dt;
        angleRate = 0.1f * dt;
    }
    if (rb) {
        const Vec2 com = rb->centerOfMass();
        const float k = Clamp01(5 * dt);
        rb->SetCenterOfMass({com.x + (comTarget.x - com.x) * k, com.y + (comTarget.y - com.y) * k});
    }
    // 5. Engine speed: free on a standing wheel, otherwise following the wheel with a lag.
    if (wheelRpm < 1) {
        rpm = gasPedalValue * rpmRedLine + transmissionRpm;
        tempRpm = rpm;
    } else {
        const float follow = transmissionRpm >= tempRpm ? 10.0f : (speedingUp ? 0.1f : 5.0f);
        rpm += (transmissionRpm - rpm) * Clamp01(dt * follow);
    }
    // 6., 7. The motor's torque limit and target speed.
    const float torque = CalculateTorque(rpm);
    targetTorque += Clamp01(torqueRate) * (torque - targetTorque);
    targetAngle += Clamp01(angleRate) * (targetAngles[GearIndex()] * gasPedalValue - targetAngle);
    // 8.
    tempSpeed = rb ? rb->velocity().x : 0.0f;
    tempRpm = rpm;
}

void EngineController::OnPhysicsStep() {
    Skidding();
    if (WheelJoint2DComponent* wheel = frontWheel.Get()) {
        motor2D = wheel->motor();
        motor2D.maxMotorTorque = std::max(targetTorque, 0.0f);
        motor2D.motorSpeed = targetAngle;
        wheel->SetMotor(motor2D);
    }
}

void EngineController::Skidding() {
    CarController* car = cc.Get();
    if (!engineStarted) {
        // A stopped engine (the finish, EngineOff) spins no wheel: sound and smoke end with it.
        if (skidding) StopSkidding();
        return;
    }
    if (!car || !rb || !frontWheel || !backWheel || !(rb->velocity().x > kWheelspinMinSpeed)) return;
    skidding = backWheel->jointSpeed() - frontWheel->jointSpeed() > kWheelspinDegreesPerSecond;
    AudioSource* sound = car->aSource.Get();
    if (skidding) {
        if (sound && !sound->isPlaying()) {
            sound->Play();
            if (ps) ps->Play();
        }
    } else {
        StopSkidding();
    }
}

void EngineController::StopSkidding() {
    skidding = false;
    CarController* car = cc.Get();
    // Only a playing skid is stopped: stopping the channel also cuts its one-shots (the
    // shift sound), which must not end every step the wheels grip.
    if (AudioSource* sound = car ? car->aSource.Get() : nullptr; sound && sound->isPlaying()) sound->StopClip();
    if (ps && ps->isPlaying()) ps->Stop();
}

}  // namespace dr
