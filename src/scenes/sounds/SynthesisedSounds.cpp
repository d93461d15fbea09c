/*
 * Generates the whole set of clips from one sample rate and one seed. Lookup by name walks the
 * combined list, so a clip missing from that list can't be found. The shared set is built on the
 * first request and reused afterwards.
 */
#include "scenes/sounds/SynthesisedSounds.h"

#include <string>

#include "scenes/sounds/SoundClips.h"
#include "vehicle/EngineSoundController.h"

namespace dr {

ClipRef SynthesisedSounds::Find(std::string_view name) const {
    // Null entries stay in the list, so each is tested before its name is read.
    for (const ClipRef& clip : All())
        if (clip && clip->name == name) return clip;
    return nullptr;
}

std::vector<ClipRef> SynthesisedSounds::All() const {
    std::vector<ClipRef> all(engineLayers);
    all.insert(all.end(), {engineStart, gearShift, skid, coin, countdownTick, countdownStart, buttonClick, menuMusic});
    return all;
}

SynthesisedSounds SynthesiseSounds(const SoundSynthesisSettings& settings) {
    const int rate = settings.sampleRate;
    // Each clip its own stream of noise, all from the one seed.
    std::uint64_t next = settings.seed;
    // Steps before returning, wrapping modulo 2^64: with four layers the engine start gets the
    // seed plus five steps. Adding, removing or reordering a seeded call changes the seeds of the
    // clips after it.
    const auto seed = [&next] { return next += 0x9E3779B97F4A7C15ull; };

    SynthesisedSounds sounds;
    for (int i = 0; i < settings.engineLayerCount; ++i) {
        const float rpm = EngineSoundController::RecordedEngineSpeed(i, settings.engineLayerCount);
        sounds.engineLayerRpm.push_back(rpm);
        sounds.engineLayers.push_back(SynthesiseEngineLayer("EngineLayer" + std::to_string(i), rpm, rate, seed()));
    }
    sounds.engineStart = SynthesiseEngineStart(rate, seed());
    sounds.gearShift = SynthesiseGearShift(rate, seed());
    sounds.skid = SynthesiseSkid(rate, seed());
    sounds.coin = SynthesiseCoin(rate);
    sounds.countdownTick = SynthesiseCountdownTick(rate);
    sounds.countdownStart = SynthesiseCountdownStart(rate);
    sounds.buttonClick = SynthesiseButtonClick(rate, seed());
    sounds.menuMusic = SynthesiseMenuMusic(rate, seed());
    return sounds;
}

const SynthesisedSounds& GameSounds() {
    static const SynthesisedSounds sounds = SynthesiseSounds();
    return sounds;
}

}  // namespace dr
