// Whole races of the player car on the headless engine, driven by the built-in drivers through
// the race screen's controls.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Box2DAllocationCounter.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "support/AllocationCounter.h"
#include "vehicle/AIController.h"
#include "vehicle/Driver.h"
#include "vehicle/StripFixture.h"

namespace dr::test {
namespace {

StripOptions Race(float finishX, DriverPlan plan) {
    StripOptions options;
    options.finishX = finishX;
    options.roadEndX = finishX == 250 ? 504 : 824;
    options.driver = plan;
    return options;
}

TEST(StripDrive, TheShifterReachesTheLineShiftsThroughTheGearsAndStopsInTheRunOff) {
    Strip strip(Race(250, DriverPlan::Shifter()));
    ASSERT_TRUE(strip.RaceToStandstill());
    CarController& car = strip.car();
    const Driver& driver = *strip.driver();

    EXPECT_TRUE(car.playerFinished);
    EXPECT_EQ(strip.flow().countdowns, 1);
    // One report of the finish line, from the body; the wheels never touch it.
    EXPECT_EQ(strip.finishLine().playerReports, 1);
    EXPECT_EQ(strip.finishLine().otherReports, 0);
    // First gear engaged on the line, then up through the gears at the shift point.
    EXPECT_GE(driver.shiftsUp(), 4);
    for (int gear = 2; gear <= 4; ++gear) {
        EXPECT_GT(driver.shiftTime(gear), driver.shiftTime(gear - 1)) << "gear " << gear;
        EXPECT_NEAR(driver.shiftRpm(gear), DriverPlan::kBestShiftRpm, 100) << "gear " << gear;
    }
    // Stands still on the road beyond the line, upright.
    const Vec3 at = strip.carObject().position();
    EXPECT_GT(at.x, 250);
    EXPECT_LT(at.x, 504 - 3);
    EXPECT_NEAR(at.y, 0, 0.2f);
    EXPECT_NEAR(strip.carObject().rotation(), 0, 2);
    EXPECT_GT(car.maxSpeed, 100);
    strip.engine().RunFor(2);
    EXPECT_EQ(strip.engineModel().rpm, 0.0f);   // wound down with the braked wheel
}

TEST(StripDrive, TheShifterDrivesAtAnyFrameRate) {
    // The needle lags the wheel differently at each frame rate; the driver shifts by the
    // needle climbing past its mark all the same.
    for (float frameTime : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
        Strip strip(Race(250, DriverPlan::Shifter()));
        ASSERT_TRUE(strip.RaceToStandstill(90, frameTime)) << frameTime;
        EXPECT_GE(strip.driver()->shiftsUp(), 4) << frameTime;
        EXPECT_GT(strip.driver()->shiftTime(2), 2.0f) << frameTime;   // not on the launch revs
        EXPECT_LT(strip.car().finishTime, 12.84f) << frameTime;
        EXPECT_LT(strip.carObject().position().x, 504 - 3) << frameTime;
    }
}

// The races are races: a good shifter beats the hardest computer car's fastest draw by a few
// tenths of a second, one who stays in first gear loses to the easiest one's slowest draw.
TEST(StripDrive, TheTuningMakesRacesOfBothLengths) {
    struct Case {
        float finishX;
        float hardestFastest;   // pace 3.6
        float easiestSlowest;   // pace 2.45
    };
    const Case cases[] = {{250, 12.84f, 15.84f}, {500, 18.78f, 23.32f}};
    for (const Case& c : cases) {
        Strip shifter(Race(c.finishX, DriverPlan::Shifter()));
        ASSERT_TRUE(shifter.RaceToStandstill());
        const float t = shifter.car().finishTime;
        EXPECT_LT(t, c.hardestFastest - 0.3f) << c.finishX;
        EXPECT_GT(t, c.hardestFastest - 1.2f) << c.finishX;
        EXPECT_LT(shifter.carObject().position().x, c.finishX == 250 ? 504 : 824) << c.finishX;

        Strip firstGear(Race(c.finishX, DriverPlan::FirstGearOnly()));
        ASSERT_TRUE(firstGear.RaceToStandstill(120));
        EXPECT_EQ(firstGear.engineModel().gear, 1);
        EXPECT_GT(firstGear.car().finishTime, c.easiestSlowest + 0.3f) << c.finishX;
    }
}

TEST(StripDrive, BothCarsAreTimedFromOneStart) {
    StripOptions options = Race(250, DriverPlan::Shifter());
    options.computerDifficulty = 1;
    Strip strip(options);
    AIController& ai = *strip.computer();
    ASSERT_TRUE(strip.engine().RunUntil([&] { return strip.car().playerFinished && ai.aiFinished; }, 60));
    EXPECT_EQ(strip.finishLine().computerReports, 1);
    EXPECT_EQ(ai.startTime, strip.car().startTime);
    EXPECT_LT(strip.car().finishTime, ai.finishTime);   // easiest car, good shifter
    EXPECT_GE(ai.finishTime, 15.3f);
}

TEST(StripDrive, WheelspinOnASlipperyRoadShowsSmokeThatEndsWithTheEngine) {
    StripOptions options = Race(250, DriverPlan::Shifter());
    options.tuning.tyreFriction = 0.2f;
    Strip strip(options);
    CarController& car = strip.car();
    car.aSource->clip = std::make_shared<AudioClip>(AudioClip{"skid", 44100, std::vector<float>(4410, 0.0f)});
    bool smoked = false;
    ASSERT_TRUE(strip.engine().RunUntil(
        [&] {
            smoked = smoked || car.ps->isPlaying();
            return car.playerFinished;
        },
        90));
    EXPECT_TRUE(smoked);
    strip.engine().RunFrame(1.0f / 60);
    EXPECT_FALSE(car.ps->isPlaying());
    EXPECT_FALSE(car.aSource->isPlaying());
}

TEST(StripDrive, NoHeapAllocationPerFrameOnceTheRaceRuns) {
    StripOptions options = Race(250, DriverPlan::Shifter());
    options.computerDifficulty = 3;
    Strip strip(options);
    // With its sounds: the shift one-shots and the skid loop play on the car's channel.
    CarController& car = strip.car();
    car.shiftGearClip = std::make_shared<AudioClip>(AudioClip{"shift", 44100, std::vector<float>(4410, 0.0f)});
    car.engineStartClip = std::make_shared<AudioClip>(AudioClip{"start", 44100, std::vector<float>(4410, 0.0f)});
    car.aSource->clip = std::make_shared<AudioClip>(AudioClip{"skid", 44100, std::vector<float>(4410, 0.0f)});
    // Up to the start: scene, engine start, countdown (their routines allocate once).
    ASSERT_TRUE(strip.engine().RunUntil([&] { return strip.car().gameStarted; }, 20));
    strip.engine().RunFor(0.5f);
    {
        AllocationCounter allocations;
        Box2DAllocationCounter physicsAllocations;
        ASSERT_TRUE(strip.engine().RunUntil([&] { return strip.car().playerFinished; }, 30));
        strip.engine().RunFor(3);   // braking in the run-off
        EXPECT_EQ(allocations.Count(), 0u);
        EXPECT_EQ(physicsAllocations.Count(), 0u);
    }
}

}  // namespace
}  // namespace dr::test
