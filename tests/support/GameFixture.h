#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/GameController.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace dr::test {

inline std::vector<char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The whole game on the headless engine, over a data directory of its own.
struct GameFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Engine> engine;

    /// Starts the game (a first run when the directory is empty) and runs its start-up.
    void StartGame(float seconds = 1.0f) {
        engine.reset();
        EngineConfig config;
        config.dataDirectory = dir.path();
        engine = std::make_unique<Engine>(config);
        RegisterGameScenes(*engine);
        engine->LoadSceneNow(kMainMenuScene);
        engine->RunFor(seconds);
    }
    void TearDown() override { engine.reset(); }

    GameController& gc() { return *GameController::instance; }
    MainMenuController* menu() { return engine->FindFirst<MainMenuController>(); }
};

}  // namespace dr::test
