#pragma once

#include <cstddef>

namespace dr::test {

/// Counts the heap allocations made on this thread while it lives: every form of C++
/// `operator new` (each container and std::function of the game). Box2D allocates through its
/// own function instead, counted by the physics tests' Box2DAllocationCounter. Counters nest:
/// each sees what was allocated during its own life.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Every counter counts (counters nest).
    bool Active() const { return true; }
    std::size_t NewCount() const;
    std::size_t Count() const { return NewCount(); }

private:
    std::size_t newStart_;
};

}  // namespace dr::test
