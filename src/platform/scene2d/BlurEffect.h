#pragma once

#include "platform/Component.h"

namespace dr {

/// A screen blur on its camera: the scene (and the interface drawn with it) is blurred by
/// `blurSize` before the sharp interface goes on top. The fader's fade level is this size.
class BlurEffect : public Component {
public:
    bool enabled = true;
    /// Blur level: 0 leaves the picture clear; the fader's fully faded screen is 3. Each unit
    /// widens the blur by a fixed share of the screen height.
    float blurSize = 0;

    /// The level the renderer is given this frame.
    float EffectiveLevel() const { return enabled && blurSize > 0 ? blurSize : 0.0f; }
};

}  // namespace dr
