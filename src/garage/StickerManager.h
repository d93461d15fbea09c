#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr {

/// The long-lived holder of the decal sprites, by decal index (0..13; 14 means no decal and
/// has no sprite). Single instance: the first one made survives scene loads, a later copy
/// destroys itself.
class StickerManager : public Behaviour {
public:
    /// The decal index that means "no decal".
    static constexpr int kNoSticker = 14;

    static StickerManager* instance;

    /// The decal sprites, by decal index (scene data).
    std::vector<SpriteRef> stickerSprites;

    /// The sprite of decal `index`, or empty (and a line in the debug log) when the index is
    /// outside the artwork. Callers leave their layer as it is then.
    SpriteRef SpriteAt(int index) const;

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace dr
