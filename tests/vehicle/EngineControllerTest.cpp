/*
 * Feeds pedals, gears and wheel speeds to the engine model of a car and checks the torque, engine
 * speed, motor command, sounds and smoke that follow. The model behaves differently before, during
 * and after the race, and it takes the phase from its car, so tests move between phases by setting
 * gameStarted or calling finishGame. Frames update the throttle and the target values; physics
 * steps hand those targets to the wheel's motor, and some tests call OnPhysicsStep directly to
 * control the wheel speeds it sees.
 */
#include "vehicle/EngineController.h"

#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "vehicle/CarController.h"
#include "vehicle/RaceEvents.h"
#include "vehicle/StripFixture.h"

namespace dr::test {
namespace {

constexpr float kFrame = 1.0f / 60;

// The engine model on its car on a strip, engine running (started directly, not by the start
// sequence), race not yet started.
struct RunningEngine : ::testing::Test {
    Strip strip;
    EngineController& ec = strip.engineModel();
    CarController& car = strip.car();

    void SetUp() override { ec.engineStarted = true; }
    // Enters the race phase without the countdown. The start time comes from the clock at the
    // moment of the call, so frames run earlier do not count as race time.
    void Race() {
        car.gameStarted = true;
        car.startTime = strip.engine().clock().gameTime;
    }
};

TEST(EngineControllerTorque, FollowsTheCurveOfEachGear) {
    Strip strip;
    EngineController& ec = strip.engineModel();
    // The tolerances shrink with the constants. A common 1e-3 would accept zero for the third one,
    // which is about 0.0005.
    EXPECT_NEAR(ec.powerOne, 315.2754f, 1e-3f);
    EXPECT_NEAR(ec.powerTwo, 0.4014968f, 1e-6f);
    EXPECT_NEAR(ec.powerThree, 0.0005112981f, 1e-9f);
    struct Case {
        int gear;
        float rpm;
        float torque;
    };
    // In first gear the torque rises from 1476 to 1653 in the middle of the range and falls to
    // 1323 at the top. At 3750 rpm sixth gear yields less than first, and neutral passes nothing
    // on at any speed.
    const Case cases[] = {
        {1, 1000, 1476}, {1, 3750, 1653}, {1, 7500, 1323}, {6, 3750, 1350},
        {0, 1000, 0},    {0, 3750, 0},    {0, 7500, 0},
    };
    for (const Case& c : cases) {
        ec.gear = c.gear;
        EXPECT_NEAR(ec.CalculateTorque(c.rpm), c.torque, 1.5f) << "gear " << c.gear << " at " << c.rpm << " rpm";
    }
}

TEST(EngineControllerTorque, NeverNegative) {
    // Above about 12 000 rpm the curve goes below zero, and reverse has a negative drivetrain
    // factor; neither may turn into a torque that drives the wheel the wrong way.
    Strip strip;
    EngineController& ec = strip.engineModel();
    ec.gear = 1;
    EXPECT_EQ(ec.CalculateTorque(13000), 0.0f);
    ec.gear = -1;
    EXPECT_EQ(ec.CalculateTorque(3000), 0.0f);
    // Sweeps reverse to sixth well past the zero crossing, so that the lower bound holds for each
    // pairing of gear and speed and not just for the two picked above.
    for (int gear = -1; gear <= 6; ++gear) {
        ec.gear = gear;
        for (float rpm = 0; rpm <= 20000; rpm += 500) EXPECT_GE(ec.CalculateTorque(rpm), 0.0f);
    }
}

TEST(EngineControllerTorque, ShiftPedalTakesTheTorqueAway) {
    Strip strip;
    EngineController& ec = strip.engineModel();
    ec.gear = 3;
    // Read while the shift pedal is still up, as the reference for the scaling: half a pedal
    // leaves half the torque, and a full one leaves exactly zero in each gear.
    const float free = ec.CalculateTorque(4000);
    ec._shiftPedalValue(0.5f);
    EXPECT_NEAR(ec.CalculateTorque(4000), free * 0.5f, 0.01f);
    ec._shiftPedalValue(1);
    for (int gear = -1; gear <= 6; ++gear) {
        ec.gear = gear;
        EXPECT_EQ(ec.CalculateTorque(4000), 0.0f) << "gear " << gear;
    }
}

TEST(EngineControllerSetUp, IdlesAtAThousandRpm) {
    Strip strip;
    EngineController& ec = strip.engineModel();
    // Engine speed without load is throttle times 7500, so idling at 1000 rpm needs a throttle of
    // 0.1333. This is also the floor to which a released pedal falls back.
    EXPECT_FLOAT_EQ(ec.mingasPedalValue, 1000.0f / 7500);
    EXPECT_FLOAT_EQ(ec.gasPedalPosition, ec.mingasPedalValue);
    EXPECT_FLOAT_EQ(ec.gasPedalValue, ec.mingasPedalValue);
}

TEST_F(RunningEngine, ThrottleRisesAtRateTwoAndNeverPassesThePedal) {
    // With a full pedal each frame closes 2/60 of the gap to 1, hence the first step from 0.1333
    // to about 0.162. After 600 frames the gap is negligible, but the throttle may not overshoot.
    ec._gasPedalPosition(1);
    strip.engine().RunFrame(kFrame);
    EXPECT_NEAR(ec.gasPedalValue, 0.1333f + 0.8667f * 0.0333f, 1e-3f);   // about 0.162
    strip.engine().RunFor(10);
    EXPECT_LE(ec.gasPedalValue, 1.0f);
    EXPECT_GT(ec.gasPedalValue, 0.999f);

    // Half pedal from idle: the throttle climbs to it and stops there.
    ec.resetGasPedalPosition();
    strip.engine().RunFor(20);
    ec._gasPedalPosition(0.5f);
    strip.engine().RunFor(3);
    // Easing towards 0.5 at rate 2 would still be about 0.0008 short after 3 s. The exact match
    // therefore requires a throttle that runs up to the pedal and is stopped there.
    EXPECT_FLOAT_EQ(ec.gasPedalValue, 0.5f);
}

TEST_F(RunningEngine, ReleasedPedalDecaysToIdle) {
    ec._gasPedalPosition(1);
    strip.engine().RunFor(3);
    ec.resetGasPedalPosition();
    const float before = ec.gasPedalValue;
    // One frame takes off a sixtieth of the whole throttle. Decay towards idle instead of zero
    // would take off about 0.002 less, which the tolerance of 1e-4 tells apart.
    strip.engine().RunFrame(kFrame);
    EXPECT_NEAR(ec.gasPedalValue, before - before * kFrame, 1e-4f);   // rate 1 towards zero
    strip.engine().RunFor(10);
    EXPECT_FLOAT_EQ(ec.gasPedalValue, ec.mingasPedalValue);   // stops at idle, not at zero
}

TEST_F(RunningEngine, BeforeTheStartTheMotorHoldsTheCarAndTheEngineRevsFreely) {
    ec.gear = 1;
    ec._gasPedalPosition(1);
    const float startX = strip.carObject().position().x;
    // Eight seconds bring the throttle close to 1 and the engine to 7500 rpm, while the motor is
    // told to hold speed 0 with a limit of 250. The car must stay put although it is in first gear
    // at full throttle.
    strip.engine().RunFor(8);
    EXPECT_NEAR(ec.rpm, 7500, 5);
    EXPECT_FLOAT_EQ(ec.targetTorque, 250);
    EXPECT_FLOAT_EQ(ec.targetAngle, 0);
    EXPECT_FLOAT_EQ(ec.frontWheel->motor().maxMotorTorque, 250);
    EXPECT_FLOAT_EQ(ec.frontWheel->motor().motorSpeed, 0);
    EXPECT_NEAR(strip.carObject().position().x, startX, 0.02f);

    ec.resetGasPedalPosition();
    strip.engine().RunFor(15);
    EXPECT_NEAR(ec.rpm, 1000, 1);
}

TEST_F(RunningEngine, StandingInGearTheTorqueApproachesTheCurveAtRateTen) {
    ec.gear = 1;
    ec._gasPedalPosition(1);
    // The throttle is run up while the car is still held, so that the single racing frame below
    // starts from a standing wheel and the hold torque.
    strip.engine().RunFor(4);
    Race();
    strip.engine().RunFrame(kFrame);
    EXPECT_LT(ec.wheelRpm, 1.0f);
    EXPECT_NEAR(ec.rpm, ec.gasPedalValue * 7500 + ec.transmissionRpm, 1);
    // One frame from the hold torque of 250 towards the curve value, at rate 10 (or 15 when
    // the body is not yet gaining speed).
    const float curve = ec.CalculateTorque(ec.rpm);
    // Near 7500 rpm the first gear curve gives about 1323. One frame then leads from 250 to about
    // 429 at rate 10, or to about 518 at rate 15.
    const float k = ec.speedingUp ? 10 * kFrame : 15 * kFrame;
    EXPECT_NEAR(ec.targetTorque, 250 + (curve - 250) * k, 2);
}

TEST(EngineControllerShift, RulesOfTheShiftPedal) {
    struct Case {
        int gear;
        float pedal;
        bool up;
        int expected;
    };
    // The pedal must be pressed beyond 0.95: that value itself is refused in both directions,
    // 0.951 and 0.96 pass. Sixth is the top, and a shift down from neutral does not reach reverse
    // even with a full pedal.
    const Case cases[] = {
        {0, 0.95f, true, 0},  {0, 0.951f, true, 1}, {0, 1, true, 1},   {6, 1, true, 6},   {5, 1, true, 6},
        {1, 0.95f, false, 1}, {1, 0.96f, false, 0}, {0, 1, false, 0}, {3, 0, false, 3}, {2, 0, true, 2},
    };
    for (const Case& c : cases) {
        Strip strip;
        EngineController& ec = strip.engineModel();
        ec.gear = c.gear;
        ec._shiftPedalValue(c.pedal);
        if (c.up) ec.ShiftUp();
        else ec.ShiftDown();
        EXPECT_EQ(ec.gear, c.expected) << "from " << c.gear << " pedal " << c.pedal << (c.up ? " up" : " down");
    }
}

TEST(EngineControllerShift, AcceptedShiftShowsTheGearAndPlaysTheSoundWhileRunning) {
    Strip strip;
    EngineController& ec = strip.engineModel();
    CarController& car = strip.car();
    car.shiftGearClip = std::make_shared<AudioClip>();
    AudioSource& channel = *car.aSource;
    ec._shiftPedalValue(1);
    // The shift itself works with the engine off, and only the sound is left out. That is why the
    // gear is 2 at the end: one silent shift, one audible shift, one refused.
    ec.ShiftUp();   // engine off: no sound
    EXPECT_EQ(channel.oneShotCount(), 0);
    ec.engineStarted = true;
    ec.ShiftUp();
    EXPECT_EQ(channel.oneShotCount(), 1);
    ec._shiftPedalValue(0.5f);
    ec.ShiftUp();   // refused: nothing at all
    EXPECT_EQ(channel.oneShotCount(), 1);
    EXPECT_EQ(ec.gear, 2);
}

// Counts the events it receives and, on a gear change, notes the model's tutorial flag at that
// very moment. Reading the flag after the shift could not show whether it was cleared before or
// after the call.
class RecordingTutorial : public Behaviour, public TutorialEvents {
public:
    int engineStarts = 0, gearChanges = 0, gasPresses = 0;
    // Starts as true so that the check for false can pass only if GearChanged ran and saw a
    // cleared flag.
    bool engineFlagWhenCalled = true;
    Ref<EngineController> ec;
    void EngineStarted() override { ++engineStarts; }
    void GearChanged() override {
        ++gearChanges;
        engineFlagWhenCalled = ec->tutorial;
    }
    void GasPedalPressed() override { ++gasPresses; }
};

TEST(EngineControllerTutorial, TellsTheTutorialOfShiftsAndGasWhileItWaits) {
    Strip strip;
    EngineController& ec = strip.engineModel();
    SceneObject& t = strip.engine().CreateObject("Tutorial");
    // The test hands the tutorial to the engine model in no other way; the tag is the link by
    // which it can be found.
    t.tag = "Tutorial";
    auto& tutorial = t.AddComponent<RecordingTutorial>();
    tutorial.ec = ec;

    ec.checkTutorialGas();   // not waiting: nothing
    ec._shiftPedalValue(1);
    ec.ShiftUp();
    EXPECT_EQ(tutorial.gearChanges, 0);

    ec.tutorial = true;
    ec.ShiftDown();   // a shift down is no event for the tutorial
    EXPECT_EQ(tutorial.gearChanges, 0);
    ec.ShiftUp();
    EXPECT_EQ(tutorial.gearChanges, 1);
    EXPECT_FALSE(tutorial.engineFlagWhenCalled);   // cleared before the call
    EXPECT_FALSE(ec.tutorial);

    // The shift up has used up the flag, so it has to be set again before the gas event can be
    // reported.
    ec.tutorial = true;
    ec.checkTutorialGas();
    EXPECT_EQ(tutorial.gasPresses, 1);
}

TEST_F(RunningEngine, CentreOfMassGoesForwardWhileNotGainingSpeedAndBackWhileGaining) {
    // Coasting in neutral: losing speed, so the centre of mass moves towards (0.5, 0).
    Race();
    // Neutral puts no torque on the wheel, so from 10 units per second the car can only lose
    // speed. Two seconds give the centre of mass time to travel almost all the way.
    car.rb->SetVelocity({10, 0});
    strip.engine().RunFor(2);
    EXPECT_FALSE(ec.speedingUp);
    EXPECT_NEAR(car.rb->centerOfMass().x, 0.5f, 0.01f);
    EXPECT_NEAR(car.rb->centerOfMass().y, 0.0f, 0.01f);
    // Accelerating in first gear: back towards (0, 0).
    ec._shiftPedalValue(1);
    ec.ShiftUp();
    ec._shiftPedalValue(0);
    ec._gasPedalPosition(1);
    strip.engine().RunFor(2);
    EXPECT_TRUE(ec.speedingUp);
    // At 60 frames a second one frame in six sees no physics step, hence no gain, and pulls
    // towards (0.5, 0) again: the centre of mass settles near, not at, the origin.
    EXPECT_LT(car.rb->centerOfMass().x, 0.25f);
}

TEST_F(RunningEngine, MotorGetsTheModelsNumbersEveryPhysicsStep) {
    Race();
    ec._shiftPedalValue(1);
    ec.ShiftUp();
    ec._shiftPedalValue(0);
    ec._gasPedalPosition(1);
    strip.engine().RunFor(1.5f);
    // The last frame's values reach the motor at the next physics step.
    strip.engine().RunFrame(Clock::kPhysicsStep);
    // The frame just run is one physics step long and so sure to contain a step, which a frame of
    // 1/60 s is not. Without it the joint could still hold older values than the component, and
    // the last comparison would fail.
    const JointMotor2D motor = ec.frontWheel->motor();
    EXPECT_GT(motor.maxMotorTorque, 1000);
    EXPECT_LT(motor.motorSpeed, -1000);   // forward: negative
    EXPECT_NEAR(ec.frontWheel->joint().GetMaxMotorTorque(), motor.maxMotorTorque, 1e-3f);
}

TEST_F(RunningEngine, ReverseGearNeverHandsANegativeTorqueLimitToTheMotor) {
    ec.gear = -1;
    Race();
    ec._gasPedalPosition(1);
    // Two seconds of full throttle in reverse, whose drivetrain factor is negative. The check runs
    // after each frame because a brief negative value would be missed at the end.
    for (int i = 0; i < 120; ++i) {
        strip.engine().RunFrame(kFrame);
        ASSERT_GE(ec.targetTorque, 0.0f);
        ASSERT_GE(ec.frontWheel->motor().maxMotorTorque, 0.0f);
    }
}

TEST_F(RunningEngine, WheelspinStartsSoundAndSmokeOnceAndTheFirstGrippingStepStopsThem) {
    car.aSource->clip = std::make_shared<AudioClip>(AudioClip{"skid", 44100, std::vector<float>(44100, 0.0f)});
    Race();
    // Rolling at 5 units per second with the driven wheel turning 5 degrees per second faster
    // forward than the free wheel.
    car.rb->SetVelocity({5, 0});
    auto spin = [&](float extra) {
        // Speed over wheel radius, turned into degrees: 5 / 0.34 is 14.7 radians per second or
        // about 843 degrees, negative for forward. With an extra of 5 the driven wheel turns at
        // about -848.
        const float rolling = -5 / 0.34f * 180 / kPi;
        ec.backWheel->connectedBody->body().SetAngularVelocity(rolling);
        ec.frontWheel->connectedBody->body().SetAngularVelocity(rolling - extra);
        // A turning body would change the wheel speeds measured relative to it, so its own spin is
        // removed.
        car.rb->body().SetAngularVelocity(0);
    };
    ParticleEmitter& smoke = *car.ps;
    spin(5);
    // Called directly, without a step of the physics world, which would alter the wheel speeds
    // just set. This keeps the slip at exactly the intended few degrees per second.
    ec.OnPhysicsStep();
    EXPECT_TRUE(ec.skidding);
    EXPECT_TRUE(car.aSource->isPlaying());
    EXPECT_TRUE(smoke.isPlaying());
    const unsigned plays = car.aSource->playGeneration();
    spin(5);
    ec.OnPhysicsStep();
    EXPECT_EQ(car.aSource->playGeneration(), plays);   // started once
    // A lead of 3 degrees per second already counts as grip while 5 counted as slip, so the limit
    // lies between them. A single such step must end sound and smoke.
    spin(3);
    ec.OnPhysicsStep();
    EXPECT_FALSE(ec.skidding);
    EXPECT_FALSE(car.aSource->isPlaying());
    EXPECT_FALSE(smoke.isPlaying());
}

TEST_F(RunningEngine, StoppingTheEngineStopsTheSkidSoundAndTheSmoke) {
    car.aSource->clip = std::make_shared<AudioClip>(AudioClip{"skid", 44100, std::vector<float>(44100, 0.0f)});
    Race();
    car.rb->SetVelocity({5, 0});
    ec.frontWheel->connectedBody->body().SetAngularVelocity(-2000);
    ec.backWheel->connectedBody->body().SetAngularVelocity(-800);
    ec.OnPhysicsStep();
    ASSERT_TRUE(car.aSource->isPlaying());
    // The wheels keep their difference of 1200 degrees per second, so the next step still sees
    // slip. Sound and smoke have to stop because the engine is off, not because the tyre grips.
    car.EngineOff();
    ec.OnPhysicsStep();
    EXPECT_FALSE(car.aSource->isPlaying());
    EXPECT_FALSE(car.ps->isPlaying());
    EXPECT_FALSE(ec.skidding);
}

TEST_F(RunningEngine, AfterTheFinishTheEngineWindsDownWithTheWheel) {
    Race();
    ec._shiftPedalValue(1);
    ec.ShiftUp();
    ec._shiftPedalValue(0);
    ec._gasPedalPosition(1);
    strip.engine().RunFor(4);
    car.finishGame();
    strip.engine().RunFrame(kFrame);
    EXPECT_FLOAT_EQ(ec.targetTorque, 2000);
    EXPECT_FLOAT_EQ(ec.targetAngle, 0);
    const float jointSpeed = ec.frontWheel->jointSpeed();
    // Degrees per second over -360 are forward turns per second, times 60 turns per minute, times
    // the two ratios 3.79 and 3.69. A joint speed of -3600 would be 600 turns per minute at the
    // wheel and about 8391 rpm at the engine.
    EXPECT_NEAR(ec.rpm, 3.69f * (jointSpeed / -360 * 3.79f * 60), 30);
    float last = ec.rpm;
    for (int i = 0; i < 60 * 20; ++i) {
        strip.engine().RunFrame(kFrame);
        // A rise of up to 50 rpm per frame is accepted, since the engine speed now follows a
        // physical wheel that need not slow down evenly. After 20 s it must be exactly zero.
        EXPECT_LE(ec.rpm, last + 50);
        last = ec.rpm;
    }
    EXPECT_EQ(ec.rpm, 0.0f);
}

TEST(EngineControllerControls, PedalPositionsOutsideTheRangeAreHeldToIt) {
    Strip strip;
    EngineController& ec = strip.engineModel();
    // The same name sets with an argument and reads without one. Values beyond the range are
    // stored as its nearest end, so 3 reads back as 1 and -1 as 0.
    ec._gasPedalPosition(3);
    EXPECT_EQ(ec._gasPedalPosition(), 1.0f);
    ec._gasPedalPosition(-1);
    EXPECT_EQ(ec._gasPedalPosition(), 0.0f);
    ec._shiftPedalValue(2);
    EXPECT_EQ(ec._shiftPedalValue(), 1.0f);
}

}  // namespace
}  // namespace dr::test
