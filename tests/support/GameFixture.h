#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/Game.h"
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

/// The whole game headless (the engine with its interface, physics, drawing and sound
/// systems, as `dragrace play --headless` runs it), over a data directory of its own.
struct GameFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Game> game;
    Engine* engine = nullptr;

    /// Starts the game (a first run when the directory is empty) and runs its start-up.
    void StartGame(float seconds = 1.0f) {
        StopGame();
        GameOptions options;
        options.dataDirectory = dir.path();
        options.headless = true;
        options.seed = 12345;
        options.recordFrames = false;
        std::string error;
        game = Game::Create(options, error);
        ASSERT_TRUE(game) << error;
        engine = &game->engine();
        engine->RunFor(seconds);
    }
    /// Ends the game without the quit handler's saves (as a crash or a killed process would).
    void StopGame() {
        game.reset();
        engine = nullptr;
    }
    void TearDown() override { StopGame(); }

    GameController& gc() { return *GameController::instance; }
    MainMenuController* menu() { return engine->FindFirst<MainMenuController>(); }
};

}  // namespace dr::test
