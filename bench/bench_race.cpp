// A full quick race on the headless engine (player car with the shifting driver against the
// hardest computer car, 250 units) beside a loop that only steps the same physics world for
// as many steps. The ratio of the two is what the game adds to the physics alone: the frame
// loop, the behaviours, the engine model, the sync of bodies and objects, the trigger reports.

#include <benchmark/benchmark.h>

#include "../tests/vehicle/StripFixture.h"

namespace {

using dr::test::Strip;
using dr::test::StripOptions;

StripOptions RaceOptions() {
    StripOptions options;
    options.finishX = 250;
    options.roadEndX = 504;
    options.driver = dr::DriverPlan::Shifter();
    options.computerDifficulty = 3;
    return options;
}

/// Runs the strip until the race is on (engine start and countdown).
void RunToStart(Strip& strip) {
    strip.engine().RunUntil([&] { return strip.car().gameStarted; }, 20);
}

void BM_FullRace(benchmark::State& state) {
    std::uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Strip strip(RaceOptions());
        RunToStart(strip);
        const std::uint64_t first = strip.engine().clock().physicsStepCount;
        state.ResumeTiming();
        strip.engine().RunUntil([&] { return strip.car().playerFinished && strip.computer()->aiFinished; }, 40);
        steps = strip.engine().clock().physicsStepCount - first;
        benchmark::DoNotOptimize(strip.car().finishTime);
    }
    state.counters["physics_steps"] = static_cast<double>(steps);
    // Seconds per physics step (shown with an SI prefix: 14.2u is 14.2 microseconds).
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullRace)->Unit(benchmark::kMillisecond);

void BM_PhysicsWorldOnly(benchmark::State& state) {
    // The same world (road, finish area, both cars), the player's driven wheel on a fixed full
    // motor, stepped for as many steps as the race takes, with nothing else running.
    std::uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Strip strip(RaceOptions());
        RunToStart(strip);
        {
            Strip probe(RaceOptions());
            RunToStart(probe);
            const std::uint64_t first = probe.engine().clock().physicsStepCount;
            probe.engine().RunUntil([&] { return probe.car().playerFinished && probe.computer()->aiFinished; }, 40);
            steps = probe.engine().clock().physicsStepCount - first;
        }
        dr::WheelJoint2D driven = strip.car().frontWheel->joint();
        driven.SetMotorSpeed(-3003);
        driven.SetMaxMotorTorque(1600);
        dr::PhysicsWorld& world = strip.physics().world();
        state.ResumeTiming();
        for (std::uint64_t i = 0; i < steps; ++i) world.Step();
        benchmark::DoNotOptimize(world.GetStepCount());
    }
    state.counters["physics_steps"] = static_cast<double>(steps);
    // Seconds per physics step (shown with an SI prefix: 14.2u is 14.2 microseconds).
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsWorldOnly)->Unit(benchmark::kMillisecond);

}  // namespace
