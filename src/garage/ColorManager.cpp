#include "garage/ColorManager.h"

#include "platform/Engine.h"

namespace dr {

ColorManager* ColorManager::instance = nullptr;

void ColorManager::OnCreated() {
    if (instance == nullptr) {
        instance = this;
        engine().KeepAcrossScenes(object());
    } else if (instance != this) {
        engine().Destroy(object());
    }
}

void ColorManager::OnDestroyed() {
    // Only the end of the run (or of a test's engine) takes the live holder away.
    if (instance == this) instance = nullptr;
}

}  // namespace dr
