// Table rows and exponential forms formatted without printf must be byte for byte what
// printf writes for finite numbers, and what glibc's printf writes for infinities and
// the one NaN, whose spelling other C libraries choose for themselves.
#include "wiersz.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = jedna_nan(NAN);

std::string nasz(Zespolona z) {
    char bufor[najdluzszy_wiersz];
    return std::string(bufor, static_cast<std::size_t>(wiersz_tabeli(bufor, z)));
}

std::string printfa(Zespolona z) {
    char bufor[najdluzszy_wiersz];
    return std::string(bufor, static_cast<std::size_t>(
                                  std::snprintf(bufor, sizeof bufor, "%7.3lf%+7.3lfj\n", z.re, z.im)));
}

std::string nasz_wykladniczy(double m, double a) {
    char bufor[najdluzszy_wiersz];
    return std::string(bufor, static_cast<std::size_t>(wiersz_wykladniczy(bufor, m, a)));
}

std::string printfa_wykladniczy(double m, double a) {
    char bufor[najdluzszy_wiersz];
    return std::string(bufor, static_cast<std::size_t>(
                                  std::snprintf(bufor, sizeof bufor, "%7.3lf*e^(%+.3lfj)\n", m, a)));
}

TEST(Wiersz, JakPrintf) {
    const Zespolona przypadki[] = {
        {0, 0}, {-0.0, -0.0},            // zeros of both signs
        {3, 4}, {1.5, -2.25}, {-3, 0.5},  // the rows people see most
        {0.0625, 0.1875},                 // exact ties round to even: 0.062, 0.188
        {2.0005, -2.0005},                // just below a tie in binary
        {-0.0004, 0.0004},                // rounds to a signed zero
        {999.9995, -99.9995},             // rounds up into a wider field
        {1234.5678, 100},                 // wider than the field
        {1e22, -1e22}, {DBL_MAX, -DBL_MAX},
        {DBL_MIN, 4.9406564584124654e-324},
        {134217729, 36028797555834880},
    };
    for (const Zespolona& z : przypadki) EXPECT_EQ(nasz(z), printfa(z)) << z.re << ", " << z.im;
}

TEST(Wiersz, JakPrintfDlaLosowych) {
    std::mt19937_64 los(20261215);
    for (int i = 0; i < 200'000; ++i) {
        Zespolona z;
        if (i % 2) {  // any bit pattern of a finite number
            do z = {z_bitow(los()), z_bitow(los())};
            while (!skonczona(z));
        } else {  // a few decimals, as people type them, near the ties of three decimals
            z = {static_cast<double>(static_cast<std::int64_t>(los() % 2000001) - 1000000) / 2000,
                 static_cast<double>(static_cast<std::int64_t>(los() % 20000001) - 10000000) / 16000};
        }
        ASSERT_EQ(nasz(z), printfa(z)) << std::hexfloat << z.re << ", " << z.im;
    }
}

// glibc's spelling, padding and sign, on every platform; a NaN shows no sign, since the
// program has only the one NaN, whose sign bit is clear.
TEST(Wiersz, NieskonczonosciINaNJakGlibc) {
    const struct {
        Zespolona z;
        std::string wiersz;
    } wiersze[] = {
        {{inf, inf}, "    inf   +infj\n"},                      // both infinite
        {{-inf, -inf}, "   -inf   -infj\n"},                    // both negative
        {{nan, nan}, "    nan   +nanj\n"},                      // infinity minus infinity
        {{-nan, -nan}, "    nan   +nanj\n"},                    // a NaN with its sign bit set
        {{1.5, -inf}, "  1.500   -infj\n"},                     // beside a finite part
        {{-DBL_MAX, nan}, printfa({-DBL_MAX, 0}).substr(0, 314) + "   +nanj\n"},  // beside a wide one
    };
    for (const auto& w : wiersze) EXPECT_EQ(nasz(w.z), w.wiersz) << w.z.re << ", " << w.z.im;
    const struct {
        double m, a;
        const char* wiersz;
    } wykladnicze[] = {
        {inf, 0.7853981633974483, "    inf*e^(+0.785j)\n"},  // 1e308 + 1e308j doubled
        {inf, -inf, "    inf*e^(-infj)\n"},                     // an infinite argument, for the formatter
        {nan, nan, "    nan*e^(+nanj)\n"},                      // the NaN
        {inf, -nan, "    inf*e^(+nanj)\n"},                     // infinite beside a NaN
    };
    for (const auto& w : wykladnicze) EXPECT_EQ(nasz_wykladniczy(w.m, w.a), w.wiersz) << w.m << ", " << w.a;
}

TEST(Wiersz, PostacWykladniczaJakPrintf) {
    const double pi = 3.141592653589793;
    const struct {
        double m, a;
    } przypadki[] = {
        {5, 0.9272952180016122},       // 3 + 4j
        {0, 0}, {0, -0.0}, {0, -pi},   // zeros: the argument keeps its sign
        {1, pi}, {2, -pi / 2},         // the edges of the argument
        {0.0005, 0.0005},              // ties of three decimals in binary: below, so down
        {999.9996, -0.0004},           // rounds into a wider field; a negative zero argument
        {474197670658715.75, 1.911},   // every ulp of the modulus shows
        {DBL_MAX, 0.7853981633974483}, {4.9406564584124654e-324, 1},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(nasz_wykladniczy(p.m, p.a), printfa_wykladniczy(p.m, p.a)) << p.m << ", " << p.a;
    std::mt19937_64 los(20261216);
    for (int i = 0; i < 100'000; ++i) {
        double m;
        do m = z_bitow(los() >> 1);  // any nonnegative bit pattern of a finite number
        while (!std::isfinite(m));
        const double a = std::ldexp(static_cast<double>(static_cast<std::int64_t>(los() >> 11) - (1LL << 52)), -50);
        ASSERT_EQ(nasz_wykladniczy(m, a), printfa_wykladniczy(m, a)) << std::hexfloat << m << ", " << a;
    }
}

}  // namespace
