#include "app/Game.h"

#include <random>

#include "core/GameController.h"
#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioOutput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene2d/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Window.h"
#include "scenes/Scenes.h"
#include "scenes/sounds/SynthesisedSounds.h"

namespace dr {

Game::~Game() {
    // The scenes go first, while every system they talk to is still there.
    if (engine_) {
        engine_->RemoveSystem(audio_.get());
        engine_->RemoveSystem(render_.get());
        engine_->RemoveSystem(physics_.get());
        engine_->RemoveSystem(ui_.get());
    }
    engine_.reset();
    physics_.reset();
    audio_.reset();
    render_.reset();
    ui_.reset();
    window_.reset();
}

std::unique_ptr<Game> Game::Create(const GameOptions& options, std::string& error) {
    auto dir = PrepareDataDirectory(options.dataDirectory, error);
    if (!dir) return nullptr;
    Log::SetLogFile(*dir / "dragrace.log");

    std::unique_ptr<Game> game(new Game());
    game->dataDirectory_ = *dir;
    if (!options.headless) {
        std::string whyNot;
        game->window_ = Window::Create({}, &whyNot);
        if (!game->window_) {
            error = "cannot open a window: " + whyNot + " (try --headless)";
            return nullptr;
        }
    }

    EngineConfig config;
    config.dataDirectory = *dir;
    config.headless = options.headless;
    config.randomSeed = options.seed ? *options.seed : std::random_device{}();
    game->engine_ = std::make_unique<Engine>(config);
    Engine& engine = *game->engine_;

    // Frame order of the systems: input, physics, then (after the routines) sound, then drawing.
    game->ui_ = std::make_unique<ui::UiSystem>(engine);
    game->physics_ = std::make_unique<PhysicsSystem>(engine);   // it joins the engine's systems itself
    game->render_ = std::make_unique<RenderSystem>(engine);
    game->audio_ = std::make_unique<AudioOutput>();
    engine.AddSystem(game->ui_.get());
    engine.AddSystem(game->render_.get());
    engine.AddSystem(game->audio_.get());
    if (game->window_) {
        game->ui_->SetWindow(game->window_.get());
        game->render_->SetRenderer(&game->window_->renderer());
        AudioOutputSettings sound;
        sound.mode = AudioOutputMode::Device;
        std::string audioError;
        if (!game->audio_->Open(sound, &audioError)) {
            Log::Errorf("no sound device ({}); playing silently", audioError);
            game->audio_->Open({}, nullptr);
        }
    } else {
        // Headless: silent; a WAV capture switches the output to rendering into memory.
        game->render_->recording = options.recordFrames;
        game->audio_->Open({}, nullptr);
    }

    // Every clip is made once, at start-up, and uploaded to the output before the first frame.
    for (const ClipRef& clip : GameSounds().All()) game->audio_->Preload(clip);

    engine.onQuit = [] {
        if (GameController::instance) GameController::instance->SaveAll();
    };
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kMainMenuScene);
    return game;
}

}  // namespace dr
