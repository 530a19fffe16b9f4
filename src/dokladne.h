// The exact steps that the arithmetic rests on: pure functions, no input or output.
//
// Error-free sums and products (a rounded result and its exact error, from +, - and *
// alone, or from the processor's fused multiply-add where it has one), exact sums of
// many doubles, double-doubles, and the test of whether a value known to within a
// bound rounds to one double. arytmetyka.h (products and quotients) and postac.h
// (modulus and argument) are built from them. Nothing here rests on the C library's
// results, so every platform gives the same bits.
#pragma once

#include "kompilator.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "bity.h"

BEZ_KONTRAKCJI_POCZATEK  // for the reasons given in kompilator.h

namespace wnetrze {

// ---------------------------------------------------------------- powers of two and significands

// 2^k exactly, for k in [-1022, 1023]; multiplying by it is exact when the result
// stays normal, and cheaper than a call of std::scalbn.
inline double potega_dwojki(int k) { return z_bitow(bity_pola(k + 1023)); }

// x != 0 split exactly into its significand, returned in [1, 2), and w = ilogb(x);
// by its bits where x is normal, which is cheaper than ilogb and scalbn.
inline double znaczaca(double x, int& w) {
    const std::uint64_t b = bity(x);
    if (pole_wykladnika(x) == 0) {  // subnormal
        w = std::ilogb(x);
        return std::scalbn(x, -w);
    }
    w = pole_wykladnika(x) - 1023;
    return z_bitow((b & (bit_znaku | bity_znaczacej)) | bity_pola(1023));
}

// ---------------------------------------------------------------- error-free sums and products

// a * b rounded on its own, never fused into the sum it goes into: Annex G's rules for
// infinities and NaNs ask which products overflow, and a fused product never does.
inline double iloczyn_sam(double a, double b) {
    double p = a * b;
    ZAOKRAGLONY(p);
    return p;
}

// s + e == a + b exactly, s the rounded sum (Knuth's two-sum); needs a finite sum.
inline void suma_z_bledem(double a, double b, double& s, double& e) {
    s = a + b;
    double b_w_s = s - a;
    e = (a - (s - b_w_s)) + (b - b_w_s);
}

// s + e == a + b exactly, for |a| >= |b| or a == 0 (Dekker's fast two-sum).
inline void szybka_suma(double a, double b, double& s, double& e) {
    s = a + b;
    e = b - (s - a);
}

// x == hi + lo exactly, each half with at most 26 significant bits (Veltkamp's split);
// needs |x| below 2^995, so that the scaled copy cannot overflow.
inline void rozdziel(double x, double& hi, double& lo) {
    double skalowana = 134217729.0 * x;  // 2^27 + 1
    ZAOKRAGLONY(skalowana);
    hi = skalowana - (skalowana - x);
    lo = x - hi;
}

// p + e == a * b exactly, p the rounded product (Dekker's product), from +, - and *
// alone: a C library's fma is not exact everywhere. Needs |a|, |b| below 2^995 and
// every partial product above the subnormal range.
inline void iloczyn_z_bledem(double a, double b, double& p, double& e) {
    p = a * b;
    ZAOKRAGLONY(p);
    double ah, al, bh, bl;
    rozdziel(a, ah, al);
    rozdziel(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;  // each product exact
}

// a * b + c, fused where z_fma (the processor's fused multiply-add, one rounding), else
// two roundings: for evaluations whose bound holds either way, never for an exact step.
template <bool z_fma>
WPLECIONA double razy_plus(double a, double b, double c) {
#if defined(ARYTMETYKA_FMA)
    if constexpr (z_fma) return fma_procesora(a, b, c);
#endif
    return a * b + c;
}

// Whether Dekker's product of x and y is exact: it is at least 2^-968 in magnitude, so
// that the lowest bits of its factors make at least 2^-1074, or it has a zero factor.
inline bool dokladny(double x, double y, double iloczyn) {
    return (std::fabs(iloczyn) >= 0x1p-968) | (x == 0) | (y == 0);
}

// A factor with its halves, split once for all the products it takes part in.
struct Czynnik {
    double x, hi, lo;
    explicit Czynnik(double wartosc) : x(wartosc) { rozdziel(x, hi, lo); }
};

// p + e == a.x * b.x exactly, where dokladny holds; by the fused multiply-add where
// z_fma says so, and the halves then go unused.
template <bool z_fma>
WPLECIONA void iloczyn_z_bledem(const Czynnik& a, const Czynnik& b, double& p, double& e) {
    p = a.x * b.x;
    ZAOKRAGLONY(p);
#if defined(ARYTMETYKA_FMA)
    if constexpr (z_fma) {
        e = fma_procesora(a.x, b.x, -p);
        return;
    }
#endif
    e = ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo;
}

// ---------------------------------------------------------------- exact sums

// An exact sum of up to 16 doubles, kept as a nonoverlapping expansion (Shewchuk):
// nonzero parts in increasing magnitude, so the last part carries the sign.
struct Rozwiniecie {
    double czesc[16];
    int n = 0;

    // Adds x exactly; the sum of all parts ever added must stay far from overflow.
    void dodaj(double x) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            double s, e;
            suma_z_bledem(x, czesc[i], s, e);
            x = s;
            if (e != 0) czesc[m++] = e;
        }
        if (x != 0) czesc[m++] = x;
        n = m;
    }

    // -1, 0 or 1: the sign of the exact sum.
    int znak() const { return n == 0 ? 0 : czesc[n - 1] > 0 ? 1 : -1; }

    // The exact sum to within a few ulps.
    double przyblizenie() const {
        double s = 0;
        for (int i = 0; i < n; ++i) s += czesc[i];
        return s;
    }
};

// ---------------------------------------------------------------- double-double

// A double-double: the value hi + lo, normalised so that hi is lo + hi rounded.
struct Podwojna {
    double hi, lo;
};

// Whether the double nearest to a value within blad of h + l is surely h, for a finite h
// of magnitude 2^-1020 or more: the value lies strictly inside h's rounding interval. At a
// power of two the narrower half-gap, the one below, stands for both. Rounded sums are
// monotonic, so fl(|l| + blad) < pol_luki implies |l| + blad < pol_luki; pol_luki is a
// power of two times h's own power of two, exact from 2^-1020 on (below, it underflows
// to 0 and the answer is always no, which is safe).
inline bool na_pewno_h(double h, double l, double blad) {
    const std::uint64_t b = bity(h);
    const double potega = z_bitow(b & bity_wykladnika);  // 2^k <= |h| < 2^(k+1)
    const double pol_luki = potega * ((b & bity_znaczacej) != 0 ? 0x1p-53 : 0x1p-54);
    return std::fabs(l) + blad < pol_luki;
}

}  // namespace wnetrze

BEZ_KONTRAKCJI_KONIEC
