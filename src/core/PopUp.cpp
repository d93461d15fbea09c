/*
 * Runs a pop-up that takes one answer, yes or no, calls the handlers registered for it and then
 * destroys itself. A new pop-up removes the others on creation, and a separate component hides an
 * object after a delay.
 */
#include "core/PopUp.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace dr {

PopUpHandlerList::Token PopUpHandlerList::Add(PopUpHandler handler) {
    const Token token = next_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

bool PopUpHandlerList::Remove(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if (it->first == token) {
            handlers_.erase(it);
            return true;
        }
    return false;
}

void PopUpHandlerList::RunAll() const {
    // Iterates over a copy, so a handler may add or remove entries without invalidating the loop;
    // one removed meanwhile still runs this time.
    const auto copy = handlers_;
    for (const auto& [token, handler] : copy)
        if (handler) handler();
}

void PopUp::OnCreated() {
    std::vector<PopUp*> open;
    engine().FindAll(open, true);
    for (PopUp* other : open)
        if (other != this) other->Destroy();
}

void PopUp::OnFirstFrame() {
    if (auto* text = popUpMessage.Get()) text->text = Message;
}

void PopUp::resetListeners() {
    yesButtonClicked.Clear();
    noButtonClicked.Clear();
}

void PopUp::Answer(bool& flag, bool value, PopUpHandlerList& handlers) {
    if (answered_ || !IsAlive()) return;
    flag = value;
    if (handlers.empty()) return;   // no handler: the pop-up stays open
    // Set before the handlers run, so a handler that answers again returns at the top instead of
    // recursing.
    answered_ = true;
    handlers.RunAll();
    Destroy();
}

void PopUp::setYesButton(bool value) { Answer(yes, value, yesButtonClicked); }
void PopUp::setNoButton(bool value) { Answer(no, value, noButtonClicked); }

void PopUp::Destroy() {
    answered_ = true;
    engine().Destroy(object());
}

void HideWarning::hideParent() {
    if (auto* banner = parentObj.Get()) banner->SetActive(false);
}

void HideWarning::OnEnabled() { StartRoutine(HideLater()); }

Routine HideWarning::HideLater() {
    // Suspends this routine for five seconds without blocking the caller.
    co_await WaitForSeconds{5.0f};
    hideParent();
}

}  // namespace dr
