#pragma once

#include "platform/ObjectTemplate.h"

namespace dr {

class Engine;

/// Registers every scene builder of the game by build index.
void RegisterGameScenes(Engine& engine);

/// The scene builders.
void BuildMainMenuScene(Engine& engine);
void BuildQuickRaceScene(Engine& engine);

/// The computer car of the quick race, with its pictures (scene data of the game controller).
TemplateRef MakeDressedComputerCar();

}  // namespace dr
