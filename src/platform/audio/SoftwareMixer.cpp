/*
 * Plays clips on a fixed set of voices and sums them into the caller's float buffer. Start loads a
 * voice, Update gives it gain and pitch, and time passes only in Render, which sends each running
 * voice to Mix when there is a buffer to fill and to Advance when there is not. Both step the
 * position by the same ratio, so a silent mixer ends and loops clips as an audible one does. Voice
 * numbers index the array directly and must lie in 0 to voiceCount() - 1.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace dr {

SoftwareMixer::SoftwareMixer(int voiceCount, int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::clamp(channels, 0, 2)),
      voices_(static_cast<std::size_t>(std::max(voiceCount, 1))) {}

bool SoftwareMixer::Preload(const ClipRef& clip) {
    return clip && !clip->samples.empty() && clip->sampleRate > 0;
}

bool SoftwareMixer::Start(int voice, const ClipRef& clip, bool loop) {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    // The reset comes before the check, so a refused clip still leaves the voice idle instead of
    // playing its old one.
    v = Voice{};
    if (!Preload(clip)) return false;
    v.clip = clip;
    v.loop = loop;
    v.active = true;
    return true;
}

void SoftwareMixer::Stop(int voice) { voices_[static_cast<std::size_t>(voice)] = Voice{}; }

void SoftwareMixer::SetLoop(int voice, bool loop) { voices_[static_cast<std::size_t>(voice)].loop = loop; }

void SoftwareMixer::Update(int voice, float gain, float pitch) {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.gain = std::max(gain, 0.0f);
    v.pitch = std::max(pitch, 0.0f);
}

bool SoftwareMixer::Ended(int voice) const { return voices_[static_cast<std::size_t>(voice)].ended; }

void SoftwareMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const bool mixing = out && channels_ > 0;
    if (mixing) std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.0f);
    for (Voice& v : voices_) {
        if (!v.active || v.ended) continue;
        if (v.pitch <= 0.0f) {
            // Held: no time passes for it, and a held voice is silent.
            v.renderedGain = v.gain;
            v.fresh = false;
            continue;
        }
        if (mixing) Mix(v, out, frames);
        else Advance(v, frames);
        v.renderedGain = v.gain;
        v.fresh = false;
    }
}

void SoftwareMixer::Advance(Voice& v, int frames) const {
    const double length = static_cast<double>(v.clip->samples.size());
    const double step = static_cast<double>(v.clip->sampleRate) / sampleRate_ * v.pitch;
    v.position += step * frames;
    if (v.position < length) return;
    // One step can pass the end several times: position 250 in a looping clip of 100 samples
    // becomes 50.
    if (v.loop) v.position = std::fmod(v.position, length);
    else v.ended = true;
}

void SoftwareMixer::Mix(Voice& v, float* out, int frames) const {
    const std::vector<float>& s = v.clip->samples;
    const std::size_t n = s.size();
    const double length = static_cast<double>(n);
    // Clip samples per output frame: a 22050 Hz clip at 44100 Hz output and pitch 2 gives 1.
    const double step = static_cast<double>(v.clip->sampleRate) / sampleRate_ * v.pitch;
    // The gain glides across the block so a volume change never steps (no zipper noise).
    const float startGain = v.fresh ? v.gain : v.renderedGain;
    const float gainStep = (v.gain - startGain) / static_cast<float>(frames);
    float gain = startGain;
    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<std::size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i));
        const float a = s[i];
        // The last sample has no right neighbour: a loop blends into its first sample, a single
        // clip into silence.
        const float b = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
        const float sample = (a + (b - a) * frac) * gain;
        float* frame = out + static_cast<std::size_t>(f) * channels_;
        for (int c = 0; c < channels_; ++c) frame[c] += sample;
        gain += gainStep;
        pos += step;
        // Keeps pos below length, which the read of s[i] in the next pass relies on.
        if (pos >= length) {
            if (!v.loop) {
                v.ended = true;
                break;
            }
            pos = std::fmod(pos, length);
        }
    }
    v.position = pos;
}

}  // namespace dr
