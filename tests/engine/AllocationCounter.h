#pragma once
// Counts the allocations this test executable makes between its construction and Stop().

#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    /// Stops counting; the allocations made since construction.
    size_t Stop();
};
