// The physics step alone: two cars driving down a strip through a finish line, as in a race.
// The argument is the number of sub-steps per 0.02 s step (the default world uses 4).

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace dr;

// One bit per kind of shape. The shell and wheel filters name kRoad and not each other's bits, so
// two cars can start on the same spot.
constexpr std::uint16_t kRoad = 0x0001;
constexpr std::uint16_t kCarBody = 0x0002;
constexpr std::uint16_t kWheel = 0x0004;

struct RaceWorld {
    PhysicsWorld world;
    WheelJoint2D driven[2];
    int finishes = 0;

    // The lambda sets the sub-step count before `world` is constructed. As the first member,
    // `world` also outlives the joints in `driven`, since members are destroyed in reverse order.
    explicit RaceWorld(int substeps) : world([substeps] {
        WorldDef def;
        def.substeps = substeps;
        return def;
    }()) {
        BodyDef roadDef;
        roadDef.type = BodyType::Static;
        // Read as full sizes, the 1100 by 1 box runs from x = -50 to 1050 with its top at -0.5 +
        // 0.5 = 0, just where wheels of radius 0.35 centred at 0.35 touch it.
        roadDef.position = {500, -0.5f};
        FixtureDef asphalt;
        asphalt.friction = 1;
        asphalt.filter.category = kRoad;
        world.CreateBody(roadDef).AddBox({1100, 1}, asphalt);

        BoxTriggerDef line;
        line.center = {250, 2};
        line.size = {0.2f, 4};
        line.filter = {kRoad, kCarBody, 0};
        world.CreateBoxTrigger(line);
        // The callback holds `this`, so a RaceWorld must stay at its address; the benchmark keeps
        // it behind a unique_ptr.
        world.SetTriggerCallback([this](const TriggerEvent&) { ++finishes; });

        for (WheelJoint2D& joint : driven) joint = MakeCar();
    }

    WheelJoint2D MakeCar() {
        BodyDef bodyDef;
        bodyDef.position = {0, 0.9f};
        RigidBody2D body = world.CreateBody(bodyDef);
        FixtureDef shell;
        shell.density = 300;
        shell.filter = {kCarBody, kRoad, 0};
        body.AddBox({4, 0.8f}, shell);
        FixtureDef tyre;
        tyre.density = 80;
        tyre.friction = 1.5f;
        tyre.filter = {kWheel, kRoad, 0};
        WheelJoint2D rear;
        for (float offset : {-1.3f, 1.3f}) {
            BodyDef wheelDef;
            wheelDef.position = {offset, 0.35f};
            RigidBody2D wheel = world.CreateBody(wheelDef);
            wheel.AddCircle(0.35f, tyre);
            WheelJointDef jointDef;
            jointDef.frequency = 4;
            // The wheel at -1.3 is driven and its joint is the one returned; the wheel at 1.3
            // rolls freely.
            jointDef.enableMotor = offset < 0;
            jointDef.motorSpeed = -8000;
            jointDef.maxMotorTorque = 1500;
            WheelJoint2D joint = world.CreateWheelJoint(body, wheel, jointDef);
            if (offset < 0) rear = joint;
        }
        return rear;
    }
};

void BM_PhysicsStepTwoCars(benchmark::State& state) {
    const int substeps = static_cast<int>(state.range(0));
    auto race = std::make_unique<RaceWorld>(substeps);
    int steps = 0;
    for (auto _ : state) {
        // A race's worth of steps (the cars reach the end of the road), then a new race.
        if (++steps == 1000) {
            // Building the new world stays out of the timing. The swap comes before this
            // iteration's step, so the first world takes 999 steps and later ones 1000, which is
            // 20 s at 0.02 s each.
            state.PauseTiming();
            race = std::make_unique<RaceWorld>(substeps);
            steps = 0;
            state.ResumeTiming();
        }
        race->world.Step();
        benchmark::DoNotOptimize(race->driven[0].GetJointSpeed());
    }
}
BENCHMARK(BM_PhysicsStepTwoCars)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

}  // namespace
