/*
 * Implements the wavetable and band-pass set-up and the steps that turn a raw buffer into a clip.
 * The buffer functions work in place on the caller's vector, and MakeClip finally moves the
 * samples into a shared AudioClip. Levels are best set last, since fading or closing a loop
 * changes the peak and RMS.
 */
#include "scenes/sounds/SynthesisTools.h"

#include <algorithm>

namespace dr::synth {

Wavetable::Wavetable(std::initializer_list<float> harmonics) {
    // Runs one entry past the period, repeating the first, so At can read i + 1 at i = 2047
    // without wrapping.
    for (int i = 0; i <= kSize; ++i) {
        double v = 0;
        int h = 1;
        // A zero amplitude still advances h, which is how callers skip a harmonic. The sum is not
        // scaled and may exceed 1.
        for (float a : harmonics) v += a * std::sin(kTwoPi * h++ * i / kSize);
        table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
}

const Wavetable& Sine() {
    static const Wavetable sine{1.0f};
    return sine;
}

BandPass::BandPass(double centre, double q, int sampleRate) {
    const double w0 = kTwoPi * centre / sampleRate;
    const double alpha = std::sin(w0) / (2 * q);
    const double a0 = 1 + alpha;
    // Everything is divided by a0, and the x1 coefficient of this filter is zero, hence no b1_.
    b0_ = static_cast<float>(alpha / a0);
    b2_ = static_cast<float>(-alpha / a0);
    a1_ = static_cast<float>(-2 * std::cos(w0) / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
}

void CloseLoop(std::vector<float>& samples, std::size_t length, std::size_t fade) {
    // The inner min keeps the unsigned subtraction from wrapping when there are fewer than
    // `length` samples; the fade is then 0 and resize pads with silence.
    fade = std::min({fade, length, samples.size() - std::min(samples.size(), length)});
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] = samples[i] * w + samples[length + i] * (1 - w);
    }
    samples.resize(length);
}

void AddCircular(std::vector<float>& loop, const std::vector<float>& kernel, std::size_t position, float gain) {
    const std::size_t n = loop.size();
    if (n == 0) return;
    std::size_t p = position % n;
    for (float k : kernel) {
        loop[p] += k * gain;
        if (++p == n) p = 0;
    }
}

void NormalisePeak(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    const float k = peak / top;
    for (float& s : samples) s *= k;
}

void NormaliseRms(std::vector<float>& samples, float rms, float maxPeak) {
    if (samples.empty()) return;
    double energy = 0;
    float top = 0;
    for (float s : samples) {
        energy += static_cast<double>(s) * s;
        top = std::max(top, std::abs(s));
    }
    if (energy <= 0) return;
    float k = rms / static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
    // With a peak of 0.9, an RMS of 0.1 and targets 0.16 and 0.7, k = 1.6 would give a peak of
    // 1.44, so k becomes 0.78.
    if (top * k > maxPeak) k = maxPeak / top;
    for (float& s : samples) s *= k;
}

void FadeEnds(std::vector<float>& samples, int sampleRate, double fadeIn, double fadeOut) {
    const std::size_t n = samples.size();
    const std::size_t in = std::min(n, Samples(fadeIn, sampleRate));
    const std::size_t out = std::min(n, Samples(fadeOut, sampleRate));
    // The outermost samples become exactly zero. A fade of 0 samples skips its loop, and so the
    // division.
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

ClipRef MakeClip(std::string name, int sampleRate, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace dr::synth
