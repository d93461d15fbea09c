/*
 * Drives the race controls with injected keys, controller triggers and touches, and checks what
 * reaches the player's EngineController. The fixture starts a quick race and waits until the scene
 * is up and its blur is gone. Each test then injects input through the UiSystem and runs a frame
 * before reading a value, since the input takes effect during the frame. The gas rests at
 * mingasPedalValue, the shift pedal at zero, and both end at 1.
 */
#include <gtest/gtest.h>

#include "platform/scene2d/BlurEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/GameFixture.h"
#include "vehicle/EngineController.h"
#include "vehicle/GameTutorial.h"
#include "vehicle/RaceControls.h"

namespace dr {
namespace {

struct RaceControlsFixture : test::GameFixture {
    EngineController* ec = nullptr;
    ui::UiSystem* input = nullptr;

    void SetUp() override {
        StartGame();
        engine->preferences().SetInt("Tutorial", 0);
        gc().StartQuickRace();
        // Waits at most 10 seconds. The scene index and the camera are tested first, so the blur
        // is read only once the race scene has a camera.
        ASSERT_TRUE(engine->RunUntil(
            [&] {
                SceneObject* camera = engine->FindWithTag("MainCamera");
                return engine->ActiveSceneIndex() == kQuickRaceScene && camera &&
                       camera->GetComponent<BlurEffect>()->blurSize == 0;
            },
            10));
        engine->RunFor(0.1f);   // the fade's last step takes its overlay away
        ec = engine->FindWithTag("Player")->GetComponent<EngineController>();
        input = ui::UiSystem::Of(*engine);
        ASSERT_NE(input, nullptr);
    }
    void Frame() { engine->RunFrame(1.0f / 60); }
};

TEST_F(RaceControlsFixture, TheGasWritesBetweenIdleAndOneAndResetsOnRelease) {
    const float idle = ec->mingasPedalValue;
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, idle);
    input->InjectKey(Key::Up, true);
    Frame();
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, 1);
    input->InjectKey(Key::Up, false);
    Frame();
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, idle);
    input->InjectControllerAxis(ControllerAxis::RightTrigger, 0.5f);
    Frame();
    // The trigger scales the range above idle, not the whole pedal: with an idle of 0.2, half a
    // trigger would give 0.2 + 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(ec->gasPedalPosition, idle + 0.5f * (1 - idle), 1e-5);
    input->InjectControllerAxis(ControllerAxis::RightTrigger, 0);
    Frame();
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, idle);
}

TEST_F(RaceControlsFixture, TheShiftPedalReachesExactlyOneWhenFullyPressed) {
    struct Case {
        float trigger, pedal;
    };
    // A trigger at 0.99 already counts as fully pressed, while 0.5 passes through unchanged. The
    // closing 0 releases the trigger, so the Space checks below see the key alone.
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.99f, 1.0f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        input->InjectControllerAxis(ControllerAxis::LeftTrigger, c.trigger);
        Frame();
        EXPECT_FLOAT_EQ(ec->shiftPedalValue, c.pedal) << c.trigger;
    }
    input->InjectKey(Key::Space, true);
    Frame();
    EXPECT_FLOAT_EQ(ec->shiftPedalValue, 1);
    input->InjectKey(Key::Space, false);
    Frame();
    EXPECT_FLOAT_EQ(ec->shiftPedalValue, 0);
}

TEST_F(RaceControlsFixture, EveryGasPressTellsTheTutorialAndHeldGasDoesNotRepeat) {
    // With the tutorial waiting for the gas, a press reaches it, and it clears the engine's flag.
    auto* tutorial = engine->FindWithTag("Tutorial")->GetComponent<GameTutorial>();
    int presses = 0;
    for (int i = 0; i < 3; ++i) {
        tutorial->tutorial = true;
        // Set afresh on each pass, because a cleared flag is the only sign here that the press
        // arrived.
        ec->tutorial = true;
        input->InjectKey(Key::W, true);
        Frame();
        presses += ec->tutorial ? 0 : 1;
        // Raised again while W is still down, so a repeated press would show as a cleared flag.
        ec->tutorial = true;
        Frame();   // held: no second press
        EXPECT_TRUE(ec->tutorial);
        input->InjectKey(Key::W, false);
        Frame();
    }
    EXPECT_EQ(presses, 3);
}

TEST_F(RaceControlsFixture, TheGearKeysShiftWithThePedalDown) {
    input->InjectKey(Key::Space, true);
    Frame();
    input->InjectKey(Key::E, true);
    Frame();
    EXPECT_EQ(ec->gear, 1);
    // Space stays down throughout; E is released and Q pressed within the same frame.
    input->InjectKey(Key::E, false);
    input->InjectKey(Key::Q, true);
    Frame();
    EXPECT_EQ(ec->gear, 0);
}

TEST_F(RaceControlsFixture, TwoFingersHoldTheGasAndTheShiftPedalTogether) {
    auto centre = [&](const char* name) {
        auto rect = engine->Find(name)->GetComponent<ui::RectTransform>()->ComputeScreenRect();
        return rect ? rect->center() : Vec2{};
    };
    const Vec2 gas = centre("GasPedal");
    const Vec2 shift = centre("ShiftPedal");
    // Distinct pointer ids keep the two touches apart, so lifting 2 leaves 1 holding the gas.
    input->InjectPointer(1, ui::PointerPhase::Down, gas);
    input->InjectPointer(2, ui::PointerPhase::Down, shift);
    Frame();
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, 1);
    EXPECT_FLOAT_EQ(ec->shiftPedalValue, 1);
    input->InjectPointer(2, ui::PointerPhase::Up, shift);   // the shift finger lifts first
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(ec->shiftPedalValue, 0);
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, 1);
    input->InjectPointer(1, ui::PointerPhase::Up, gas);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(ec->gasPedalPosition, ec->mingasPedalValue);
}

}  // namespace
}  // namespace dr
