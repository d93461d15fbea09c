#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

namespace ui {
class Text;
}

/// A handler of a pop-up answer: no arguments, no result.
using PopUpHandler = std::function<void()>;

/// Handlers in the order they were added; `Add` gives a token that `Remove` takes back.
class PopUpHandlerList {
public:
    using Token = std::uint64_t;
    Token Add(PopUpHandler handler);
    /// Takes out the handler of the token (one occurrence); false when it is not in the list.
    bool Remove(Token token);
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }
    /// Runs every handler in order (each copied first, so a handler may change the list).
    void RunAll() const;
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<Token, PopUpHandler>> handlers_;
    Token next_ = 1;
};

/// The yes/no question box of the menu. The asking Part copies the template, sets `Message`,
/// resets the lists and adds its handlers; the pop-up runs the chosen answer once and goes.
class PopUp : public Behaviour {
public:
    PopUpHandlerList yesButtonClicked;
    PopUpHandlerList noButtonClicked;
    std::string Message;
    Ref<ui::Text> popUpMessage;
    Ref<SceneObject> ad;
    Ref<ui::Text> adLevelText, adAmountText;
    bool no = false;
    bool yes = false;

    void resetListeners();
    bool yesButton() const { return yes; }
    /// Answers yes: runs the yes handlers in order, then the pop-up goes (with no handler it
    /// stays). A pop-up answers once: later presses, even in the same frame, do nothing.
    void setYesButton(bool value);
    bool noButton() const { return no; }
    void setNoButton(bool value);
    void Destroy();

    /// Only one question is open at a time: a new pop-up removes an older one still open, so
    /// two stacked confirmations can never both be answered.
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void Answer(bool& flag, bool value, PopUpHandlerList& handlers);
    bool answered_ = false;
};

/// Takes the menu's warning banner away 5 s after it became visible.
class HideWarning : public Behaviour {
public:
    Ref<SceneObject> parentObj;
    void hideParent();
    void OnEnabled() override;

private:
    Routine HideLater();
};

}  // namespace dr
