/*
 * Keeps one shared holder of rims sprites across scenes and hands them out by checked index.
 */
#include "garage/RimsManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dr {

RimsManager* RimsManager::instance = nullptr;

SpriteRef RimsManager::SpriteAt(int index) const {
    // An empty slot counts as missing too.
    if (index < 0 || index >= static_cast<int>(rimsSprites.size()) || !rimsSprites[index]) {
        Log::Debugf("no rims sprite {} (the holder has {})", index, rimsSprites.size());
        return nullptr;
    }
    return rimsSprites[index];
}

void RimsManager::OnCreated() {
    if (instance == nullptr) {
        instance = this;
        engine().KeepAcrossScenes(object());
    } else if (instance != this) {
        engine().Destroy(object());
    }
}

void RimsManager::OnDestroyed() {
    // A destroyed duplicate must not clear the pointer to the holder in use.
    if (instance == this) instance = nullptr;
}

}  // namespace dr
