/*
 * Plays the engine at wall-clock speed: each pass runs one engine frame, sleeps off what is left
 * of the frame budget, and measures the whole pass to get the next frame's time.
 */
#include "platform/WindowedRunner.h"

#include <chrono>
#include <thread>

#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/window/Window.h"

namespace dr {

void WindowedRunner::Run(Engine& engine, Window& window, std::optional<double> quitAfterSeconds,
                         InputScript* script) const {
    using Clock = std::chrono::steady_clock;
    // A target of 0 or less counts as 1, which keeps the division defined; 60 gives a budget of
    // about 16.7 ms.
    const auto frameBudget = std::chrono::duration<double>(1.0 / std::max(targetFps, 1));
    auto last = Clock::now();
    double elapsedGame = 0;
    float frameTime = 1.0f / static_cast<float>(std::max(targetFps, 1));
    if (script) {
        script->takeScreenshot = [&window](const std::filesystem::path& file) {
            return window.renderer().Screenshot(file);
        };
    }
    while (!engine.quitRequested()) {
        // Frame times are summed in floating point, so a total a hair under the limit still counts
        // as reached.
        if (quitAfterSeconds && elapsedGame >= *quitAfterSeconds - 1e-9) break;
        const auto frameStart = Clock::now();
        const double real = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        engine.RunFrame(frameTime, real);
        elapsedGame += frameTime;

        // Pace to the target rate; the next frame's time is what this one really took.
        const auto spent = Clock::now() - frameStart;
        if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        frameTime = static_cast<float>(std::chrono::duration<double>(Clock::now() - frameStart).count());
    }
    if (engine.onQuit) engine.onQuit();
}

}  // namespace dr
