/*
 * Plays voices as OpenAL sources, either on the default device or through the loopback renderer.
 * Both factories open a device, create a context and let MakeSources fill the pool; they return
 * null with a reason when a step fails. A voice is then loaded by Start, set sounding by the first
 * Update with a pitch above 0, polled with Ended and unloaded by Stop. OpenAL works on the current
 * context, so the voice calls select this backend's context before they reach it.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace dr {

namespace {

ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }

// OpenAL clamps a source's gain to its maximum, 1 by default; the mixer's +5 dB needs more.
constexpr float kMaxSourceGain = 16.0f;

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(int voiceCount, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device could be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    // From here the backend owns the device, so the early returns below close it through the
    // destructor.
    backend->device_ = device;
    // The list ends at the first 0: without the extension it is empty, with it the pair is
    // followed by the zeros left in place.
    ALCint attributes[4] = {0, 0, 0, 0};
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
        attributes[0] = ALC_HRTF_SOFT;   // head-related filtering means nothing for a side view
        attributes[1] = ALC_FALSE;
    }
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        error = "the audio device refused a context";
        return nullptr;
    }
    backend->context_ = context;
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    backend->sampleRate_ = frequency;
    if (!backend->MakeSources(voiceCount, error)) return nullptr;
    return backend;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int voiceCount, int sampleRate, int channels,
                                                           std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback renderer";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        error = "OpenAL's loopback renderer is incomplete";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        error = "OpenAL's loopback device could not be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    backend->device_ = device;
    backend->loopback_ = true;
    backend->renderSamples_ = reinterpret_cast<void*>(render);
    backend->sampleRate_ = sampleRate;
    backend->channels_ = channels == 1 ? 1 : 2;
    const ALCint layout = backend->channels_ == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (!supported(device, sampleRate, layout, ALC_FLOAT_SOFT)) {
        error = "OpenAL's loopback renderer does not support this format";
        return nullptr;
    }
    std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                      ALC_FREQUENCY, sampleRate};
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    // Loud passages are softened by OpenAL's limiter instead of clipping in the file.
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter"))
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        error = "OpenAL's loopback device refused a context";
        return nullptr;
    }
    backend->context_ = context;
    if (!backend->MakeSources(voiceCount, error)) return nullptr;
    return backend;
}

// Makes up to `voiceCount` sources and succeeds with at least one, so callers must ask
// voiceCount() for the real pool size: if 256 are wanted and the device gives 200, the pool holds
// 200.
bool OpenAlBackend::MakeSources(int voiceCount, std::string& error) {
    if (!alcMakeContextCurrent(Context(context_))) {
        error = "the OpenAL context could not be made current";
        return false;
    }
    spatialiseExtension_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    // Clears an older error; otherwise the check after alGenSources would blame the first source
    // for it and leave the pool empty.
    alGetError();
    voices_.reserve(static_cast<std::size_t>(std::max(voiceCount, 1)));
    for (int i = 0; i < voiceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;   // the device has fewer sources: a smaller pool
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
        if (spatialiseExtension_) alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
        Voice voice;
        voice.source = source;
        voices_.push_back(std::move(voice));
    }
    alGetError();
    if (voices_.empty()) {
        error = "OpenAL gave no sources";
        return false;
    }
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

// Order matters: OpenAL refuses to delete a buffer that a source still uses, a context should not
// be current when it is destroyed, and a device cannot be closed while it has contexts. A backend
// whose setup failed before the context has only its device to close.
OpenAlBackend::~OpenAlBackend() {
    if (context_) {
        alcMakeContextCurrent(Context(context_));
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Context(context_));
    }
    if (device_) alcCloseDevice(Device(device_));
}

void OpenAlBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != Context(context_)) alcMakeContextCurrent(Context(context_));
}

// Returns the clip's buffer, uploading it on first use; 0 means an empty clip or a failed upload,
// and is also OpenAL's name for no buffer. The context must already be current. An entry matches
// by address only while its clip is alive, since a new clip can land at a dead one's address. Dead
// entries are swept on a miss.
unsigned OpenAlBackend::BufferFor(const ClipRef& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    for (const Buffer& b : buffers_)
        if (b.key == clip.get() && !b.clip.expired()) return b.buffer;
    // A clip that is gone is on no voice any more (voices hold their clip), so its buffer can go.
    std::erase_if(buffers_, [](Buffer& b) {
        if (!b.clip.expired()) return false;
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(float)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(Buffer{clip, clip.get(), buffer});
    return buffer;
}

bool OpenAlBackend::Preload(const ClipRef& clip) {
    MakeCurrent();
    return BufferFor(clip) != 0;
}

// Loads the clip without playing it. The old buffer is detached and the old clip let go before
// BufferFor runs, so that its sweep can delete that buffer if nothing else holds the clip. On
// failure the voice stays empty.
bool OpenAlBackend::Start(int voice, const ClipRef& clip, bool loop) {
    MakeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
    v.running = v.started = false;
    // -1 is no valid gain or pitch, so the next Update sends the real values.
    v.gain = v.pitch = -1;
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return false;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourceRewind(v.source);
    v.clip = clip;
    return true;
}

void OpenAlBackend::Stop(int voice) {
    MakeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
    v.running = v.started = false;
}

void OpenAlBackend::SetLoop(int voice, bool loop) {
    MakeCurrent();
    alSourcei(voices_[static_cast<std::size_t>(voice)].source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// A voice at pitches 1, 0, 1 is played, paused and resumed from where it stood, and the pitch is
// sent once, as the hold leaves `v.pitch` alone. `running` stays true when a clip plays out, so
// Update does not restart it while the pitch stays above 0.
void OpenAlBackend::Update(int voice, float gain, float pitch) {
    MakeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    if (!v.clip) return;
    gain = std::clamp(gain, 0.0f, kMaxSourceGain);
    if (gain != v.gain) {
        alSourcef(v.source, AL_GAIN, gain);
        v.gain = gain;
    }
    if (pitch > 0.0f) {
        // OpenAL only accepts pitches above 0; 0 is a hold, done as a pause.
        if (pitch != v.pitch) {
            alSourcef(v.source, AL_PITCH, pitch);
            v.pitch = pitch;
        }
        if (!v.running) {
            alSourcePlay(v.source);   // from the start, or on from where it was held
            v.running = v.started = true;
        }
    } else if (v.running) {
        alSourcePause(v.source);
        v.running = false;
    }
}

// A voice held since Start has not ended, hence the `started` check; a paused one is not
// AL_STOPPED, and a looping source does not reach that state on its own.
bool OpenAlBackend::Ended(int voice) const {
    const Voice& v = voices_[static_cast<std::size_t>(voice)];
    if (!v.clip || !v.started) return false;
    MakeCurrent();
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

// `out` must have room for `frames` times the channel count: 735 stereo frames fill 1470 floats.
// On a device this does nothing, since OpenAL mixes by itself.
void OpenAlBackend::Render(float* out, int frames) {
    if (!loopback_ || !out || frames <= 0) return;
    MakeCurrent();
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Device(device_), out, frames);
}

}  // namespace dr
