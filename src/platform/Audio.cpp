/*
 * Keeps the playback state of the mixer and its channels without producing sound itself. Play,
 * Stop and PlayOneShot record clock times, generations and serials, from which an output can tell
 * what to start or cut.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace dr {

bool AudioMixer::SetFloat(std::string_view name, float value) {
    if (name != kMasterLevel) return false;
    masterLevelDb_ = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    if (name != kMasterLevel) return false;
    value = masterLevelDb_;
    return true;
}

float AudioMixer::masterGain() const {
    // The bottom level is cut to true silence, where the formula would give 0.0001. A level of 5
    // dB gives a gain of about 1.78.
    if (masterLevelDb_ <= -80.0f) return 0.0f;
    return std::pow(10.0f, masterLevelDb_ / 20.0f);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetPitch(float p) {
    // NaN would pass through the clamp unchanged, so any non-finite pitch becomes normal speed.
    if (!std::isfinite(p)) p = 1.0f;
    pitch_ = std::clamp(p, kMinPitch, kMaxPitch);
}

void AudioSource::Play() {
    playing_ = true;
    playStartTime_ = engine().clock().realTime;
    ++playGeneration_;
}

void AudioSource::Stop() {
    playing_ = false;
    oneShots_.clear();
    ++stopGeneration_;
}

void AudioSource::StopClip() {
    playing_ = false;
}

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
    // Counts every request, even one with no clip.
    ++oneShotCount_;
    if (!oneShot) return;
    // Room for the most one-shots a channel keeps, made once: a race plays its shift sounds
    // without allocating.
    if (oneShots_.capacity() < 8) oneShots_.reserve(8);
    // When eight are held, the oldest makes way for the new one.
    if (oneShots_.size() >= 8) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(oneShot), volumeScale, engine().clock().realTime, ++oneShotSerial_});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    if (pitch_ <= 0.0f) return true;
    const double elapsed = engine().clock().realTime - playStartTime_;
    // At pitch 2 a clip of 2 seconds ends after 1 real second.
    return elapsed * pitch_ < clip->length();
}

void AudioSource::ForgetEndedOneShots(double now) {
    std::erase_if(oneShots_, [&](const OneShot& s) { return !s.clip || now - s.startTime > s.clip->length() * 1.5; });
}

}  // namespace dr
