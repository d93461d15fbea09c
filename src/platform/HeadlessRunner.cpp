/*
 * Drives the engine in a loop of equal time steps, adding up the simulated seconds and stopping on
 * a quit request, a time limit or the caller's condition.
 */
#include "platform/HeadlessRunner.h"

#include "platform/Engine.h"

namespace dr {

void HeadlessRunner::Run(Engine& engine, double quitAfterSeconds) const {
    double elapsed = 0;
    // The 1e-9 keeps a small rounding shortfall in the sum from costing an extra frame.
    while (!engine.quitRequested() && (quitAfterSeconds < 0 || elapsed < quitAfterSeconds - 1e-9)) {
        engine.RunFrame(frameTime);
        elapsed += frameTime;
    }
    if (engine.onQuit) engine.onQuit();
}

// `done` is tested before the first frame, so a condition that already holds runs none.
bool HeadlessRunner::RunUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds) const {
    double elapsed = 0;
    while (!done()) {
        if (engine.quitRequested() || elapsed >= maxSeconds) return false;
        engine.RunFrame(frameTime);
        elapsed += frameTime;
    }
    return true;
}

}  // namespace dr
