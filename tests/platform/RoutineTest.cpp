/*
 * Checks when routines resume, what stops them and which clock they follow. The behaviours'
 * coroutines append to a trace held by the fixture, and a guard object inside some of them counts
 * destroyed coroutine frames. Starting a routine runs it at once to its first wait; after that it
 * moves on only while the test steps the engine. Routines started on a behaviour end with it,
 * while tasks started on the engine have no such owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace dr {
namespace {

// Lives in the fixture and not in the behaviour, so the tests can still read it after the
// behaviour and its routines are destroyed.
struct Trace {
    std::vector<std::string> steps;
    int destroyedFrames = 0;
};

/// Counts how many routine frames were destroyed, to prove a stop runs their destructors.
struct FrameGuard {
    Trace* trace;
    ~FrameGuard() { ++trace->destroyedFrames; }
};

class Runner : public Behaviour {
public:
    Trace* trace = nullptr;

    Routine Steps() {
        // A local of the coroutine, so it is destroyed when the routine finishes or when its
        // suspended frame is destroyed.
        FrameGuard guard{trace};
        trace->steps.push_back("start");
        co_await WaitForSeconds{0.5f};
        trace->steps.push_back("after 0.5 s");
        co_await NextFrame{};
        trace->steps.push_back("next frame");
        // The child runs to its own first wait in the same step, so "child start" follows "next
        // frame" within one frame.
        co_await Child();
        trace->steps.push_back("child done");
    }
    Routine Child() {
        trace->steps.push_back("child start");
        co_await WaitForSeconds{0.1f};
        trace->steps.push_back("child end");
    }
    // Never finishes by itself, so a destroyed frame can only come from a stop.
    Routine Forever() {
        FrameGuard guard{trace};
        while (true) co_await NextFrame{};
    }
    Routine StopsItselfAndStartsAnother() {
        co_await NextFrame{};
        StopAllRoutines();
        // The new routine runs at once up to its end, which is why "replacement" stands before "up
        // to the wait" in the trace. Being started after the stop, it is not caught by it.
        StartRoutine(Replacement());
        // A stopped routine runs on to its next wait, like any code after a call, and ends there.
        trace->steps.push_back("up to the wait");
        co_await NextFrame{};
        trace->steps.push_back("never after the stop");
    }
    Routine Replacement() {
        trace->steps.push_back("replacement");
        co_return;
    }
};

class Helper : public Behaviour {
public:
    // Ten seconds, far longer than the test runs, so a waiting routine that goes on does so
    // because this one was ended and not because it finished.
    Routine LongWait() { co_await WaitForSeconds{10}; }
};

struct RoutineFixture : ::testing::Test {
    Engine engine;
    Trace trace;
    Runner* runner = nullptr;
    void SetUp() override {
        engine.RegisterScene(0, [](Engine& e) {
            e.CreateObject("Runner").AddComponent<Runner>();
            e.CreateObject("Helper").AddComponent<Helper>();
        });
        engine.LoadSceneNow(0);
        runner = engine.FindFirst<Runner>();
        // Has to be set before a routine starts, since the routines write through this pointer
        // from their first line.
        runner->trace = &trace;
    }
};

TEST_F(RoutineFixture, WaitsFollowTheGameClockFramesAndChildren) {
    runner->StartRoutine(runner->Steps());
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start"}));  // runs at once to its first wait
    engine.RunFor(0.49f);
    EXPECT_EQ(trace.steps.size(), 1u);
    engine.RunFrame(1.0f / 60);   // game time 0.5 at the start of this frame
    EXPECT_EQ(trace.steps.back(), "after 0.5 s");
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(trace.steps.back(), "child start");
    // 0.2 s covers the child's wait of 0.1 s and the frame in which its end hands control back to
    // the parent.
    engine.RunFor(0.2f);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start", "after 0.5 s", "next frame", "child start",
                                                    "child end", "child done"}));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineFixture, SixFramesOfASixtiethMakeATenthOfASecond) {
    int resumedAtFrame = -1;
    // Everything the routine needs comes in as parameters, which live in its frame. The references
    // must outlive the routine, as the test's local and the engine do here.
    runner->StartRoutine([](Runner&, int& at, const Clock& clock) -> Routine {
        co_await WaitForSeconds{0.1f};
        at = static_cast<int>(clock.frameCount);
    }(*runner, resumedAtFrame, engine.clock()));
    engine.RunFrame(1.0f / 60);   // frame 1 starts the clock at 0
    // Eight more frames, one past the expected resume, so a late resume would still be recorded
    // and show its frame number.
    for (int i = 0; i < 8; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(resumedAtFrame, 7);  // game time 6/60 at the start of frame 7
}

TEST_F(RoutineFixture, StopAllRoutinesDestroysThemAtTheirWaitsButNotTasks) {
    runner->StartRoutine(runner->Forever());
    bool taskRan = false;
    // Started on the engine, so it belongs to no behaviour and the runner's stop must pass it by.
    engine.StartTask([](bool& ran) -> Routine {
        co_await WaitForRealSeconds{1.0};
        ran = true;
    }(taskRan));
    runner->StopAllRoutines();
    EXPECT_EQ(trace.destroyedFrames, 1);
    EXPECT_EQ(engine.scheduler().CountOwnedBy(runner), 0u);
    engine.RunFor(1.1f);
    EXPECT_TRUE(taskRan);
}

TEST_F(RoutineFixture, ARoutineMayStopItsOwnBehaviourAndStartANewOne) {
    runner->StartRoutine(runner->StopsItselfAndStartsAnother());
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"replacement", "up to the wait"}));
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineFixture, RoutinesStopWhenTheirObjectBecomesInactiveOrIsDestroyed) {
    runner->StartRoutine(runner->Forever());
    runner->object().SetActive(false);
    EXPECT_EQ(trace.destroyedFrames, 1);
    // The refused call still creates a coroutine, but its body does not run to the guard, so the
    // count of destroyed frames stays right.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()).IsRunning());  // refused while inactive
    runner->object().SetActive(true);
    runner->StartRoutine(runner->Forever());
    engine.Destroy(runner->object());
    // Destroy only marks the object. The frame carries it out, which brings the count to 2: one
    // from the deactivation and one from here.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(trace.destroyedFrames, 2);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineFixture, AwaitingAnotherBehavioursRoutineEndsWhenThatBehaviourIsDestroyed) {
    auto* helper = engine.FindFirst<Helper>();
    runner->StartRoutine([](Runner& r, Helper& h) -> Routine {
        co_await h.LongWait();
        r.trace->steps.push_back("went on");
    }(*runner, *helper));
    engine.RunFor(0.5f);
    EXPECT_TRUE(trace.steps.empty());
    engine.Destroy(helper->object());
    engine.RunFrame(1.0f / 60);
    // A second frame gives the waiting routine its turn to resume after the helper's routine has
    // ended.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"went on"}));
}

TEST_F(RoutineFixture, RealTimeWaitsUseTheSteppedRealClock) {
    bool done = false;
    engine.StartTask([](bool& d) -> Routine {
        co_await WaitForRealSeconds{1.0};
        d = true;
    }(done));
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60, 0.05);  // game time runs slower than real time
    EXPECT_FALSE(done);
    // 21 frames of 0.05 s make 1.05 s of real time but just 0.35 s of game time, so a wait on the
    // game clock would still be pending.
    for (int i = 0; i < 11; ++i) engine.RunFrame(1.0f / 60, 0.05);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace dr
