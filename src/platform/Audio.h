#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace dr {

/// A sound: mono samples in -1..1 at a sample rate, synthesised by the game at start-up.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;   // samples per second
    std::vector<float> samples;
    /// Length in seconds at pitch 1.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

/// The mixer every sound goes through. Its exposed level "MyExposedParam" is the master level in
/// decibels (the sound switch sets 5 for on, -80 for off). There is one mixer for the whole run,
/// so a mute set in a race holds in the menu.
class AudioMixer {
public:
    static constexpr const char* kMasterLevel = "MyExposedParam";

    /// Sets an exposed parameter; false for a name the mixer does not expose.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    /// The master level as a linear gain (0 dB = 1).
    float masterGain() const;

private:
    float masterLevelDb_ = 0;
};

/// A channel that plays clips: volume, pitch, loop, priority; one-shots on top of the clip.
class AudioSource : public Component {
public:
    /// The pitch range every channel allows: 0 (stopped) to 3 (three times as fast).
    static constexpr float kMinPitch = 0.0f;
    static constexpr float kMaxPitch = 3.0f;

    ClipRef clip;
    bool loop = false;
    /// 0 is the most important channel, 256 the least.
    int priority = 128;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// Volume 0..1 (clamped).
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    /// Pitch, clamped to [kMinPitch, kMaxPitch].
    void SetPitch(float p);

    /// Plays `clip` from the start (restarts it when already playing).
    void Play();
    /// Stops the clip and every one-shot of this channel.
    void Stop();
    /// Stops the channel's own clip only; one-shots already playing on it play to their end
    /// (a looping skid stopped every physics step must not cut off a gear-shift sound).
    void StopClip();
    /// Plays a clip once on this channel, at volume scale, without touching the channel's clip.
    void PlayOneShot(ClipRef oneShot, float volumeScale = 1.0f);
    /// The channel's own clip is playing (a looping clip until stopped; a single clip until its end).
    bool isPlaying() const;

    // What the output reads, and what tests check.
    struct OneShot {
        ClipRef clip;
        float volume = 1;
        double startTime = 0;   // real seconds
        /// 1 for the channel's first one-shot, then counting up: tells the output which are new.
        std::uint64_t serial = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    int oneShotCount() const { return oneShotCount_; }
    double playStartTime() const { return playStartTime_; }
    bool playRequested() const { return playing_; }
    /// Bumped by each Play and Stop so the output knows to restart its voice.
    unsigned playGeneration() const { return playGeneration_; }
    unsigned stopGeneration() const { return stopGeneration_; }
    /// Drops one-shots that have ended; called by the output.
    void ForgetEndedOneShots(double now);

private:
    float volume_ = 1;
    float pitch_ = 1;
    bool playing_ = false;
    double playStartTime_ = 0;
    unsigned playGeneration_ = 0;
    unsigned stopGeneration_ = 0;
    int oneShotCount_ = 0;
    std::uint64_t oneShotSerial_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace dr
