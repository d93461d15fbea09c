#pragma once

#include <optional>
#include <string>

namespace dr {

class Engine;
class InputScript;
class Window;

/// Runs the engine in a window in real time: the frame time is the wall clock's, the window's
/// events feed the interface, every frame is drawn and shown. Closing the window saves and quits.
struct WindowedRunner {
    /// Frames per second aimed at (the loop sleeps off the rest of a short frame).
    int targetFps = 60;

    /// Runs until the game quits, the window closes, or `quitAfterSeconds` of game time pass.
    /// `script` (optional) drives the run with timed inputs.
    void Run(Engine& engine, Window& window, std::optional<double> quitAfterSeconds, InputScript* script) const;
};

}  // namespace dr
