#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace dr::ui {

/// Runs each handler of a list that the handlers themselves may change (a pop-up's answer
/// clears its lists, a click destroys its button): each is copied before it runs, so use it
/// for events, not for something that happens every frame. Stops once `owner` is destroyed.
template <class... Params, class... Args>
void RunHandlers(const std::vector<std::function<void(Params...)>>& handlers, const Component& owner, Args&&... args) {
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        std::function<void(Params...)> handler = handlers[i];
        if (handler) handler(args...);
        if (!owner.IsAlive()) return;
    }
}

}  // namespace dr::ui

namespace dr::ui {

/// Runs each handler of a list without copying it, for what happens every frame (a dragged
/// slider, a moving finger); these handlers must not change the list they are in.
template <class... Params, class... Args>
void RunHandlersInPlace(const std::vector<std::function<void(Params...)>>& handlers, Args&&... args) {
    for (std::size_t i = 0; i < handlers.size(); ++i)
        if (handlers[i]) handlers[i](args...);
}

}  // namespace dr::ui
