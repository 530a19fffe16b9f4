// The parts of a long test, which CTest runs side by side (tests/CMakeLists.txt): part k
// of n checks the cases i of its sequence with k * ile / n <= i < (k + 1) * ile / n. Every
// part draws the whole sequence and skips the cases of the others, so that the n parts
// together check exactly the cases one whole run checks, whatever n is.
#pragma once

#include <cstdio>
#include <cstring>

// How many parts the GoogleTest cases split this way are instantiated in: CMake says,
// and a test program compiled by hand runs them as one.
#ifndef ZESPOLONE_CZESCI
#define ZESPOLONE_CZESCI 1
#endif

namespace czesci {

struct Czesc {
    long long k = 0, n = 1;

    // Whether case i of a sequence of ile cases is this part's.
    bool moj(long long i, long long ile) const { return i >= k * ile / n && i < (k + 1) * ile / n; }
};

// The part a program is told with `--czesc K/N` among its arguments (0 <= K < N), which
// it takes out of argv; the whole run where there is none. False, with a message on
// standard error, where the part is not one.
inline bool z_argumentow(int& argc, char** argv, Czesc& c) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--czesc") != 0) continue;
        char reszta = 0;
        if (i + 1 >= argc || std::sscanf(argv[i + 1], "%lld/%lld%c", &c.k, &c.n, &reszta) != 2 || c.k < 0 ||
            c.n < 1 || c.k >= c.n) {
            std::fprintf(stderr, "%s: --czesc K/N with 0 <= K < N\n", argv[0]);
            return false;
        }
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    return true;
}

}  // namespace czesci
