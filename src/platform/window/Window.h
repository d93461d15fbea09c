#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/SdlRenderer.h"
#include "platform/window/InputEvent.h"

namespace dr {

struct WindowOptions {
    std::string title = "Drag Race";
    /// Window size in screen units; 1280 × 576 is the 20:9 of a landscape phone.
    int width = 1280;
    int height = 576;
    bool resizable = true;
    /// Cover the whole screen at the desktop's resolution.
    bool fullscreen = false;
    SdlRendererOptions renderer;
};

/// The game's window: an SDL window, its renderer, and its events turned into InputEvents.
/// Starts SDL's video, events and game-controller parts itself (and stops them when it goes);
/// everything happens on the thread that made it.
class Window {
public:
    /// Null (and `whyNot` filled) if there is no display or no way to draw on it.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {}, std::string* whyNot = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& renderer();

    /// Appends every event that arrived since the last call to `out` (which the caller empties
    /// and reuses, so a steady frame allocates nothing).
    void PollEvents(std::vector<InputEvent>& out);

    /// Typed characters arrive as TextInput events only between these calls (for the name
    /// field; on a phone this shows the on-screen keyboard).
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const;

    /// Output pixels, the size DrawScreen lists are laid out in.
    Vec2 OutputSize() const;
    void SetTitle(std::string_view title);
    /// Game controllers open now.
    int ControllerCount() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dr
