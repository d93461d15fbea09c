/*
 * Builds clips whose samples are known in advance, records one channel of rendered output and
 * measures it. A test can collect output in a RecordingSink and pass its samples to Rms for the
 * level or to ZeroCrossings for the frequency.
 */
#pragma once

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/audio/AudioSink.h"

namespace dr::test {

/// A clip of a whole number of sine periods, so it loops without a seam.
inline ClipRef SineClip(double hz, float amplitude, int sampleRate = 44100, double seconds = 1.0) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Sine";
    clip->sampleRate = sampleRate;
    clip->samples.resize(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    // The seamless loop depends on hz * seconds being whole, as with 440 Hz for 1 second.
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / sampleRate));
    return clip;
}

/// A clip of `seconds` of a constant value.
inline ClipRef ConstantClip(float value, double seconds, int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Constant";
    clip->sampleRate = sampleRate;
    clip->samples.assign(static_cast<std::size_t>(std::lround(seconds * sampleRate)), value);
    return clip;
}

/// Keeps everything the output renders (one channel of it).
struct RecordingSink : AudioSink {
    int channel = 0;
    std::vector<float> samples;
    void Consume(std::span<const float> interleaved, int channels) override {
        // Starts at the chosen channel and moves one frame at a time: channel 1 of 2 keeps indexes
        // 1, 3, 5. The channel must be below the channel count.
        for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size(); i += static_cast<std::size_t>(channels))
            samples.push_back(interleaved[i]);
    }
};

inline double Rms(std::span<const float> s) {
    if (s.empty()) return 0;
    double e = 0;
    for (float x : s) e += static_cast<double>(x) * x;
    return std::sqrt(e / static_cast<double>(s.size()));
}

// Zero counts as positive, so 0.5, 0, -0.5 is one crossing. A sine gives about two crossings per
// period.
inline int ZeroCrossings(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

}  // namespace dr::test
