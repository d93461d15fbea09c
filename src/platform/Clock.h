#pragma once

#include <cstdint>

namespace dr {

/// The engine's clocks, read by every behaviour. All in seconds.
struct Clock {
    /// Fixed length of one physics step, game seconds.
    static constexpr float kPhysicsStep = 0.02f;

    /// Game time at the start of the current frame, seconds since the engine started.
    double gameTime = 0;
    /// Length of the current frame, game seconds.
    float frameTime = 1.0f / 60;
    /// Frame time smoothed over the last few frames, game seconds.
    float smoothedFrameTime = 1.0f / 60;
    /// Fixed physics step, game seconds (always kPhysicsStep).
    float physicsStep = kPhysicsStep;
    /// Real time since the engine started, seconds. The windowed runner reads the wall clock;
    /// the headless runner steps it with the frames, so nothing ever sleeps in a test.
    double realTime = 0;
    /// Frames run so far.
    std::uint64_t frameCount = 0;
    /// Physics steps run so far.
    std::uint64_t physicsStepCount = 0;
};

}  // namespace dr
