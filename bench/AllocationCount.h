#pragma once
// Counts the program's heap allocations: the benchmark executable replaces the global operator
// new (AllocationCount.cpp), so benchmarks report allocations per frame of their steady state.

#include <cstddef>

/// Allocations made through operator new since the program started.
size_t AllocationCount();
