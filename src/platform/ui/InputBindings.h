#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/InputEvent.h"

namespace dr::ui {

/// Named actions ("Gas", "Shift", "Start") bound to keys, game-controller buttons and
/// controller axes (the triggers), which the game's behaviours query each frame. The game
/// says which inputs mean what; an action is held while any of its inputs is.
class InputBindings {
public:
    void BindKey(Key key, std::string_view action);
    void BindButton(ControllerButton button, std::string_view action);
    /// An axis counts as held at or beyond `pressThreshold` (triggers: 0..1; sticks: a negative
    /// threshold holds below it, for "stick left").
    void BindAxis(ControllerAxis axis, std::string_view action, float pressThreshold = 0.5f);
    /// Forgets every binding and action.
    void Clear();

    /// Any of the action's inputs is down now.
    bool IsHeld(std::string_view action) const;
    /// The action went down during this frame's input (also if it went up again in the same frame).
    bool WasPressed(std::string_view action) const;
    /// The action went up during this frame's input.
    bool WasReleased(std::string_view action) const;
    /// 0..1: 1 while a key or button holds it, else the largest axis value bound to it
    /// (how far a trigger is pulled), 0 when nothing holds it.
    float Value(std::string_view action) const;

    // Fed by the interface system from the frame's events.
    /// Starts a frame: forgets which actions went down or up in the last one.
    void BeginFrame();
    void OnKey(Key key, bool down);
    void OnButton(ControllerButton button, bool down);
    void OnAxis(ControllerAxis axis, float value);
    /// Lets go of everything (focus lost, controller unplugged).
    void ReleaseAll();

private:
    enum class Source : std::uint8_t { Key, Button, Axis };
    struct Binding {
        Source source;
        std::uint8_t code;
        std::size_t action;
        float threshold = 0.5f;
        bool down = false;
        float value = 0;
    };
    struct Action {
        std::string name;
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    std::size_t ActionIndex(std::string_view name);
    const Action* Find(std::string_view name) const;
    void Update(std::size_t action);
    void Set(Source source, std::uint8_t code, bool down, float value);

    std::vector<Binding> bindings_;
    std::vector<Action> actions_;
};

}  // namespace dr::ui
