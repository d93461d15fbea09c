#pragma once

namespace dr {

/// The numbers of one layer of the engine sound (one looping recording of the engine).
/// Engine speeds in rpm.
struct EngineSound {
    /// Volume to apply to the layer's channel (may leave 0..1 in a crossfade; the channel clamps).
    float volume = 0;
    /// Playback speed to apply to the layer's channel; 1 = as recorded.
    float pitch = 0;
    /// Engine speed up to which the layer plays at full volume.
    float lowValue = 0;
    /// Engine speed at which the layer has faded out.
    float highValue = 0;
    /// The layer's centre engine speed.
    float mixpoint = 0;
    /// Engine speed from which the layer plays at full volume (the previous layer's highValue).
    float startValue = 0;
};

}  // namespace dr
