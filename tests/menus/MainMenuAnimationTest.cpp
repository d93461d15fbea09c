#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menus/MainMenuAnimation.h"
#include "platform/Engine.h"

namespace dr {
namespace {

/// The menu camera alone, at its scene place, on the headless engine at 60 frames a second
/// (each frame is one tick of 0.01 s or more).
struct MenuCameraFixture : ::testing::Test {
    static constexpr Vec3 kStart{0.3f, 0.385f, -10};
    Engine engine;
    SceneObject* camera = nullptr;
    MainMenuAnimation* animation = nullptr;

    void SetUp() override {
        engine.RegisterScene(0, [](Engine& e) {
            SceneObject& c = e.CreateObject("Main Camera");
            c.localPosition = kStart;
            c.AddComponent<MainMenuAnimation>();
        });
        engine.LoadSceneNow(0);
        camera = engine.Find("Main Camera");
        animation = camera->GetComponent<MainMenuAnimation>();
        engine.RunFrame(1.0f / 60);
    }
    float x() const { return camera->position().x; }
    void Frame() { engine.RunFrame(1.0f / 60); }
};

TEST_F(MenuCameraFixture, TheThreeStopsAreTakenFromTheStartingPlace) {
    EXPECT_EQ(animation->defaultPosition, kStart);
    EXPECT_EQ(animation->statsPosition, (Vec3{-1.75f, kStart.y, kStart.z}));
    EXPECT_EQ(animation->menuPosition, (Vec3{1.75f, kStart.y, kStart.z}));
}

TEST_F(MenuCameraFixture, ASlideStartsFastSlowsDownAndArrivesInAboutNineTicks) {
    animation->moveToMenuPosition();
    // The first tick moved the whole first step at once.
    EXPECT_NEAR(x(), kStart.x + 0.2f, 1e-5f);
    float previous = x();
    int ticks = 1;
    float lastStep = 0.2f;
    while (std::fabs(x() - 1.75f) > 0.05f && ticks < 100) {
        Frame();
        const float step = x() - previous;
        EXPECT_LT(step, lastStep + 1e-6f);   // slowing down
        lastStep = step;
        previous = x();
        ++ticks;
    }
    EXPECT_GE(ticks, 7);
    EXPECT_LE(ticks, 9);
    EXPECT_EQ(camera->position().y, kStart.y);
    EXPECT_EQ(camera->position().z, kStart.z);
}

TEST_F(MenuCameraFixture, TheIdleSwayStaysWithinReachOfTheStopItCameToRestAt) {
    for (int slide = 0; slide < 3; ++slide) {
        if (slide == 0) animation->moveToStatsPosition();
        if (slide == 1) animation->moveToMenuPosition();
        if (slide == 2) animation->moveToDefaultPosition();
        const float stop = animation->swayCentre();
        for (int i = 0; i < 60; ++i) Frame();   // the slide is over
        float lowest = x(), highest = x();
        float previous = x();
        float largestTick = 0;
        // Ten minutes of sway: a random walk measured from wherever the last leg ended would
        // have wandered far by then.
        for (int i = 0; i < 36000; ++i) {
            Frame();
            lowest = std::min(lowest, x());
            highest = std::max(highest, x());
            largestTick = std::max(largestTick, std::fabs(x() - previous));
            previous = x();
        }
        EXPECT_GE(lowest, stop - 0.2f - 1e-4f) << stop;
        EXPECT_LE(highest, stop + 0.2f + 1e-4f) << stop;
        EXPECT_GT(highest - lowest, 0.05f) << "it does sway";
        EXPECT_LE(largestTick, 0.001f + 1e-5f) << "0.001 per tick";
        EXPECT_EQ(camera->position().y, kStart.y);
    }
}

TEST_F(MenuCameraFixture, ASlideToAStopAlreadyWithinReachSwaysAtOnceWithoutSnapping) {
    camera->SetPosition({1.72f, kStart.y, kStart.z});
    animation->moveToMenuPosition();
    // Within 0.05 of the stop: no slide, the sway's first tick moves 0.001 at most.
    EXPECT_NEAR(x(), 1.72f, 0.0011f);
    EXPECT_NE(x(), 1.75f);
    EXPECT_EQ(animation->swayCentre(), 1.75f);
    Frame();
    EXPECT_NEAR(x(), 1.72f, 0.0021f);
}

TEST_F(MenuCameraFixture, ASecondSlideTakesOverMidWayWithAFreshStep) {
    animation->moveToStatsPosition();
    Frame();
    Frame();
    const float midway = x();
    ASSERT_LT(midway, kStart.x - 0.5f);
    animation->moveToMenuPosition();
    // The first tick of the new slide: the full step of 0.2 from where the camera was.
    EXPECT_NEAR(x(), midway + 0.2f, 1e-5f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_LE(std::fabs(x() - 1.75f), 0.2f + 1e-4f);
    EXPECT_EQ(animation->swayCentre(), 1.75f);
}

}  // namespace
}  // namespace dr
