// Time per call of modul and argument, beside the C library's hypot and atan2 in the
// same run, with the ratio of each to its peer (and the cost of the slower steps behind
// the fast paths, alone), over numbers of ordinary size and over
// numbers of any exponent. Each call's result feeds a sum that is printed, so that no
// call is optimised away; calls are independent, so this is the time per call in a loop
// (throughput), not the latency of one call.
//   cmake --build --preset default --target czas_postaci && build/default/czas_postaci
#include "wnetrze.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <tuple>
#include <vector>

namespace {

std::vector<Zespolona> liczby(int od, int do_) {
    std::mt19937_64 g(1);
    std::uniform_int_distribution<int> wykladnik(od, do_);
    auto liczba = [&] {
        const double x = std::ldexp(1 + static_cast<double>(g() >> 12) * 0x1p-52, wykladnik(g));
        return g() & 1 ? -x : x;
    };
    std::vector<Zespolona> z(4096);
    for (Zespolona& w : z) w = {liczba(), liczba()};
    return z;
}

// Nanoseconds of one round of f over z, powtorzenia times.
template <class F>
double runda(const std::vector<Zespolona>& z, F f, double& suma, int powtorzenia) {
    const auto start = std::chrono::steady_clock::now();
    for (int powtorzenie = 0; powtorzenie < powtorzenia; ++powtorzenie)
        for (const Zespolona& w : z) suma += f(w);
    const std::chrono::duration<double, std::nano> czas = std::chrono::steady_clock::now() - start;
    return czas.count() / (static_cast<double>(powtorzenia) * static_cast<double>(z.size()));
}

// Nanoseconds per call of f over z, the best of rundy rounds of powtorzenia passes.
template <class F>
double ns_na_wywolanie(const std::vector<Zespolona>& z, F f, double& suma, int rundy, int powtorzenia) {
    double najlepszy = INFINITY;
    for (int r = 0; r < rundy; ++r) najlepszy = std::min(najlepszy, runda(z, f, suma, powtorzenia));
    return najlepszy;
}

}  // namespace

int main() {
    double suma = 0;
    for (auto [nazwa, z, zwykle] : {std::tuple{"ordinary (exponents -20..20)", liczby(-20, 20), true},
                                    std::tuple{"any exponent (-1074..1023)", liczby(-1074, 1023), false}}) {
        // Best of 60 rounds of about 400,000 calls each, the four functions' rounds taken in
        // turn: short rounds, so that on a machine shared with other work some round of each
        // runs undisturbed, and in turn, so that a change of load touches all four alike.
        double m = INFINITY, h = INFINITY, a = INFINITY, t = INFINITY;
        for (int r = 0; r < 60; ++r) {
            m = std::min(m, runda(z, [](Zespolona w) { return modul(w); }, suma, 100));
            h = std::min(h, runda(z, [](Zespolona w) { return std::hypot(w.re, w.im); }, suma, 100));
            a = std::min(a, runda(z, [](Zespolona w) { return argument(w); }, suma, 100));
            t = std::min(t, runda(z, [](Zespolona w) { return std::atan2(w.im, w.re); }, suma, 100));
        }
        std::printf("%s: modul %.1f ns (std::hypot %.1f, ratio %.2f), argument %.1f ns (std::atan2 %.1f, ratio %.2f)\n",
                    nazwa, m, h, m / h, a, t, a / t);
        if (!zwykle) continue;
        // The steps behind the fast paths alone, as the rare pairs near a midpoint take
        // them: what one such pair costs.
        const double md = ns_na_wywolanie(z, [](Zespolona w) { return wnetrze::modul_drugi_poziom(w); }, suma, 20, 1);
        std::printf("  behind them, alone: the modulus's exact step %.1f ns; the argument's fixed point, one level of",
                    md);
        int poziomy;
        for (int n : {6, 11, 21, 41}) {  // 160, 320, 640 and 1280 bits of fraction
            const std::vector<Zespolona> kilka(z.begin(), z.begin() + 4096 / n);
            const double ad = ns_na_wywolanie(
                kilka, [&](Zespolona w) { return wnetrze::argument_drugi_poziom(w, n, poziomy); }, suma, 3, 1);
            std::printf(" %d bits %.1f us%s", 32 * (n - 1), ad / 1000, n == 41 ? "\n" : ",");
        }
    }
    // How often the fast paths give up, over 10,000,000 ordinary pairs (exponents -20 to 20).
    std::mt19937_64 g(2);
    long modul_nie = 0, argument_nie = 0;
    const long ile = 10'000'000;
    for (long i = 0; i < ile; ++i) {
        auto liczba = [&] {
            const double x = std::ldexp(1 + static_cast<double>(g() >> 12) * 0x1p-52, static_cast<int>(g() % 41) - 20);
            return g() & 1 ? -x : x;
        };
        const Zespolona w = {liczba(), liczba()};
        modul_nie += std::isnan(wnetrze::modul_pierwszy_poziom(z_fma_tutaj(), w));
        argument_nie += std::isnan(wnetrze::argument_pierwszy_poziom(z_fma_tutaj(), w));
    }
    std::printf("fast paths giving up on %ld ordinary pairs: the modulus's on %ld, the argument's on %ld\n", ile,
                modul_nie, argument_nie);
    std::printf("(sum of all results, to keep them: %g)\n", suma);
}
