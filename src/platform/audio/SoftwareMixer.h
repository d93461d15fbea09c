#pragma once

#include <vector>

#include "platform/audio/VoiceBackend.h"

namespace dr {

/// The game's own mixer: every voice read with linear interpolation at its pitch, summed into
/// mono or stereo (a mono voice goes equally to both sides). Deterministic, no device, no thread.
/// With 0 channels it renders nothing and only keeps the voices' play positions, which is what
/// the silent output needs to know when a single clip has ended.
class SoftwareMixer final : public VoiceBackend {
public:
    /// `sampleRate` in samples per second; `channels` 0 (silent), 1 or 2.
    SoftwareMixer(int voiceCount, int sampleRate, int channels);

    int voiceCount() const override { return static_cast<int>(voices_.size()); }
    bool Preload(const ClipRef& clip) override;
    bool Start(int voice, const ClipRef& clip, bool loop) override;
    void Stop(int voice) override;
    void SetLoop(int voice, bool loop) override;
    void Update(int voice, float gain, float pitch) override;
    bool Ended(int voice) const override;
    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }
    void Render(float* out, int frames) override;
    bool playsInRealTime() const override { return false; }

    /// Play position of a voice in samples of its clip (tests).
    double position(int voice) const { return voices_[static_cast<std::size_t>(voice)].position; }

private:
    struct Voice {
        ClipRef clip;
        double position = 0;     // in samples of the clip
        float gain = 0;          // target gain, reached at the end of the next rendered block
        float renderedGain = 0;  // gain at the end of the last rendered block
        float pitch = 0;
        bool loop = false;
        bool active = false;
        bool ended = false;
        bool fresh = true;       // not rendered yet: starts at its gain, no fade from 0
    };
    void Advance(Voice& v, int frames) const;
    void Mix(Voice& v, float* out, int frames) const;

    int sampleRate_;
    int channels_;
    std::vector<Voice> voices_;
};

}  // namespace dr
