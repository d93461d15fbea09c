#include "app/Game.h"

#include <random>

#include "core/GameController.h"
#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"

namespace dr {

Game::~Game() = default;

std::unique_ptr<Game> Game::Create(const GameOptions& options, std::string& error) {
    auto dir = PrepareDataDirectory(options.dataDirectory, error);
    if (!dir) return nullptr;
    Log::SetLogFile(*dir / "dragrace.log");

    auto game = std::make_unique<Game>();
    game->dataDirectory = *dir;
    EngineConfig config;
    config.dataDirectory = *dir;
    config.headless = options.headless;
    config.randomSeed = options.seed ? *options.seed : std::random_device{}();
    game->engine = std::make_unique<Engine>(config);
    Engine& engine = *game->engine;
    engine.onQuit = [] {
        if (GameController::instance) GameController::instance->SaveAll();
    };
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kMainMenuScene);
    return game;
}

}  // namespace dr
