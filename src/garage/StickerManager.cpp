/*
 * Claims a shared static pointer on creation, gives it up on destruction, and bounds-checks each
 * decal lookup in between.
 */
#include "garage/StickerManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dr {

StickerManager* StickerManager::instance = nullptr;

SpriteRef StickerManager::SpriteAt(int index) const {
    if (index < 0 || index >= static_cast<int>(stickerSprites.size()) || !stickerSprites[index]) {
        Log::Debugf("no decal sprite {} (the holder has {})", index, stickerSprites.size());
        return nullptr;
    }
    return stickerSprites[index];
}

void StickerManager::OnCreated() {
    if (instance == nullptr) {
        instance = this;
        engine().KeepAcrossScenes(object());
    } else if (instance != this) {
        engine().Destroy(object());
    }
}

void StickerManager::OnDestroyed() {
    // A duplicate that destroys itself also arrives here; the check keeps it from clearing the
    // surviving holder's pointer.
    if (instance == this) instance = nullptr;
}

}  // namespace dr
