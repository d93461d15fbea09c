#pragma once

#include <cstdint>
#include <string>

#include "platform/Audio.h"

// Each of the game's clips, synthesised at a sample rate (samples per second) from a seed.
// The looping clips (engine layers, skid, menu music) run from their last sample into their
// first without a step.
namespace dr {

/// One layer of the engine sound: a loop of a V8's exhaust at a steady engine speed (rpm).
ClipRef SynthesiseEngineLayer(std::string name, float recordedRpm, int sampleRate, std::uint64_t seed);
/// The starter cranking for about 0.75 s, then the engine catching (the layers take over).
ClipRef SynthesiseEngineStart(int sampleRate, std::uint64_t seed);
/// The gear lever's mechanical clunk.
ClipRef SynthesiseGearShift(int sampleRate, std::uint64_t seed);
/// Tyre squeal with the hiss of rubber scrubbing on the strip; loops.
ClipRef SynthesiseSkid(int sampleRate, std::uint64_t seed);
/// Two bright notes, rising: money changed.
ClipRef SynthesiseCoin(int sampleRate);
/// One short beep of the countdown.
ClipRef SynthesiseCountdownTick(int sampleRate);
/// The longer, higher beep that releases the cars.
ClipRef SynthesiseCountdownStart(int sampleRate);
/// A soft click of an interface button.
ClipRef SynthesiseButtonClick(int sampleRate, std::uint64_t seed);
/// Four bars of the menu's music (C, A minor, F, G at 100 beats a minute); loops.
ClipRef SynthesiseMenuMusic(int sampleRate, std::uint64_t seed);

}  // namespace dr
