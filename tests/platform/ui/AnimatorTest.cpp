/*
 * Drives an Animator through a real Engine in fixed steps of 1/16 s and compares state names,
 * event logs and state times. The fixture puts one Animator on a fresh object and notes the name
 * of each state it enters; a test then adds states, runs Frames() and looks at where the animator
 * stands. The first state added is the one it starts in, so the order of the AddState calls
 * matters. Callbacks write to locals of the test by reference, so no frame may run after the test
 * body returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Animator.h"

namespace dr::test {
namespace {

struct AnimatorFixture : ::testing::Test {
    Engine engine;
    ui::Animator* animator = nullptr;
    std::vector<std::string> entered;
    void SetUp() override {
        animator = &engine.CreateObject("Tab").AddComponent<ui::Animator>();
        // Registered before a test adds its states, so that the entry into the starting state is
        // noted too.
        animator->onStateEntered.push_back([this](const std::string& s) { entered.push_back(s); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.0625f);   // 1/16 s: exact in binary
    }
};

TEST_F(AnimatorFixture, BooleanParametersChooseTheState) {
    // A menu tab: blinks while it has a notice, shows selected while clicked.
    animator->AddState("Idle");
    ui::AnimatorState& blink = animator->AddState("Blink");
    blink.length = 0.5f;
    blink.loop = true;
    animator->AddState("Selected");
    animator->AddTransition("", "Blink", "HasEvent", true);
    animator->AddTransition("Blink", "Idle", "HasEvent", false);
    animator->AddTransition("", "Selected", "HasClicked", true);
    animator->AddTransition("Selected", "Idle", "HasClicked", false);

    struct Step {
        const char* parameter;
        bool value;
        const char* state;
    };
    const Step steps[] = {
        {"HasEvent", false, "Idle"},    {"HasEvent", true, "Blink"},     {"HasEvent", true, "Blink"},
        {"HasEvent", false, "Idle"},    {"HasClicked", true, "Selected"}, {"HasClicked", false, "Idle"},
    };
    for (const Step& s : steps) {
        animator->SetBool(s.parameter, s.value);
        EXPECT_EQ(animator->GetBool(s.parameter), s.value);
        Frames(1);
        EXPECT_EQ(animator->currentState(), s.state) << s.parameter << " = " << s.value;
    }
    // Six steps give five entries: the second HasEvent = true finds Blink already current and must
    // not enter it again.
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Blink", "Idle", "Selected", "Idle"}));
    EXPECT_FALSE(animator->GetBool("Unknown"));
}

TEST_F(AnimatorFixture, ATimedStateFiresItsEventsOnceAndGoesOn) {
    // The countdown: a tick each second, the release at the end.
    animator->AddState("Waiting");
    ui::AnimatorState& counting = animator->AddState("Counting");
    counting.length = 3;
    counting.next = "Done";
    std::vector<std::string> log;
    counting.events.push_back({1, [&] { log.push_back("tick 1"); }});
    counting.events.push_back({2, [&] { log.push_back("tick 2"); }});
    counting.events.push_back({3, [&] { log.push_back("go"); }});
    animator->AddState("Done");

    Frames(10);
    EXPECT_EQ(animator->currentState(), "Waiting");
    ASSERT_TRUE(animator->Play("Counting"));
    EXPECT_FALSE(animator->Play("NoSuchState"));
    Frames(24);   // 1.5 s
    EXPECT_EQ(log, (std::vector<std::string>{"tick 1"}));
    // Two more seconds make 3.5 s, past the length of 3 s. The event placed exactly at the end
    // must still fire, although the state gives way to Done.
    Frames(32);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 1", "tick 2", "go"}));
    EXPECT_EQ(animator->currentState(), "Done");
}

TEST_F(AnimatorFixture, ALoopingStateComesRoundAndDrivesItsLook) {
    ui::AnimatorState& blink = animator->AddState("WarningBlinkAnim");
    blink.length = 1;
    blink.loop = true;
    int flashes = 0;
    float lastTime = -1;
    blink.events.push_back({0.5f, [&] { ++flashes; }});
    blink.onUpdate = [&](float t) { lastTime = t; };
    Frames(40);   // 2.5 s
    // The event time comes round at 0.5, 1.5 and 2.5 s. The last falls exactly on frame 40, so
    // reaching the time is enough to fire.
    EXPECT_EQ(flashes, 3);
    EXPECT_NEAR(lastTime, 0.5f, 1e-3f);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorFixture, AnAnimatorOnAHiddenObjectWaits) {
    ui::AnimatorState& s = animator->AddState("Counting");
    s.length = 1;
    s.next = "Done";
    animator->AddState("Done");
    animator->object().SetActive(false);
    Frames(40);
    EXPECT_EQ(animator->currentState(), "Counting");
    animator->object().SetActive(true);
    // 18 frames are 1.125 s, just over the state's length of 1 s.
    Frames(18);
    EXPECT_EQ(animator->currentState(), "Done");
}

}  // namespace
}  // namespace dr::test
