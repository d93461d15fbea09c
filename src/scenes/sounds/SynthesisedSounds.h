#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace dr {

struct SoundSynthesisSettings {
    /// Samples per second of every clip.
    int sampleRate = 22050;
    /// Number of engine recordings, that is of layers of the engine sound.
    int engineLayerCount = 4;
    /// Every clip comes out the same for the same seed.
    std::uint64_t seed = 0xD4A6'50C7;
};

/// Every sound of the game, synthesised at start-up: no sound files. The clip names are
/// "EngineLayer0" .. "EngineLayer<n-1>", "EngineStart", "GearShift", "Skid", "Coin",
/// "CountdownTick", "CountdownStart", "ButtonClick" and "MenuMusic".
struct SynthesisedSounds {
    /// The engine recordings for the layers of the engine sound, lowest engine speed first.
    std::vector<ClipRef> engineLayers;
    /// The engine speed each layer is a recording of, rpm: the speed at which the layer's pitch
    /// formula puts its clip exactly on its centre engine speed.
    std::vector<float> engineLayerRpm;
    ClipRef engineStart;      // starter and catch, played once when the engine is started
    ClipRef gearShift;        // played once on a gear change while the engine runs
    ClipRef skid;             // looping, while the driven wheel spins
    ClipRef coin;             // every change of the player's money
    ClipRef countdownTick;    // each count of the countdown
    ClipRef countdownStart;   // the end of the countdown: go
    ClipRef buttonClick;      // interface buttons
    ClipRef menuMusic;        // looping, the main menu's music

    /// A clip by its name; empty when there is none.
    ClipRef Find(std::string_view name) const;
    /// Every clip, the engine layers first.
    std::vector<ClipRef> All() const;
};

SynthesisedSounds SynthesiseSounds(const SoundSynthesisSettings& settings = {});

/// The game's sounds with the default settings, made on first use and kept for the whole run
/// (every scene builder takes its clips from here).
const SynthesisedSounds& GameSounds();

}  // namespace dr
