#include "platform/physics/WheelJoint2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestScenes.h"
#include "platform/physics/PhysicsWorld.h"

namespace dr {
namespace {

using test::RunSeconds;

TEST(WheelJoint2DTest, TheMotorDrivesTheCarByItsTargetSpeedAndTorqueLimit) {
    struct Case {
        const char* name;
        float motorSpeed;      // degrees per second
        float maxMotorTorque;  // as given, newton-metres
        float heldTorque;      // as the joint keeps it
        float expectedSpeed;   // car, units per second
    };
    // One wheel turn a second rolls the car one circumference a second.
    const float turnASecond = 2 * kPi * test::kTestWheelRadius;
    const Case cases[] = {
        {"forward: negative wheel speed rolls towards +x", -360, 200, 200, turnASecond},
        {"backward: positive wheel speed rolls towards -x", 360, 200, 200, -turnASecond},
        {"no torque: the motor neither drives nor brakes", -360, 0, 0, 0},
        {"a negative limit is taken as no torque, not as a push backwards", -360, -200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        test::MakeRoad(world);
        test::TestCar car = test::MakeCar(world);
        RunSeconds(world, 1);  // settle on the springs
        const float startX = car.body.GetPosition().x;

        car.driven.SetMotorSpeed(c.motorSpeed);
        car.driven.SetMaxMotorTorque(c.maxMotorTorque);
        EXPECT_FLOAT_EQ(car.driven.GetMotorSpeed(), c.motorSpeed);
        EXPECT_EQ(car.driven.GetMaxMotorTorque(), c.heldTorque);
        RunSeconds(world, 3);

        EXPECT_NEAR(car.body.GetLinearVelocity().x, c.expectedSpeed, 0.03f);
        EXPECT_NEAR(car.body.GetPosition().x - startX, c.expectedSpeed * 3, 0.7f);
        if (c.heldTorque > 0) {
            EXPECT_NEAR(car.driven.GetJointSpeed(), c.motorSpeed, 3.0f);
            // The free wheel rolls with the road at the same speed.
            EXPECT_NEAR(car.free.GetJointSpeed(), c.motorSpeed, 3.0f);
        } else {
            EXPECT_NEAR(car.driven.GetJointSpeed(), 0.0f, 0.5f);
            EXPECT_NEAR(car.body.GetPosition().x, startX, 0.01f);
        }
    }
}

TEST(WheelJoint2DTest, TheWheelReachesTheDrivetrainsFastestSpeed) {
    // Box2D lets a body turn at most a quarter turn per solver step, 4 500 degrees per second
    // at 0.02 s. The fastest wheel speed the gearbox asks for is about 14 400 degrees per
    // second, which the sub-steps of the default world allow.
    struct Case {
        int substeps;   // 0: as the default world
        float reached;  // degrees per second
    };
    const Case cases[] = {{1, -4500}, {0, -14407}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.substeps);
        WorldDef def;
        if (c.substeps > 0) def.substeps = c.substeps;
        def.gravity = {0, 0};
        PhysicsWorld world(def);
        BodyDef anchorDef;
        anchorDef.type = BodyType::Static;
        RigidBody2D stand = world.CreateBody(anchorDef);
        RigidBody2D wheel = world.CreateBody({});
        wheel.AddCircle(0.3f, {});
        WheelJointDef jointDef;
        jointDef.enableMotor = true;
        jointDef.motorSpeed = -14407;
        jointDef.maxMotorTorque = 1000;
        WheelJoint2D joint = world.CreateWheelJoint(stand, wheel, jointDef);
        RunSeconds(world, 1);
        EXPECT_NEAR(joint.GetJointSpeed(), c.reached, 1.0f);
        EXPECT_NEAR(wheel.GetAngularVelocity(), c.reached, 1.0f);
    }
}

TEST(WheelJoint2DTest, TheSuspensionCarriesTheBodyAtTheStiffnessOfItsFrequency) {
    PhysicsWorld world;
    test::MakeRoad(world);
    test::TestCar car = test::MakeCar(world);
    RunSeconds(world, 3);

    // Box2D's spring mass is the reduced mass of body and wheel.
    const float wheelMass = car.rearWheel.GetMass();
    const float springMass = test::kTestBodyMass * wheelMass / (test::kTestBodyMass + wheelMass);
    const float omega = 2 * kPi * 4;
    const float stiffness = springMass * omega * omega;
    EXPECT_NEAR(car.driven.GetStiffness(), stiffness, stiffness * 1e-4f);
    EXPECT_NEAR(car.driven.GetDamping(), 2 * springMass * 0.7f * omega, 1e-2f);
    EXPECT_FLOAT_EQ(car.driven.GetFrequency(), 4);
    EXPECT_FLOAT_EQ(car.driven.GetDampingRatio(), 0.7f);

    // Each spring carries half the body's weight: the wheel sits that far up into the body.
    const float sag = 0.5f * test::kTestBodyMass * 9.81f / stiffness;
    EXPECT_NEAR(car.driven.GetJointTranslation(), sag, 0.03f * sag);
    EXPECT_NEAR(car.free.GetJointTranslation(), sag, 0.03f * sag);

    // A stiffer spring carries it higher.
    ASSERT_TRUE(car.driven.SetSuspension(8, 0.7f));
    ASSERT_TRUE(car.free.SetSuspension(8, 0.7f));
    RunSeconds(world, 3);
    EXPECT_NEAR(car.driven.GetJointTranslation(), sag / 4, 0.03f * sag);
    EXPECT_FALSE(car.driven.SetSuspension(-1, 0.7f));
    EXPECT_FLOAT_EQ(car.driven.GetFrequency(), 8);
}

}  // namespace
}  // namespace dr
