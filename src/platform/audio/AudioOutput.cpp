/*
 * Turns the state of the engine's audio sources into voices on a backend, and passes the rendered
 * mix on to a sink and a WAV file. Once per frame UpdateAudio compares each live source with what
 * was remembered of it, releases voices that no longer apply, collects demands for new ones, hands
 * out voices by priority, updates gain and pitch, and then renders the samples that game time
 * owes. Voices and slots are parallel vectors sharing the backend's voice index, so Open replaces
 * them together with the backend.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoftwareMixer.h"

namespace dr {

namespace {

// Rate at which the silent output keeps time; nothing is rendered, only play positions move.
constexpr int kSilentRate = 44100;
// Longest block rendered at once: an eighth of a second (a frame is at most a tenth).
constexpr int kBlockDivisor = 8;

}  // namespace

const char* ToString(AudioOutputMode mode) {
    switch (mode) {
        case AudioOutputMode::Silent: return "silent";
        case AudioOutputMode::Device: return "device";
        case AudioOutputMode::Loopback: return "loopback";
        case AudioOutputMode::Software: return "software";
    }
    return "?";
}

// Opening silent here means a backend exists from the start, which UpdateAudio relies on without
// checking.
AudioOutput::AudioOutput() {
    tracked_.reserve(64);
    live_.reserve(64);
    demands_.reserve(64);
    Open(AudioOutputSettings{});
}

AudioOutput::~AudioOutput() {
    StopCapture();
    ReleaseAll();
}

// Falls back step by step: a loopback that fails becomes the software mixer and still returns
// true, with the reason in `error`; a device that fails becomes silent and returns false. What is
// remembered of each source survives, so a loop that is still wanted takes a voice again on the
// next update, while a single clip that was cut off stays quiet until it is played anew.
bool AudioOutput::Open(const AudioOutputSettings& requested, std::string* error) {
    StopCapture();
    ReleaseAll();
    backend_.reset();

    settings_ = requested;
    settings_.voiceCount = std::clamp(settings_.voiceCount, 1, 256);
    settings_.channels = settings_.channels == 1 ? 1 : 2;
    settings_.sampleRate = std::clamp(settings_.sampleRate, 8000, 192000);

    std::string reason;
    bool ok = true;
    mode_ = settings_.mode;
    switch (settings_.mode) {
        case AudioOutputMode::Silent: break;
        case AudioOutputMode::Device:
            backend_ = OpenAlBackend::OpenDevice(settings_.voiceCount, reason);
            if (!backend_) {
                Log::Debugf("sound: {}; the game runs silently", reason);
                ok = false;
            }
            break;
        case AudioOutputMode::Loopback:
            backend_ = OpenAlBackend::OpenLoopback(settings_.voiceCount, settings_.sampleRate, settings_.channels, reason);
            if (!backend_) {
                Log::Debugf("sound: {}; the game's own mixer renders instead", reason);
                mode_ = AudioOutputMode::Software;
            }
            break;
        case AudioOutputMode::Software: break;
    }
    if (!backend_ && mode_ == AudioOutputMode::Software)
        backend_ = std::make_unique<SoftwareMixer>(settings_.voiceCount, settings_.sampleRate, settings_.channels);
    if (!backend_) {
        mode_ = AudioOutputMode::Silent;
        backend_ = std::make_unique<SoftwareMixer>(settings_.voiceCount, kSilentRate, 0);
    }
    if (error) *error = reason;

    const auto count = static_cast<std::size_t>(backend_->voiceCount());
    voices_.assign(count, VoiceState{});
    slots_.assign(count, Slot{});
    const int blockFrames = std::max(backend_->sampleRate() / kBlockDivisor, 1);
    // At 44100 Hz in stereo this is 5512 frames, or 11024 floats; the lower bound of one channel
    // keeps the block from being empty when nothing is rendered.
    block_.assign(static_cast<std::size_t>(blockFrames) * static_cast<std::size_t>(std::max(channels(), 1)), 0.0f);
    renderDebt_ = 0;
    return ok;
}

void AudioOutput::Close() {
    if (mode_ == AudioOutputMode::Silent && backend_) {
        StopCapture();
        ReleaseAll();
        return;
    }
    Open(AudioOutputSettings{});
}

int AudioOutput::sampleRate() const { return backend_ ? backend_->sampleRate() : 0; }

int AudioOutput::channels() const {
    // A device counts as 0 channels whatever the backend reports, because its mix never comes back
    // into memory; StartCapture refuses on that.
    if (!backend_ || mode_ == AudioOutputMode::Silent || mode_ == AudioOutputMode::Device) return 0;
    return backend_->channels();
}

bool AudioOutput::Preload(const ClipRef& clip) { return backend_ && backend_->Preload(clip); }

bool AudioOutput::StartCapture(const std::filesystem::path& file, WavSampleFormat format) {
    StopCapture();
    if (channels() == 0) return false;
    auto writer = std::make_unique<WavWriter>();
    if (!writer->Open(file, WavFormat{sampleRate(), channels(), format})) return false;
    capture_ = std::move(writer);
    return true;
}

bool AudioOutput::StopCapture() {
    if (!capture_) return false;
    const bool ok = capture_->Close();
    capture_.reset();
    return ok;
}

int AudioOutput::voicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return v.inUse; }));
}

// Both the address and the reference must match: a new source can be allocated where a destroyed
// one was, and must not inherit its generations. The result points into `tracked_` and holds until
// a later call adds an entry.
AudioOutput::Tracked& AudioOutput::TrackedFor(AudioSource& source) {
    for (Tracked& t : tracked_)
        if (t.source == &source && t.ref.Get() == &source) return t;
    // A channel seen for the first time: a Play before now still starts (its generation is
    // new to us); a Stop before now has nothing left to stop.
    Tracked t;
    t.ref = Ref<AudioSource>(&source);
    t.source = &source;
    t.stopGeneration = source.stopGeneration();
    tracked_.push_back(std::move(t));
    return tracked_.back();
}

// A source has at most one such voice, since a demand for its own clip is made only while it has
// none; -1 means none.
int AudioOutput::MainVoiceOf(const AudioSource* source) const {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].inUse && !voices_[i].oneShot && voices_[i].source == source &&
            slots_[i].owner.Get() == source)
            return static_cast<int>(i);
    return -1;
}

void AudioOutput::Release(int voice) {
    const auto i = static_cast<std::size_t>(voice);
    if (!voices_[i].inUse) return;
    backend_->Stop(voice);
    voices_[i] = VoiceState{};
    slots_[i].owner.Reset();
}

void AudioOutput::ReleaseAll() {
    for (std::size_t i = 0; i < voices_.size(); ++i) Release(static_cast<int>(i));
}

// Takes the first free voice, else steals one. With voices of priority 10, 50 and 50 started 3rd,
// 7th and 5th, the victim is the last: 50 is the highest number and it is the older of the two. A
// demand of priority 20 gets it; one of priority 50 gets -1, as equals do not displace each other.
int AudioOutput::FindVoiceFor(const Demand& demand) {
    int victim = -1;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].inUse) return static_cast<int>(i);
        // The least important voice (highest priority number); of equals, the oldest.
        if (victim < 0 || voices_[i].priority > voices_[static_cast<std::size_t>(victim)].priority ||
            (voices_[i].priority == voices_[static_cast<std::size_t>(victim)].priority &&
             slots_[i].startOrder < slots_[static_cast<std::size_t>(victim)].startOrder))
            victim = static_cast<int>(i);
    }
    // Only a less important channel gives its voice away.
    if (victim < 0 || voices_[static_cast<std::size_t>(victim)].priority <= demand.priority) return -1;
    Release(victim);
    return victim;
}

void AudioOutput::UpdateAudio(Engine& engine) {
    ++frame_;
    const double now = engine.clock().realTime;
    live_.clear();
    engine.FindAll<AudioSource>(live_);
    demands_.clear();
    int order = 0;

    for (AudioSource* s : live_) {
        Tracked& t = TrackedFor(*s);
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (voices_[i].inUse && voices_[i].source == s && slots_[i].owner.Get() == s) slots_[i].seenFrame = frame_;

        // Stop is handled before Play, so when both counters moved since the last frame, the stop
        // cannot silence the new play.
        if (s->stopGeneration() != t.stopGeneration) {   // Stop: the clip and every one-shot
            t.stopGeneration = s->stopGeneration();
            for (std::size_t i = 0; i < voices_.size(); ++i)
                if (voices_[i].inUse && voices_[i].source == s && slots_[i].owner.Get() == s) Release(static_cast<int>(i));
        }
        bool fresh = false;
        if (s->playGeneration() != t.playGeneration) {   // Play: the clip from its start
            t.playGeneration = s->playGeneration();
            if (const int m = MainVoiceOf(s); m >= 0) Release(m);
            fresh = true;
        }
        const bool wanted = s->playRequested() && s->clip;
        int main = MainVoiceOf(s);
        if (main >= 0) {
            VoiceState& v = voices_[static_cast<std::size_t>(main)];
            // A changed clip gives up the voice too; a loop then asks for another below, while a
            // single clip waits for the next Play.
            if (!wanted || v.clip != s->clip || backend_->Ended(main)) {
                Release(main);
                main = -1;
            } else if (v.loop != s->loop) {
                backend_->SetLoop(main, s->loop);
                v.loop = s->loop;
            }
        }
        // A loop sounds as long as it is playing, so it takes a voice again whenever it has none
        // (stolen, hidden and shown again, a new clip); a single clip only when it is played.
        if (main < 0 && wanted && (s->loop || fresh))
            demands_.push_back(Demand{s, s->clip, 1.0f, false, s->priority, order++});
        for (const AudioSource::OneShot& shot : s->oneShots()) {
            // Serials must rise: each shot is offered once, on the first update that sees it, and
            // is not tried again if it gets no voice.
            if (shot.serial <= t.lastOneShot) continue;
            t.lastOneShot = shot.serial;
            if (shot.clip) demands_.push_back(Demand{s, shot.clip, shot.volume, true, s->priority, order++});
        }
        s->ForgetEndedOneShots(now);
    }

    // Voices whose channel was destroyed or hidden, and one-shots that have played out.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].inUse) continue;
        if (slots_[i].seenFrame != frame_ || !slots_[i].owner) Release(static_cast<int>(i));
        else if (voices_[i].oneShot && backend_->Ended(static_cast<int>(i))) Release(static_cast<int>(i));
    }
    std::erase_if(tracked_, [](const Tracked& t) { return !t.ref; });

    // The most important sounds get voices first.
    std::sort(demands_.begin(), demands_.end(), [](const Demand& a, const Demand& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    for (const Demand& d : demands_) {
        const int v = FindVoiceFor(d);
        if (v < 0) continue;   // every voice is busy with something more important
        if (!backend_->Start(v, d.clip, d.oneShot ? false : d.source->loop)) continue;
        const auto i = static_cast<std::size_t>(v);
        voices_[i] = VoiceState{true, d.source, d.clip, d.oneShot, d.oneShot ? false : d.source->loop, d.priority};
        slots_[i].owner = Ref<AudioSource>(d.source);
        slots_[i].oneShotScale = d.oneShotScale;
        slots_[i].seenFrame = frame_;
        slots_[i].startOrder = ++startOrder_;
    }
    demands_.clear();   // lets go of the clips they hold

    const float master = engine.mixer().masterGain();
    // Newly started voices get their first gain and pitch here; the OpenAL backend does not play a
    // voice until this update. A one-shot scaled 0.8 on a source at volume 0.5, with master 1, is
    // heard at 0.4.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        VoiceState& v = voices_[i];
        if (!v.inUse) continue;
        const AudioSource* s = slots_[i].owner.Get();
        v.gain = s->volume() * (v.oneShot ? slots_[i].oneShotScale : 1.0f) * master;
        v.pitch = s->pitch();
        backend_->Update(static_cast<int>(i), v.gain, v.pitch);
    }

    Render(engine);
}

// Renders whole sample frames and carries the fraction over, so the sound does not drift from game
// time. A frame of 1/32 s at 44100 Hz owes 1378.125: 1378 are rendered, 0.125 is carried, and the
// eighth such frame renders 1379.
void AudioOutput::Render(Engine& engine) {
    if (backend_->playsInRealTime()) return;
    renderDebt_ += static_cast<double>(engine.clock().frameTime) * backend_->sampleRate();
    int frames = static_cast<int>(std::floor(renderDebt_));
    renderDebt_ -= frames;
    const int ch = channels();
    if (ch == 0) {
        backend_->Render(nullptr, frames);
        return;
    }
    // A long frame is split to fit the block: 11025 frames with room for 5512 go out as 5512, 5512
    // and 1.
    const int blockFrames = static_cast<int>(block_.size()) / ch;
    while (frames > 0) {
        const int n = std::min(frames, blockFrames);
        backend_->Render(block_.data(), n);
        const std::span<const float> samples(block_.data(), static_cast<std::size_t>(n) * ch);
        if (sink_) sink_->Consume(samples, ch);
        if (capture_) capture_->Consume(samples, ch);
        framesRendered_ += static_cast<std::uint64_t>(n);
        frames -= n;
    }
}

// Uses whatever rendering mode is already open; only a silent output is reopened, at the default
// rate and channels. Open's result is not needed, because StartCapture fails when there are no
// channels to record.
bool StartWavCapture(Engine& engine, AudioOutput& output, const std::filesystem::path& file, WavSampleFormat format) {
    if (output.mode() == AudioOutputMode::Device) return false;
    if (output.mode() == AudioOutputMode::Silent) {
        AudioOutputSettings settings;
        settings.mode = AudioOutputMode::Loopback;
        output.Open(settings);
    }
    engine.AddSystem(&output);
    return output.StartCapture(file, format);
}

bool StopWavCapture(AudioOutput& output) { return output.StopCapture(); }

}  // namespace dr
