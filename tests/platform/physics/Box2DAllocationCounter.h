#pragma once

#include <cstddef>

namespace dr::test {

/// Counts Box2D's heap allocations made on this thread while it lives. Box2D never allocates
/// through operator new (which test::AllocationCounter counts) but through its own
/// b2Alloc_Default, which this test program replaces. Scopes nest; each sees the allocations
/// made during its own life.
class Box2DAllocationCounter {
public:
    Box2DAllocationCounter();
    ~Box2DAllocationCounter();
    Box2DAllocationCounter(const Box2DAllocationCounter&) = delete;
    Box2DAllocationCounter& operator=(const Box2DAllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t start_;
};

}  // namespace dr::test
