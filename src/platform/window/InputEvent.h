#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Math.h"

namespace dr {

/// The keys the game and its tools listen to; everything else arrives as Key::Unknown.
enum class Key : std::uint8_t {
    Unknown,
    Left, Right, Up, Down,
    Space, Enter, Escape, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    /// The phone's back button.
    Back,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// Game-controller buttons, by position on the usual layout (A is the bottom face button).
enum class ControllerButton : std::uint8_t {
    Unknown,
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};

/// Game-controller axes: sticks from -1 to 1 (y positive downwards), triggers from 0 to 1.
enum class ControllerAxis : std::uint8_t { Unknown, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

enum class InputEventType : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    /// Typed characters (only while text input is on).
    TextInput,
    ControllerAdded,
    ControllerRemoved,
    ControllerButtonDown,
    ControllerButtonUp,
    ControllerAxisMoved,
    WindowResized,
    QuitRequested,
};

/// One event of the window, without anything of SDL in it. Only the fields of its type mean
/// something.
struct InputEvent {
    /// The mouse's pointer id; touches count from 1, each finger keeping its id until it lifts.
    static constexpr int kMousePointer = 0;

    InputEventType type = InputEventType::QuitRequested;

    // Pointer events.
    int pointer = kMousePointer;
    /// Output pixels (the renderer's pixels, which DrawScreen lists use), origin top-left, y down.
    Vec2 position;
    /// Pointer moves: whether this pointer is pressed (a touch always is).
    bool pressed = false;
    /// Pointer up: the system took the pointer away (the window lost focus) rather than the
    /// player lifting it; a button under it is released without being clicked.
    bool cancelled = false;

    // Key events.
    Key key = Key::Unknown;
    /// The key is held and the system repeats it.
    bool repeat = false;

    // Text input: UTF-8, NUL-terminated.
    std::array<char, 32> text{};

    // Controller events: which controller (stays the same while it is plugged in).
    int controller = -1;
    ControllerButton button = ControllerButton::Unknown;
    ControllerAxis axis = ControllerAxis::Unknown;
    float axisValue = 0;

    // Window resized: the new output size, pixels.
    int width = 0;
    int height = 0;

    std::string_view Text() const { return {text.data()}; }
};

}  // namespace dr
