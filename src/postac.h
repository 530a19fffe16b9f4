// The exponential form of a complex number, its modulus and its argument: pure
// functions, no input or output.
//
// Both are correctly rounded: the double nearest to the exact value, ties to even, over
// the whole range of doubles. Each has a fast path, inlined whole: the value in
// double-double with a proven bound on its error, returned at once where no midpoint
// between two doubles lies within that bound, which is almost always. The rest, kept
// out of line: for the modulus, an exact test of the square of a midpoint against the
// exact sum of squares; for the argument, fixed-point arithmetic of growing precision
// until the rounding is certain. Built from the exact steps of dokladne.h and the
// fixed point of staly_przecinek.h, on +, -, *, / and square roots, which IEEE 754
// rounds correctly, and none of the C library's approximations, so every platform
// gives the same bits. Infinities, NaNs and signed zeros follow C's Annex F. The bounds are
// derived next to the code; docs/exponential-form.md tells the idea.
#pragma once

#include "kompilator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "bity.h"
#include "dokladne.h"
#include "staly_przecinek.h"
#include "zespolona.h"

BEZ_KONTRAKCJI_POCZATEK  // for the reasons given in kompilator.h

namespace wnetrze {

// ---------------------------------------------------------------- the modulus, exactly


// Whether q, a multiple of 2^g below 2^(g+53), is an odd multiple of it.
inline bool nieparzysta_na_siatce(double q, int g) {
    return static_cast<std::uint64_t>(q * potega_dwojki(-g)) & 1;
}

// Whether q > 0, normal, is a power of two: its significand field is zero.
inline bool potega_dwojki_jest(double q) { return (bity(q) & bity_znaczacej) == 0; }

// ilogb(q) for q in [1, 4).
inline int wykladnik(double q) { return q >= 2 ? 1 : 0; }

// The sign of reszta - (2 sigma q h + h^2), h = 2^(g-1): with reszta = S - q^2, the sign
// of S - (q + sigma h)^2, S against the square of the midpoint q + sigma h. Exact:
// q in [1, 4) and g in [-53, 0] keep every term a double far from underflow.
inline int wobec_polowy(const Rozwiniecie& reszta, double q, int sigma, int g) {
    Rozwiniecie r = reszta;
    r.dodaj(-sigma * q * potega_dwojki(g));
    r.dodaj(-potega_dwojki(2 * g - 2));
    return r.znak();
}

// The double nearest to sqrt(S) * 2^k, ties to even, for an exact S in [1, 8) and k in
// [-1074, 1023]: sqrt(S) goes on a grid of 2^-52 per binade, no finer than 2^g_min with
// g_min = -1074 - k (the subnormal results), and walks across midpoints until both
// neighbours are farther away, as the quotients do.
inline double pierwiastek_skalowany(const Rozwiniecie& S, int k) {
    const int g_min = -1074 - k;
    double q = std::sqrt(S.przyblizenie());  // a first guess, within an ulp or so
    if (q < 1) q = 1;                        // sqrt(S) >= 1: keeps q in [1, 4)
    if (g_min > wykladnik(q) - 52) {         // a coarser grid: round q onto it
        const double C = potega_dwojki(g_min + 52);
        q = (q + C) - C;
    }
    // How far it walks. The parts of S below the top one add up to less than its ulp,
    // so S.przyblizenie() is within 1.01u of S, and the first guess within 0.51u + u of
    // sqrt(S): under 1.52 steps of its binade's grid (3.04 of the finer one below a power
    // of two, 2.02 of a coarser one after the rounding onto it). The double nearest
    // sqrt(S), half a step from it at most, is then three steps away at most, and a
    // fourth pass ends the walk. Only exact steps that are not exact (a compiler that
    // reassociated them) walk further, or back and forth for ever: krok_marszu stops it.
    for (int kroki = 0;; krok_marszu(kroki, 3)) {
        Rozwiniecie reszta = S;  // S - q^2, exactly
        double p, e;
        iloczyn_z_bledem(q, q, p, e);
        reszta.dodaj(-p);
        reszta.dodaj(-e);
        const int g = wykladnik(q) - 52 > g_min ? wykladnik(q) - 52 : g_min;
        // Below a power of two the grid is twice as fine, unless it is already the coarsest.
        const int g_dol = potega_dwojki_jest(q) && wykladnik(q) - 53 >= g_min ? wykladnik(q) - 53 : g;
        // Mostly S - q^2 is plainly smaller than both 2 q h + h^2 and 2 q h - h^2 (h^2 is at
        // most a quarter of 2 q h), and q is the answer without the two exact tests;
        // przyblizenie() is within a few ulps.
        if (std::fabs(reszta.przyblizenie()) < 0.7 * q * potega_dwojki(g_dol)) break;
        const int przy_gornej = wobec_polowy(reszta, q, +1, g);
        if (przy_gornej > 0 || (przy_gornej == 0 && nieparzysta_na_siatce(q, g))) {
            q += potega_dwojki(g);
            continue;
        }
        const int przy_dolnej = wobec_polowy(reszta, q, -1, g_dol);
        if (przy_dolnej < 0 || (przy_dolnej == 0 && nieparzysta_na_siatce(q, g_dol))) {
            q -= potega_dwojki(g_dol);
            continue;
        }
        break;
    }
    // q * 2^k is exact on the way (q lies on the grid of the result) or overflows to
    // infinity, which is right: q >= 2 with k = 1023 means the modulus reached the
    // midpoint between the largest double and 2^1024.
    if (k >= -1022) return q * potega_dwojki(k);
    return q * potega_dwojki(k + 60) * potega_dwojki(-60);
}

// ---------------------------------------------------------------- the modulus, fast
//
// u is 2^-53. The fast path takes x >= y in [2^-450, 2^450], where every square below
// and its error are far from overflow and underflow, so that the error-free products
// are exact (Dekker's or the fused multiply-add alike).

// A value known as h + l, off by at most blad.
struct Przyblizona {
    double h, l, blad;
};

// c - a b rounded once, where c - fl(a b) is exact (Sterbenz): with p + e == a b exactly,
// (c - p) - e rounds only its last step, so it is the fused c - a b, which the fused
// multiply-add gives in one instruction instead of three after the product: the same
// double either way, sooner.
template <bool z_fma>
WPLECIONA double reszta_iloczynu(double a, double b, double c) {
#if defined(ARYTMETYKA_FMA)
    if constexpr (z_fma) return fma_procesora(-a, b, c);
#endif
    double p, e;
    iloczyn_z_bledem<z_fma>(Czynnik(a), Czynnik(b), p, e);
    return (c - p) - e;
}

// sqrt(x^2 + y^2) for x >= y in [2^-450, 2^450], as h + l within blad = 2^-98 h.
//
// The bound. x^2 = p1 + e1 and y^2 = p2 + e2 exactly, |e_i| <= u p_i. With s + t ==
// p1 + p2 exactly (p1 >= p2: Dekker's fast two-sum), S = x^2 + y^2 = s + c0 with c0 = t
// + e1 + e2, |c0| <= (2u + u^2) s; only c = fl(t + fl(e1 + e2)) rounds, twice, by at
// most u^2 (1 + u) s + u (2u + 3u^2) s <= 3.01u^2 s. The square root starts from s, not
// from s + c, so as not to wait for c: r = fl(sqrt(s)) is within ulp(r) / 2 <= u r of
// sqrt(s), and s - r^2 is exact, a double. Scaled by a power of four, s in [1, 4) is a
// multiple of 2^-52 and r in [1, 2] one of 2^-52, so s - r^2 is one of 2^-104, and
// |s - r^2| = |sqrt(s) - r| (sqrt(s) + r) < 2^-53 * 4 = 2^-51: below 2^53 such units.
// So (s - q) - f == s - r^2 comes out exactly, for q + f == r^2 exactly (s - q is exact
// by Sterbenz, q = fl(r^2) in [s/2, 2s]), and so does the fused s - r r of
// reszta_iloczynu; it is at most (2u + 2u^2) s. Adding c (the sum at most 4.01u s)
// rounds by at most 4.01u^2 s. So rho~ is within 7.02u^2 s of rho = S - r^2, and |rho|
// <= 4.01u s. The correction rho / 2r is taken as fl(rho~ fl(r w)), w = fl(1 / 2s),
// whose division runs beside the square root: r / 2s = (1 / 2r)(r^2 / s), r^2 / s
// within (1 + u)^2 of 1, so d is rho~ / 2r times at most (1 + u)^5, off by 5.01u
// |rho~| / 2r <= 10.07u^2 r (s / r <= r (1 + 2.01u)). sqrt(S) = r sqrt(1 + x) with x =
// rho / r^2, |x| <= 4.02u, and |sqrt(1 + x) - 1 - x/2| <= x^2 / 8 (1 - |x|)^(-3/2) <=
// 2.03u^2: so sqrt(S) is within 7.02u^2 s / 2r + 10.07u^2 r + 2.03u^2 r <= 15.62u^2 r
// of r + d, and h + l == r + d exactly (fast two-sum, |r| >= |d|, |d| <= 2.02u r). h >=
// r (1 - 3.03u), so the error is at most 15.63u^2 h, and 2^-98 h = 32u^2 h is more than
// twice that. Contraction changes no bit here: the products of the error-free steps are
// held apart (ZAOKRAGLONY, inside iloczyn_z_bledem), and so is d, which a compiler could
// otherwise fuse into the two-sum r + d and so break its exactness.
// The proof's figures, for the code here and for the tools that build pairs on either
// side of the bound: the error at most, in units of u^2 h, and the bound taken, more
// than twice as large.
constexpr double blad_modulu_u2 = 15.63;
constexpr double granica_modulu = 0x1p-98;
static_assert(2 * blad_modulu_u2 * 0x1p-106 < granica_modulu * (1 - 0x1p-51), "the modulus's bound");

template <bool z_fma>
WPLECIONA Przyblizona modul_przyblizony(double x, double y) {
    const Czynnik cx(x), cy(y);
    double p1, e1, p2, e2;
    iloczyn_z_bledem<z_fma>(cx, cx, p1, e1);
    iloczyn_z_bledem<z_fma>(cy, cy, p2, e2);
    double s, t;
    szybka_suma(p1, p2, s, t);
    const double c = t + (e1 + e2);
    const double r = std::sqrt(s), w = 0.5 / s;  // both from s at once, beside c
    const double rho = reszta_iloczynu<z_fma>(r, r, s) + c;
    double d = rho * (r * w);  // r w near 1 / 2r: no product leaves the range
    ZAOKRAGLONY(d);            // the same d in the two-sum's sum and in its error
    ZALOZENIE(std::fabs(d) <= 2.02 * 0x1p-53 * r);  // the premise of the two-sum and of the bound
    Przyblizona m;
    szybka_suma(r, d, m.h, m.l);
    m.blad = granica_modulu * m.h;
    return m;
}

// The modulus for x >= y in [2^-450, 2^450] by the fast path, or NaN where it is not sure.
template <bool z_fma>
WPLECIONA double modul_szybki(double x, double y) {
    const Przyblizona m = modul_przyblizony<z_fma>(x, y);
    return na_pewno_h(m.h, m.l, m.blad) ? m.h : NAN;
}

// modul_szybki by the fused multiply-add, for a processor that has one (chosen at start).
#if defined(ARYTMETYKA_FMA)
__attribute__((target("fma"))) inline double modul_szybki_fma(double x, double y) { return modul_szybki<true>(x, y); }
#endif

// modul_szybki by the fused multiply-add (z_fma, where ARYTMETYKA_FMA) or Dekker's products.
WPLECIONA double modul_szybki_wybrany(bool z_fma, double x, double y) {
#if defined(ARYTMETYKA_FMA)
    if (z_fma) return modul_szybki_fma(x, y);
#endif
    (void)z_fma;
    return modul_szybki<false>(x, y);
}

// The modulus of finite x >= y > 0 with ilogb(x) - ilogb(y) <= 60, by the exact step alone: x^2 + y^2 =
// S * 2^(2 wx) with S = mx^2 + my^2 2^(2 (wy - wx)) in [1, 8), exactly.
inline double modul_dokladny(double x, double y) {
    int wx, wy;
    const double mx = znaczaca(x, wx), my = znaczaca(y, wy);
    double p, e;
    Rozwiniecie S;
    iloczyn_z_bledem(mx, mx, p, e);
    S.dodaj(p), S.dodaj(e);
    iloczyn_z_bledem(my, my, p, e);
    const double skala = potega_dwojki(2 * (wy - wx));  // >= 2^-120: products stay exact
    S.dodaj(p * skala), S.dodaj(e * skala);
    return pierwiastek_skalowany(S, wx);
}

// The fast path for x >= y of any size: as they are in [2^-450, 2^450]; else scaled by
// 2^-wx, exactly, to x' in [1, 2) and y' in [2^-60, 2), where the result h 2^wx is normal
// (x normal) and its grid the grid of h: h * 2^wx is exact, or infinite where h >= 2
// with wx = 1023, which is right (h >= 2 means the modulus reached DBL_MAX + half an
// ulp). NaN where the fast path is not sure or does not apply.
inline double modul_szybki_skalowany(bool z_fma, double x, double y) {
    if (y >= 0x1p-450 && x <= 0x1p450) return modul_szybki_wybrany(z_fma, x, y);
    if (!(x >= DBL_MIN && x <= DBL_MAX && y > 0)) return NAN;
    int wx, wy;
    const double mx = znaczaca(x, wx), my = znaczaca(y, wy);
    if (wx - wy > 60) return NAN;
    return modul_szybki_wybrany(z_fma, mx, my * potega_dwojki(wy - wx)) * potega_dwojki(wx);
}

// The modulus of x >= y (magnitudes) that the inlined fast path did not settle: hypot's
// rules for infinities and NaNs, the early results, the scaled fast path, the exact step.
OSOBNA double modul_trudny(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return INFINITY;
    if (std::isnan(x) || std::isnan(y)) return jedna_nan(x + y);
    if (y == 0) return x;
    int wx, wy;
    znaczaca(x, wx), znaczaca(y, wy);
    // y < 2^-60 x: sqrt(x^2 + y^2) < x (1 + 2^-121), far inside x's rounding interval.
    if (wx - wy > 60) return x;
    const double szybki = modul_szybki_skalowany(z_fma_tutaj(), x, y);
    return szybki == szybki ? szybki : modul_dokladny(x, y);
}

// ---------------------------------------------------------------- the argument's constants

// atan(k / 128) for k = 0 .. 128, each rounded to a double-double (hi the double nearest,
// lo the double nearest the rest), as tools/tablice.py computes them in 430-bit decimal
// arithmetic (the test tablice compares them entry by entry), and checked against GNU
// MPFR by tests/mpfr_postac.cpp.
inline constexpr double atan_k_przez_128[129][2] = {
    {0x0.0p+0, 0x0.0p+0}, {0x1.fffd555bbba97p-8, 0x1.68062351fbbe6p-63},
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff50p-61}, {0x1.7fee0184a5c36p-6, -0x1.43189fc0a354bp-60},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60}, {0x1.3fd65f169c9d9p-5, 0x1.7230a716461b5p-61},
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63}, {0x1.bf8ddf139c444p-5, -0x1.89fe34b2a7fa8p-59},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60}, {0x1.1f86dbf082d59p-4, -0x1.095dc7732ef81p-59},
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58}, {0x1.5f2324fd2d7b2p-4, 0x1.8a8da4401318ep-58},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58}, {0x1.9e94153cfdcf1p-4, 0x1.a332e1d69c47ep-58},
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58}, {0x1.ddd21701eba6ep-4, 0x1.94effcd76fe58p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59}, {0x1.0e6adccf40882p-3, -0x1.d71a31bb98d0dp-57},
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59}, {0x1.2dcbdb2fba1ffp-3, 0x1.8f28705561534p-58},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57}, {0x1.4d087a9da4f17p-3, 0x1.1f323f1adf158p-57},
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58}, {0x1.6c1d4898933d9p-3, -0x1.2954a7603c427p-58},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58}, {0x1.8b06ee2879c29p-3, -0x1.118cd30308c4fp-57},
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59}, {0x1.a9c231b403279p-3, 0x1.0e8bbe89cca85p-57},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61}, {0x1.c84bf8a742e6ep-3, -0x1.95bdd0682ea26p-58},
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57}, {0x1.e6a148e96ec4dp-3, 0x1.866b22029f765p-57},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57}, {0x1.025fa510665b6p-2, -0x1.672df6832fa48p-56},
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56}, {0x1.1151a362431cap-2, -0x1.4dc8dc9077b9fp-56},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57}, {0x1.2025567e47c96p-2, -0x1.1832328f4290ep-57},
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56}, {0x1.2ed987a823cfep-2, 0x1.b91258ea012cap-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57}, {0x1.3d6d129271134p-2, 0x1.137ca41cc958ap-56},
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56}, {0x1.4bdee586890e7p-2, -0x1.e4dc77c22a757p-57},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57}, {0x1.5a2e0175e0f4ep-2, 0x1.13b7a8f82e457p-56},
    {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56}, {0x1.685979f5fa6fep-2, -0x1.257814d1ada9cp-59},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56}, {0x1.7660752817502p-2, -0x1.dd11791cc7600p-59},
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56}, {0x1.84422b8df95d7p-2, 0x1.d76a0299b41b6p-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56}, {0x1.91fde7cd0c662p-2, 0x1.1074188054b53p-56},
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56}, {0x1.9f93066168002p-2, -0x1.c827047c9439ap-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56}, {0x1.ad00f5422058bp-2, 0x1.fc4c33891d2e8p-56},
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56}, {0x1.ba473378624a5p-2, 0x1.519a1b46e4affp-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56}, {0x1.c76550aad71f9p-2, -0x1.74b8bff7043e4p-56},
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56}, {0x1.d45aec9ec862bp-2, 0x1.89421163ef92dp-57},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56}, {0x1.e127b6b0744b0p-2, -0x1.2b0986398d4abp-58},
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56}, {0x1.edcb6d43f8435p-2, -0x1.fc976330884e4p-58},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57}, {0x1.fa45dd3029259p-2, -0x1.ca563dc28d8b5p-56},
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55}, {0x1.034b709250488p-1, 0x1.8f9b38d855410p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56}, {0x1.095f30861a590p-1, -0x1.121b20a15a9f3p-56},
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58}, {0x1.0f5e28b67e295p-1, 0x1.311b17ec990d0p-65},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58}, {0x1.154859637646ap-1, -0x1.4ba7c548bf3c3p-55},
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55}, {0x1.1b1dc87904285p-1, -0x1.21e8c8aef8f29p-57},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58}, {0x1.20de813e823b2p-1, -0x1.791d753ebb744p-55},
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57}, {0x1.268a940696da6p-1, 0x1.d1348a04c73ccp-58},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56}, {0x1.2c2215e024466p-1, -0x1.4b810da3a4be1p-59},
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55}, {0x1.31a52048874bep-1, 0x1.40cab87a7ac24p-55},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55}, {0x1.3713d0df6c504p-1, -0x1.4f789e031606dp-58},
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55}, {0x1.3c6e491c78dc5p-1, -0x1.e145094fd0ba7p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56}, {0x1.41b4ae06fea41p-1, 0x1.3d60a53277652p-57},
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56}, {0x1.46e727efe4716p-1, -0x1.39b9b1b844cc9p-57},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56}, {0x1.4c05e22de94e5p-1, -0x1.c0ac1f09f2edfp-55},
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55}, {0x1.51110adc5ed81p-1, 0x1.23dcd6832a63ep-56},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55}, {0x1.5608d29c70c34p-1, 0x1.9939cf0de8088p-55},
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56}, {0x1.5aed6c5909517p-1, 0x1.7312f714a9436p-55},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57}, {0x1.5fbf0d0d5cc4ap-1, -0x1.b4cfd000b7158p-58},
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57}, {0x1.647deb8e20b90p-1, -0x1.eca04023a51cfp-58},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56}, {0x1.692a40556fb6ap-1, 0x1.d94b95a8ea2ccp-55},
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55}, {0x1.6dc44551553afp-1, -0x1.bf8863573828ep-58},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56}, {0x1.724c35b4fae7bp-1, 0x1.948b32db3499bp-58},
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59}, {0x1.76c24dcc6c6c0p-1, 0x1.1952551adc83dp-55},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55}, {0x1.7b26cad2e50fep-1, -0x1.ce80df30411fbp-55},
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55}, {0x1.7f79eacb97898p-1, 0x1.fd5ca80ead221p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56}, {0x1.83bbec5cdee22p-1, 0x1.3107104ffc6c3p-57},
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57}, {0x1.87ed0eadc5a2ap-1, 0x1.0af5ad957f4bcp-56},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55}, {0x1.8c0d9145cf49dp-1, 0x1.bea4076dc4333p-55},
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56}, {0x1.901db3eeef187p-1, 0x1.68665e5603c8fp-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

inline constexpr Podwojna pi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
inline constexpr Podwojna pi_przez_2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// ---------------------------------------------------------------- the argument, fast
//
// atan2(y, x) reduced to the first octant: with duza = max(|x|, |y|), mala = min and
// t = mala / duza in [0, 1], the argument's magnitude is K + sigma atan(t), by octant:
// 0 (|y| <= |x|, x right) atan(t); 1 (above the diagonal, right) pi/2 - atan(t); 2 (left,
// below) pi - atan(t); 3 (above, left) pi/2 + atan(t). The sign is y's.
inline constexpr Podwojna K_oktantu[4] = {{0, 0}, pi_przez_2, pi, pi_przez_2};
inline constexpr double sigma_oktantu[4] = {1, -1, -1, 1};

// K + sigma atan(k / 128) for each octant and k, as double-doubles, so that the fast path
// adds to it only what comes from r. Built by the compiler: the highs' sum exact (two-sum),
// the lows added (rounded, by at most u^2 (K + atan(k / 128))), that added to the error
// term (at most 2u^2 (K + atan(k / 128)) more), normalised (fast two-sum): with the two
// double-doubles' own errors, within 4u^2 (K + atan(k / 128)) of the exact value.
struct Punkty_oktantow {
    Podwojna p[4][129];
};

// The table above, as the compiler builds it.
constexpr Punkty_oktantow zbuduj_punkty_oktantow() {
    Punkty_oktantow w{};
    for (int o = 0; o < 4; ++o)
        for (int k = 0; k <= 128; ++k) {
            const double a = K_oktantu[o].hi, b = sigma_oktantu[o] * atan_k_przez_128[k][0];
            const double s = a + b, b_w_s = s - a, e = (a - (s - b_w_s)) + (b - b_w_s);
            const double lo = e + (K_oktantu[o].lo + sigma_oktantu[o] * atan_k_przez_128[k][1]);
            const double h = s + lo;
            w.p[o][k] = {h, lo - (h - s)};
        }
    return w;
}

inline constexpr Punkty_oktantow punkty_oktantow = zbuduj_punkty_oktantow();

// |atan2| for 0 < mala <= duza in [2^-450, 2^450] in the octant, as h + l within blad.
//
// The reduction. With t0 = fl(t) and k = fl(128 t0 - 0.0005) rounded to an integer, c =
// k / 128 lies within 0.50051 / 128 of t (the roundings of t0 and of the difference move
// 128 t by 2^-45 at most), so r = (t - c) / (1 + t c) has |r| <= 1.0011 * 2^-8, and
// atan(t) = atan(c) + atan(r), r = (mala - c duza) / (duza + c mala). The numerator is
// a double, and nh == (mala - p1) - e1 is it, exactly, with c duza = p1 + e1: for k >=
// 1 the shift of 0.0005 keeps t within [c (1 + u) / 2, 2 c (1 - u)], so mala - p1 is
// exact (Sterbenz); with duza in [2^E, 2^(E+1)), c duza is a multiple of 2^(E-59), and
// so is mala unless mala < 2^(E-7); then t < 1/128, k = 1, both are multiples of
// 2^(E-60), and |mala - c duza| <= duza / 256 < 2^(E-7); otherwise it is at most 0.50051
// / 128 duza < 1.0011 * 2^(E-7): fewer than 2^53 units either way. For k = 0 it is mala.
// The denominator: c mala = p2 + e2, D + Dl0 == duza + p2 (|duza| >= |p2|), and Dl =
// fl(Dl0 + e2) is within 2u^2 D of Dl0 + e2, so D + Dl is within 2u^2 of the
// denominator, relatively, and |Dl| <= 2.01u D. Then r0 = fl(nh fl(1/D)) is within 5.02u
// |r| of r, and r0 D = p3 + e3 exactly, nh - p3 exact (Sterbenz, p3 within 3.01u of nh):
// the remainder R = nh - r0 (D + Dl) is found as (nh - r0 D) - r0 Dl with three roundings
// (the first that of (nh - p3) - e3 == nh - r0 D, which reszta_iloczynu rounds once
// either way), of results at most 2.01u, 2.02u and 5.05u times |nh|, so within 9.1u^2
// |nh| (less than the 12.1u^2 of four, taken below); rl = fl(R fl(1/D)) adds 4.03u times
// |R| <= 5.05u |nh|. With |nh| / D <= |r| (1 + 3.1u), r0 + rl lies within dr = 35u^2 |r|
// of r (the denominator's own 2u^2 included), and |rl| <= 5.04u |r|.
//
// The polynomial. atan(r) - r = r^3 Q(r^2) with Q(s) = -1/3 + s/5 - s^2/7 + s^3/9 -
// s^4/11 + ...; poprawka = (r0 s) P with s = fl(r0^2) <= 1.0023 * 2^-16, P = A + s^2 B
// (Estrin's scheme: A = a3 + s a5 and B = a7 + s a9 side by side, s^2 = fl(s s) beside
// them), a_j the doubles nearest (-1)^j / j. A and P lie in [1/4, 1/2), so each rounds
// by at most 2^-55 = u/4, and a3 is within u/4 of -1/3; a5's error and the rounding of
// s a5 are below 2^-71 each; B, below 1/4, is within 2^-54.9 of a7 + s a9, and it, s^2
// and their product round by less than 2^-86 in all after the factor s^2 <= 2^-31.99.
// So P is within 0.7501u of Q(s), which is at least 0.33332: 2.26u, relatively; the
// products r0 r0, r0 s and (r0 s) P add u each: poprawka = r0^3 Q(r0^2) (1 + eps),
// |eps| <= 5.27u (s's rounding moves Q(s) by less than 2^-70 of it). A
// fused a*b + c (razy_plus with the fused multiply-add, or a compiler that contracts)
// rounds once, by at most u |a*b + c| <= u (|a*b| + |c|), instead of twice: within the
// same bound. So are r0 Dl fused into R, and (r0 s) P fused with rl in the sum below. The
// series' next term, r^11/11, is below 2^-65 |poprawka|; and atan(r) - r, whose
// derivative is -r^2 / (1 + r^2), moves by at most 5.08u |r0|^3 <= 15.25u |poprawka|
// between r and r0 (|r0|^3 <= 3.0002 |poprawka|). So atan(r) lies within 35u^2 |r| +
// 20.6u |poprawka| of r0 + rl + poprawka.
//
// The sums. theta = T + sigma atan(r) with T = K + sigma atan(c), whose double-double
// (punkty_oktantow) is within 4u^2 (K + atan(c)) of it. H + e == T.hi + sigma r0
// exactly; the three sums of (e + T.lo) + sigma (rl + poprawka) round by at most
// u |e + T.lo| <= u^2 (|H| + |T|), and twice u |rl + poprawka| plus u^2 (|H| + |T|)
// more in the last: 2.01u |poprawka| + u^2 (10.1 |r| + 2 |T| + 2 |H|). With K <= 2 theta (theta >= pi/4 where
// K = pi/2, >= 3pi/4 where K = pi), atan(c) <= 2.01 atan(t) (the worst is k = 1 with t
// near 1/256), atan(t) <= theta, |r| <= 1.003 atan(t), |T| <= 2.01 theta and |H| <= 3.02
// theta, w.h + w.l (exact, fast two-sum) is within (16.04 + 35.11 + 10.13 + 4.02 + 6.04)
// u^2 theta + 22.61u |poprawka| <= 73.5u^2 w.h + 23.61u |poprawka| of theta (the
// figures of the sums taken in the other order, which are kept). Taking
// sigma into r0 and 1/D first changes no double but for its sign. The bound
// below takes 2^-98 = 256u^2 and 2^-48 = 32u, with room for its own rounding. Below
// 2^-1000 products merely rounded may lose up to 2^-1074 each: a handful of those is far
// below 2^-98 w.h >= 2^-999. Contraction changes nothing an exact step
// rests on: its products are held apart (ZAOKRAGLONY, inside iloczyn_z_bledem and on r0),
// and the other operands of the two-sums are sums or exact products (sigma r0).
// The proof's figures, for the code here and for the tools that build pairs on either
// side of the bound: the error at most, 73.5u^2 h + 23.61u |poprawka|, and the bound
// taken, 2^-98 h + 2^-48 |poprawka|.
constexpr double blad_kata_u2 = 73.5, blad_poprawki_u = 23.61;
constexpr double granica_kata = 0x1p-98, granica_poprawki = 0x1p-48;
static_assert(blad_kata_u2 * 0x1p-106 < granica_kata && blad_poprawki_u * 0x1p-53 < granica_poprawki,
              "the argument's bound");

// The reduction's grid, named once for the code here and for the tools that rebuild k.
// c = k / punkty_siatki: 128 points keep |r| <= 1.0011 * 2^-8, the polynomial's four
// terms enough, with a table of 129 double-doubles.
constexpr int punkty_siatki = 128;
// 128 t0 lowered by 0.0005: t within [c (1 + u) / 2, 2 c (1 - u)], |r| still <= 1.0011 * 2^-8.
constexpr double przesuniecie_siatki = 0.0005;
// 1.5 * 2^45: its ulp is 1 / punkty_siatki, so a sum with it in [2^45, 2^46) rounds to the grid.
constexpr double do_siatki = 0x1.8p45;
// The low bits of the sum that hold k <= 128: 8.
constexpr int bity_punktu = 8;
static_assert(do_siatki / 1.5 * 0x1p-52 * punkty_siatki == 1 && punkty_siatki < (1 << bity_punktu), "the grid");

// t0 - przesuniecie_siatki / 128 rounded to the grid, plus do_siatki: c + do_siatki
// exactly, k = 128 c in its low bity_punktu bits.
WPLECIONA double punkt_siatki(double t0) { return (t0 - przesuniecie_siatki / punkty_siatki) + do_siatki; }

// k of the sum punkt_siatki gives.
WPLECIONA int k_siatki(double punkt) { return static_cast<int>(niskie_bity(punkt, bity_punktu)); }

template <bool z_fma>
WPLECIONA Przyblizona kat_przyblizony(double mala, double duza, int oktant) {
    // k = floor(128 t0 + 0.4995) but where 128 t0 - 0.0005 is a half-integer, the same
    // bounds either way: adding 1.5 * 2^45, whose ulp is 1/128, rounds t0 - 0.0005/128 to
    // c itself, with k in the low bits; 128 times the sum with 1.5 * 2^52 of 128 t0 -
    // 0.0005, exactly (a power of two moves no rounding), two steps fewer.
    const double t0 = mala / duza;
    const double na_siatce = punkt_siatki(t0);
    const int k = k_siatki(na_siatce);
    const double c = na_siatce - do_siatki;
    const Czynnik cc(c), cm(mala), cd(duza);
    double p1, e1, p2, e2;
    iloczyn_z_bledem<z_fma>(cc, cd, p1, e1);
    iloczyn_z_bledem<z_fma>(cc, cm, p2, e2);
    const double nh = (mala - p1) - e1;  // mala - c duza exactly, a double
    double D, Dl0;
    szybka_suma(duza, p2, D, Dl0);
    const double Dl = Dl0 + e2;
    const double odwrotnosc = 1 / D;
    double r0 = nh * odwrotnosc;
    ZAOKRAGLONY(r0);  // the same r0 in the exact product below and in the sums
    // The reduction's premise: |r| <= 1.0011 * 2^-8, and r0 within 5.02u |r| of it.
    ZALOZENIE(std::fabs(r0) <= 1.0012 * 0x1p-8);
    // sigma = +-1 taken into r0 and 1/D at once: every product and sum with them is the
    // same double up to its sign, so only the step after the sum is saved.
    const double sigma = sigma_oktantu[oktant];
    const double sr0 = sigma * r0, s_odwrotnosc = sigma * odwrotnosc;
    // R in two terms side by side, each from r0 at once, then their difference.
    const double R = reszta_iloczynu<z_fma>(r0, D, nh) - r0 * Dl;
    // |rl| = |R / D| <= 5.04u |r| <= 5.05u |r0|, as the bound takes it.
    ZALOZENIE(std::fabs(R * odwrotnosc) <= 5.05 * 0x1p-53 * std::fabs(r0));
    // The polynomial by Estrin's scheme, r0^3 apart: its terms side by side.
    const double s = r0 * r0, s2 = s * s, sr3 = sr0 * s;
    const double P = razy_plus<z_fma>(s2, razy_plus<z_fma>(s, 0x1.c71c71c71c71cp-4, -0x1.2492492492492p-3),
                                      razy_plus<z_fma>(s, 0x1.999999999999ap-3, -0x1.5555555555555p-2));
    const double poprawka = sr3 * P;  // for the bound; the sum below takes sr3 P + sigma rl fused
    const Podwojna T = punkty_oktantow.p[oktant][k];
    double H, e;
    szybka_suma(T.hi, sr0, H, e);  // |T.hi| >= atan(1/128) > |r0|, or T = 0
    Przyblizona w;
    const double e_lo = e + T.lo;  // ready long before the fused sum below
    szybka_suma(H, e_lo + razy_plus<z_fma>(sr3, P, R * s_odwrotnosc), w.h, w.l);
    w.blad = granica_kata * w.h + granica_poprawki * std::fabs(poprawka);
    return w;
}

// |atan2| by the fast path, as kat_przyblizony takes it, or NaN where it is not sure.
template <bool z_fma>
WPLECIONA double kat_szybki(double mala, double duza, int oktant) {
    const Przyblizona k = kat_przyblizony<z_fma>(mala, duza, oktant);
    return na_pewno_h(k.h, k.l, k.blad) ? k.h : NAN;
}

// kat_szybki by the fused multiply-add, for a processor that has one (chosen at start).
#if defined(ARYTMETYKA_FMA)
__attribute__((target("fma"))) inline double kat_szybki_fma(double mala, double duza, int oktant) {
    return kat_szybki<true>(mala, duza, oktant);
}
#endif

// kat_szybki by the fused multiply-add (z_fma, where ARYTMETYKA_FMA) or Dekker's products.
WPLECIONA double kat_szybki_wybrany(bool z_fma, double mala, double duza, int oktant) {
#if defined(ARYTMETYKA_FMA)
    if (z_fma) return kat_szybki_fma(mala, duza, oktant);
#endif
    (void)z_fma;
    return kat_szybki<false>(mala, duza, oktant);
}

// ---------------------------------------------------------------- the argument, to any precision
//
// Where the fast path is not sure, the argument is computed again in fixed point
// (StalyPrzecinek), with a bound in ulps of 2^-F counted operation by operation, at n = 6
// limbs (160 bits of fraction) and then at twice the fraction each time, until the whole
// interval the bound allows rounds to one double. Integer arithmetic alone, the same on
// every processor.
//
// Why a level comes that decides. For finite nonzero x and y the exact argument theta is
// never a midpoint between two doubles nor a power of two, both nonzero rationals m. If
// atan t = m for the rational t = mala / duza > 0, tan m = t would be algebraic; but for
// algebraic m != 0, e^(2im) is transcendental (Lindemann), and tan m = -i (e^(2im) - 1) /
// (e^(2im) + 1) algebraic would make e^(2im) = (1 + i tan m) / (1 - i tan m) algebraic.
// In the other octants pi/2 -+ atan t = m gives t = +-cot m, and pi - atan t = m gives
// t = -tan m, transcendental too. So theta lies some distance delta > 0 from the nearest
// midpoint or power of two (a discrete set). The interval [V - E, V + E] 2^-F holds theta
// and is 2E 2^-F wide, where the bound E is about 15 F ulps (2424 at F = 160, 19,257 at
// 1280, measured by tools/atak_postaci.cpp): it falls below delta as F doubles, and from
// then on both its ends lie in one binade and round alike; V - E has its top bit at 54 or
// above, as zaokraglona_stala needs, once F >= 55 + |log2 theta|, at most 112 here (theta
// >= 2^-57). kat_dokladny says how far the loop goes.

// atan(p / q) for integers 0 < p <= q / 2 with q^2 < 2^32, in n limbs; its bound in ulps
// is added to blad.
//
// The bound. T_0 = p / q truncated and T_{j+1} = T_j p^2 / q^2 (the product exact, the
// quotient truncated): with x = p / q <= 1/2, T_j is within e_j of x^(2j+1), e_0 < 1 and
// e_{j+1} <= e_j x^2 + 1 <= e_j / 4 + 1, so e_j < 4/3. Each term T_j / (2j + 1), truncated,
// is within 4/3 + 1 < 3 of x^(2j+1) / (2j + 1). The sum stops at the first T_j that is
// zero, where x^(2j+1) < 4/3, and the rest of the series, alternating and decreasing, is
// below its first term: within 2 more. The partial sums stay above x - x^3/3, far above
// every term subtracted, so no subtraction goes below zero.
inline StalyPrzecinek atan_ulamka(std::uint32_t p, std::uint32_t q, int n, std::uint64_t& blad) {
    StalyPrzecinek wyraz = staly_z_bitow(n, p, 32 * (n - 1));
    podziel_przez(wyraz, q);
    StalyPrzecinek suma(n);
    const bool q_potega_dwojki = (q & (q - 1)) == 0;  // then q^2 = 2^k: a shift, the same truncation
    int k = 0;
    while ((std::uint32_t{1} << k) < q * q) ++k;
    StalyPrzecinek czesc(n);
    for (std::uint32_t j = 0; !zerowa(wyraz); ++j) {
        czesc = wyraz;
        podziel_przez(czesc, 2 * j + 1);
        if (j % 2 == 0) zwieksz(suma, czesc);
        else zmniejsz(suma, czesc);
        pomnoz_przez(wyraz, p * p);
        if (q_potega_dwojki) podziel_przez_potege_dwojki(wyraz, k);
        else podziel_przez(wyraz, q * q);
        blad += 3;
    }
    blad += 2;
    return suma;
}

// atan(x) for x within 3 ulps of a value at most 2^-6, in F >= 64 bits of fraction; its
// bound in ulps is added to blad.
//
// The bound. S = x x truncated is within 2 * 3 * 2^-6 + 1 < 1.1 of the exact square; T_0 =
// x and T_{j+1} = T_j S truncated: e_{j+1} <= e_j (2^-12 + 2^-F) + 1.1 x^(2j+1) + 1 <=
// e_j / 4096 + 1.02, so e_j < 1.03 for j >= 1, and e_0 <= 3. Each term T_j / (2j + 1),
// truncated (the first exact), is within 3; the rest past the first zero T_j is below 2.
inline StalyPrzecinek atan_malej(const StalyPrzecinek& x, std::uint64_t& blad) {
    const StalyPrzecinek S = iloczyn_staly(x, x);
    StalyPrzecinek wyraz = x, suma(x.n), czesc(x.n);
    for (std::uint32_t j = 0; !zerowa(wyraz); ++j) {
        czesc = wyraz;
        podziel_przez(czesc, 2 * j + 1);
        if (j % 2 == 0) zwieksz(suma, czesc);
        else zmniejsz(suma, czesc);
        wyraz = iloczyn_staly(wyraz, S);
        blad += 3;
    }
    blad += 2;
    return suma;
}

// pi/4 = 4 atan(1/5) - atan(1/239) (Machin), in n limbs; its bound in ulps added to blad.
inline StalyPrzecinek pi_czwarte(int n, std::uint64_t& blad) {
    std::uint64_t b5 = 0, b239 = 0;
    StalyPrzecinek w = atan_ulamka(1, 5, n, b5);
    pomnoz_przez(w, 4);
    zmniejsz(w, atan_ulamka(1, 239, n, b239));
    blad += 4 * b5 + b239;
    return w;
}

// |atan2| in the octant for normal doubles 0 < mala <= duza, mala >= 2^-56 duza, in n
// limbs: theta, with its bound in ulps added to blad.
//
// duza' = duza 2^-wd in [1, 2) and mala' = mala 2^-wd are placed exactly, their last
// bits at F - 52 and F - 52 - (wd - wm), except where that is below 0 (F < 108, a first
// level asked for by a test): mala' is then truncated, by less than 1 ulp. With c = k / 64
// nearest to t, the reduced r = (64 mala' - k duza') / (64 duza' + k mala') has |r| <= 2^-7
// (1 + 2^-44), its numerator and denominator exact or off by less than 64 ulps (the
// denominator at least 64): r, one truncated quotient, is within 1 + 1 + 1 = 3 ulps.
// atan(c) is a series of its own, or pi/4 - atan((64 - k) / (64 + k)) above k = 32. Every
// sum and difference after that is exact, and its bounds add up; a multiple of pi/4
// multiplies pi/4's bound.
inline StalyPrzecinek kat_wielki(double mala, double duza, int oktant, int n, std::uint64_t& blad) {
    const int F = 32 * (n - 1);
    int wm, wd;
    const std::uint64_t Mm = znaczaca_calkowita(mala, wm), Md = znaczaca_calkowita(duza, wd);
    const StalyPrzecinek d = staly_z_bitow(n, Md, F - 52), m = staly_z_bitow(n, Mm, F - 52 - (wd - wm));
    const std::uint32_t k = static_cast<std::uint32_t>(mala / duza * 64 + 0.5);  // <= 64

    StalyPrzecinek m64 = m, dk = d, mianownik = d, mk = m;
    pomnoz_przez(m64, 64), pomnoz_przez(dk, k), pomnoz_przez(mianownik, 64), pomnoz_przez(mk, k);
    zwieksz(mianownik, mk);
    const bool r_ujemne = porownaj_stale(m64, dk) < 0;
    StalyPrzecinek licznik = r_ujemne ? dk : m64;
    zmniejsz(licznik, r_ujemne ? m64 : dk);
    const StalyPrzecinek atan_r = atan_malej(iloraz_staly(licznik, mianownik), blad);

    std::uint64_t blad_pi = 0;
    const bool z_pi = k > 32 || oktant != 0;
    const StalyPrzecinek pi_4 = z_pi ? pi_czwarte(n, blad_pi) : StalyPrzecinek(n);
    StalyPrzecinek kat(n);  // atan(c), then atan(t)
    if (k > 32) {
        kat = pi_4;
        blad += blad_pi;
        if (k < 64) zmniejsz(kat, atan_ulamka(64 - k, 64 + k, n, blad));
    } else if (k > 0) {
        kat = atan_ulamka(k, 64, n, blad);
    }
    if (r_ujemne) zmniejsz(kat, atan_r);  // atan(c) - |atan(r)| = atan(t) > 0
    else zwieksz(kat, atan_r);
    if (oktant == 0) return kat;
    StalyPrzecinek wynik = pi_4;
    pomnoz_przez(wynik, oktant == 2 ? 4 : 2);
    blad += (oktant == 2 ? 4 : 2) * blad_pi;
    if (oktant == 3) zwieksz(wynik, kat);
    else zmniejsz(wynik, kat);
    return wynik;
}

// Whether one level of n limbs settles |atan2| as kat_wielki takes it: then wynik is
// the double nearest to it.
inline bool kat_na_poziomie(double mala, double duza, int oktant, int n, double& wynik) {
    std::uint64_t blad = 0;
    const StalyPrzecinek kat = kat_wielki(mala, duza, oktant, n, blad);
    return zaokraglona_stala(kat, blad, wynik);
}

// |atan2| as kat_wielki takes it, correctly rounded: first at n = 6 limbs (F = 160 bits
// of fraction), then at twice the fraction each level.
//
// The loop ends within najwiecej_czlonow_stalej limbs: 6, 11, 21, 41 and 81. No theorem bounds
// how near the argument of two doubles comes to a midpoint, but a level of F bits
// settles it unless it lies within 2E 2^-F of one, E about 15 F ulps: at 81 limbs (F =
// 2560), under 2^17 units of 2^-2560, so within 2^-2400 of a double's ulp. There are
// fewer than 2^112 arguments here (two 53-bit significands, 57 exponent differences,
// four octants); were they strewn at random, the nearest would be some 2^-112 ulp from a
// midpoint, and those built next to one on purpose (2^-105 ulp, next to pi/2) take two
// levels. Past the bound, which only an argument nearer a midpoint than anything known
// or expected could reach, or arithmetic gone wrong (a compiler that reordered an exact
// step), the program stops rather than loop.
OSOBNA double kat_dokladny(double mala, double duza, int oktant) {
    double wynik;
    for (int n = 6; n <= najwiecej_czlonow_stalej; n = 2 * n - 1)
        if (kat_na_poziomie(mala, duza, oktant, n, wynik)) return wynik;
    std::abort();
}

// ---------------------------------------------------------------- the argument, the rest

// ay / ax rounded to the nearest double, ties towards zero, for 0 < ay < 2^-55 ax: the
// double nearest to atan(ay / ax), which is below the quotient by less than a third of
// its cube, far less than the quotient's distance to any midpoint that is not itself.
// IEEE's quotient breaks ties to even; a tie is possible only in the subnormal range.
OSOBNA double maly_kat(double ay, double ax) {
    const double q = ay / ax;
    if (q == 0 || q > DBL_MIN) return q;
    // Is ay / ax exactly the midpoint below q, (2n - 1) 2^-1075 with q = n 2^-1074?
    // With ay = my 2^ey, ax = mx 2^ex: my 2^(ey - ex + 1075) == (2n - 1) mx, exactly.
    int ey, ex;
    const double my = znaczaca(ay, ey), mx = znaczaca(ax, ex);
    const int s = ey - ex + 1075;  // in [0, 54) when n >= 1: q >= 2^-1074 / 2 only then
    if (s < 0) return q;
    const double nieparzysta = 2 * (q * potega_dwojki(1022) * 0x1p52) - 1;
    double p, e;
    iloczyn_z_bledem(nieparzysta, mx, p, e);
    if (p == my * potega_dwojki(s) && e == 0) return std::nextafter(q, 0.0);
    return q;
}

// z with finite nonzero parts reduced for the paths of the argument: 0 < mala <= duza,
// both normal (scaled together by a power of two where either is outside [2^-450,
// 2^450]), and the octant; false where mala < 2^-55 duza, which the paths do not take.
struct Zredukowana {
    double mala, duza;
    int oktant;
};

// Fills w for z with finite nonzero parts; false where ilogb(mala) <= ilogb(duza) - 56,
// so only for ratios below 2^-55 (from 2^-56 up it may be either).
inline bool zredukuj(Zespolona z, Zredukowana& w) {
    const double ax = std::fabs(z.re), ay = std::fabs(z.im);
    const bool nad_przekatna = ay > ax;
    const double duza = nad_przekatna ? ay : ax, mala = nad_przekatna ? ax : ay;
    w.oktant = nad_przekatna + 2 * ujemna(z.re);
    int wd, wm;
    const double md = znaczaca(duza, wd), mm = znaczaca(mala, wm);
    if (wm - wd <= -56) return false;
    if (mala >= 0x1p-450 && duza <= 0x1p450) w.mala = mala, w.duza = duza;
    else w.mala = mm * potega_dwojki(wm - wd), w.duza = md;  // mala' >= 2^-55: exact
    return true;
}

// The argument of z that the inlined fast path did not settle: Annex F's special
// values, the arguments of tiny ratios, the scaled fast path, the fixed point.
OSOBNA double argument_trudny(Zespolona z) {
    const double x = z.re, y = z.im;
    if (std::isnan(x) || std::isnan(y)) return jedna_nan(x + y);
    const bool lewa = ujemna(x);  // -0 counts as left: atan2(+-0, -0) = +-pi
    if (y == 0) return std::copysign(lewa ? pi.hi : 0.0, y);
    if (std::isinf(x) && std::isinf(y)) return std::copysign(lewa ? 0x1.2d97c7f3321d2p+1 : pi.hi / 4, y);
    if (x == 0 || std::isinf(y)) return std::copysign(pi_przez_2.hi, y);
    if (std::isinf(x)) return std::copysign(lewa ? pi.hi : 0.0, y);
    Zredukowana w;
    if (!zredukuj(z, w)) {
        // t = mala / duza < 2^-55. In the first octant the quotient rounded (maly_kat). In
        // the others the argument is K -+ atan(t) with atan(t) < t < 2^-55: K.lo is 0.5515
        // of K.hi's half-gap (2^-53 for pi/2, 2^-52 for pi), t at most 0.25 of it (0.125
        // next to pi), so the argument lies strictly between K.hi and its upper midpoint.
        const double ax = std::fabs(x), ay = std::fabs(y);
        if (w.oktant == 0) return std::copysign(maly_kat(ay, ax), y);
        return std::copysign(K_oktantu[w.oktant].hi, y);
    }
    const double szybki = kat_szybki_wybrany(z_fma_tutaj(), w.mala, w.duza, w.oktant);
    if (szybki == szybki) return std::copysign(szybki, y);
    return std::copysign(kat_dokladny(w.mala, w.duza, w.oktant), y);
}

}  // namespace wnetrze

// |z|, the double nearest to sqrt(re^2 + im^2), ties to even, over the whole range:
// infinite only where the exact modulus reaches DBL_MAX + half an ulp; hypot's rules
// for infinities (infinite even with a NaN) and NaNs.
inline double modul(Zespolona z) {
    using namespace wnetrze;
    // std::max(a, b) is a < b ? b : a, and std::min(b, a) a < b ? a : b: the swap on a < b,
    // NaNs included, without a branch to mispredict on pairs in random order. The copy of
    // b, held apart, keeps GCC from seeing one condition in both and branching on it.
    const double a = std::fabs(z.re), b = std::fabs(z.im);
    double b_osobno = b;
    ZAOKRAGLONY(b_osobno);
    const double x = std::max(a, b), y = std::min(b_osobno, a);
    if (y >= 0x1p-450 && x <= 0x1p450) {  // neither zero, infinite nor NaN
        const double m = modul_szybki_wybrany(z_fma_tutaj(), x, y);
        if (m == m) return m;
    } else if (x <= DBL_MAX && (y == 0 || pole_wykladnika(x) - pole_wykladnika(y) > 60)) {
        // Exponent fields 61 apart or more: y < 2^-60 x (the more so for a subnormal y),
        // and sqrt(x^2 + y^2) < x (1 + 2^-121), far inside x's rounding interval.
        return x;
    }
    return modul_trudny(x, y);
}

// The argument of z, atan2(im, re) in [-pi, pi], correctly rounded, with C's Annex F
// rules for signed zeros, infinities and NaNs.
inline double argument(Zespolona z) {
    using namespace wnetrze;
    const double ax = std::fabs(z.re), ay = std::fabs(z.im);
    // std::max(ax, ay) is ax < ay ? ay : ax, and std::min(ay, ax) ax < ay ? ax : ay: the
    // choice on ay > ax, NaNs included, without a branch to mispredict on pairs in random
    // order; the copy of ay, held apart, as in modul.
    double ay_osobno = ay;
    ZAOKRAGLONY(ay_osobno);
    const double duza = std::max(ax, ay), mala = std::min(ay_osobno, ax);
    const int oktant = (ay > ax) + 2 * ujemna(z.re);
    if (mala >= 0x1p-450 && duza <= 0x1p450) {  // neither zero, infinite nor NaN
        const double kat = kat_szybki_wybrany(z_fma_tutaj(), mala, duza, oktant);
        if (kat == kat) return std::copysign(kat, z.im);
    } else if (mala > 0 && duza <= DBL_MAX && pole_wykladnika(duza) - pole_wykladnika(mala) > 56) {
        // Exponent fields 57 apart or more: t = mala / duza < 2^-55, as argument_trudny
        // takes it, where the first octant's result is the quotient rounded.
        const double q = mala / duza;
        if (oktant == 0 && !(q == 0 || q > DBL_MIN)) return std::copysign(maly_kat(ay, ax), z.im);
        return std::copysign(oktant == 0 ? q : K_oktantu[oktant].hi, z.im);
    }
    return argument_trudny(z);
}

BEZ_KONTRAKCJI_KONIEC
