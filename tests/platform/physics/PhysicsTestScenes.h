#pragma once

// Small worlds shared by the physics tests and the physics benchmark.

#include "platform/physics/PhysicsWorld.h"

namespace dr::test {

inline constexpr std::uint16_t kRoadCategory = 0x0001;
inline constexpr std::uint16_t kCarBodyCategory = 0x0002;
inline constexpr std::uint16_t kWheelCategory = 0x0004;

/// Runs `seconds` of physics steps.
inline void RunSeconds(PhysicsWorld& world, float seconds) {
    const int steps = static_cast<int>(seconds / kPhysicsStep + 0.5f);
    for (int i = 0; i < steps; ++i) world.Step();
}

/// A flat static road whose top is at y = 0, from x = -50 to x = 950.
inline RigidBody2D MakeRoad(PhysicsWorld& world, float friction = 1.0f) {
    BodyDef def;
    def.type = BodyType::Static;
    def.position = {450, -0.5f};
    RigidBody2D road = world.CreateBody(def);
    FixtureDef material;
    material.friction = friction;
    material.filter.category = kRoadCategory;
    road.AddBox({1000, 1}, material);
    return road;
}

/// A small two-wheeled car standing on the road at x = `x`: a 2 x 0.5 body of 100 kg, wheels of
/// radius 0.3 and about 14 kg on sprung wheel joints 0.7 before and behind the body's centre.
/// The driven (rear) wheel's joint has its motor enabled with no torque.
struct TestCar {
    RigidBody2D body;
    RigidBody2D rearWheel;
    RigidBody2D frontWheel;
    WheelJoint2D driven;
    WheelJoint2D free;
};

inline constexpr float kTestWheelRadius = 0.3f;
inline constexpr float kTestBodyMass = 100.0f;

inline TestCar MakeCar(PhysicsWorld& world, float x = 0) {
    TestCar car;
    BodyDef bodyDef;
    bodyDef.position = {x, 0.9f};
    car.body = world.CreateBody(bodyDef);
    FixtureDef shell;
    shell.density = kTestBodyMass / (2.0f * 0.5f);
    shell.filter = {kCarBodyCategory, kRoadCategory, 0};
    car.body.AddBox({2, 0.5f}, shell);

    FixtureDef tyre;
    tyre.density = 50;
    tyre.friction = 1.5f;
    tyre.filter = {kWheelCategory, kRoadCategory, 0};
    WheelJointDef jointDef;
    jointDef.frequency = 4;
    jointDef.dampingRatio = 0.7f;
    for (float offset : {-0.7f, 0.7f}) {
        BodyDef wheelDef;
        wheelDef.position = {x + offset, kTestWheelRadius};
        RigidBody2D wheel = world.CreateBody(wheelDef);
        wheel.AddCircle(kTestWheelRadius, tyre);
        jointDef.enableMotor = offset < 0;
        WheelJoint2D joint = world.CreateWheelJoint(car.body, wheel, jointDef);
        if (offset < 0) {
            car.rearWheel = wheel;
            car.driven = joint;
        } else {
            car.frontWheel = wheel;
            car.free = joint;
        }
    }
    return car;
}

}  // namespace dr::test
