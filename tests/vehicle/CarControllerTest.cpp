/*
 * Drives a car on a simulated strip from the start of its engine to the finish and checks what the
 * displays and the race flow get to see. Time moves when a test advances the engine by RunFrame,
 * RunFor or RunUntil; between those calls it sets inputs and reads the car, its engine model or
 * the flow's counters. Tests that need a race under way set engineStarted and gameStarted
 * themselves and so skip the start sequence. No state passes from one test to the next.
 */
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "support/AllocationCounter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/EngineController.h"
#include "vehicle/StripFixture.h"
#include "vehicle/TireTransform.h"

namespace dr::test {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(CarControllerStart, CranksSettlesAndCallsTheCountdownOnce) {
    Strip strip;
    CarController& car = strip.car();
    EngineController& ec = strip.engineModel();
    car.engineStartClip = std::make_shared<AudioClip>();
    car.StartEngine();
    EXPECT_TRUE(car.engineStarting());
    EXPECT_EQ(car.aSource->oneShotCount(), 1);

    // 0.75 s of nothing, then 21 frames of cranking up past 3500 rpm.
    strip.engine().RunFor(0.75f);
    EXPECT_EQ(ec.rpm, 0.0f);
    int crankFrames = 0;
    // The limit of 100 frames turns a crank that never reaches 3500 rpm into a failed count
    // instead of an endless loop. The expected 21 frames are 0.35 s, so the crank ends about 1.1 s
    // after the press.
    while (ec.rpm < 3500 && crankFrames < 100) {
        strip.engine().RunFrame(kFrame);
        ++crankFrames;
    }
    EXPECT_EQ(crankFrames, 21);
    // Then the settle, the first step in the same frame as the last crank step.
    int settleFrames = 0;
    // The expected 135 frames are 2.25 s, which puts the whole sequence at about 0.75 + 0.35 +
    // 2.25 = 3.35 s. The waits in the other start tests depend on this sum.
    while (!ec.engineStarted && settleFrames < 400) {
        strip.engine().RunFrame(kFrame);
        ++settleFrames;
    }
    EXPECT_NEAR(settleFrames, 135, 1);
    EXPECT_TRUE(ec.engineStarted);
    EXPECT_NEAR(ec.rpm, 1000, 1);
    EXPECT_FALSE(car.engineStarting());

    // A second later, the race flow's countdown, once.
    strip.engine().RunFor(0.9f);
    // The two waits bracket the delay: no call at 0.9 s, one by 1.1 s. A check at exactly 1 s
    // would hang on the rounding of summed frame times.
    EXPECT_EQ(strip.flow().countdowns, 0);
    strip.engine().RunFor(0.2f);
    EXPECT_EQ(strip.flow().countdowns, 1);
}

TEST(CarControllerStart, InGearTheShiftPedalMustBeFullyDown) {
    struct Case {
        int gear;
        float pedal;
        bool starts;
    };
    // In gear there is no tolerance, so 0.99 is refused and 1.0 accepted. Neutral starts with the
    // pedal untouched.
    const Case cases[] = {{1, 0.99f, false}, {1, 1.0f, true}, {0, 0.0f, true}, {3, 0.5f, false}};
    for (const Case& c : cases) {
        // A new strip per case, because a start accepted in one row would still be in progress in
        // the next.
        Strip strip;
        strip.engineModel().gear = c.gear;
        strip.engineModel()._shiftPedalValue(c.pedal);
        strip.car().StartEngine();
        EXPECT_EQ(strip.car().engineStarting(), c.starts) << "gear " << c.gear << " pedal " << c.pedal;
    }
}

TEST(CarControllerStart, OneStartPerRace) {
    // Presses during the sequence, while running and after the finish change nothing: one
    // sequence, one call to the race flow, one countdown that starts the clocks once.
    Strip strip;
    CarController& car = strip.car();
    EngineController& ec = strip.engineModel();
    car.engineStartClip = std::make_shared<AudioClip>();
    car.StartEngine();
    // 1.0 s falls inside the crank (0.75 to 1.1 s), and 2 s more make 3.0 s, short of the 3.35 s
    // at which the engine runs. If the sequence is retimed, these waits must move with it, or the
    // presses land in another phase.
    strip.engine().RunFor(1.0f);
    car.StartEngine();   // during the crank
    strip.engine().RunFor(2.0f);
    car.StartEngine();   // during the settle
    EXPECT_TRUE(strip.engine().RunUntil([&] { return ec.engineStarted; }, 5));
    car.StartEngine();   // running
    strip.engine().RunFor(6);
    EXPECT_EQ(car.aSource->oneShotCount(), 1);
    EXPECT_EQ(strip.flow().countdowns, 1);
    ASSERT_TRUE(car.gameStarted);
    const double startTime = car.startTime;

    car.finishGame();
    car.StartEngine();   // after the finish
    // Long enough for a complete second sequence and its countdown call about 4.35 s after the
    // press, so a wrongly accepted press would show in the checks below.
    strip.engine().RunFor(6);
    EXPECT_FALSE(car.engineStarting());
    EXPECT_FALSE(ec.engineStarted);
    EXPECT_EQ(strip.flow().countdowns, 1);
    EXPECT_EQ(car.startTime, startTime);
}

TEST(CarControllerStart, RestartAfterEngineOffRunsNoSecondCountdown) {
    Strip strip;
    CarController& car = strip.car();
    EngineController& ec = strip.engineModel();
    car.StartEngine();
    strip.engine().RunFor(8);
    ASSERT_EQ(strip.flow().countdowns, 1);
    car.EngineOff();
    EXPECT_FALSE(ec.engineStarted);
    // Unlike finishGame, EngineOff leaves the car free to start again. The engine must run, yet
    // the flow must not be called a second time.
    car.StartEngine();
    strip.engine().RunFor(8);
    EXPECT_TRUE(ec.engineStarted);
    EXPECT_EQ(strip.flow().countdowns, 1);
}

TEST(CarControllerStart, MultiplayerScenesMarkTheCarReady) {
    // In these two scenes the sequence ends in the readyTostart flag in place of a call to the
    // race flow.
    for (int scene : {2, 3}) {
        StripOptions options;
        options.sceneIndex = scene;
        Strip strip(options);
        strip.car().StartEngine();
        strip.engine().RunFor(6);
        EXPECT_TRUE(strip.car().readyTostart) << "scene " << scene;
        EXPECT_EQ(strip.flow().countdowns, 0);
    }
}

TEST(CarControllerDisplay, SpeedIsWholeKilometresPerHour) {
    struct Case {
        float velocity;
        float kmh;
    };
    // The value is metres per second times 3.6, rounded down: 27.9 gives 100.44 and shows 100. The
    // last two rows fix the direction: -1.8 becomes -2, which truncation would not give, and 0.972
    // becomes 0, which rounding to nearest would not give.
    const Case cases[] = {{27.9f, 100}, {0, 0}, {10, 36}, {-0.5f, -2}, {0.27f, 0}};
    for (const Case& c : cases) EXPECT_EQ(CarController::SpeedKmh(c.velocity), c.kmh) << c.velocity;
}

TEST(CarControllerDisplay, RevNeedle) {
    // The two ends of the scale: 7500 rpm sweep the needle through 180 degrees, and rising engine
    // speed lowers the angle.
    EXPECT_FLOAT_EQ(CarController::NeedleRotation(0), 96);
    EXPECT_FLOAT_EQ(CarController::NeedleRotation(7500), -84);
}

// The race screen's widgets of the car, as scene data.
struct CarWithDisplays : ::testing::Test {
    // Must stay declared before the reference to its car, since members are initialised in order
    // of declaration.
    Strip strip;
    CarController& car = strip.car();
    ui::Text* gear = nullptr;
    ui::Text* speed = nullptr;
    ui::Slider* bar = nullptr;
    ui::Image* needle = nullptr;

    void SetUp() override {
        Engine& e = strip.engine();
        gear = &e.CreateObject("Gear").AddComponent<ui::Text>();
        speed = &e.CreateObject("Speed").AddComponent<ui::Text>();
        bar = &e.CreateObject("Position").AddComponent<ui::Slider>();
        needle = &e.CreateObject("Needle").AddComponent<ui::Image>();
        car.gearText = gear;
        car.speadText = speed;
        car.positionSlider = bar;
        car.rpmImg = needle;
    }
};

TEST_F(CarWithDisplays, ShowSpeedTopSpeedPositionAndNeedle) {
    // 27.9 is 100.44 km/h. A loss of little more than 0.12 units per second already shows 99,
    // while 98 would need a loss of more than 0.4.
    car.rb->SetVelocity({27.9f, 0});
    strip.engine().RunFrame(kFrame);
    // One physics step of drag and road friction may take a little off before the frame reads it.
    EXPECT_TRUE(speed->text == "100" || speed->text == "99") << speed->text;
    const float top = car.maxSpeed;
    EXPECT_GE(top, 99);

    // Rolling slowly backwards would be -2 km/h. Neither the top speed nor the text may follow it,
    // so both keep the earlier reading.
    car.rb->SetVelocity({-0.5f, 0});
    strip.engine().RunFrame(kFrame);
    EXPECT_EQ(car.maxSpeed, top);
    EXPECT_TRUE(speed->text == "100" || speed->text == "99");

    strip.engineModel().rpm = 7500;
    strip.engine().RunFrame(kFrame);
    EXPECT_NEAR(needle->object().localRotation, -84, 0.01f);
}

TEST_F(CarWithDisplays, PositionBarStaysWithinTheRace) {
    struct Case {
        float x;
        float value;
    };
    // The race is 250 units long, so 125 gives 0.5. The rows at -3 and 300 lie outside it and must
    // be held at the ends.
    const Case cases[] = {{-3, 0}, {0, 0}, {125, 0.5f}, {250, 1}, {300, 1}};
    for (const Case& c : cases) {
        // Without this the car could roll away from the position set next. The tolerance of 0.002
        // stands for half a unit of the 250.
        car.rb->SetVelocity({0, 0});
        strip.carObject().SetPosition({c.x, 0, 0});
        strip.engine().RunFrame(kFrame);
        EXPECT_NEAR(bar->value(), c.value, 0.002f) << "x " << c.x;
        EXPECT_NEAR(car.positionValue(), c.value, 0.002f);
    }
}

TEST_F(CarWithDisplays, GearLabels) {
    struct Case {
        int gear;
        const char* label;
    };
    // The order of the rows matters: 7 and -2 expect "6" because the row before them left that
    // label in place. The closing 3 shows that a refused gear does not block later ones.
    const Case cases[] = {{-1, "R"}, {0, "N"}, {1, "1"}, {6, "6"}, {7, "6"}, {-2, "6"}, {3, "3"}};
    for (const Case& c : cases) {
        car.SetGearText(c.gear);
        EXPECT_EQ(gear->text, c.label) << c.gear;   // outside the table: unchanged
    }
}

TEST(CarControllerFinish, TimedOnceAtTheFirstReport) {
    Strip strip;
    CarController& car = strip.car();
    strip.engineModel().engineStarted = true;
    car.gameStarted = true;
    // Taken from the same game clock that then runs for 2 s, so the finish time must come out as 2
    // within about one frame.
    car.startTime = strip.engine().clock().gameTime;
    strip.engine().RunFor(2);
    car.finishGame();
    const float first = car.finishTime;
    EXPECT_NEAR(first, 2, 0.02f);
    EXPECT_FALSE(car.gameStarted);
    EXPECT_FALSE(strip.engineModel().engineStarted);
    EXPECT_TRUE(car.playerFinished);
    // The extra second makes a repeated timing visible: it would read about 3 instead of the first
    // result.
    strip.engine().RunFor(1);
    car.finishGame();
    EXPECT_EQ(car.finishTime, first);
}

TEST(CarControllerFinish, LocalRaceReportsTheResultOnce) {
    StripOptions options;
    options.sceneIndex = 3;
    Strip strip(options);
    Strip other(options);   // a second engine with its own race flow, alive at the same time
    strip.car().gameStarted = true;
    {
        // The inner block limits the count to the first finishGame; building the two strips and
        // the repeated call stay outside it.
        AllocationCounter allocations;   // the finish comes in a racing frame
        strip.car().finishGame();
        EXPECT_EQ(allocations.Count(), 0u);
    }
    strip.car().finishGame();
    EXPECT_EQ(strip.flow().localFinishReports, 1);
    EXPECT_EQ(other.flow().localFinishReports, 0);
}

TEST(CarControllerSetUp, CentreOfMassFromTheMarkersLocalPositionWhereverTheCarStands) {
    // A car standing far from the origin: the marker's world position would put the centre of
    // mass a hundred units away from the body.
    StripOptions options;
    options.tuning.centreOfMass = {0.3f, 0.4f};
    options.carPosition = {100, 0, 0};
    Strip strip(options);
    strip.engine().RunFrame(kFrame);
    // Confirms that the car really stands far out. Near the origin, local and world positions
    // would hardly differ and the checks below would prove nothing.
    EXPECT_NEAR(strip.car().rb->body().GetPosition().x, 100, 0.1f);
    const Vec2 com = strip.car().rb->centerOfMass();
    EXPECT_NEAR(com.x, 0.3f, 1e-4f);
    EXPECT_NEAR(com.y, 0.4f, 1e-4f);
}

TEST(CarControllerSetUp, FindsItsWheelsDrivenFirst) {
    Strip strip;
    CarController& car = strip.car();
    // The wheels are dereferenced below, so a missing one has to end the test here. The motor
    // flags then tell the two joints apart: the front wheel is driven, the back one rolls freely.
    ASSERT_TRUE(car.frontWheel);
    ASSERT_TRUE(car.backWheel);
    EXPECT_EQ(car.frontWheel->connectedBody->object().name, "FrontWheel");
    EXPECT_EQ(car.backWheel->connectedBody->object().name, "BackWheel");
    EXPECT_TRUE(car.frontWheel->joint().IsMotorEnabled());
    EXPECT_FALSE(car.backWheel->joint().IsMotorEnabled());
    EXPECT_TRUE(car.aSource);
}

TEST(TireTransform, KeepsItsXAndTakesTheHeightOfTheFollowedObject) {
    Engine engine;
    SceneObject& wheel = engine.CreateObject("Wheel");
    wheel.SetPosition({0, 0.7f, 3});
    SceneObject& tyre = engine.CreateObject("Tyre");
    tyre.SetPosition({4, 0, 5});
    tyre.AddComponent<TireTransform>().followedObject = wheel;
    engine.RunFrame(kFrame);
    // Each coordinate has its own source: x stays the tyre's 4, the height is the wheel's 0.7, and
    // z becomes 0, neither the tyre's 5 nor the wheel's 3.
    EXPECT_EQ(tyre.position(), (Vec3{4, 0.7f, 0}));
}

}  // namespace
}  // namespace dr::test
