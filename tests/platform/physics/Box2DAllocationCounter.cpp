#include "platform/physics/Box2DAllocationCounter.h"

#include <box2d/b2_settings.h>

#include <cstdlib>

namespace {

thread_local int tCounting = 0;
thread_local std::size_t tAllocations = 0;

}  // namespace

// Box2D calls its allocation function through the dynamic linker, so this definition takes
// the place of the library's for the whole test program. It allocates as the library's does;
// the library's b2Free_Default frees with std::free.
void* b2Alloc_Default(int32 size) {
    if (tCounting > 0) ++tAllocations;
    return std::malloc(static_cast<std::size_t>(size));
}

namespace dr::test {

Box2DAllocationCounter::Box2DAllocationCounter() : start_(tAllocations) { ++tCounting; }
Box2DAllocationCounter::~Box2DAllocationCounter() { --tCounting; }
std::size_t Box2DAllocationCounter::Count() const { return tAllocations - start_; }

}  // namespace dr::test
