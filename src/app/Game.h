#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace dr {

class Engine;

struct GameOptions {
    /// --data-dir; the per-user data directory when empty.
    std::optional<std::filesystem::path> dataDirectory;
    bool headless = true;
    std::optional<std::uint64_t> seed;
};

/// The game, made and ready for its first frame: data directory prepared (or an error), logs
/// pointed at it, scenes registered, the engine's systems added, scene 0 loaded.
struct Game {
    std::unique_ptr<Engine> engine;
    std::filesystem::path dataDirectory;

    static std::unique_ptr<Game> Create(const GameOptions& options, std::string& error);
    ~Game();
};

}  // namespace dr
