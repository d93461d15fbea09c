#include "platform/physics/BoxTrigger2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsTestScenes.h"
#include "platform/physics/PhysicsWorld.h"

namespace dr {
namespace {

using test::RunSeconds;

constexpr std::uintptr_t kTriggerTag = 77;
constexpr std::uintptr_t kMoverTag = 5;

/// A world without gravity and a 1 x 4 trigger area centred at (5, 1) that records what enters.
struct TriggerScene {
    PhysicsWorld world{[] {
        WorldDef def;
        def.gravity = {0, 0};
        return def;
    }()};
    std::vector<TriggerEvent> entries;
    BoxTrigger2D trigger;

    explicit TriggerScene(CollisionFilter triggerFilter = {}) {
        BoxTriggerDef def;
        def.center = {5, 1};
        def.size = {1, 4};
        def.filter = triggerFilter;
        def.userData = kTriggerTag;
        trigger = world.CreateBoxTrigger(def);
        world.SetTriggerCallback([this](const TriggerEvent& e) { entries.push_back(e); });
    }

    /// A 1 x 1 box body at x = 0 sliding towards +x at 5 units per second; it crosses the area
    /// completely within three seconds.
    RigidBody2D AddMover(BodyType type, float y = 1, CollisionFilter filter = {}) {
        BodyDef def;
        def.type = type;
        def.position = {0, y};
        def.linearVelocity = {5, 0};
        def.userData = kMoverTag;
        RigidBody2D mover = world.CreateBody(def);
        FixtureDef material;
        material.filter = filter;
        mover.AddBox({1, 1}, material);
        return mover;
    }
};

TEST(BoxTrigger2DTest, ReportsEachDynamicBodyOnceAsItEnters) {
    PhysicsWorld probe;
    BoxTriggerDef def;
    def.center = {5, 1};
    def.size = {1, 4};
    def.angle = 30;
    BoxTrigger2D made = probe.CreateBoxTrigger(def);
    EXPECT_EQ(made.GetCenter(), (Vec2{5, 1}));
    EXPECT_NEAR(made.GetAngle(), 30, 1e-4f);
    EXPECT_EQ(made.GetSize(), (Vec2{1, 4}));
    EXPECT_TRUE(made.GetFixture().IsSensor());
    EXPECT_EQ(made.GetBody().GetType(), BodyType::Static);

    TriggerScene scene;
    RigidBody2D mover = scene.AddMover(BodyType::Dynamic);
    RunSeconds(scene.world, 3);
    EXPECT_GT(mover.GetPosition().x, 6.5f) << "the body went all the way through";
    ASSERT_EQ(scene.entries.size(), 1u);
    const TriggerEvent& e = scene.entries[0];
    EXPECT_EQ(e.trigger, scene.trigger.GetFixture());
    EXPECT_EQ(e.triggerBody, scene.trigger.GetBody());
    EXPECT_EQ(e.trigger.GetUserData(), kTriggerTag);
    EXPECT_EQ(e.triggerBody.GetUserData(), kTriggerTag);
    EXPECT_EQ(e.otherBody, mover);
    EXPECT_EQ(e.otherBody.GetUserData(), kMoverTag);
    EXPECT_EQ(e.otherFixture.GetBody(), mover);
}

TEST(BoxTrigger2DTest, WhatEntersTheArea) {
    struct Case {
        const char* name;
        BodyType moverType;
        bool secondFixture;
        std::uint16_t moverCategory;
        std::size_t entries;
    };
    const Case cases[] = {
        {"a dynamic body", BodyType::Dynamic, false, 0x0001, 1},
        {"a dynamic body with two fixtures entering and leaving at different times is one entry",
         BodyType::Dynamic, true, 0x0001, 1},
        {"a kinematic body makes no contact with a static area", BodyType::Kinematic, false, 0x0001, 0},
        {"a body outside the area's mask", BodyType::Dynamic, false, 0x0008, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene scene(CollisionFilter{0x0001, 0x0001 | 0x0002, 0});
        RigidBody2D mover = scene.AddMover(c.moverType, 1, CollisionFilter{c.moverCategory, 0xFFFF, 0});
        if (c.secondFixture) {
            // A wheel trailing the box: it enters after the box and is still inside when the box leaves.
            mover.AddCircle(0.4f, {}, {-1.2f, 0});
        }
        RunSeconds(scene.world, 3);
        EXPECT_GT(mover.GetPosition().x, 7.5f);
        EXPECT_EQ(scene.entries.size(), c.entries);
    }
}

TEST(BoxTrigger2DTest, ASensorOnADynamicBodySeesAKinematicOne) {
    // Only the pair static/kinematic is blind: a dynamic sensor body meets a kinematic body.
    TriggerScene scene;
    BodyDef floatingDef;
    floatingDef.position = {5, 1};
    RigidBody2D floating = scene.world.CreateBody(floatingDef);
    FixtureDef sensor;
    sensor.isSensor = true;
    Fixture2D area = floating.AddBox({1, 4}, sensor);
    RigidBody2D mover = scene.AddMover(BodyType::Kinematic);  // blind to the static area
    RunSeconds(scene.world, 3);
    ASSERT_EQ(scene.entries.size(), 1u);
    EXPECT_EQ(scene.entries[0].trigger, area);
    EXPECT_EQ(scene.entries[0].otherBody, mover);
}

TEST(BoxTrigger2DTest, ABodyEntersAgainOnlyAfterItHasLeft) {
    TriggerScene scene;
    RigidBody2D mover = scene.AddMover(BodyType::Dynamic);
    RunSeconds(scene.world, 1);  // right over the area (x = 5)
    EXPECT_EQ(scene.entries.size(), 1u);
    mover.SetLinearVelocity({-0.5f, 0});  // back a little while still inside
    RunSeconds(scene.world, 1);
    EXPECT_EQ(scene.entries.size(), 1u);
    mover.SetLinearVelocity({-5, 0});  // out through the near side, then back in
    RunSeconds(scene.world, 1.5f);
    EXPECT_LT(mover.GetPosition().x, 3.0f);
    EXPECT_EQ(scene.entries.size(), 1u);
    mover.SetLinearVelocity({5, 0});
    RunSeconds(scene.world, 1.5f);
    EXPECT_EQ(scene.entries.size(), 2u);
}

TEST(BoxTrigger2DTest, TheCallbackMayDestroyWhatLaterEntriesName) {
    TriggerScene scene;
    RigidBody2D first = scene.AddMover(BodyType::Dynamic, 0);
    RigidBody2D second = scene.AddMover(BodyType::Dynamic, 2);  // enters in the same step
    int calls = 0;
    bool nestedStep = true;
    scene.world.SetTriggerCallback([&](const TriggerEvent& e) {
        ++calls;
        nestedStep = scene.world.Step();
        // Whichever came first takes the other with it.
        scene.world.DestroyBody(e.otherBody == first ? second : first);
    });
    RunSeconds(scene.world, 3);
    EXPECT_EQ(calls, 1) << "the destroyed body's entry is dropped";
    EXPECT_FALSE(nestedStep) << "no step from inside the callback";
    EXPECT_NE(first.IsValid(), second.IsValid());
    EXPECT_EQ(scene.world.GetBodyCount(), 2);
}

TEST(BoxTrigger2DTest, TheCarBodyAloneReportsWhenTheWheelsAreFilteredOut) {
    // The finish line's mask names only the car-body category, so the wheels (dynamic bodies
    // too) pass it unreported and each car is timed once.
    PhysicsWorld world;
    test::MakeRoad(world);
    test::TestCar car = test::MakeCar(world);
    BoxTriggerDef line;
    line.center = {3, 2};
    line.size = {0.2f, 4};
    line.filter = {0x0001, test::kCarBodyCategory, 0};
    BoxTrigger2D finish = world.CreateBoxTrigger(line);
    std::vector<RigidBody2D> entered;
    world.SetTriggerCallback([&](const TriggerEvent& e) { entered.push_back(e.otherBody); });
    car.driven.SetMaxMotorTorque(200);
    car.driven.SetMotorSpeed(-720);
    RunSeconds(world, 4);
    EXPECT_GT(car.rearWheel.GetPosition().x, 4.0f);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], car.body);
    EXPECT_TRUE(finish.IsValid());
}

}  // namespace
}  // namespace dr
