/*
 * Checks how the computer car drives, finishes and paints itself. Most tests make a car from its
 * template, enable its controller and run one frame, in which the set-up turns the difficulty into
 * a randomly drawn pace. They then either call MovementStep directly, for exact step counts, or
 * run engine frames to include the clock, the position bar and the finish trigger. Writing to
 * difficulty after the set-up replaces the drawn pace itself.
 */
#include "vehicle/AIController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/ui/Slider.h"
#include "scenes/CarTemplates.h"
#include "vehicle/StripFixture.h"

namespace dr::test {
namespace {

// One physics step, 0.02 s; the hand-stepped tests turn step counts into seconds with it.
constexpr float kStep = Clock::kPhysicsStep;

// A computer car alone on the engine, set up with a given pace.
struct ComputerCar {
    // The members are initialised in this order and each needs the one before: the object is
    // instantiated in the engine from the template, and the controller is looked up on the object.
    Engine engine;
    TemplateRef templ = MakeComputerCarTemplate();
    SceneObject& object = engine.Instantiate(*templ, {0, 0, 0});
    AIController& ai = *object.GetComponent<AIController>();

    explicit ComputerCar(float distance = 250) {
        // Difficulty and distance must be in place before the frame below, because the set-up
        // replaces the difficulty with the pace drawn from it.
        ai.difficulty = 1;
        ai.levelDistance = distance;
        ai.SetEnabled(true);
        engine.RunFrame(1.0f / 60);   // the set-up
    }
    /// Races it with the given pace, physics step by physics step; returns the race time at
    /// which it passed the distance.
    float RaceTime(float pace) {
        ai.difficulty = pace;
        ai.gameStarted = true;
        int steps = 0;
        // The step limit stands for 2000 s of racing, so a car that never arrives gives an absurd
        // time instead of hanging the test. No engine frame runs here, so the car moves by these
        // direct calls alone.
        while (object.position().x <= ai.levelDistance && steps < 100000) {
            ai.MovementStep(kStep);
            ++steps;
        }
        // Includes the step that passes the line, so the time is a whole number of steps and up to
        // one step late. Position and speed are left as they are; a second race needs a new car.
        return steps * kStep;
    }
};

TEST(AIController, FirstStepsOfThePaceLaw) {
    ComputerCar car;
    car.ai.difficulty = 2.5f;
    car.ai.MovementStep(kStep);
    EXPECT_FLOAT_EQ(car.ai.time, 0.02f);
    EXPECT_NEAR(car.ai.speed, 0.05f, 1e-6f);
    EXPECT_NEAR(car.object.position().x, 0.001f, 1e-7f);
    car.ai.MovementStep(kStep);
    EXPECT_NEAR(car.ai.acceleration, 2.5f - 0.05f / 45, 1e-6f);
    EXPECT_FLOAT_EQ(car.ai.time, 0.04f);
    EXPECT_NEAR(car.ai.speed, 0.099956f, 1e-6f);
    EXPECT_NEAR(car.object.position().x, 0.001f + 0.0019991f, 1e-6f);
}

TEST(AIController, PaceOfEachDifficulty) {
    struct Case {
        float D;
        float low, high;
    };
    // For difficulty 0 both ends are 2.1, so the draw makes no difference there.
    const Case cases[] = {{1, 2.45f, 2.6f}, {2, 2.8f, 3.1f}, {3, 3.15f, 3.6f}, {0, 2.1f, 2.1f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AIController::PaceFor(c.D, 0), c.low);
        EXPECT_FLOAT_EQ(AIController::PaceFor(c.D, 1), c.high);
        // The set-up draws at random, so 20 seeds are tried for each difficulty. Seeding comes
        // before the car is enabled, which keeps every draw repeatable.
        for (int i = 0; i < 20; ++i) {
            Engine engine;
            engine.random().Seed(1000 + i);
            TemplateRef templ = MakeComputerCarTemplate();
            AIController& ai = *engine.Instantiate(*templ, {0, 0, 0}).GetComponent<AIController>();
            ai.difficulty = c.D;
            ai.levelDistance = 250;
            ai.SetEnabled(true);
            engine.RunFrame(1.0f / 60);
            EXPECT_GE(ai.difficulty, c.low - 1e-5f);
            EXPECT_LE(ai.difficulty, c.high + 1e-5f);
            // The acceleration starts out equal to the drawn pace, and the car stands still until
            // it is told that the game has started.
            EXPECT_EQ(ai.acceleration, ai.difficulty);
            EXPECT_EQ(ai.speed, 0);
            EXPECT_FALSE(ai.gameStarted);
        }
    }
}

TEST(AIController, MiddlePacesReachTheLineOnTime) {
    struct Case {
        float D;
        float distance;
        float seconds;
        float kmhAtLine;   // 0: not checked
    };
    const Case cases[] = {
        {1, 250, 15.6f, 105}, {2, 250, 14.3f, 115}, {3, 250, 13.3f, 125},
        {1, 500, 22.9f, 0},   {2, 500, 21.0f, 0},   {3, 500, 19.5f, 0},
    };
    for (const Case& c : cases) {
        ComputerCar car(c.distance);
        // The mean of the two ends, for difficulty 1 (2.45 + 2.6) / 2 = 2.525.
        const float middle = (AIController::PaceFor(c.D, 0) + AIController::PaceFor(c.D, 1)) / 2;
        EXPECT_NEAR(car.RaceTime(middle), c.seconds, 0.1f) << "D " << c.D << " over " << c.distance;
        // RaceTime stops at the first step past the line, so the speed left in the controller is
        // the speed at the line. The factor 3.6 turns metres per second into km/h: 105 km/h is
        // about 29.2 m/s.
        if (c.kmhAtLine > 0) EXPECT_NEAR(car.ai.speed * 3.6f, c.kmhAtLine, 3);
    }
}

TEST(AIController, TheHardestAndTheEasiestDraws) {
    // One car for each race, because RaceTime carries on from wherever the car stands.
    ComputerCar hardest250(250), hardest500(500), easiest250(250);
    // Times are multiples of 0.02 s, and the tolerance is just over half a step. Only the exact
    // count passes: 12.84 s is 642 steps, 18.78 s is 939 and 15.84 s is 792.
    EXPECT_NEAR(hardest250.RaceTime(3.6f), 12.84f, 0.011f);
    EXPECT_NEAR(hardest500.RaceTime(3.6f), 18.78f, 0.011f);
    EXPECT_NEAR(easiest250.RaceTime(2.45f), 15.84f, 0.011f);
}

TEST(AIController, BrakesPastTheLineToAStandAndStaysThere) {
    ComputerCar car;
    // One unit past the default distance of 250, so the first step already brakes.
    car.object.SetPosition({251, 0, 0});
    car.ai.gameStarted = true;
    car.ai.speed = 100;
    car.ai.maxSpeed = 360;
    int steps = 0;
    while (car.ai.speed > 0 && steps < 1000) {
        car.ai.MovementStep(kStep);
        ++steps;
    }
    // Losing a speed of 100 in 500 steps, or 10 s, is a braking rate of 10 per second, 0.2 a step.
    EXPECT_NEAR(steps, 500, 1);
    EXPECT_EQ(car.ai.maxSpeed, 360);
    const float x = car.object.position().x;
    // Another second of steps must change nothing: the speed stays at exactly zero and does not
    // turn negative, which would roll the car backwards.
    for (int i = 0; i < 50; ++i) car.ai.MovementStep(kStep);
    EXPECT_EQ(car.object.position().x, x);
    EXPECT_EQ(car.ai.speed, 0);
}

TEST(AIController, FinishTakesTheTimeOnceAndNeverStopsTheCar) {
    ComputerCar car;
    car.ai.gameStarted = true;
    // Set by hand because no start sequence runs here; the finish time is measured from it on the
    // game clock.
    car.ai.startTime = car.engine.clock().gameTime;
    car.engine.RunFor(3);
    // Called directly while the car is still far short of the line. It records the time without
    // braking the car, which is why the position must go on growing afterwards.
    car.ai.finishGame();
    const float first = car.ai.finishTime;
    EXPECT_NEAR(first, 3, 0.02f);
    EXPECT_TRUE(car.ai.aiFinished);
    const float x = car.object.position().x;
    car.engine.RunFor(1);
    car.ai.finishGame();
    EXPECT_EQ(car.ai.finishTime, first);
    EXPECT_GT(car.object.position().x, x);
}

TEST(AIController, PaceDoesNotDependOnTheFrameRate) {
    // The clock and the movement advance by the physics step, whatever the frame time.
    auto raceAt = [](float frameTime) {
        ComputerCar car;
        car.ai.difficulty = 3;
        car.ai.gameStarted = true;
        // The limit is 60 s of running. A frame of 1/60 s is shorter than a physics step and one
        // of 1/30 s is longer, so the two races spread the same steps differently over their
        // frames.
        car.engine.RunUntil([&] { return car.object.position().x > 250; }, 60, frameTime);
        return car.ai.time;
    };
    const float at60 = raceAt(1.0f / 60);
    const float at30 = raceAt(1.0f / 30);
    // The tolerance of two steps covers a stop that is noticed only after a frame's steps are
    // done.
    EXPECT_NEAR(at60, at30, 2 * kStep);
    ComputerCar reference;
    EXPECT_NEAR(at60, reference.RaceTime(3), 2 * kStep);
}

TEST(AIController, WheelsTurnAsRollingAtTheCarsSpeed) {
    ComputerCar car;
    car.ai.difficulty = 3;
    car.ai.gameStarted = true;
    SceneObject& wheel = *car.ai.frontWheel;
    float turned = 0;
    float last = wheel.localRotation;
    const float x0 = car.object.position().x;
    for (int i = 0; i < 200; ++i) {
        car.ai.MovementStep(kStep);
        float step = wheel.localRotation - last;
        // The wheel turns clockwise, so its angle falls and jumps up when it wraps: from 10 to 350
        // reads as +340, and less 360 gives the true -20. This holds as long as one step turns the
        // wheel by less than 180 degrees.
        if (step > 180) step -= 360;   // wrapped
        turned += step;
        last = wheel.localRotation;
    }
    const float travelled = car.object.position().x - x0;
    // Clockwise (negative) by the travelled distance over the radius.
    EXPECT_NEAR(turned, -travelled / car.ai.wheelRadius * 180 / kPi, 0.5f);
    EXPECT_NEAR(car.ai.backWheel->localRotation, wheel.localRotation, 1e-3f);
}

TEST(AIController, PositionBarFollowsTheCar) {
    Engine engine;
    SceneObject& barObject = engine.CreateObject("AIBar");
    // The controller is never handed the bar, so it has to find it by this tag. The bar therefore
    // exists, tagged and with its slider, before the car is set up.
    barObject.tag = "AIPosition";
    auto& bar = barObject.AddComponent<ui::Slider>();
    TemplateRef templ = MakeComputerCarTemplate();
    SceneObject& object = engine.Instantiate(*templ, {0, 0, 0});
    AIController& ai = *object.GetComponent<AIController>();
    ai.difficulty = 2;
    ai.levelDistance = 250;
    ai.SetEnabled(true);
    ai.gameStarted = true;
    engine.RunUntil([&] { return object.position().x > 125; }, 60);
    // The bar shows the share of the distance covered, about 0.5 here. The tolerance of 0.001 is
    // 0.25 units of road.
    EXPECT_NEAR(bar.value(), object.position().x / 250, 1e-3f);
}

TEST(AIController, CrossesTheFinishTriggerOfTheStripOnce) {
    StripOptions options;
    options.computerDifficulty = 3;
    Strip strip(options);
    AIController& ai = *strip.computer();
    strip.engine().RunFrame(1.0f / 60);
    ai.gameStarted = true;
    ai.startTime = strip.engine().clock().gameTime;
    // Runs on past the finish until the car has braked to a stand, so a second report from the
    // trigger would still be caught by the count below.
    strip.engine().RunUntil([&] { return ai.aiFinished && ai.speed == 0; }, 60);
    EXPECT_TRUE(ai.aiFinished);
    EXPECT_EQ(strip.finishLine().computerReports, 1);
    EXPECT_GE(ai.finishTime, 12.8f);   // the paces of the hardest setting: 12.84 to 13.8 s
    EXPECT_LE(ai.finishTime, 13.85f);
    // It never touched the road: it stands where its law put it, on the road's surface.
    EXPECT_NEAR(strip.computer()->object().position().y, 0, 1e-5f);
}

TEST(AIController, PaintsItselfFromThePresetsRearCopyingFront) {
    Engine engine;
    // The callback adds the renderers to the template's parts, one set for each wheel, so that
    // PaintFrom has layers to paint. The controller is not enabled and no frame is run; painting
    // is called directly.
    TemplateRef templ = MakeComputerCarTemplate([](const ComputerCarParts& parts) {
        auto& ai = *parts.body->GetComponent<AIController>();
        auto layer = [](SceneObject& o) -> SpriteRenderer& { return o.AddComponent<SpriteRenderer>(); };
        ai.body = layer(*parts.body);
        ai.stickerR = layer(*parts.body);
        for (SceneObject* wheel : {parts.frontWheel, parts.backWheel}) {
            const bool front = wheel == parts.frontWheel;
            (front ? ai.rimsF : ai.rimsB) = layer(*wheel);
            (front ? ai.breakF : ai.breakB) = layer(*wheel);
            (front ? ai.discF : ai.discB) = layer(*wheel);
        }
    });
    AIController& ai = *engine.Instantiate(*templ, {0, 0, 0}).GetComponent<AIController>();
    const std::vector<Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const std::vector<SpriteRef> rims{MakeSprite("rims-a", [](DrawList&) {}), MakeSprite("rims-b", [](DrawList&) {})};
    const std::vector<SpriteRef> decals{MakeSprite("decal-a", [](DrawList&) {})};
    // Compares red, green and blue only; alpha is left out.
    auto isPreset = [&](Color c) {
        for (const Color& p : colors)
            if (p.r == c.r && p.g == c.g && p.b == c.b) return true;
        return false;
    };
    // The choice is random, so the test checks what must hold for any draw and repeats it ten
    // times.
    for (int i = 0; i < 10; ++i) {
        ai.PaintFrom(colors, rims, decals);
        EXPECT_TRUE(isPreset(ai.body->color));
        EXPECT_TRUE(isPreset(ai.rimsF->color));
        // Red and green together tell the three presets apart: (1, 0), (0, 1) and (0, 0).
        EXPECT_EQ(ai.rimsB->color.r, ai.rimsF->color.r);
        EXPECT_EQ(ai.rimsB->color.g, ai.rimsF->color.g);
        EXPECT_EQ(ai.rimsB->sprite, ai.rimsF->sprite);
        EXPECT_TRUE(ai.rimsF->sprite == rims[0] || ai.rimsF->sprite == rims[1]);
        EXPECT_EQ(ai.breakB->color.b, ai.breakF->color.b);
        EXPECT_EQ(ai.discB->color.r, ai.discF->color.r);
        EXPECT_EQ(ai.stickerR->sprite, decals[0]);
    }
}

}  // namespace
}  // namespace dr::test
