// One run of bench/porownanie_postaci.sh: nanoseconds per call of modul and argument
// (src/postac.h of whichever tree it is built against) and of the C library's hypot and
// atan2, and with -DZ_CORE_MATH of CORE-MATH's cr_hypot and cr_atan2, over 4096 pairs
// of ordinary numbers (exponents -20 to 20) and 4096 of any exponent (-1074 to 1023),
// random signs, the same pairs in every build. Calls are independent of each other
// (throughput). Each figure is the best of 15 rounds of 100 passes; within a round the
// functions take their turns, so that a change of load touches all alike. The script
// runs it many times, in turn with the other builds, and takes the medians and the
// spread.
#include "postac.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#if defined(Z_CORE_MATH)
extern "C" double cr_hypot(double, double);
extern "C" double cr_atan2(double, double);
#endif

namespace {

// n pairs of random sign and significand, exponents in [od, do_] (below -1022 subnormal).
std::vector<Zespolona> pary(int od, int do_, std::size_t n) {
    std::mt19937_64 g(1);
    std::uniform_int_distribution<int> wykladnik(od, do_);
    auto liczba = [&] {
        const double x = std::ldexp(1 + static_cast<double>(g() >> 12) * 0x1p-52, wykladnik(g));
        return g() & 1 ? -x : x;
    };
    std::vector<Zespolona> z(n);
    for (Zespolona& w : z) w = {liczba(), liczba()};
    return z;
}

// Nanoseconds per call of f over z, one round of 100 passes; the results go into suma.
template <class F>
double runda(const std::vector<Zespolona>& z, F f, double& suma) {
    const auto start = std::chrono::steady_clock::now();
    for (int przejscie = 0; przejscie < 100; ++przejscie)
        for (const Zespolona& w : z) suma += f(w);
    const std::chrono::duration<double, std::nano> czas = std::chrono::steady_clock::now() - start;
    return czas.count() / (100.0 * static_cast<double>(z.size()));
}

// The best of 15 rounds of each of funkcje over z, the functions in turn within each
// round: one figure per function, printed as "set name ns".
template <class... F>
void zmierz(const char* zbior, const std::vector<Zespolona>& z, const char* const (&nazwy)[sizeof...(F)], F... funkcje) {
    double najlepszy[sizeof...(F)], suma = 0;
    std::fill(std::begin(najlepszy), std::end(najlepszy), INFINITY);
    for (int r = 0; r < 15; ++r) {
        std::size_t i = 0;
        ((najlepszy[i] = std::min(najlepszy[i], runda(z, funkcje, suma)), ++i), ...);
    }
    for (std::size_t i = 0; i < sizeof...(F); ++i) std::printf("%s %s %.3f\n", zbior, nazwy[i], najlepszy[i]);
    std::fprintf(stderr, "(sum of all results, to keep them: %g)\n", suma);
}

}  // namespace

int main() {
    // Each function inlined into its loop as the calculator inlines modul and argument;
    // the C library's and CORE-MATH's are called, as they are in use.
    const char* const nazwy[] = {"modul", "hypot", "argument", "atan2",
#if defined(Z_CORE_MATH)
                                 "cr_hypot", "cr_atan2",
#endif
    };
    for (const auto& [zbior, z] : {std::pair{"ordinary", pary(-20, 20, 4096)}, std::pair{"any", pary(-1074, 1023, 4096)}})
        zmierz(zbior, z, nazwy, [](Zespolona w) { return modul(w); }, [](Zespolona w) { return std::hypot(w.re, w.im); },
               [](Zespolona w) { return argument(w); }, [](Zespolona w) { return std::atan2(w.im, w.re); }
#if defined(Z_CORE_MATH)
               , [](Zespolona w) { return cr_hypot(w.re, w.im); }, [](Zespolona w) { return cr_atan2(w.im, w.re); }
#endif
        );
}
