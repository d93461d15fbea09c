/*
 * Measures heap use around physics code with two scoped counters, one for operator new and one for
 * Box2D's own allocation function. The first test proves that both counters notice allocations,
 * without which the zeros expected by the second would mean nothing. The second warms up a driving
 * scene and then counts over 250 steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/Box2DAllocationCounter.h"
#include "platform/physics/PhysicsTestScenes.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace dr {
namespace {

TEST(PhysicsAllocationTest, TheCountersSeeBothKindsOfAllocation) {
    test::AllocationCounter news;
    test::Box2DAllocationCounter box2d;
    auto world = std::make_unique<PhysicsWorld>();  // operator new, and Box2D's block allocators
    // Both counts are taken before the assertions, so nothing those allocate can enter them.
    const std::size_t newCount = news.Count();
    const std::size_t box2dCount = box2d.Count();
    EXPECT_GT(newCount, 0u);
    EXPECT_GT(box2dCount, 0u) << "the hook must take the place of Box2D's own allocation function";
}

TEST(PhysicsAllocationTest, ARunningRaceStepAllocatesNothing) {
    // Two cars in two lanes driving through a finish line, the trigger callback running.
    PhysicsWorld world;
    test::MakeRoad(world);
    test::TestCar cars[] = {test::MakeCar(world, 0), test::MakeCar(world, 0)};
    BoxTriggerDef line;
    line.center = {8, 2};
    line.size = {0.2f, 4};
    // The mask admits only the car-body category, so a car's wheels do not add to the finish
    // count.
    line.filter = {0x0001, test::kCarBodyCategory, 0};
    world.CreateBoxTrigger(line);
    int finished = 0;
    world.SetTriggerCallback([&finished](const TriggerEvent&) { ++finished; });
    for (test::TestCar& car : cars) {
        car.driven.SetMaxMotorTorque(300);
        car.driven.SetMotorSpeed(-1500);
    }
    test::RunSeconds(world, 0.5f);  // contacts made, Box2D's pools filled

    std::size_t news = 0;
    std::size_t box2d = 0;
    {
        // The counters live only in this block, which keeps scene building and warm-up out of the
        // totals. The counts are copied out before the counters are destroyed.
        test::AllocationCounter newCounter;
        test::Box2DAllocationCounter box2dCounter;
        for (int step = 0; step < 250; ++step) {
            // What the engine model does every step: new motor values, a moving centre of mass.
            for (test::TestCar& car : cars) {
                // The values differ from one step to the next, so the setters have real changes to
                // apply: speed runs from -1500 to -1749, torque cycles between 300 and 294.
                car.driven.SetMotorSpeed(-1500.0f - static_cast<float>(step));
                car.driven.SetMaxMotorTorque(300.0f - static_cast<float>(step % 7));
                car.body.SetCenterOfMass({0.002f * static_cast<float>(step % 50), 0});
                (void)car.driven.GetJointSpeed();
                (void)car.body.GetLinearVelocity();
            }
            world.Step();
        }
        news = newCounter.Count();
        box2d = box2dCounter.Count();
    }
    EXPECT_EQ(news, 0u);
    EXPECT_EQ(box2d, 0u);
    EXPECT_EQ(finished, 2) << "both cars crossed the line inside the window";
}

}  // namespace
}  // namespace dr
