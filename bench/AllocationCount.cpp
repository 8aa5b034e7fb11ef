#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
size_t gAllocations = 0;
}  // namespace

size_t AllocationCount() { return gAllocations; }

// The replacements pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
