#pragma once

namespace dr {

class Engine;

/// Registers every scene builder of the game by build index.
void RegisterGameScenes(Engine& engine);

/// The scene builders.
void BuildMainMenuScene(Engine& engine);

}  // namespace dr
