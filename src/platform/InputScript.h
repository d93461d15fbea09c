#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/window/InputEvent.h"

namespace dr {

/// A small script of timed inputs that drives a run without a person, one command a line:
///
///     wait 1.5                  game seconds before the next line
///     tap 0.5 0.8               press and release at a point given as fractions of the screen
///     down 2 0.1 0.9            pointer 2 goes down (fingers 1..15, the mouse is 0)
///     move 2 0.2 0.9
///     up 2 0.2 0.9
///     tap-object StartButton    tap the centre of the interface object of that name
///     key space                 press and release a key (next frame); keydown / keyup hold it
///     text Alice                type a text into the focused field
///     screenshot menu.png       save the next drawn frame as a PNG
///     quit                      end the run (the game saves as on a closed window)
///
/// Blank lines and lines starting with '#' are skipped.
class InputScript : public EngineSystem {
public:
    struct Step {
        enum class Kind { Wait, Tap, Down, Move, Up, TapObject, Key, KeyDown, KeyUp, Text, Screenshot, Quit };
        Kind kind = Kind::Wait;
        double seconds = 0;
        int pointer = 1;
        Vec2 at;                // fractions of the screen, 0..1
        std::string argument;   // object name, text, file
        dr::Key key = dr::Key::Unknown;
    };

    /// Reads a script; nullopt with "line N: what is wrong" on a bad line.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    /// Saves the frame just drawn; set by the runner (false when it could not).
    std::function<bool(const std::filesystem::path&)> takeScreenshot;

    void ProcessInput(Engine& engine) override;
    void Draw(Engine& engine) override;
    bool finished() const { return next_ >= steps_.size() && pendingKeyUps_.empty() && !pendingScreenshot_; }
    const std::vector<Step>& steps() const { return steps_; }
    /// Screenshots that could not be written.
    int failedScreenshots() const { return failedScreenshots_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double waitUntil_ = -1;
    std::vector<dr::Key> pendingKeyUps_;
    std::vector<std::pair<int, Vec2>> pendingPointerUps_;
    std::optional<std::filesystem::path> pendingScreenshot_;
    int failedScreenshots_ = 0;
};

}  // namespace dr
