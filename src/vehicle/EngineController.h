#pragma once

#include <array>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Collider2D.h"

namespace dr {

class CarController;
class ParticleEmitter;
class SceneObject;

/// The engine, gearbox and drivetrain of the player's car. Turns the gas pedal, the shift
/// pedal (a clutch held down to change gear), the selected gear and the measured turn of the
/// driven wheel into the torque limit and target speed of the driven wheel's motor; keeps the
/// engine speed for the rev counter and the engine sound; plays the skid sound and smoke on
/// wheelspin; moves the body's centre of mass forward while the car is not gaining speed.
///
/// Sits on the player car's object beside its CarController, which calls `Assaignments()`.
/// The race screen's pedals and gear buttons call the public operations.
class EngineController : public Behaviour {
public:
    /// Number of gears in the tables: reverse, neutral, first to sixth (index = gear + 1).
    static constexpr int kGearCount = 8;

    /// Selected gear: -1 reverse, 0 neutral, 1..6 forward.
    int gear = 0;
    /// Idle throttle, 0..1: the throttle at which the free engine turns 1000 rpm.
    float mingasPedalValue = 0;
    /// Where the gas pedal control is, 0..1.
    float gasPedalPosition = 0;
    /// Smoothed throttle used by the model, 0..1.
    float gasPedalValue = 0;
    /// Shift pedal (clutch) position, 0..1; 1 = fully pressed.
    float shiftPedalValue = 0;
    /// Engine speed, rpm.
    float rpm = 0;
    /// Driven wheel speed, rpm, forward positive.
    float wheelRpm = 0;
    /// Engine speed implied by the wheel through the gearbox, rpm.
    float transmissionRpm = 0;
    /// Coefficients of the torque curve (ConstantCalculations).
    float powerOne = 0, powerTwo = 0, powerThree = 0;
    /// Engine speed of maximum power, radians per second (about 7500 rpm).
    float maxEngineRotation = 785.25f;
    /// Peak engine power, watts.
    float powerMax = 247570;
    /// Drivetrain factor of the gear of the last torque calculation.
    float efficiency = 0.6f;
    /// Red line, rpm: full throttle on a free engine revs to this.
    float rpmRedLine = 7500;
    /// Smoothed torque limit handed to the driven wheel's motor, newton-metres.
    float targetTorque = 0;
    /// Smoothed target speed of the driven wheel's motor, degrees per second, forward negative.
    float targetAngle = 0;
    /// Gear ratio per gear, index gear + 1.
    std::array<float, kGearCount> GearRatios{3.44f, 0, 3.79f, 2.32f, 1.62f, 1.27f, 1, 0.79f};
    float finalDrive = 3.69f;
    /// Full-throttle motor target speed per gear, degrees per second, index gear + 1: the wheel
    /// speed at which the engine turns 7000 rpm in that gear (reverse: first gear turned round).
    std::array<float, kGearCount> targetAngles{3003, 0, -3003, -4906, -7025, -8962, -11382, -14407};
    /// The engine runs (set by the start sequence, cleared at the finish and by EngineOff).
    bool engineStarted = false;
    /// Result of the last wheelspin test.
    bool skidding = false;
    /// The race tutorial waits for the next engine event (a shift up or a gas press).
    bool tutorial = false;

    Ref<CarController> cc;
    Ref<RigidBody2DComponent> rb;
    Ref<SceneObject> cOm;
    Ref<WheelJoint2DComponent> frontWheel, backWheel;
    /// Working copy of the driven wheel's motor.
    JointMotor2D motor2D;
    Ref<ParticleEmitter> ps;
    /// Body velocity along x at the end of the previous racing frame, world units per second.
    float tempSpeed = 0;
    /// Engine speed at the end of the previous frame, rpm.
    float tempRpm = 0;
    /// The body was faster than in the previous frame.
    bool speedingUp = false;
    /// Centre of mass sought while gaining speed and while not, body coordinates (x, y used).
    Vec3 speedingCom{0, 0, 0};
    Vec3 slowingCom{0.5f, 0, 0};

    // Called by the player car ------------------------------------------------------------
    /// One-time set-up from the car on the same object.
    void Assaignments();

    // Bound to the race screen's controls ----------------------------------------------------
    float _gasPedalPosition() const { return gasPedalPosition; }
    /// The gas pedal control writes its position, 0..1 (outside values are held to the range).
    void _gasPedalPosition(float position);
    /// The gas pedal was released: back to the idle throttle.
    void resetGasPedalPosition();
    float _shiftPedalValue() const { return shiftPedalValue; }
    /// The shift pedal control writes its position, 0..1 (outside values are held to the range).
    void _shiftPedalValue(float value);
    /// The gear buttons; each is refused unless the shift pedal is pressed beyond 0.95.
    void ShiftUp();
    void ShiftDown();
    /// The gas pedal was pressed: tells the tutorial when it waits for that.
    void checkTutorialGas();
    /// The torque curve's coefficients from powerMax and maxEngineRotation.
    void ConstantCalculations();

    /// Torque limit of the selected gear at an engine speed (rpm), newton-metres, never
    /// below 0 (the curve falls below zero above about 12 000 rpm, and reverse has a negative
    /// drivetrain factor: neither may drive the wheel the wrong way).
    float CalculateTorque(float engineRpm);
    /// Label of a gear for the gear display ("R", "N", "1".."6"); empty outside -1..6.
    static const char* GearLabel(int gearNumber);

    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    int GearIndex() const;
    void gasPedalUpdate();
    /// The engine model of a running engine (the name of the drivetrain step).
    void Engine();
    void Skidding();
    void StopSkidding();
};

}  // namespace dr
