/*
 * These tests compare bodies and their fixtures with values worked out by hand: angles in degrees,
 * mass, centre of mass, inertia, polygon areas and materials. Most worlds here have no gravity, so
 * a body moves just by the velocities and forces the test gives it. Density 1 makes a body's mass
 * equal to its area, which turns the mass into a check of the shape. Several tests set a mass or
 * centre by hand and then change fixtures or body type, to see which values stay and which are
 * computed anew.
 */
#include "platform/physics/RigidBody2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/PhysicsTestScenes.h"
#include "platform/physics/PhysicsWorld.h"

namespace dr {
namespace {

using test::RunSeconds;

PhysicsWorld WeightlessWorld() {
    WorldDef def;
    def.gravity = {0, 0};
    return PhysicsWorld(def);
}

// Compares each component by itself. A failure is reported at the lines in here, not at the
// caller's.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(RigidBody2DTest, AnglesAndAngularVelocitiesAreDegrees) {
    PhysicsWorld world = WeightlessWorld();
    RigidBody2D body = world.CreateBody({});
    body.AddBox({1, 1});
    // 180 and 720 are in the list because angles are not wrapped: two full turns must read back as
    // 720, not as 0.
    for (float degrees : {0.0f, 45.0f, -90.0f, 180.0f, 720.0f}) {
        SCOPED_TRACE(degrees);
        body.SetTransform({1, 2}, degrees);
        EXPECT_NEAR(body.GetAngle(), degrees, 1e-4f);
        body.SetAngularVelocity(degrees);
        EXPECT_NEAR(body.GetAngularVelocity(), degrees, 1e-4f);
    }
    // A quarter turn a second for one second.
    body.SetTransform({0, 0}, 0);
    body.SetAngularVelocity(90);
    RunSeconds(world, 1);
    EXPECT_NEAR(body.GetAngle(), 90, 0.01f);
    EXPECT_NEAR(body.GetAngularVelocity(), 90, 1e-3f);
    // Positive angles turn counter-clockwise, so after a quarter turn the body's local x axis
    // points up.
    ExpectNear(body.GetWorldPoint({1, 0}), {0, 1}, 1e-4f);

    BodyDef turned;
    turned.angle = 30;
    turned.angularVelocity = -600;
    RigidBody2D made = world.CreateBody(turned);
    EXPECT_NEAR(made.GetAngle(), 30, 1e-4f);
    EXPECT_NEAR(made.GetAngularVelocity(), -600, 1e-3f);
}

TEST(RigidBody2DTest, ACentreOfMassSetLocallyLandsOnTheBodyWhereverTheBodyIs) {
    PhysicsWorld world = WeightlessWorld();
    BodyDef def;
    def.position = {300, 2};  // far from the origin, as a car near the end of the strip
    def.angle = 30;
    RigidBody2D body = world.CreateBody(def);
    body.AddBox({2, 1});  // density 1: 2 kg, inertia 2 (2² + 1²) / 12 about its centre
    // 2 * (4 + 1) / 12 = 0.833. It is written out so that the same value can be checked again
    // after the centre has moved.
    const float inertia = 2.0f * 5.0f / 12.0f;
    EXPECT_NEAR(body.GetMass(), 2, 1e-5f);
    EXPECT_NEAR(body.GetInertia(), inertia, 1e-5f);

    ASSERT_TRUE(body.SetCenterOfMass({0.5f, -0.2f}));
    ExpectNear(body.GetCenterOfMassLocal(), {0.5f, -0.2f}, 1e-6f);
    const float c = std::cos(30 * kPi / 180);
    const float s = std::sin(30 * kPi / 180);
    // The local offset turned by 30 degrees: x = 0.433 + 0.1 = 0.533 and y = 0.25 - 0.173 = 0.077,
    // added to the body's position (300, 2).
    ExpectNear(body.GetCenterOfMassWorld(), {300 + 0.5f * c + 0.2f * s, 2 + 0.5f * s - 0.2f * c}, 1e-4f);
    EXPECT_EQ(body.GetPosition(), (Vec2{300, 2})) << "the body's origin stays";
    EXPECT_NEAR(body.GetMass(), 2, 1e-5f);
    EXPECT_NEAR(body.GetInertia(), inertia, 1e-4f) << "the inertia about the centre stays";

    // A push through the new centre moves the body without turning it.
    body.ApplyForce({0, 100}, body.GetCenterOfMassWorld());
    world.Step();
    EXPECT_NEAR(body.GetAngularVelocity(), 0, 1e-3f);
    // A force of 100 on 2 kg for 0.02 s gives 1 unit/s.
    EXPECT_GT(body.GetLinearVelocity().y, 0.9f);
    // A push through the origin, which now lies behind the centre, turns it clockwise.
    body.ApplyForce({0, 100}, body.GetPosition());
    world.Step();
    EXPECT_LT(body.GetAngularVelocity(), -1.0f);

    // The centre stays through a change of shape; the mass follows the fixtures.
    body.AddCircle(0.5f, {}, {-1, 0});
    ExpectNear(body.GetCenterOfMassLocal(), {0.5f, -0.2f}, 1e-6f);
    EXPECT_NEAR(body.GetMass(), 2 + kPi * 0.25f, 1e-4f);

    body.ResetMassProperties();
    const float circleMass = kPi * 0.25f;
    // With the override gone the centre is the weighted mean of the fixtures: the box adds 2 * 0
    // and the circle 0.785 * -1, so x = -0.785 / 2.785 = -0.282.
    EXPECT_NEAR(body.GetCenterOfMassLocal().x, -circleMass / (2 + circleMass), 1e-5f);
    EXPECT_NEAR(body.GetCenterOfMassLocal().y, 0, 1e-6f);
}

TEST(RigidBody2DTest, SetMassScalesTheInertiaAndOutlivesNewFixtures) {
    PhysicsWorld world = WeightlessWorld();
    RigidBody2D body = world.CreateBody({});
    body.AddBox({2, 1});
    ASSERT_TRUE(body.SetMass(10));
    EXPECT_FLOAT_EQ(body.GetMass(), 10);
    // Five times the mass of 2 that density 1 gives, so five times the inertia: 0.833 becomes
    // 4.17.
    EXPECT_NEAR(body.GetInertia(), 10 * 5.0f / 12.0f, 1e-4f);
    // Zero, negative and infinite masses are refused, and the 10 set before stays in force.
    EXPECT_FALSE(body.SetMass(0));
    EXPECT_FALSE(body.SetMass(-3));
    EXPECT_FALSE(body.SetMass(std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(body.GetMass(), 10);
    // Without the override this box would add its own mass of 1.
    body.AddBox({1, 1}, {}, {2, 0});
    EXPECT_FLOAT_EQ(body.GetMass(), 10);
    // The two overrides are independent: setting the centre must not bring back the mass of the
    // fixtures.
    ASSERT_TRUE(body.SetCenterOfMass({0.25f, 0}));
    EXPECT_FLOAT_EQ(body.GetMass(), 10);

    // Static and kinematic bodies have no mass; the overrides wait for the body to be dynamic.
    body.SetType(BodyType::Kinematic);
    EXPECT_EQ(body.GetMass(), 0);
    body.SetType(BodyType::Dynamic);
    EXPECT_FLOAT_EQ(body.GetMass(), 10);
    ExpectNear(body.GetCenterOfMassLocal(), {0.25f, 0}, 1e-6f);
}

TEST(RigidBody2DTest, ShapesAreCheckedBeforeTheyReachThePhysics) {
    PhysicsWorld world = WeightlessWorld();
    RigidBody2D body = world.CreateBody({});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FixtureDef negativeDensity;
    negativeDensity.density = -1;
    FixtureDef noFriction;
    noFriction.friction = nan;
    EXPECT_FALSE(body.AddBox({0, 1}));
    EXPECT_FALSE(body.AddBox({-1, 1}));
    EXPECT_FALSE(body.AddBox({1, nan}));
    EXPECT_FALSE(body.AddBox({1, 1}, negativeDensity));
    EXPECT_FALSE(body.AddBox({1, 1}, noFriction));
    EXPECT_FALSE(body.AddCircle(0));
    EXPECT_FALSE(body.AddCircle(-0.3f));
    // A default-made handle names no body, so adding to it yields an empty fixture.
    EXPECT_FALSE(RigidBody2D{}.AddCircle(1));
    EXPECT_EQ(body.GetFixtureCount(), 0);

    struct Case {
        const char* name;
        std::vector<Vec2> points;
        // Doubles as the expected mass and as the verdict: a refused polygon leaves a body with no
        // fixtures, whose mass must read 0.
        float area;  // 0: refused
    };
    // Winding does not matter, and the hull is what counts: the dented shape loses its point (1,
    // 0.5) and becomes a 2 x 2 square of area 4. Eight points are the most a Box2D polygon holds
    // by default, so nine are refused, not cut short. Points on one line or all in one place
    // enclose no area.
    const Case cases[] = {
        {"triangle", {{0, 0}, {2, 0}, {0, 1}}, 1},
        {"square given clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"the hull of a dented shape", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}}, 4},
        {"eight points", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}},
         2.8f},
        {"two points", {{0, 0}, {1, 0}}, 0},
        {"nine points", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}, {0.9f, -0.3f}},
         0},
        {"on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"one point three times", {{1, 1}, {1, 1}, {1, 1}}, 0},
        {"a point not a number", {{0, 0}, {1, 0}, {nan, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody2D shaped = world.CreateBody({});
        Fixture2D polygon = shaped.AddPolygon(c.points);
        EXPECT_EQ(polygon.IsValid(), c.area > 0);
        EXPECT_NEAR(shaped.GetMass(), c.area, 1e-4f) << "density 1: the mass is the area";
    }
}

TEST(RigidBody2DTest, FixturesCarryTheirMaterial) {
    PhysicsWorld world = WeightlessWorld();
    RigidBody2D body = world.CreateBody({});
    FixtureDef rubber;
    rubber.density = 3;
    rubber.friction = 1.5f;
    rubber.restitution = 0.25f;
    rubber.filter = {0x0004, 0x0001, -2};
    rubber.userData = 99;
    Fixture2D tyre = body.AddCircle(0.5f, rubber);
    EXPECT_EQ(tyre.GetBody(), body);
    EXPECT_FLOAT_EQ(tyre.GetDensity(), 3);
    EXPECT_FLOAT_EQ(tyre.GetFriction(), 1.5f);
    EXPECT_FLOAT_EQ(tyre.GetRestitution(), 0.25f);
    EXPECT_EQ(tyre.GetFilter(), (CollisionFilter{0x0004, 0x0001, -2}));
    EXPECT_EQ(tyre.GetUserData(), 99u);
    EXPECT_FALSE(tyre.IsSensor());
    EXPECT_NEAR(body.GetMass(), 3 * kPi * 0.25f, 1e-4f);

    // Box2D by itself leaves the body's mass alone until it is told to recompute it. Here the new
    // density must show at once: 2.356 becomes 0.785.
    ASSERT_TRUE(tyre.SetDensity(1));
    EXPECT_NEAR(body.GetMass(), kPi * 0.25f, 1e-4f);
    // A refused value leaves the old one in place.
    EXPECT_FALSE(tyre.SetFriction(-1));
    EXPECT_FLOAT_EQ(tyre.GetFriction(), 1.5f);

    EXPECT_TRUE(body.DestroyFixture(tyre));
    EXPECT_FALSE(tyre.IsValid());
    EXPECT_FALSE(body.DestroyFixture(tyre));
    EXPECT_EQ(body.GetFixtureCount(), 0);
}

TEST(RigidBody2DTest, AKinematicBodyFollowsItsVelocityAndIgnoresForces) {
    PhysicsWorld world;
    test::MakeRoad(world);
    BodyDef def;
    def.type = BodyType::Kinematic;
    def.position = {0, 3};
    RigidBody2D mover = world.CreateBody(def);
    mover.AddBox({1, 1});
    EXPECT_EQ(mover.GetMass(), 0);
    mover.SetLinearVelocity({10, 0});
    // Any effect of this force, or of the default gravity in this world, would show in y, which
    // must stay 3 while x covers 10 * 2 = 20.
    mover.ApplyForceToCenter({0, -1e6f});
    RunSeconds(world, 2);
    ExpectNear(mover.GetPosition(), {20, 3}, 1e-3f);
}

}  // namespace
}  // namespace dr
