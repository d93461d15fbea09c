#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace dr {

class Engine;
class Window;
class AudioOutput;
class RenderSystem;
class PhysicsSystem;
namespace ui {
class UiSystem;
}

struct GameOptions {
    /// --data-dir; the per-user data directory when empty.
    std::optional<std::filesystem::path> dataDirectory;
    bool headless = true;
    std::optional<std::uint64_t> seed;
    /// Headless: record the frames so that screenshots can be taken (off for the simulator).
    bool recordFrames = true;
};

/// The game, made and ready for its first frame: data directory prepared, logs pointed at it,
/// the window (unless headless), the engine with its interface, drawing and sound systems,
/// the scenes registered, scene 0 loaded.
class Game {
public:
    static std::unique_ptr<Game> Create(const GameOptions& options, std::string& error);
    ~Game();

    Engine& engine() { return *engine_; }
    Window* window() { return window_.get(); }
    ui::UiSystem& ui() { return *ui_; }
    RenderSystem& render() { return *render_; }
    AudioOutput& audio() { return *audio_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

private:
    Game() = default;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioOutput> audio_;
};

}  // namespace dr
