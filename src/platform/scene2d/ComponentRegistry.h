#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dr {

/// Every live component of one drawing kind (sprites, cameras, canvases, ...), so the drawing
/// and interface systems find them each frame without searching every object of the scene.
/// A component joins when it is made and leaves when it is destroyed; the list holds those of
/// every engine, so users check which engine a component belongs to. Main thread only.
template <class T>
class ComponentRegistry {
public:
    static const std::vector<T*>& All() { return Items(); }

    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        auto& items = Items();
        // Keep the order: it is the order of making, which breaks ties in drawing order.
        auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) items.erase(it);
    }
    /// A number that grows with each registration: a stable tie-break for sorting.
    static std::uint64_t NextSerial() {
        static std::uint64_t serial = 0;
        return ++serial;
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

/// Joins T's registry for the lifetime of the member (a component holds one of these).
template <class T>
class Registered {
public:
    explicit Registered(T* self) : self_(self), serial_(ComponentRegistry<T>::NextSerial()) {
        ComponentRegistry<T>::Add(self_);
    }
    ~Registered() { ComponentRegistry<T>::Remove(self_); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
    std::uint64_t serial() const { return serial_; }

private:
    T* self_;
    std::uint64_t serial_;
};

}  // namespace dr
