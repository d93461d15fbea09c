#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/EngineSystem.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/WavWriter.h"

namespace dr {

class Engine;
class VoiceBackend;

enum class AudioOutputMode {
    /// No device (a server, CI, a headless run): nothing is heard; the channels keep their volume
    /// and pitch and the voices are still handed out, so everything can be read.
    Silent,
    /// The default sound device, in real time (the windowed game).
    Device,
    /// OpenAL Soft's loopback renderer: each frame renders frame time × sample rate samples of
    /// the mix into memory, in step with game time.
    Loopback,
    /// The game's own mixer, rendering like the loopback (used when OpenAL has no loopback).
    Software,
};

const char* ToString(AudioOutputMode mode);

struct AudioOutputSettings {
    AudioOutputMode mode = AudioOutputMode::Silent;
    /// Sample rate of a mix rendered into memory (loopback, software), samples per second.
    int sampleRate = 44100;
    /// Channels of a mix rendered into memory: 1 (mono) or 2 (stereo).
    int channels = 2;
    /// Voices that can sound at once; when all are busy, a channel of higher priority (lower
    /// number) takes the voice of the least important one.
    int voiceCount = 32;
};

/// The engine's sound output: every frame it reads every active `AudioSource` of the engine
/// and makes the voices follow them. A channel's own clip takes one voice, each of its
/// one-shots another; every voice sounds at the channel's volume (times the one-shot's scale)
/// times the mixer's master level, at the channel's pitch (0 holds the voice, silent). Voices
/// of channels that are destroyed or hidden are let go. Clips are uploaded once each.
class AudioOutput final : public EngineSystem {
public:
    AudioOutput();
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the output the settings ask for, closing what was open. Device: false (and silent)
    /// when no device can be opened. Loopback: OpenAL Soft's renderer, or the game's own mixer
    /// when OpenAL has none (`mode()` says which); false only when neither can run.
    bool Open(const AudioOutputSettings& settings, std::string* error = nullptr);
    /// Back to silent; every voice stops and any capture is finished.
    void Close();
    AudioOutputMode mode() const { return mode_; }
    /// Sample rate and channels of the mix rendered into memory (0 channels when not rendering).
    int sampleRate() const;
    int channels() const;

    /// Uploads a clip before it is first played, so that the first play costs nothing.
    bool Preload(const ClipRef& clip);

    /// Receives every block the output renders into memory (loopback and software modes).
    void SetSink(AudioSink* sink) { sink_ = sink; }
    /// Writes the rendered mix to a WAV file until `StopCapture`. False when the output does not
    /// render into memory or the file cannot be made.
    bool StartCapture(const std::filesystem::path& file, WavSampleFormat format = WavSampleFormat::Pcm16);
    /// Finishes the file. False when writing failed somewhere (or nothing was captured).
    bool StopCapture();
    bool capturing() const { return capture_ != nullptr; }

    void UpdateAudio(Engine& engine) override;

    /// One voice as the last frame left it.
    struct VoiceState {
        bool inUse = false;
        const AudioSource* source = nullptr;   // compare only; may be gone
        ClipRef clip;
        bool oneShot = false;
        bool loop = false;
        int priority = 0;
        /// Linear gain heard: channel volume × one-shot scale × the mixer's master level.
        float gain = 0;
        /// Playback speed; 0 = held.
        float pitch = 0;
    };
    std::span<const VoiceState> voices() const { return voices_; }
    int voicesInUse() const;
    /// Sample frames rendered into memory so far.
    std::uint64_t framesRendered() const { return framesRendered_; }

private:
    struct Tracked {
        Ref<AudioSource> ref;
        const AudioSource* source = nullptr;
        unsigned playGeneration = 0;
        unsigned stopGeneration = 0;
        std::uint64_t lastOneShot = 0;
    };
    struct Demand {
        AudioSource* source = nullptr;
        ClipRef clip;
        float oneShotScale = 1;
        bool oneShot = false;
        int priority = 0;
        int order = 0;   // keeps the sort deterministic
    };
    struct Slot {
        Ref<AudioSource> owner;
        float oneShotScale = 1;
        std::uint64_t seenFrame = 0;
        std::uint64_t startOrder = 0;
    };

    Tracked& TrackedFor(AudioSource& source);
    int MainVoiceOf(const AudioSource* source) const;
    void Release(int voice);
    void ReleaseAll();
    int FindVoiceFor(const Demand& demand);
    void Render(Engine& engine);

    AudioOutputMode mode_ = AudioOutputMode::Silent;
    AudioOutputSettings settings_;
    std::unique_ptr<VoiceBackend> backend_;
    std::vector<VoiceState> voices_;
    std::vector<Slot> slots_;
    std::vector<Tracked> tracked_;
    std::vector<AudioSource*> live_;
    std::vector<Demand> demands_;
    std::vector<float> block_;
    AudioSink* sink_ = nullptr;
    std::unique_ptr<WavWriter> capture_;
    double renderDebt_ = 0;   // sample frames owed by game time but not yet rendered
    std::uint64_t frame_ = 0;
    std::uint64_t startOrder_ = 0;
    std::uint64_t framesRendered_ = 0;
};

/// For `dragrace sim --wav FILE`: renders the game's whole mix into a WAV file in step with game
/// time. Opens `output` for rendering into memory if it is not already (OpenAL Soft's loopback,
/// else the game's own mixer), adds it to the engine's systems, and starts writing. False when
/// the output plays to a device or the file cannot be made.
bool StartWavCapture(Engine& engine, AudioOutput& output, const std::filesystem::path& file,
                     WavSampleFormat format = WavSampleFormat::Pcm16);
/// Finishes the file started by `StartWavCapture`; false when writing failed.
bool StopWavCapture(AudioOutput& output);

}  // namespace dr
