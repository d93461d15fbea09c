/*
 * Keeps one picture size for the whole process and tells listeners when it changes. The size, the
 * listeners and the next id live in a single static state that every call shares without locking.
 * SetSize stores the new size before calling anyone, so a listener that reads width() already sees
 * it.
 */
#include "platform/scene2d/Screen.h"

#include <utility>
#include <vector>

namespace dr {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    // Starts at 1 because ScreenResizeSubscription uses 0 for "no listener".
    int nextListenerId = 1;
    std::vector<std::pair<int, Screen::ResizeListener>> listeners;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

bool Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return false;
    ScreenState& s = State();
    if (s.width == width && s.height == height) return true;
    s.width = width;
    s.height = height;
    // A listener may add or remove listeners; walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(s.listeners.size());
    for (const auto& [id, listener] : s.listeners) ids.push_back(id);
    // Each id is looked up afresh, so a listener removed by an earlier one is skipped and one
    // added meanwhile is not in this walk.
    for (int id : ids) {
        for (auto& [listenerId, listener] : s.listeners) {
            if (listenerId != id) continue;
            if (listener) {
                // Runs a copy: a listener that removes itself would otherwise destroy the function
                // being run.
                Screen::ResizeListener call = listener;
                call(width, height);
            }
            break;
        }
    }
    return true;
}

void Screen::Reset() {
    State().width = kDefaultWidth;
    State().height = kDefaultHeight;
}

int Screen::AddResizeListener(ResizeListener listener) {
    ScreenState& s = State();
    const int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Screen::RemoveResizeListener(int id) {
    auto& l = State().listeners;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->first == id) {
            l.erase(it);
            return;
        }
    }
}

}  // namespace dr
