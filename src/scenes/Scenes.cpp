/*
 * Gives the engine the builder function for each of the two scene constants.
 */
#include "scenes/Scenes.h"

#include "core/GameController.h"
#include "platform/Engine.h"

namespace dr {

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
    engine.RegisterScene(kQuickRaceScene, BuildQuickRaceScene);
}

}  // namespace dr
