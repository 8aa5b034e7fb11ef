#pragma once
// The fuzz targets' oracle check: unlike assert it holds in every build, and a failure prints
// what was expected before aborting, which libFuzzer reports as a crash with the input saved.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                   \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #condition);   \
            std::abort();                                                             \
        }                                                                             \
    } while (0)
