/*
 * Edits a string while it has the keyboard focus and shows it through two Text components. With an
 * interface system, Focus and EndEdit go through its SetFocus, which calls back SetFocused, so the
 * system's record and `focused_` change together; without one they set the flag directly. Typing
 * and backspace do nothing while unfocused.
 */
#include "platform/ui/TextInput.h"

#include <cmath>

#include "platform/ui/Handlers.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8Text.h"

namespace dr::ui {

void TextInput::Focus() {
    if (focused_ || !IsInteractable()) return;
    if (UiSystem* ui = UiSystem::Of(engine())) ui->SetFocus(this);
    else SetFocused(true);
}

void TextInput::EndEdit() {
    if (!focused_) return;
    if (UiSystem* ui = UiSystem::Of(engine()); ui && ui->focused() == this) ui->SetFocus(nullptr);
    else SetFocused(false);
}

void TextInput::SetFocused(bool focused) {
    if (focused_ == focused) return;
    // Set before the handlers run, so a handler that calls EndEdit returns at once instead of
    // ending the edit twice.
    focused_ = focused;
    if (!focused) RunHandlers(onEndEdit, *this, text);
}

void TextInput::Type(std::string_view utf8) {
    if (!focused_) return;
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
    if (utf8::AppendPrintable(text, utf8, limit)) RunHandlers(onValueChanged, *this, text);
}

void TextInput::Backspace() {
    if (!focused_ || text.empty()) return;
    utf8::PopLastCharacter(text);
    RunHandlers(onValueChanged, *this, text);
}

void TextInput::UpdateVisuals(double realTime) {
    if (Text* shown = textComponent.Get()) {
        shown->richText = false;
        // The caret is added to this copy only, so `text` and what the handlers get never contain
        // it.
        shown->text = text;
        // The caret blinks twice a second while the field is edited.
        if (focused_ && std::fmod(realTime, 1.0) < 0.5) shown->text.push_back('|');
    }
    if (Text* hint = placeholder.Get()) hint->enabled = text.empty() && !focused_;
}

void TextInput::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) Focus();
}

}  // namespace dr::ui
