// The bits of a double, read and written in one place. A double is IEEE 754's binary64
// with the byte order of a 64-bit integer (checked here), so its bits are read whole
// into such an integer, and nothing that uses them depends on the order of bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "zalozenie.h"

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53 &&
                  sizeof(double) == sizeof(std::uint64_t),
              "a double must be IEEE 754's binary64, its bits read as a 64-bit integer");

// The fields of a double's 64 bits: sign, 11 of exponent, 52 of significand.
constexpr int dlugosc_znaczacej = 52;
constexpr std::uint64_t bit_znaku = std::uint64_t{1} << 63;
constexpr std::uint64_t bity_wykladnika = 0x7FF0000000000000;
constexpr std::uint64_t bity_znaczacej = (std::uint64_t{1} << dlugosc_znaczacej) - 1;

// The leading bit of a normal double's significand, which its bits leave out: 2^52,
// also the lowest bit of the exponent field, so that for positive doubles the bits of
// the next one up are the next integer.
constexpr std::uint64_t bit_ukryty = std::uint64_t{1} << dlugosc_znaczacej;

// The 64 bits of a double whose exponent field is pole, 0 to 2047, with sign and
// significand zero; 2^(pole - 1023) for pole in [1, 2046].
constexpr std::uint64_t bity_pola(int pole) { return static_cast<std::uint64_t>(pole) << dlugosc_znaczacej; }

// The 64 bits of x.
inline std::uint64_t bity(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The double of 64 bits b.
inline double z_bitow(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Whether the sign bit of x is set, -0 and -NaN included. By its bits: std::signbit is
// defined in <cmath>, outside the arithmetic's pragmas (kompilator.h), and GCC under
// -fno-signed-zeros makes it x < 0 there.
inline bool ujemna(double x) { return (bity(x) & bit_znaku) != 0; }

// The exponent field of the 64 bits b, 0 to 2047.
constexpr int pole_z_bitow(std::uint64_t b) { return static_cast<int>((b & bity_wykladnika) >> dlugosc_znaczacej); }

// The exponent field of x, 0 to 2047: 0 for zeros and subnormals, 2047 for infinities
// and NaNs.
inline int pole_wykladnika(double x) { return pole_z_bitow(bity(x)); }

// The lowest n bits of x's significand, n < 52: x / ulp(x) modulo 2^n, for x normal.
inline std::uint64_t niskie_bity(double x, int n) { return bity(x) & ((std::uint64_t{1} << n) - 1); }

// The 53-bit significand M and the exponent w of a normal double x = +-M 2^(w - 52).
inline std::uint64_t znaczaca_calkowita(double x, int& w) {
    const std::uint64_t b = bity(x);
    w = pole_z_bitow(b) - 1023;
    return (b & bity_znaczacej) | bit_ukryty;
}

// A walk from a first guess to the nearest double (the decimal reader's, the modulus's,
// the quotients') takes the few steps that the bound derived where it walks allows, four
// at most. Only arithmetic gone wrong walks further (a compiler that reordered an exact
// step, a division that is not IEEE's, subnormals flushed to zero), perhaps for ever, and
// every walk takes the same way out: past najwiecej_krokow steps the program stops.
constexpr int najwiecej_krokow = 8;

// Counts one step of a walk to the nearest double whose bound, derived where it walks,
// is wyprowadzona steps (checked in the sanitizer builds); stops the program past
// najwiecej_krokow.
inline void krok_marszu(int& kroki, int wyprowadzona) {
    ++kroki;
    ZALOZENIE(kroki <= wyprowadzona);
    if (kroki > najwiecej_krokow) std::abort();
}
