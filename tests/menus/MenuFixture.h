#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SaveFileStore.h"
#include "menus/MainMenuAnimation.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/scene2d/RenderSystem.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace dr::test {

/// The whole game on the headless engine with its interface and drawing systems, over a data
/// directory of its own, so that the menu is pressed and looked at as a player does.
struct MenuFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ui::UiSystem> ui;
    std::unique_ptr<RenderSystem> render;

    /// Starts the game (a first run when the directory is empty) and runs its start-up.
    void StartGame(float seconds = 1.0f) {
        StopGame();
        EngineConfig config;
        config.dataDirectory = dir.path();
        engine = std::make_unique<Engine>(config);
        ui = std::make_unique<ui::UiSystem>(*engine);
        render = std::make_unique<RenderSystem>(*engine);
        engine->AddSystem(ui.get());
        engine->AddSystem(render.get());
        RegisterGameScenes(*engine);
        engine->LoadSceneNow(kMainMenuScene);
        engine->RunFor(seconds);
    }
    void StopGame() {
        if (engine) {
            engine->RemoveSystem(render.get());
            engine->RemoveSystem(ui.get());
        }
        engine.reset();
        render.reset();
        ui.reset();
    }
    void SetUp() override { Screen::Reset(); }
    void TearDown() override {
        StopGame();
        Screen::Reset();
    }

    GameController& gc() { return *GameController::instance; }
    MainMenuController& menu() { return *engine->FindFirst<MainMenuController>(); }
    MainMenuAnimation& camera() { return *engine->FindWithTag("MainCamera")->GetComponent<MainMenuAnimation>(); }
    float cameraX() { return engine->FindWithTag("MainCamera")->position().x; }
    SaveFileStore store() const { return SaveFileStore(dir.path()); }

    SceneObject& Named(const std::string& name) {
        SceneObject* o = engine->Find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    /// A finger taps the interface object of that name, and the frame that handles it runs.
    /// False when the object is not on the screen.
    bool Tap(const std::string& name) {
        SceneObject* o = engine->Find(name);
        if (!o || !ui->InjectTap(*o)) return false;
        engine->RunFrame(1.0f / 60);
        return true;
    }
    void Run(float seconds) { engine->RunFor(seconds); }

    std::vector<char> Bytes(const std::string& file) const {
        std::ifstream in(dir / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace dr::test
