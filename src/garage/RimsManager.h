#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr {

/// The long-lived holder of the rims sprites, by rims index. Single instance: the first one
/// made survives scene loads, a later copy destroys itself.
class RimsManager : public Behaviour {
public:
    static RimsManager* instance;

    /// The rims sprites, by rims index (scene data).
    std::vector<SpriteRef> rimsSprites;

    /// The sprite of rims design `index`, or empty (and a line in the debug log) when the index
    /// is outside the artwork. Callers leave their layers as they are then.
    SpriteRef SpriteAt(int index) const;

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace dr
