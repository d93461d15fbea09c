#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/sounds/SoundClips.h"
#include "scenes/sounds/SynthesisTools.h"

namespace dr {

using namespace synth;

namespace {

// A V8 four-stroke: eight firings in every cycle of two crank turns.
constexpr int kCylinders = 8;
// Cross-plane crank, firing order 1-8-4-3-6-5-7-2: the bank of each firing in turn (0 left,
// 1 right). The uneven run of each bank is the V8's burble.
constexpr std::array<int, kCylinders> kBank{0, 1, 1, 0, 1, 0, 0, 1};
// No two cylinders burn quite alike; the differences add the half-orders that make an engine
// sound lumpy instead of buzzing like a pure tone.
constexpr std::array<float, kCylinders> kCylinderGain{1.00f, 0.80f, 0.93f, 0.74f, 0.97f, 0.82f, 0.90f, 0.85f};
// ... nor fire at exactly even angles: each firing's offset, in parts of the firing interval.
constexpr std::array<double, kCylinders> kCylinderTiming{0.0, 0.03, -0.02, 0.015, -0.03, 0.02, 0.005, -0.015};
// Each exhaust bank rings at its own pipe resonance, Hz.
constexpr std::array<double, 2> kBankRingHz{190.0, 232.0};
// Length of an engine loop, seconds: long enough that its repetition is not heard.
constexpr double kLoopSeconds = 1.4;

/// The pressure pulse of one firing at the tailpipe: a quick thump, the pipe's ring and the
/// crack of the burn. Its decay shortens with the time to the next firing.
std::vector<float> ExhaustPulse(double firingSeconds, double ringHz, int sampleRate, Random& random) {
    const double decay = std::min(0.006, 0.45 * firingSeconds);
    std::vector<float> pulse(Samples(0.035, sampleRate));
    for (std::size_t i = 0; i < pulse.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double thump = (1 - std::exp(-t / 0.00025)) * std::exp(-t / decay);
        const double ring = 0.55 * std::exp(-t / 0.010) * std::sin(kTwoPi * ringHz * t);
        const double crack = 0.45 * std::exp(-t / 0.0010) * random.Signed();
        pulse[i] = static_cast<float>(thump + ring + crack);
    }
    return pulse;
}

}  // namespace

ClipRef SynthesiseEngineLayer(std::string name, float recordedRpm, int sampleRate, std::uint64_t seed) {
    Random random(seed);
    const double rpm = std::max(recordedRpm, 100.0f);
    const double cycleSeconds = 120.0 / rpm;   // two crank turns
    // A whole number of cycles, so the pulses run on across the loop's end as they do inside it.
    const long cycles = std::max(1L, std::lround(kLoopSeconds / cycleSeconds));
    const std::size_t length = Samples(static_cast<double>(cycles) * cycleSeconds, sampleRate);
    const double cycleSamples = static_cast<double>(length) / static_cast<double>(cycles);
    const double firingSamples = cycleSamples / kCylinders;

    const std::array<std::vector<float>, 2> pulses{
        ExhaustPulse(firingSamples / sampleRate, kBankRingHz[0], sampleRate, random),
        ExhaustPulse(firingSamples / sampleRate, kBankRingHz[1], sampleRate, random)};

    std::vector<float> loop(length, 0.0f);
    for (long c = 0; c < cycles; ++c)
        for (int k = 0; k < kCylinders; ++k) {
            // A little unevenness from cycle to cycle: the engine's roughness.
            const double offset = (kCylinderTiming[static_cast<std::size_t>(k)] + 0.012 * random.Signed()) * firingSamples;
            // Half an interval in, so the loop's ends fall in a pulse's tail, not on its edge.
            const double at = static_cast<double>(c) * cycleSamples + (k + 0.5) * firingSamples + offset;
            const float gain = kCylinderGain[static_cast<std::size_t>(k)] * (1.0f + 0.07f * random.Signed());
            AddCircular(loop, pulses[static_cast<std::size_t>(kBank[static_cast<std::size_t>(k)])],
                        static_cast<std::size_t>(std::lround(at)), gain);
        }

    // Valve train and intake: a quiet band of noise under the exhaust.
    std::vector<float> mechanical(length);
    for (float& x : mechanical) x = random.Signed();
    FilterLoop(mechanical, BandPass(1800, 0.8, sampleRate));
    for (std::size_t i = 0; i < length; ++i) loop[i] += 0.10f * mechanical[i];

    FilterLoop(loop, HighPass(30, sampleRate));     // the pulses' own offset
    FilterLoop(loop, LowPass(4500, sampleRate));    // the silencer; also keeps a pitch of 3 clean
    NormalisePeak(loop, 1.0f);
    for (float& x : loop) x = std::tanh(1.6f * x);  // a hard-worked exhaust distorts a little
    NormaliseRms(loop, 0.17f, 0.75f);
    return MakeClip(std::move(name), sampleRate, std::move(loop));
}

ClipRef SynthesiseEngineStart(int sampleRate, std::uint64_t seed) {
    Random random(seed);
    const std::size_t length = Samples(1.3, sampleRate);
    std::vector<float> out(length, 0.0f);

    // The starter turns the engine at about 200 rpm: a compression stroke every 1/13.3 s, at
    // each of which the motor labours. It lets go when the engine catches.
    constexpr double kCrankRpm = 200;
    constexpr double kCatch = 0.72;   // seconds: just before the engine speed starts to climb
    const double compressionHz = kCrankRpm / 60.0 * (kCylinders / 2.0);
    const Wavetable starterTone{1.0f, 0.5f, 0.33f, 0.25f, 0.2f};
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (t > kCatch + 0.2) break;
        const double labour = std::pow(std::sin(kTwoPi * compressionHz * t * 0.5), 2.0);
        // Free of its load after the catch, the starter spins up as it fades.
        const double hz = 165 * (1 + 0.08 * t) * (t > kCatch ? 1 + 2.5 * (t - kCatch) : 1 - 0.12 * labour);
        phase += hz / sampleRate;
        const double fade = t > kCatch ? std::max(0.0, 1 - (t - kCatch) / 0.2) : std::min(1.0, t / 0.03);
        out[i] += static_cast<float>(0.30 * fade * (0.55 + 0.45 * (1 - labour)) * starterTone.At(phase));
    }
    std::vector<float> chug = ExhaustPulse(1 / compressionHz, kBankRingHz[0], sampleRate, random);
    for (double t = 0.02; t < kCatch; t += 1 / compressionHz)
        for (std::size_t k = 0; k < chug.size(); ++k)
            if (const std::size_t i = Samples(t, sampleRate) + k; i < length) out[i] += 0.35f * chug[k];

    // The catch: the first firings, quick and ever quicker, from 350 up to 1600 rpm, fading as
    // the engine's own sound takes over.
    double t = kCatch;
    int firing = 0;
    while (t < 1.25) {
        const double u = (t - kCatch) / 0.45;
        const double rpm = 350 + 1250 * std::min(1.0, u);
        const double interval = 120.0 / rpm / kCylinders;
        std::vector<float> pulse = ExhaustPulse(interval, kBankRingHz[static_cast<std::size_t>(kBank[firing % kCylinders])],
                                                sampleRate, random);
        const double swell = std::min(1.0, (t - kCatch) / 0.05 + 0.4) * std::max(0.0, 1 - std::max(0.0, t - 0.9) / 0.35);
        const float gain = static_cast<float>(1.4 * swell * kCylinderGain[static_cast<std::size_t>(firing % kCylinders)]);
        const std::size_t at = Samples(t, sampleRate);
        for (std::size_t k = 0; k < pulse.size() && at + k < length; ++k) out[at + k] += gain * pulse[k];
        t += interval * (1 + 0.05 * random.Signed());
        ++firing;
    }

    std::vector<float> filtered(out);
    HighPass dc(30, sampleRate);
    LowPass silencer(4500, sampleRate);
    for (std::size_t i = 0; i < length; ++i) filtered[i] = silencer(dc(out[i]));
    FadeEnds(filtered, sampleRate, 0.002, 0.05);
    NormalisePeak(filtered, 0.6f);
    return MakeClip("EngineStart", sampleRate, std::move(filtered));
}

}  // namespace dr
