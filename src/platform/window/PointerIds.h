#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace dr {

/// Gives each finger on a touch screen a small pointer id (1, 2, ...) for as long as it touches,
/// whatever large number the system uses for it. A lifted finger's id is given out again.
class PointerIds {
public:
    /// Fingers followed at once; further fingers are ignored until one lifts.
    static constexpr int kMaxFingers = 10;

    /// The id for a finger that just touched (the same id if it was already known); empty if
    /// all ids are taken.
    std::optional<int> Press(std::int64_t device, std::int64_t finger) {
        if (auto id = Find(device, finger)) return id;
        for (int i = 0; i < kMaxFingers; ++i) {
            if (!slots_[i].used) {
                slots_[i] = {true, device, finger};
                return i + 1;
            }
        }
        return std::nullopt;
    }

    /// The id of a finger that touches; empty for an unknown finger.
    std::optional<int> Find(std::int64_t device, std::int64_t finger) const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (slots_[i].used && slots_[i].device == device && slots_[i].finger == finger) return i + 1;
        return std::nullopt;
    }

    /// The id of a finger that lifted, which is free again afterwards.
    std::optional<int> Release(std::int64_t device, std::int64_t finger) {
        const std::optional<int> id = Find(device, finger);
        if (id) slots_[*id - 1].used = false;
        return id;
    }

    /// Calls `f(id)` for every finger that touches now.
    template <class F>
    void ForEachActive(F&& f) const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (slots_[i].used) f(i + 1);
    }

    void Clear() { slots_ = {}; }

private:
    struct Slot {
        bool used = false;
        std::int64_t device = 0;
        std::int64_t finger = 0;
    };
    std::array<Slot, kMaxFingers> slots_{};
};

}  // namespace dr
