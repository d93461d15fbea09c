#pragma once

#include <span>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "vehicle/EngineSound.h"

namespace dr {

class EngineController;

/// The player car's engine sound: a set of looping recordings of the engine at rising engine
/// speeds, one layer each on its own channel of this object. Every frame the layers are
/// crossfaded and pitched to follow the engine model's `rpm`, from the start sequence's crank
/// and settle through the race to the wind-down after the finish; 0 rpm is silence.
class EngineSoundController : public Behaviour {
public:
    /// Playback speed of the lowest layer is rpm / this: it is a recording at this engine speed.
    static constexpr float kFirstLayerRecordedRpm = 750;

    /// The engine recordings, lowest engine speed first; their count is the number of layers.
    std::vector<ClipRef> engineSounds;
    /// The mixer that carries the layers (every channel goes through the engine's one mixer).
    AudioMixer* mixer = nullptr;
    /// The layers' channels, index = layer (made by the set-up).
    std::vector<Ref<AudioSource>> layerChannels;
    /// The layers' records, index = layer.
    std::vector<EngineSound> sounds;
    /// Engine speed the layers cover, rpm (set to 8000 by the set-up).
    float rpmMax = 8000;
    /// Width of each crossfade band relative to the layer's centre.
    float mixRatio = 0.35f;
    /// Engine speed of the current frame, rpm.
    float currentRpm = 0;
    /// The engine model on the object tagged "Player" (found by the set-up).
    Ref<EngineController> ec;

    /// Set-up when the scene starts: the records and one playing, silent channel per clip.
    void OnFirstFrame() override;
    void OnFrame() override;

    /// The per-frame mix: reads the engine model's `rpm` into `currentRpm` (with no engine model
    /// found, `currentRpm` stays as it is), sets every record's volume and pitch and applies
    /// them to the channels.
    void SoundFormula();

    /// The records of `layerCount` layers as the set-up makes them (volume and pitch 0).
    static void BuildLayers(int layerCount, float rpmMax, float mixRatio, std::vector<EngineSound>& out);
    /// Playback speed of layer `i` at engine speed `c` (rpm).
    static float LayerPitch(std::span<const EngineSound> sounds, std::size_t i, float c);
    /// The engine speed a layer's recording must be made at so that it sounds right at the
    /// layer's centre: there the layer plays at pitch p = LayerPitch(centre), so the recording
    /// is of centre / p rpm (750 rpm for the lowest layer, rpmMax / 2 for the top one).
    static float RecordedEngineSpeed(int layer, int layerCount, float rpmMax = 8000, float mixRatio = 0.35f);

private:
    void SetUp();
};

}  // namespace dr
