#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scenes/sounds/SynthesisedSounds.h"
#include "vehicle/EngineSoundController.h"

namespace dr {
namespace {

double Rms(const std::vector<float>& s) {
    double e = 0;
    for (float x : s) e += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(e / static_cast<double>(s.size()));
}

/// RMS of the steps from one sample to the next: how far a sample normally moves.
double StepRms(const std::vector<float>& s) {
    double e = 0;
    for (std::size_t i = 1; i < s.size(); ++i) e += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    return std::sqrt(e / static_cast<double>(s.size() - 1));
}

/// Correlation of a loop with itself moved round by `lag` samples, 1 = identical.
double LoopCorrelation(const std::vector<float>& s, std::size_t lag) {
    double sum = 0, energy = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[(i + lag) % s.size()];
        energy += static_cast<double>(s[i]) * s[i];
    }
    return sum / energy;
}

const SynthesisedSounds& Sounds() { return GameSounds(); }

TEST(SynthesisedSounds, EveryClipIsThereAtItsLengthAndNotSilent) {
    struct Expected {
        const char* name;
        float minSeconds, maxSeconds;
        bool loops;
    };
    const Expected clips[] = {
        {"EngineLayer0", 1.0f, 2.0f, true}, {"EngineLayer1", 1.0f, 2.0f, true},
        {"EngineLayer2", 1.0f, 2.0f, true}, {"EngineLayer3", 1.0f, 2.0f, true},
        {"EngineStart", 1.0f, 1.6f, false},  // the starter runs through the 0.75 s before the engine speed climbs
        {"GearShift", 0.1f, 0.4f, false},    {"Skid", 1.0f, 3.0f, true},
        {"Coin", 0.2f, 1.0f, false},         {"CountdownTick", 0.05f, 0.3f, false},
        {"CountdownStart", 0.3f, 1.0f, false}, {"ButtonClick", 0.01f, 0.1f, false},
        {"MenuMusic", 8.0f, 20.0f, true},
    };
    EXPECT_EQ(Sounds().All().size(), std::size(clips));
    for (const Expected& e : clips) {
        SCOPED_TRACE(e.name);
        const ClipRef clip = Sounds().Find(e.name);
        ASSERT_TRUE(clip);
        const std::vector<float>& s = clip->samples;
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        EXPECT_GT(Rms(s), 0.02);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x) && std::abs(x) <= 0.8f; }));
        if (e.loops) {
            // From the last sample back to the first is a step like any other: no click.
            EXPECT_LE(std::abs(s.back() - s.front()), 3 * StepRms(s));
        } else {
            // A one-shot starts and ends at rest.
            EXPECT_LT(std::abs(s.front()), 0.01f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
}

TEST(SynthesisedSounds, EachEngineLayerIsARecordingAtTheSpeedItsPitchFormulaNeeds) {
    // Centres 2000, 4000, 6000, 8000 rpm. The lowest layer plays at rpm / 750; a middle layer i
    // at (c - low(i-1)) / (high(i) - low(i-1)) + 1, which is 1.6585 and 1.6182 at the centres of
    // layers 1 and 2; the top layer at 2 at its centre.
    const float expected[] = {750.0f, 4000.0f / 1.658537f, 6000.0f / 1.618182f, 4000.0f};
    ASSERT_EQ(Sounds().engineLayerRpm.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Sounds().engineLayerRpm[i], expected[i], 0.5f);
        // A V8 four-stroke repeats every two crank turns and fires four times a turn: the loop
        // is most like itself a whole engine cycle on (and not a tenth of a cycle off that),
        // and one firing on it is much more like itself than half a firing on.
        const std::vector<float>& s = Sounds().engineLayers[i]->samples;
        const double cycle = 120.0 / expected[i] * 22050;
        const double firing = cycle / 8;
        const auto at = [&](double lag) { return LoopCorrelation(s, static_cast<std::size_t>(std::lround(lag))); };
        EXPECT_GT(at(cycle), 0.9);
        EXPECT_LT(at(1.1 * cycle), at(cycle) - 0.5);
        EXPECT_GT(at(firing), at(firing / 2) + 0.5);
    }
}

TEST(SynthesisedSounds, TheSameSeedMakesTheSameSoundsAndAnotherSeedOthers) {
    SoundSynthesisSettings settings;
    settings.engineLayerCount = 2;
    const SynthesisedSounds a = SynthesiseSounds(settings);
    const SynthesisedSounds b = SynthesiseSounds(settings);
    settings.seed += 1;
    const SynthesisedSounds c = SynthesiseSounds(settings);
    ASSERT_EQ(a.engineLayers.size(), 2u);
    EXPECT_EQ(a.engineLayerRpm[1], 4000.0f);   // with two layers the top one is at 8000 / 2
    for (std::size_t i = 0; i < a.All().size(); ++i) {
        SCOPED_TRACE(a.All()[i]->name);
        EXPECT_EQ(a.All()[i]->samples, b.All()[i]->samples);
    }
    EXPECT_NE(a.skid->samples, c.skid->samples);
    EXPECT_EQ(a.coin->samples, c.coin->samples);   // no noise in it
}

}  // namespace
}  // namespace dr
