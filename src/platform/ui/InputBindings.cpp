/*
 * Turns raw input events into named actions that can be polled. An event goes through Set, which
 * stores the new state in each binding of that input, and Update then works out the bound action
 * from all its bindings. Bindings refer to actions by index, so actions are only appended, or
 * cleared together with the bindings. BeginFrame has to come before the frame's events, since it
 * wipes the press and release marks they leave.
 */
#include "platform/ui/InputBindings.h"

#include <algorithm>

namespace dr::ui {

// Finds the action or adds it, so several inputs bound under one name share one entry.
std::size_t InputBindings::ActionIndex(std::string_view name) {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].name == name) return i;
    actions_.push_back({std::string(name)});
    return actions_.size() - 1;
}

const InputBindings::Action* InputBindings::Find(std::string_view name) const {
    for (const Action& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

void InputBindings::BindKey(Key key, std::string_view action) {
    bindings_.push_back({Source::Key, static_cast<std::uint8_t>(key), ActionIndex(action)});
}

void InputBindings::BindButton(ControllerButton button, std::string_view action) {
    bindings_.push_back({Source::Button, static_cast<std::uint8_t>(button), ActionIndex(action)});
}

void InputBindings::BindAxis(ControllerAxis axis, std::string_view action, float pressThreshold) {
    bindings_.push_back({Source::Axis, static_cast<std::uint8_t>(axis), ActionIndex(action), pressThreshold});
}

void InputBindings::Clear() {
    bindings_.clear();
    actions_.clear();
}

// A name that was never bound reads as not held.
bool InputBindings::IsHeld(std::string_view action) const {
    const Action* a = Find(action);
    return a && a->held;
}

bool InputBindings::WasPressed(std::string_view action) const {
    const Action* a = Find(action);
    return a && a->pressed;
}

bool InputBindings::WasReleased(std::string_view action) const {
    const Action* a = Find(action);
    return a && a->released;
}

// The threshold gives only the direction here: a trigger at 0.3 bound at 0.5 returns 0.3 although
// the action is not held, and a stick at -0.8 bound at -0.5 returns 0.8.
float InputBindings::Value(std::string_view action) const {
    float value = 0;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].name != action) continue;
        for (const Binding& b : bindings_) {
            if (b.action != i) continue;
            // An axis bound with a negative threshold reads its negative side ("stick left").
            if (b.source == Source::Axis) value = std::max(value, std::clamp(b.threshold >= 0 ? b.value : -b.value, 0.0f, 1.0f));
            else if (b.down) value = 1;
        }
        break;
    }
    return value;
}

void InputBindings::BeginFrame() {
    for (Action& a : actions_) a.pressed = a.released = false;
}

// With two keys on one action, letting go of one leaves it held and marks no release; a repeated
// down event marks no second press.
void InputBindings::Update(std::size_t action) {
    bool held = false;
    for (const Binding& b : bindings_)
        if (b.action == action && b.down) held = true;
    Action& a = actions_[action];
    if (held && !a.held) a.pressed = true;
    if (!held && a.held) a.released = true;
    a.held = held;
}

void InputBindings::Set(Source source, std::uint8_t code, bool down, float value) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (b.source != source || b.code != code) continue;
        if (source == Source::Axis) {
            b.value = value;
            // Bound at -0.5, a stick at -0.7 is down and one at -0.3 is not.
            b.down = b.threshold >= 0 ? value >= b.threshold : value <= b.threshold;
        } else {
            b.down = down;
        }
        // The loop goes on after a match because one input may drive several actions.
        Update(b.action);
    }
}

void InputBindings::OnKey(Key key, bool down) { Set(Source::Key, static_cast<std::uint8_t>(key), down, 0); }

void InputBindings::OnButton(ControllerButton button, bool down) {
    Set(Source::Button, static_cast<std::uint8_t>(button), down, 0);
}

void InputBindings::OnAxis(ControllerAxis axis, float value) { Set(Source::Axis, static_cast<std::uint8_t>(axis), false, value); }

// Clears all bindings before updating, so each held action gets its release mark for this frame.
void InputBindings::ReleaseAll() {
    for (Binding& b : bindings_) {
        b.down = false;
        b.value = 0;
    }
    for (std::size_t i = 0; i < actions_.size(); ++i) Update(i);
}

}  // namespace dr::ui
