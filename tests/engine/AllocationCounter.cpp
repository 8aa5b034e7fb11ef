// Replaces every form of new and delete in this test executable, so that a test can count the
// allocations made while an AllocationCounter is running. All forms pair malloc with free
// (libraries loaded by other tests use the array, aligned and nothrow forms too).

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
bool gCounting = false;
size_t gAllocations = 0;

void* Allocate(size_t size, size_t align = 0) {
    if (gCounting) ++gAllocations;
    if (size == 0) size = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
void* AllocateOrThrow(size_t size, size_t align = 0) {
    if (void* p = Allocate(size, align)) return p;
    throw std::bad_alloc();
}
}  // namespace

AllocationCounter::AllocationCounter() {
    gAllocations = 0;
    gCounting = true;
    int* volatile probe = new int(1);  // the counter itself works (volatile: not optimised away)
    delete probe;
    if (gAllocations != 1) std::abort();
    gAllocations = 0;
}

AllocationCounter::~AllocationCounter() { gCounting = false; }

size_t AllocationCounter::Stop() {
    gCounting = false;
    return gAllocations;
}

// The replacements pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) { return AllocateOrThrow(n); }
void* operator new[](size_t n) { return AllocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(size_t n, std::align_val_t a) { return AllocateOrThrow(n, size_t(a)); }
void* operator new[](size_t n, std::align_val_t a) { return AllocateOrThrow(n, size_t(a)); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, size_t(a)); }
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, size_t(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
