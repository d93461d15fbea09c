#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace dr::ui {

class Text;

/// A one-line text field (the player's name). A press on it gives it the keyboard focus;
/// typed characters are added at the end up to `characterLimit`, backspace removes the last
/// one, and enter, escape or a press elsewhere ends the editing. What it shows goes through
/// `textComponent`, drawn without rich text so that typed tags show as typed.
class TextInput : public Selectable {
public:
    std::string text;
    /// Most characters (not bytes) the field takes; 0 = no limit.
    int characterLimit = 0;
    /// Shows the text (and the caret while focused).
    Ref<Text> textComponent;
    /// Shown while the field is empty and not being edited ("Enter name...").
    Ref<Text> placeholder;
    /// After each typed character or backspace, with the new text.
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    /// When the editing ends (enter, escape, a press elsewhere, focus taken away), with the text.
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    bool isFocused() const { return focused_; }
    /// Takes the keyboard focus (through the interface system of the engine, if there is one).
    void Focus();
    /// Ends the editing if it is going on.
    void EndEdit();

    /// What the keyboard does while focused (the interface system calls these).
    void Type(std::string_view utf8);
    void Backspace();

    /// Shows the text, the caret and the placeholder (before each drawing).
    /// `realTime`: seconds, for the caret's blink.
    void UpdateVisuals(double realTime);

    void OnPointerDown(const PointerEvent& e) override;

private:
    friend class UiSystem;
    void SetFocused(bool focused);
    bool focused_ = false;
};

}  // namespace dr::ui
