/*
 * These tests drive PhysicsWorld directly, with no engine or components: falling and resting,
 * collision filters, forces, stale handles and refused definitions. Each test makes its own world,
 * so nothing carries over between them. Time advances in whole steps of 0.02 s, which lets the
 * expected values be worked out by hand.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/physics/PhysicsTestScenes.h"

namespace dr {
namespace {

using test::RunSeconds;

/// Gap between two resting polygons, world units.
constexpr float kRestGap = 0.015f;

// Relies on a default BodyDef being dynamic. The box is one unit on each side and centred on
// `position`, so resting on y = 0 means a centre near 0.5.
RigidBody2D DropBox(PhysicsWorld& world, Vec2 position, CollisionFilter filter = {}) {
    BodyDef def;
    def.position = position;
    RigidBody2D box = world.CreateBody(def);
    FixtureDef material;
    material.filter = filter;
    box.AddBox({1, 1}, material);
    return box;
}

TEST(PhysicsWorldTest, ABoxFallsUnderGravityAndComesToRestOnTheGround) {
    PhysicsWorld world;
    EXPECT_EQ(world.GetGravity(), (Vec2{0, -9.81f}));
    test::MakeRoad(world);
    RigidBody2D box = DropBox(world, {0, 5});

    RunSeconds(world, 0.5f);
    // Free fall for half a second: 5 - g t^2 / 2 = 3.774 (the stepping integrator lands a
    // little lower, by g t h / 2 for the sub-step h).
    EXPECT_NEAR(box.GetPosition().y, 3.77f, 0.03f);
    EXPECT_NEAR(box.GetLinearVelocity().y, -9.81f * 0.5f, 0.01f);
    // 0.5 s / 0.02 s = 25: the count is of whole steps, not of the solver's sub-steps.
    EXPECT_EQ(world.GetStepCount(), 25u);

    RunSeconds(world, 3.0f);
    // Resting on its lower face on the road's top (y = 0). Box2D keeps two polygons apart by
    // their skins (1 cm each) less half a centimetre of allowed overlap.
    EXPECT_NEAR(box.GetPosition().y, 0.5f + kRestGap, 0.002f);
    EXPECT_NEAR(box.GetLinearVelocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(box.GetAngle(), 0.0f, 0.1f);
    EXPECT_FALSE(box.IsAwake()) << "a body at rest falls asleep";
}

TEST(PhysicsWorldTest, CollisionFiltersKeepTheLanesApartButBothOnTheRoad) {
    struct Case {
        const char* name;
        CollisionFilter lower;
        CollisionFilter upper;
        float upperRestY;
    };
    const CollisionFilter laneOne{0x0002, test::kRoadCategory, 0};
    // Neither lane's mask (0x0001) contains the other's category (0x0002 or 0x0004), but both
    // contain the road's.
    const CollisionFilter laneTwo{0x0004, test::kRoadCategory, 0};
    const CollisionFilter everything{0x0002, 0xFFFF, 0};
    // The stacked box rests on two contacts, so the gap counts twice: 1.5 + 2 * 0.015 = 1.53,
    // against 0.515 for a box on the road.
    const Case cases[] = {
        {"two lanes: the upper box falls through the lower one to the road", laneOne, laneTwo, 0.5f + kRestGap},
        {"one lane: the upper box lands on the lower one", everything, everything, 1.5f + 2 * kRestGap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        test::MakeRoad(world);
        RigidBody2D lower = DropBox(world, {0, 1}, c.lower);
        RigidBody2D upper = DropBox(world, {0, 3}, c.upper);
        RunSeconds(world, 3);
        // The lower box must rest at the same height whether or not it carries the other.
        EXPECT_NEAR(lower.GetPosition().y, 0.5f + kRestGap, 0.002f);
        EXPECT_NEAR(upper.GetPosition().y, c.upperRestY, 0.004f);
    }
}

TEST(PhysicsWorldTest, AForceActsOverTheWholeStepNotJustItsFirstSubStep) {
    PhysicsWorld world;
    world.SetGravity({0, 0});
    RigidBody2D box = DropBox(world, {0, 0});
    const float mass = box.GetMass();
    // Scaled by the mass so that the acceleration is 10 whatever the box weighs. One step then
    // gives 10 * 0.02 = 0.2 units/s; a force dropped after the first sub-step would give just a
    // fraction of that.
    box.ApplyForceToCenter({mass * 10, 0});  // 10 units/s² for one step
    world.Step();
    EXPECT_NEAR(box.GetLinearVelocity().x, 10 * kPhysicsStep, 1e-5f);
    world.Step();  // forces are cleared after each step
    EXPECT_NEAR(box.GetLinearVelocity().x, 10 * kPhysicsStep, 1e-5f);
}

TEST(PhysicsWorldTest, HandlesReadAsEmptyOnceTheirObjectsAreDestroyed) {
    PhysicsWorld world;
    test::MakeRoad(world);
    test::TestCar car = test::MakeCar(world);
    Fixture2D shell = car.body.AddBox({0.5f, 0.5f});
    ASSERT_TRUE(car.body && shell && car.driven && car.free);

    EXPECT_TRUE(world.DestroyBody(car.body));
    EXPECT_FALSE(car.body.IsValid());
    EXPECT_FALSE(shell.IsValid());
    EXPECT_FALSE(car.driven.IsValid()) << "destroying a body destroys its joints";
    EXPECT_FALSE(car.free.IsValid());
    EXPECT_TRUE(car.rearWheel.IsValid());
    // Destroying through a stale handle reports false and changes nothing, so callers may repeat
    // it.
    EXPECT_FALSE(world.DestroyBody(car.body));
    EXPECT_FALSE(world.DestroyJoint(car.driven));
    EXPECT_EQ(world.GetJointCount(), 0);

    // A new body takes the freed slot; the old handle still names nothing.
    RigidBody2D next = world.CreateBody({});
    // Old and new handle share the slot index, so the index alone cannot decide whether a handle
    // is valid.
    EXPECT_EQ(next.handle().index, car.body.handle().index);
    EXPECT_FALSE(car.body.IsValid());
    // A write through the old handle must be dropped. If it were resolved by index, `next` would
    // jump to (5, 5).
    car.body.SetTransform({5, 5}, 0);
    EXPECT_EQ(next.GetPosition(), (Vec2{0, 0}));
    EXPECT_EQ(car.body.GetPosition(), (Vec2{0, 0}));
    EXPECT_EQ(car.driven.GetJointSpeed(), 0.0f);
}

TEST(PhysicsWorldTest, BadDefinitionsMakeNothing) {
    PhysicsWorld world;
    RigidBody2D a = world.CreateBody({});
    RigidBody2D b = world.CreateBody({});
    // NaN makes every ordered comparison false, so a check for values outside a range does not
    // catch it by itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();

    BodyDef farAway;
    farAway.position = {nan, 0};
    EXPECT_FALSE(world.CreateBody(farAway));
    BodyDef backwards;
    backwards.linearDamping = -1;
    EXPECT_FALSE(world.CreateBody(backwards));

    WheelJointDef noAxis;
    noAxis.axis = {0, 0};
    EXPECT_FALSE(world.CreateWheelJoint(a, b, noAxis));
    WheelJointDef negativeSpring;
    negativeSpring.frequency = -1;
    EXPECT_FALSE(world.CreateWheelJoint(a, b, negativeSpring));
    WheelJointDef limitsSwapped;
    limitsSwapped.lowerTranslation = 0.1f;
    limitsSwapped.upperTranslation = -0.1f;
    EXPECT_FALSE(world.CreateWheelJoint(a, b, limitsSwapped));
    // A joint needs two different bodies, and both must exist.
    EXPECT_FALSE(world.CreateWheelJoint(a, a, {}));
    EXPECT_FALSE(world.CreateWheelJoint(a, RigidBody2D{}, {}));

    BoxTriggerDef flat;
    flat.size = {1, 0};
    EXPECT_FALSE(world.CreateBoxTrigger(flat));
    // The two bodies are `a` and `b`, so the refused body definitions above left nothing behind
    // either.
    EXPECT_EQ(world.GetBodyCount(), 2) << "a refused trigger leaves no body behind";
    EXPECT_EQ(world.GetJointCount(), 0);
}

}  // namespace
}  // namespace dr
