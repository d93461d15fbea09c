#pragma once

#include <functional>

namespace dr {

class Engine;

/// Runs the engine without a window or a sound device: frames of a fixed frame time, as fast as
/// the machine goes, the real-time clock stepped with them.
struct HeadlessRunner {
    /// Game seconds per frame.
    float frameTime = 1.0f / 60;

    /// Runs until `quitAfterSeconds` of game time have passed (or the game asks to quit), then
    /// calls the engine's quit handler. A negative time runs until the game quits.
    void Run(Engine& engine, double quitAfterSeconds) const;
    /// Runs until `done` holds, the game quits, or `maxSeconds` of game time pass; true if done.
    bool RunUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds) const;
};

}  // namespace dr
