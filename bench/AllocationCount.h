#pragma once
// Heap allocations made so far by the benchmark binary (a replaced global operator new counts
// them, in TweenBench.cpp). Compare before and after a measured loop.

#include <cstddef>

size_t AllocationCount();
