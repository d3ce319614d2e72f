// The check that fuzz targets make of what a reader gave back: a broken promise aborts, which
// libFuzzer and the replay both count as a crash, after naming the line of the check.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void FuzzRequireAt(bool condition, const char* file, int line) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s:%d\n", file, line);
    std::abort();
}

#define FUZZ_REQUIRE(condition) FuzzRequireAt((condition), __FILE__, __LINE__)
