/*
 * Builds each effect sample by sample in a float buffer, from decaying tones and filtered noise,
 * then shapes its ends, sets its level and hands it to MakeClip. The one-shots go through FadeEnds
 * and then NormalisePeak, while the skid goes through CloseLoop and then NormaliseRms, because it
 * repeats. Where a seed is taken, one Random feeds the whole clip, so adding, dropping or
 * reordering draws changes everything generated after that point.
 */
#include <algorithm>
#include <cmath>

#include "scenes/sounds/SoundClips.h"
#include "scenes/sounds/SynthesisTools.h"

namespace dr {

using namespace synth;

namespace {

/// White noise through a one-pole low-pass, scaled to peak 1: a slow, smooth wander.
std::vector<float> Wander(std::size_t length, double cutoff, int sampleRate, Random& random) {
    std::vector<float> w(length);
    LowPass smooth(cutoff, sampleRate);
    // Settles the filter before anything is kept, or the curve would always set out from zero. The
    // warm-up of 1/cutoff seconds is about 6.3 time constants: a third of a second at 3 Hz.
    for (std::size_t i = 0; i < Samples(1.0 / cutoff, sampleRate); ++i) smooth(random.Signed());
    for (float& x : w) x = smooth(random.Signed());
    NormalisePeak(w, 1.0f);
    return w;
}

/// A tone of a wavetable with a quick attack and an exponential decay, added at `start` seconds.
void AddPing(std::vector<float>& out, int sampleRate, double start, double hz, const Wavetable& wave, float gain,
             double attack, double decay) {
    const std::size_t from = Samples(start, sampleRate);
    for (std::size_t i = from; i < out.size(); ++i) {
        const double t = static_cast<double>(i - from) / sampleRate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        // The attack test is needed because env is also zero at t = 0. The decay alone reaches
        // 1e-4 after about 9.2 time constants, so 0.035 s would take 0.32 s.
        if (t > attack && env < 1e-4) break;
        out[i] += static_cast<float>(gain * env * wave.At(hz * t));
    }
}

}  // namespace

ClipRef SynthesiseGearShift(int sampleRate, std::uint64_t seed) {
    Random random(seed);
    std::vector<float> out(Samples(0.28, sampleRate), 0.0f);
    // The lever drops into the gate (a click and a low thunk through the body), then the
    // synchro lets go and it seats with a smaller clack.
    const auto clunk = [&](double start, float weight, double thunkHz) {
        // Filter and phase are new for each clunk, so both start from rest; the noise source is
        // shared, so their clicks differ.
        BandPass metal(2600, 1.5, sampleRate);
        double phase = 0;
        const std::size_t from = Samples(start, sampleRate);
        for (std::size_t i = from; i < out.size(); ++i) {
            const double t = static_cast<double>(i - from) / sampleRate;
            // The pitch drops by 70 Hz as it settles, from 150 to 80 Hz in the first clunk. With a
            // moving pitch the phase has to be summed step by step; multiplying the current
            // frequency by t would bend it wrongly.
            phase += (thunkHz + 70 * std::exp(-t / 0.02)) / sampleRate;
            const double thunk = 0.8 * std::exp(-t / 0.045) * std::sin(kTwoPi * phase);
            const double click = 1.2 * std::exp(-t / 0.005) * metal(random.Signed());
            const double ping = 0.12 * std::exp(-t / 0.025) * std::sin(kTwoPi * 1730 * t) +
                                0.08 * std::exp(-t / 0.018) * std::sin(kTwoPi * 2890 * t);
            // Added, not assigned: when the second clunk starts at 55 ms the first one's thunk
            // still has about 29% of its strength.
            out[i] += static_cast<float>(weight * (thunk + click + ping));
        }
    };
    clunk(0.0, 1.0f, 80);
    clunk(0.055, 0.4f, 110);
    FadeEnds(out, sampleRate, 0.0005, 0.03);
    NormalisePeak(out, 0.55f);
    return MakeClip("GearShift", sampleRate, std::move(out));
}

ClipRef SynthesiseSkid(int sampleRate, std::uint64_t seed) {
    Random random(seed);
    const std::size_t length = Samples(1.6, sampleRate);
    const std::size_t fade = Samples(0.2, sampleRate);
    // The extra 0.2 s is only material for the crossfade. At 48000 samples per second, 86400 are
    // generated and 76800 remain.
    const std::size_t total = length + fade;
    // The squeal: the tyre's stick-slip tone, wandering in pitch and strength as the load changes.
    const std::vector<float> pitchWander = Wander(total, 3.0, sampleRate, random);
    const std::vector<float> loudWander = Wander(total, 5.0, sampleRate, random);
    const Wavetable squealTone{1.0f, 0.35f, 0.15f, 0.08f};
    BandPass scrub(2200, 0.9, sampleRate);
    BandPass fizz(5200, 1.2, sampleRate);
    std::vector<float> out(total);
    double phase = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The wander stays within -1 .. 1, so the pitch keeps between 790 and 1110 Hz.
        const double hz = 950 + 120 * pitchWander[i] + 40 * std::sin(kTwoPi * 5.3 * t);
        phase += hz / sampleRate;
        // The strength moves between 0.2 and 1.0, so the squeal never drops out or changes sign.
        const double squeal = (0.6 + 0.4 * loudWander[i]) * squealTone.At(phase);
        const float noise = random.Signed();
        const double hiss = 0.5 * scrub(noise) + 0.2 * fizz(noise);
        out[i] = static_cast<float>(0.55 * squeal + 0.45 * hiss);
    }
    // Must come before the level is set: it blends the tail into the head and cuts the buffer to
    // `length`, and the RMS should be measured on what is actually played.
    CloseLoop(out, length, fade);
    NormaliseRms(out, 0.16f, 0.7f);
    return MakeClip("Skid", sampleRate, std::move(out));
}

ClipRef SynthesiseCoin(int sampleRate) {
    // B5 then E6 on a square-ish tone: the classic pick-up.
    const Wavetable bright{1.0f, 0.0f, 0.3f, 0.0f, 0.15f};
    constexpr double kSecondNote = 0.075;   // seconds
    // About 988 and 1319 Hz.
    const double low = NoteHz(83);
    const double high = NoteHz(88);
    std::vector<float> out(Samples(0.6, sampleRate), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double v = 0;
        // The smallest of the three terms wins: a 2 ms rise, a level stretch, then a 3 ms fall
        // that reaches zero just as the second note begins. At 73.5 ms the envelope is 0.5.
        if (t < kSecondNote) v += std::min({1.0, t / 0.002, (kSecondNote - t) / 0.003}) * bright.At(low * t);
        // Time restarts at zero for this note, so its wave and its attack both begin at zero and
        // the join has no step.
        if (const double u = t - kSecondNote; u >= 0) v += std::min(1.0, u / 0.002) * std::exp(-u / 0.18) * bright.At(high * u);
        out[i] = static_cast<float>(v);
    }
    FadeEnds(out, sampleRate, 0.001, 0.02);
    NormalisePeak(out, 0.5f);
    return MakeClip("Coin", sampleRate, std::move(out));
}

ClipRef SynthesiseCountdownTick(int sampleRate) {
    std::vector<float> out(Samples(0.15, sampleRate), 0.0f);
    // The ping is still at about 1.4% when the 0.15 s buffer ends, which the closing fade takes
    // down to zero.
    AddPing(out, sampleRate, 0.0, 880, Wavetable{1.0f, 0.25f, 0.1f}, 1.0f, 0.002, 0.035);
    FadeEnds(out, sampleRate, 0.001, 0.01);
    NormalisePeak(out, 0.5f);
    return MakeClip("CountdownTick", sampleRate, std::move(out));
}

ClipRef SynthesiseCountdownStart(int sampleRate) {
    // An octave pair held for almost half a second, then let go.
    const Wavetable tone{1.0f, 0.2f, 0.08f};
    std::vector<float> out(Samples(0.75, sampleRate), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Both branches give 1 at 0.45 s, so the release starts without a jump; about 2% is left
        // at the end for the fade.
        const double env = std::min(1.0, t / 0.003) * (t < 0.45 ? 1.0 : std::exp(-(t - 0.45) / 0.08));
        out[i] = static_cast<float>(env * (0.6 * tone.At(1760 * t) + 0.4 * tone.At(880 * t)));
    }
    FadeEnds(out, sampleRate, 0.001, 0.02);
    NormalisePeak(out, 0.5f);
    return MakeClip("CountdownStart", sampleRate, std::move(out));
}

ClipRef SynthesiseButtonClick(int sampleRate, std::uint64_t seed) {
    Random random(seed);
    std::vector<float> out(Samples(0.045, sampleRate), 0.0f);
    HighPass air(3000, sampleRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        out[i] = static_cast<float>(0.6 * std::exp(-t / 0.0015) * air(random.Signed()) +
                                    0.5 * std::exp(-t / 0.006) * std::sin(kTwoPi * 1900 * t));
    }
    // The fade-in is far shorter than the noise's 1.5 ms decay; a longer one would swallow the
    // click itself.
    FadeEnds(out, sampleRate, 0.0003, 0.01);
    NormalisePeak(out, 0.4f);
    return MakeClip("ButtonClick", sampleRate, std::move(out));
}

}  // namespace dr
