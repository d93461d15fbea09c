#pragma once

#include <cstdint>
#include <random>

namespace dr {

/// The engine's random numbers; seeded once per run (a fixed seed for tests and the simulator).
class Random {
public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : generator_(seed) {}
    void Seed(std::uint64_t seed) { generator_.seed(seed); }

    /// A float in [min, max] (both ends possible).
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(generator_);
    }
    /// An int in [min, maxExclusive).
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator_);
    }
    /// A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 generator_;
};

}  // namespace dr
