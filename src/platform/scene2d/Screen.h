#pragma once

#include <functional>

#include "platform/Math.h"

namespace dr {

/// The size of the picture the game draws on, in output pixels (the renderer's pixels, which
/// pointer positions also use). A window sets it when it opens and on every resize; a headless
/// run keeps the default of a 20:9 landscape phone. Main thread only.
class Screen {
public:
    /// Headless default: 1280 × 576 pixels, the 20:9 of a landscape phone.
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 576;

    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Width over height.
    static float aspect() { return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f; }

    /// Sets the size; sizes below one pixel are refused (false). Tells every resize listener
    /// when the size actually changed.
    static bool SetSize(int width, int height);
    /// Back to the headless default, without telling the listeners (test fixtures).
    static void Reset();

    using ResizeListener = std::function<void(int width, int height)>;
    /// Adds a listener called after each change of size; returns its id for removal.
    static int AddResizeListener(ResizeListener listener);
    static void RemoveResizeListener(int id);
};

/// Listens to screen resizes for as long as it lives.
class ScreenResizeSubscription {
public:
    ScreenResizeSubscription() = default;
    explicit ScreenResizeSubscription(Screen::ResizeListener listener)
        : id_(Screen::AddResizeListener(std::move(listener))) {}
    ~ScreenResizeSubscription() { Reset(); }
    ScreenResizeSubscription(ScreenResizeSubscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    ScreenResizeSubscription& operator=(ScreenResizeSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    void Reset() {
        if (id_ != 0) Screen::RemoveResizeListener(id_);
        id_ = 0;
    }

private:
    int id_ = 0;
};

}  // namespace dr
