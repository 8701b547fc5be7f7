#pragma once

#include <cstdio>
#include <cstdlib>

// Aborts with the failed condition and its line, which libFuzzer reports as a crash.
#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition);                               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
