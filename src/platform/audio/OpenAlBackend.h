#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/VoiceBackend.h"

namespace dr {

/// Voices on OpenAL Soft sources: either the default sound device (real time) or OpenAL Soft's
/// loopback device, which mixes only when asked and hands the samples back, so a headless run
/// renders exactly as much sound as game time passes. Every source is 2D: relative to the
/// listener, at its position, without distance attenuation or spatialisation.
class OpenAlBackend final : public VoiceBackend {
public:
    /// The default device. Nothing (with `error`) when there is none or it cannot be opened.
    static std::unique_ptr<OpenAlBackend> OpenDevice(int voiceCount, std::string& error);
    /// The loopback renderer, float samples. Nothing (with `error`) when the loopback extension
    /// or the format is not available.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int voiceCount, int sampleRate, int channels,
                                                       std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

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
    bool playsInRealTime() const override { return !loopback_; }

private:
    OpenAlBackend() = default;
    bool MakeSources(int voiceCount, std::string& error);
    void MakeCurrent() const;
    unsigned BufferFor(const ClipRef& clip);

    struct Voice {
        unsigned source = 0;     // OpenAL source name
        ClipRef clip;
        float gain = -1;         // as last handed to OpenAL (-1: not yet)
        float pitch = -1;
        bool running = false;    // told to play (not held at pitch 0)
        bool started = false;    // has run at least once since Start
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        unsigned buffer = 0;     // OpenAL buffer name
    };

    void* device_ = nullptr;     // ALCdevice*
    void* context_ = nullptr;    // ALCcontext*
    void* renderSamples_ = nullptr;   // alcRenderSamplesSOFT of the loopback extension
    bool loopback_ = false;
    bool spatialiseExtension_ = false;
    int sampleRate_ = 0;
    int channels_ = 2;
    std::vector<Voice> voices_;
    std::vector<Buffer> buffers_;
};

}  // namespace dr
