// The allocation hooks of the test program: replacements of the global operator new. They
// behave as the originals and count only while an AllocationCounter lives on the thread.

#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Number of counters alive on this thread. It is a depth and not a flag, so the end of an inner
// counter does not stop an outer one.
thread_local int tCounting = 0;
// Running total for the thread, never set back to zero. Counters work with differences of it,
// which is what lets them nest.
thread_local std::size_t tNew = 0;

// Asks for at least one byte, because malloc(0) may return null and OrNewHandler would take that
// for a lack of memory.
void* Allocate(std::size_t size) {
    if (tCounting > 0) ++tNew;
    return std::malloc(size ? size : 1);
}

// Rounds the size up to the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16 = 32, and 0 bytes
// count as 1 and become 16.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (tCounting > 0) ++tNew;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants the size to be a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

// Retries until the allocation succeeds. Each failure calls the installed new-handler, which may
// free memory, throw or end the program; with none installed, bad_alloc is thrown. Each retry
// passes through the counting again.
void* OrNewHandler(void* (*allocate)(std::size_t, std::align_val_t), std::size_t size, std::align_val_t a) {
    for (;;) {
        if (void* p = allocate(size, a)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// Gives Allocate the signature OrNewHandler expects; the alignment is dropped.
void* Plain(std::size_t size, std::align_val_t) { return Allocate(size); }

}  // namespace

namespace dr::test {

// Remembers the total at its start. If an outer counter starts at 10 and an inner one at 13, and
// the total ends at 15, they report 5 and 2. A counter must end on the thread it began on, since
// both variables are per thread.
AllocationCounter::AllocationCounter() : newStart_(tNew) { ++tCounting; }
AllocationCounter::~AllocationCounter() { --tCounting; }
std::size_t AllocationCounter::NewCount() const { return tNew - newStart_; }

}  // namespace dr::test

void* operator new(std::size_t size) { return OrNewHandler(Plain, size, std::align_val_t{1}); }
void* operator new[](std::size_t size) { return OrNewHandler(Plain, size, std::align_val_t{1}); }
// The nothrow forms skip OrNewHandler, so a failed allocation comes back as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrNewHandler(AllocateAligned, size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrNewHandler(AllocateAligned, size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

// Memory from malloc and from aligned_alloc is released by free alike, so every delete form can
// ignore its size and alignment arguments. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

