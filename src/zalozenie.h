// The premises of the proofs that are cheap to check at run time (limb counts within
// their arrays, a walk's steps within the bound derived for it, the fast paths' terms
// within the sizes their error bounds take), checked in the sanitizer builds, as Lua's
// lua_assert and SQLite's asserts are in their debug builds, and nothing at all in
// every other build, so that the released program keeps its bytes and its speed. Not
// assert: CMake's RelWithDebInfo, the sanitizer preset's build type, defines NDEBUG.
// ZESPOLONE_ZALOZENIA turns the checks on in any build.
#pragma once

#if !defined(ZESPOLONE_ZALOZENIA) && defined(__SANITIZE_ADDRESS__)  // GCC, and clang from 11 on
#define ZESPOLONE_ZALOZENIA 1
#endif
#if !defined(ZESPOLONE_ZALOZENIA) && defined(__has_feature)
#if __has_feature(address_sanitizer)  // older clang
#define ZESPOLONE_ZALOZENIA 1
#endif
#endif

#if defined(ZESPOLONE_ZALOZENIA)
#include <cstdio>
#include <cstdlib>

// Stops the program, naming the premise that failed and where.
[[noreturn]] inline void zalozenie_zlamane(const char* warunek, const char* plik, int wiersz_pliku) {
    std::fprintf(stderr, "%s:%d: premise broken: %s\n", plik, wiersz_pliku, warunek);
    std::abort();
}
#define ZALOZENIE(warunek) ((warunek) ? (void)0 : zalozenie_zlamane(#warunek, __FILE__, __LINE__))
#else
#define ZALOZENIE(warunek) ((void)sizeof(warunek))  // not evaluated, but its names count as used
#endif
