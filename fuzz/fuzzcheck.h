#pragma once
// The fuzz targets' assertion: a broken property aborts, which libFuzzer and the corpus
// replay test both report as a failure of the input at hand.
#include <cstdlib>

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}
