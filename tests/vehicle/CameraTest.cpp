/*
 * Checks the two follow cameras by moving a target and running engine frames. CameraFollow finds
 * the player by tag and closes a fixed share of the gap in each physics step. Camera2DFollow is
 * given its target, aims ahead of it while it moves and smooths its way to that aim. For both, the
 * scene has to be arranged first, because they take their starting offsets from where the camera
 * stands.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "vehicle/Camera2DFollow.h"
#include "vehicle/CameraFollow.h"

namespace dr::test {
namespace {

constexpr float kStep = Clock::kPhysicsStep;

TEST(CameraFollow, ClosesAFifthOfTheGapEachStepAndSettlesAheadOfTheCar) {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car");
    car.tag = "Player";
    car.SetPosition({20, 0.5f, 0});
    SceneObject& camera = engine.CreateObject("Camera");
    camera.SetPosition({0, 3, -4});
    auto& follow = camera.AddComponent<CameraFollow>();
    // Holds before any frame has run, so the player is looked up as the component is added. The
    // car must already be tagged by then, and the camera already at the height it is to keep.
    EXPECT_EQ(follow.m_Player.Get(), &car);
    EXPECT_EQ(follow.posY, 3);

    engine.RunFrame(kStep);   // one physics step
    // The aim is the car's 20 plus a lead of 2.5. A fifth of 22.5 gives 4.5, and the next step
    // adds a fifth of the remaining 18 to reach 8.1.
    EXPECT_NEAR(camera.position().x, 0.2f * 22.5f, 1e-4f);
    EXPECT_EQ(camera.position().y, 3);
    // The depth becomes -10 whatever it was before; the camera was placed at -4.
    EXPECT_EQ(camera.position().z, -10);
    EXPECT_FLOAT_EQ(follow.targetPos, 22.5f);
    engine.RunFrame(kStep);
    EXPECT_NEAR(camera.position().x, 4.5f + 0.2f * (22.5f - 4.5f), 1e-4f);

    engine.RunFor(5);
    EXPECT_NEAR(camera.position().x, 22.5f, 1e-3f);
    EXPECT_EQ(camera.position().y, 3);
}

struct LookAhead : ::testing::Test {
    Engine engine;
    SceneObject& target = engine.CreateObject("Target");
    SceneObject& camera = engine.CreateObject("Camera");
    Camera2DFollow& follow = camera.AddComponent<Camera2DFollow>();

    void SetUp() override {
        camera.SetPosition({0, 0, -10});
        follow.target = target;
        // The depth offset is taken in this first frame, so the camera's position and the target
        // must be set before it.
        engine.RunFrame(1.0f / 60);   // the start
    }
    void MoveFrames(int frames, float dxPerFrame) {
        for (int i = 0; i < frames; ++i) {
            Vec3 p = target.position();
            p.x += dxPerFrame;
            // Moved before the frame runs, so that frame sees the whole displacement.
            target.SetPosition(p);
            engine.RunFrame(1.0f / 60);
        }
    }
};

TEST_F(LookAhead, LeadSetAtOnceAndShrinksAtHalfAUnitPerSecond) {
    EXPECT_FLOAT_EQ(follow.m_OffsetZ, -10);
    MoveFrames(1, 0.2f);
    EXPECT_EQ(follow.m_LookAheadPos, (Vec3{3, 0, 0}));
    MoveFrames(1, -0.2f);
    EXPECT_EQ(follow.m_LookAheadPos, (Vec3{-3, 0, 0}));
    MoveFrames(1, 0.2f);
    // Standing: 0.5 per second back towards nothing, reached after 6 s.
    MoveFrames(60, 0);
    // 60 frames at 0.5 per second take 0.5 off the lead of 3. After 299 more, 3 - 359 / 120 leaves
    // about 0.008, and the last two frames must end on exactly zero without passing it.
    EXPECT_NEAR(follow.m_LookAheadPos.x, 2.5f, 1e-3f);
    MoveFrames(5 * 60 - 1, 0);
    EXPECT_NEAR(follow.m_LookAheadPos.x, 0.0f, 0.01f);
    MoveFrames(2, 0);
    EXPECT_EQ(follow.m_LookAheadPos, (Vec3{}));
}

// The threshold is exclusive: a movement of 0.1 in a frame sets no lead, while 0.1001 sets the
// full 3.
TEST_F(LookAhead, MovingExactlyTheThresholdIsNoMovement) {
    MoveFrames(1, 0.1f);
    EXPECT_EQ(follow.m_LookAheadPos, (Vec3{}));
    MoveFrames(1, 0.1001f);
    EXPECT_EQ(follow.m_LookAheadPos, (Vec3{3, 0, 0}));
}

TEST_F(LookAhead, ClosesOnTheAimWithoutOvershootKeepingItsDepth) {
    // The target jumps 10 ahead and stays (no lead, to keep the aim still): the camera
    // approaches it critically damped, never past it, most of the way within a few smoothing
    // times.
    follow.lookAheadFactor = 0;
    target.SetPosition({10, 2, 0});
    engine.RunFrame(1.0f / 60);
    const float aimX = 10;
    float last = camera.position().x;
    for (int i = 0; i < 60 * 4; ++i) {
        engine.RunFrame(1.0f / 60);
        const float x = camera.position().x;
        // Neither moving back nor passing the aim is allowed in any frame, beyond a small rounding
        // margin.
        EXPECT_GE(x, last - 1e-4f);
        EXPECT_LE(x, aimX + 1e-3f);
        last = x;
    }
    EXPECT_NEAR(camera.position().y, 2, 0.2f);
    EXPECT_NEAR(camera.position().z, -10, 1e-4f);
    EXPECT_GT(camera.position().x, 9.5f);
}

TEST(Camera2DFollow, SmoothDampAfterOneSmoothingTime) {
    // A critically damped spring from rest covers 1 - 3 e^-2 (about 59 %) of the way in one
    // smoothing time.
    float velocity = 0;
    float x = 0;
    // 600 calls of 1/600 s make up one smoothing time. The velocity is passed by reference and
    // must survive from call to call. The expected value is 1 - 3 * 0.1353 = 0.594.
    for (int i = 0; i < 600; ++i) x = Camera2DFollow::SmoothDamp(x, 1, velocity, 1, 1.0f / 600);
    EXPECT_NEAR(x, 1 - 3 * std::exp(-2.0f), 0.01f);
}

TEST(Camera2DFollow, DetachesFromItsParentAtStart) {
    Engine engine;
    SceneObject& rig = engine.CreateObject("Rig");
    rig.SetPosition({5, 1, 0});
    SceneObject& camera = engine.CreateObject("Camera", &rig);
    camera.localPosition = {1, 1, -10};
    SceneObject& target = engine.CreateObject("Target");
    camera.AddComponent<Camera2DFollow>().target = target;
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(camera.parent(), nullptr);
    // The world position survives the detachment: the rig's 5 plus the local 1. The wide tolerance
    // leaves room for following that begins in the same frame.
    EXPECT_NEAR(camera.position().x, 6, 0.5f);
}

}  // namespace
}  // namespace dr::test
