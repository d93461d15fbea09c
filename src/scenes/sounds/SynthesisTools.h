#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

// Small building blocks of the game's sound synthesis: a fixed-seed noise source, wavetable
// oscillators, two filters and the finishing steps of a clip. Everything is deterministic.
namespace dr::synth {

constexpr double kTwoPi = 6.283185307179586;

/// xorshift64*: the same numbers on every machine and library, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    /// 0 .. 1
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    /// -1 .. 1
    float Signed() { return Unit() * 2.0f - 1.0f; }

private:
    std::uint64_t state_;
};

/// One period of a waveform made of harmonics (amplitude of the 1st, 2nd, ... harmonic), read
/// with linear interpolation: one table read per sample whatever the number of harmonics.
class Wavetable {
public:
    static constexpr int kSize = 2048;
    explicit Wavetable(std::initializer_list<float> harmonics);
    /// `phase` in cycles; any value (the whole part is dropped).
    float At(double phase) const {
        const double p = (phase - std::floor(phase)) * kSize;
        const int i = static_cast<int>(p);
        const float f = static_cast<float>(p - i);
        return table_[static_cast<std::size_t>(i)] + (table_[static_cast<std::size_t>(i) + 1] - table_[static_cast<std::size_t>(i)]) * f;
    }

private:
    std::array<float, kSize + 1> table_{};
};

/// The sine of every oscillator that needs nothing more.
const Wavetable& Sine();

/// One-pole low-pass (cut-off in Hz).
class LowPass {
public:
    LowPass(double cutoff, int sampleRate) : a_(static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / sampleRate))) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

/// One-pole high-pass (cut-off in Hz): what the low-pass takes away.
class HighPass {
public:
    HighPass(double cutoff, int sampleRate) : low_(cutoff, sampleRate) {}
    float operator()(float x) { return x - low_(x); }

private:
    LowPass low_;
};

/// Band-pass biquad with 0 dB at its centre (centre in Hz, q = centre / bandwidth).
class BandPass {
public:
    BandPass(double centre, double q, int sampleRate);
    float operator()(float x) {
        const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Runs a filter over a loop as if it had always been looping: one lap to settle its state,
/// a second that writes, so the end of the loop flows into its start.
template <class Filter>
void FilterLoop(std::vector<float>& loop, Filter filter) {
    for (float x : loop) filter(x);
    for (float& x : loop) x = filter(x);
}

/// Makes a loop of `length` samples from `length + fade` generated ones: the head fades in
/// while the tail that follows the loop's end fades out over it, so the last sample is followed
/// by the one that followed it when it was made.
void CloseLoop(std::vector<float>& samples, std::size_t length, std::size_t fade);

/// Adds `kernel` × `gain` starting at `position`, wrapping round the end of the loop.
void AddCircular(std::vector<float>& loop, const std::vector<float>& kernel, std::size_t position, float gain);

/// Scales to the given peak (nothing for silence).
void NormalisePeak(std::vector<float>& samples, float peak);
/// Scales to the given RMS level, then down if that would put a peak above `maxPeak`.
void NormaliseRms(std::vector<float>& samples, float rms, float maxPeak);
/// Short fades at both ends of a one-shot so it starts and stops without a click.
void FadeEnds(std::vector<float>& samples, int sampleRate, double fadeIn = 0.002, double fadeOut = 0.01);

inline std::size_t Samples(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

/// Frequency of a note, MIDI numbering (69 = A4 = 440 Hz).
inline double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

ClipRef MakeClip(std::string name, int sampleRate, std::vector<float> samples);

}  // namespace dr::synth
