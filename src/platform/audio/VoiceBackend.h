#pragma once

#include "platform/Audio.h"

namespace dr {

/// What actually makes the voices sound: OpenAL Soft (a device or its loopback renderer) or the
/// game's own mixer. `AudioOutput` decides which channel plays on which voice; a backend only
/// plays what it is told. Voices are numbered 0 .. voiceCount() - 1.
class VoiceBackend {
public:
    virtual ~VoiceBackend() = default;

    virtual int voiceCount() const = 0;
    /// Makes the clip ready to play (uploaded once per clip). False when it cannot be played.
    virtual bool Preload(const ClipRef& clip) = 0;
    /// Puts a clip on a voice at its first sample. The voice stays held until an `Update` with
    /// a pitch above 0. False when the clip cannot be played (the voice is then idle).
    virtual bool Start(int voice, const ClipRef& clip, bool loop) = 0;
    /// Silences a voice and lets go of its clip.
    virtual void Stop(int voice) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    /// `gain` is linear and already includes the mixer's level. A pitch of 0 holds the voice
    /// where it is, silent (playback speed 0); any pitch above 0 lets it run.
    virtual void Update(int voice, float gain, float pitch) = 0;
    /// A voice that played a single (not looping) clip to its end.
    virtual bool Ended(int voice) const = 0;

    /// Backends that render into memory: the sample rate and channel count of the mix.
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    /// Renders the next `frames` sample frames of the mix into `out` (interleaved), or, with
    /// `out` null, only moves every voice on by that much time (the silent output).
    virtual void Render(float* out, int frames) = 0;
    /// A device plays in real time on its own; the others are stepped by `Render`.
    virtual bool playsInRealTime() const = 0;
};

}  // namespace dr
