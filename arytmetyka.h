// Arithmetic on complex numbers: pure functions, no input or output.
//
// Products and quotients of finite numbers are correctly rounded, part by part: each
// part is the double nearest to the exact result, ties to even, over the whole range
// of doubles, subnormal results included. Every part is a quotient of two sums of two
// products (a product's denominator is 1*1). Each product is split exactly into two
// doubles and a power of two, so nothing overflows or underflows on the way;
// the result is rounded by comparing the exact quotient with the midpoints between
// neighbouring doubles, exactly. Infinities and NaNs follow C's Annex G.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <utility>

// Every product and sum below must round to double on its own: the exact error terms
// rest on it. So evaluation in extended precision (the x87) is refused, and so is
// -ffast-math; contraction into fused multiply-adds is turned off for this header
// alone, whatever the flags of the file that includes it.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "arytmetyka.h needs doubles evaluated as doubles (FLT_EVAL_METHOD 0: SSE2, not the x87)"
#endif
#if defined(__FAST_MATH__)
#error "arytmetyka.h needs IEEE 754 arithmetic: build it without -ffast-math"
#endif
#if defined(__clang__)
#pragma float_control(push)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

// One complex number: real part first, then imaginary part.
struct Zespolona {
    double re;
    double im;
};

namespace dokladnie {

// s + e == a + b exactly, s the rounded sum (Knuth's two-sum); needs a finite sum.
// T is a double, or a pair of them (see Para) taken lane by lane.
template <class T>
inline void suma_z_bledem(T a, T b, T& s, T& e) {
    s = a + b;
    T b_w_s = s - a;
    e = (a - (s - b_w_s)) + (b - b_w_s);
}

// x == hi + lo exactly, each half with at most 26 significant bits (Veltkamp's split);
// needs |x| below 2^995, so that the scaled copy cannot overflow.
template <class T>
inline void rozdziel(T x, T& hi, T& lo) {
    const T skalowana = 134217729.0 * x;  // 2^27 + 1
    hi = skalowana - (skalowana - x);
    lo = x - hi;
}

// p + e == a * b exactly, p the rounded product (Dekker's product), from +, - and *
// alone: a C library's fma is not exact everywhere. Needs |a|, |b| below 2^995 and
// every partial product above the subnormal range.
inline void iloczyn_z_bledem(double a, double b, double& p, double& e) {
    p = a * b;
    double ah, al, bh, bl;
    rozdziel(a, ah, al);
    rozdziel(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;  // each product exact
}

// 2^k exactly, for k in [-1022, 1023]; multiplying by it is exact when the result
// stays normal, and cheaper than a call of std::scalbn.
inline double potega_dwojki(int k) {
    const std::uint64_t bity = static_cast<std::uint64_t>(k + 1023) << 52;
    double x;
    std::memcpy(&x, &bity, sizeof x);
    return x;
}

// x != 0 split exactly into its significand, returned in [1, 2), and w = ilogb(x);
// by its bits where x is normal, which is cheaper than ilogb and scalbn.
inline double znaczaca(double x, int& w) {
    std::uint64_t bity;
    std::memcpy(&bity, &x, sizeof x);
    const int pole_wykladnika = static_cast<int>((bity >> 52) & 0x7FF);
    if (pole_wykladnika == 0) {  // subnormal
        w = std::ilogb(x);
        return std::scalbn(x, -w);
    }
    w = pole_wykladnika - 1023;
    bity = (bity & 0x800FFFFFFFFFFFFFu) | (std::uint64_t{1023} << 52);
    std::memcpy(&x, &bity, sizeof x);
    return x;
}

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

    void zmien_znak() {
        for (int i = 0; i < n; ++i) czesc[i] = -czesc[i];
    }
};

// An exact product x*y = (p + e) * 2^w with |p + e| in [1, 4); p == 0 for zero.
struct Iloczyn {
    double p = 0, e = 0;
    int w = 0;
};

inline Iloczyn iloczyn_dokladny(double x, double y) {
    Iloczyn t;
    if (x == 0 || y == 0) return t;
    int wx, wy;
    const double mx = znaczaca(x, wx), my = znaczaca(y, wy);
    iloczyn_z_bledem(mx, my, t.p, t.e);
    t.w = wx + wy;
    return t;
}

// One term of an exact sum: (czesc[0] + ... + czesc[n-1]) * 2^w, the parts adding up
// to between 1/2 and 16 in magnitude, their lowest bits no more than 2^-220 below that.
struct Wyraz {
    double czesc[6];
    int n = 0;
    int w = 0;
};

// An exact sum as m * 2^w: m within a few ulps, with the exact sign (0 for exactly 0).
struct Wartosc {
    int znak;
    double m;
    int w;
};

// The sum of up to four terms, of any scales. Terms within 2^300 of each other are
// added exactly at one scale; a group more than 2^300 below the one above it is
// smaller than that group's lowest bit, so it only counts when the group above is
// exactly zero.
inline Wartosc suma(Wyraz* wyrazy, int n) {
    for (int i = 1; i < n; ++i)  // largest scale first
        for (int j = i; j > 0 && wyrazy[j - 1].w < wyrazy[j].w; --j) std::swap(wyrazy[j - 1], wyrazy[j]);
    for (int poczatek = 0; poczatek < n;) {
        // A group spans at most 900 binades; its top sits at 2^500 to stay in range.
        const int skala = wyrazy[poczatek].w - 500;
        Rozwiniecie grupa;
        int koniec = poczatek;
        do {
            for (int k = 0; k < wyrazy[koniec].n; ++k)
                grupa.dodaj(wyrazy[koniec].czesc[k] * potega_dwojki(wyrazy[koniec].w - skala));
            ++koniec;
        } while (koniec < n && wyrazy[koniec - 1].w - wyrazy[koniec].w <= 300);
        if (grupa.znak() != 0) return {grupa.znak(), grupa.przyblizenie(), skala};
        poczatek = koniec;
    }
    return {0, 0.0, 0};
}

// The exact value (licznik[0] + licznik[1]) / (mianownik[0] + mianownik[1]) of one
// part of a product or quotient; the denominator is positive.
struct Ulamek {
    Iloczyn licznik[2];
    Iloczyn mianownik[2];
};

// Writes the nonzero products of a sum as terms; returns how many.
inline int jako_wyrazy(const Iloczyn (&iloczyny)[2], Wyraz* wyrazy) {
    int n = 0;
    for (const Iloczyn& t : iloczyny)
        if (t.p != 0) wyrazy[n++] = {{t.p, t.e}, 2, t.w};
    return n;
}

// licznik - M * mianownik, exactly in sign and to within a few ulps in size, for
// M = q + kierunek * 2^w_polowy and a double q >= 0; kierunek is -1, 0 or 1. With
// kierunek = +-1, M is the midpoint between q and its neighbour on that side.
inline Wartosc reszta(const Ulamek& u, double q, int kierunek, int w_polowy) {
    int wM = w_polowy;
    const double qm = q > 0 ? znaczaca(q, wM) : 0.0;
    const double hm = kierunek == 0 ? 0.0 : kierunek * potega_dwojki(w_polowy - wM);
    Wyraz wyrazy[4];
    int n = jako_wyrazy(u.licznik, wyrazy);
    for (const Iloczyn& t : u.mianownik) {
        if (t.p == 0) continue;
        Wyraz& r = wyrazy[n++];
        iloczyn_z_bledem(qm, t.p, r.czesc[0], r.czesc[1]);
        iloczyn_z_bledem(qm, t.e, r.czesc[2], r.czesc[3]);
        r.czesc[4] = hm * t.p;  // exact: hm is a power of two
        r.czesc[5] = hm * t.e;
        for (double& c : r.czesc) c = -c;
        r.n = 6;
        r.w = wM + t.w;
    }
    return suma(wyrazy, n);
}

// The sign of licznik - M * mianownik, exactly, for M as in reszta.
inline int porownaj(const Ulamek& u, double q, int kierunek, int w_polowy) {
    return reszta(u, q, kierunek, w_polowy).znak;
}

// The exponent of the gap between q >= 0 and the next double above it.
inline int wykladnik_luki(double q) { return q < DBL_MIN ? -1074 : std::ilogb(q) - 52; }

inline bool nieparzysta(double q) {
    std::uint64_t bity;
    std::memcpy(&bity, &q, sizeof bity);
    return bity & 1;
}

// Whether q > 0 is surely the double nearest to u's value: the exact remainder puts the
// value well inside q's rounding interval. This settles most quotients with one exact
// sum instead of two.
inline bool w_granicach_zaokraglenia(const Ulamek& u, const Wartosc& dzielnik, double q) {
    const Wartosc r = reszta(u, q, 0, 0);
    if (r.znak == 0) return true;  // exact
    const int w_polowy = (r.znak > 0 ? wykladnik_luki(q) : wykladnik_luki(std::nextafter(q, 0.0))) - 1;
    // The value is q + r / mianownik: |r / mianownik| = iloraz * 2^wykladnik, against half the gap.
    const double iloraz = std::fabs(r.m / dzielnik.m);
    const int wykladnik = r.w - dzielnik.w - w_polowy;
    const int rzad = std::ilogb(iloraz) + wykladnik;
    return rzad < -1 || (rzad <= 0 && std::ldexp(iloraz, wykladnik) < 0.999999);
}

// The double nearest to u's value for a q >= 0 within a few ulps of it: q moves across
// midpoints until both neighbours are farther away; ties go to even.
inline double najblizsza(const Ulamek& u, double q) {
    for (;;) {
        if (std::isinf(q)) {
            // Past the largest double, from the midpoint 2^1024 - 2^970 on, is infinity.
            if (porownaj(u, DBL_MAX, +1, 970) >= 0) return q;
            q = DBL_MAX;
        }
        const int przy_gornej = porownaj(u, q, +1, wykladnik_luki(q) - 1);
        if (przy_gornej > 0 || (przy_gornej == 0 && nieparzysta(q))) {
            q = std::nextafter(q, INFINITY);
            continue;
        }
        if (q == 0) return q;
        const double nizsza = std::nextafter(q, 0.0);
        const int przy_dolnej = porownaj(u, q, -1, wykladnik_luki(nizsza) - 1);
        if (przy_dolnej < 0 || (przy_dolnej == 0 && nieparzysta(q))) {
            q = nizsza;
            continue;
        }
        return q;
    }
}

// The double nearest to u's value, ties to even, for a nonzero numerator whose exact
// sum is licznik.
inline double zaokraglij(Ulamek u, const Wartosc& licznik) {
    Wyraz mianownik[2];
    const Wartosc dzielnik = suma(mianownik, jako_wyrazy(u.mianownik, mianownik));

    // Work on the magnitude; the sign goes back on at the end.
    const double znak = licznik.znak < 0 ? -1.0 : 1.0;
    if (licznik.znak < 0)
        for (Iloczyn& t : u.licznik) t.p = -t.p, t.e = -t.e;
    const double m = std::fabs(licznik.m / dzielnik.m);  // the value is m * 2^w, to a few ulps
    const int w = licznik.w - dzielnik.w;
    const int wykladnik = std::ilogb(m) + w;
    if (wykladnik > 1024) return znak * INFINITY;
    if (wykladnik < -1077) return znak * 0.0;  // below half the least subnormal
    const double q = std::scalbn(m, w);
    if (q > 0 && q <= DBL_MAX && w_granicach_zaokraglenia(u, dzielnik, q)) return znak * q;
    return znak * najblizsza(u, q);
}

// A part whose exact value is zero takes the sign that plain arithmetic gives a sum of
// zero products; products that cancel exactly give +0.
inline double zero(double zwykla_suma) { return zwykla_suma == 0 ? zwykla_suma : 0.0; }

// The double nearest to (x1*y1 + x2*y2) / (z1*z1 + z2*z2), for finite inputs and a
// positive denominator.
inline double czesc(double x1, double y1, double x2, double y2, double z1, double z2) {
    Ulamek u{{iloczyn_dokladny(x1, y1), iloczyn_dokladny(x2, y2)},
             {iloczyn_dokladny(z1, z1), iloczyn_dokladny(z2, z2)}};
    Wyraz wyrazy[2];
    const Wartosc licznik = suma(wyrazy, jako_wyrazy(u.licznik, wyrazy));
    if (licznik.znak == 0) return zero(x1 * y1 + x2 * y2);
    return zaokraglij(u, licznik);
}

inline bool skonczona(Zespolona z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// Annex G's box around an infinity: an infinite part becomes +-1, a finite one +-0.
inline void do_pudelka(double& x) { x = std::copysign(std::isinf(x) ? 1.0 : 0.0, x); }

// A NaN part becomes a zero of the same sign.
inline void nan_na_zero(double& x) {
    if (std::isnan(x)) x = std::copysign(0.0, x);
}

// Multiplication with infinities or NaNs, after the example code of C's Annex G.5.1:
// an infinite factor times a nonzero one is infinite, never NaN + NaN j.
inline Zespolona iloczyn_niesk(Zespolona z, Zespolona w) {
    double a = z.re, b = z.im, c = w.re, d = w.im;
    double ac = a * c, bd = b * d, ad = a * d, bc = b * c;
    double x = ac - bd, y = ad + bc;
    if (std::isnan(x) && std::isnan(y)) {
        bool licz_ponownie = false;
        if (std::isinf(a) || std::isinf(b)) {
            do_pudelka(a), do_pudelka(b), nan_na_zero(c), nan_na_zero(d);
            licz_ponownie = true;
        }
        if (std::isinf(c) || std::isinf(d)) {
            do_pudelka(c), do_pudelka(d), nan_na_zero(a), nan_na_zero(b);
            licz_ponownie = true;
        }
        if (!licz_ponownie &&
            (std::isinf(ac) || std::isinf(bd) || std::isinf(ad) || std::isinf(bc))) {
            nan_na_zero(a), nan_na_zero(b), nan_na_zero(c), nan_na_zero(d);
            licz_ponownie = true;
        }
        if (licz_ponownie) {
            x = INFINITY * (a * c - b * d);
            y = INFINITY * (a * d + b * c);
        }
    }
    return {x, y};
}

// Division with infinities, NaNs or a zero divisor, after the example code of C's
// Annex G.5.1: nonzero / zero and infinite / finite are infinite, finite / infinite
// is zero, also where the example's 0 * (a*c + b*d) would overflow into NaN.
inline Zespolona iloraz_niesk(Zespolona z, Zespolona w) {
    double a = z.re, b = z.im, c = w.re, d = w.im;
    int skala = 0;
    double logb_w = std::logb(std::fmax(std::fabs(c), std::fabs(d)));
    if (std::isfinite(logb_w)) {
        skala = static_cast<int>(logb_w);
        c = std::scalbn(c, -skala);
        d = std::scalbn(d, -skala);
    }
    double mianownik = c * c + d * d;
    double x = std::scalbn((a * c + b * d) / mianownik, -skala);
    double y = std::scalbn((b * c - a * d) / mianownik, -skala);
    if (std::isnan(x) && std::isnan(y)) {
        if (mianownik == 0.0 && (!std::isnan(a) || !std::isnan(b))) {
            x = std::copysign(INFINITY, c) * a;
            y = std::copysign(INFINITY, c) * b;
        } else if ((std::isinf(a) || std::isinf(b)) && std::isfinite(c) && std::isfinite(d)) {
            do_pudelka(a), do_pudelka(b);
            x = INFINITY * (a * c + b * d);
            y = INFINITY * (b * c - a * d);
        } else if (std::isinf(logb_w) && logb_w > 0.0 && std::isfinite(a) && std::isfinite(b)) {
            // A zero with the sign of each sum; the sums of two huge parts may overflow,
            // which keeps their sign, where 0 * inf would be NaN.
            do_pudelka(c), do_pudelka(d);
            x = std::copysign(0.0, a * c + b * d);
            y = std::copysign(0.0, b * c - a * d);
        }
    }
    return {x, y};
}


// ---------------------------------------------------------------- the fast path
//
// Almost every part is decided long before the exact machinery above has the whole
// sum. Here it is computed in double-double, with a bound on its error, and returned
// at once where no rounding boundary lies within that bound: that is the first level,
// short and without branches, which takes both parts of a product or quotient side by
// side. A part it cannot settle goes to a second level, which also splits the sum of
// the two error terms, for products that cancel; what that cannot settle either,
// near-midpoints and exact ties, goes to czesc above.
//
// The bounds hold where every product of the inputs has an exact error term
// (dokladne), and where a result is at least 2^-968 (2^-900 for a quotient), so that
// the half-gaps next to it are normal doubles. Overflow needs no check of its own: a
// factor too large to split, or a product or sum that overflows, makes an infinity or a
// NaN of the result or of its bound, and those are never settled. A part a level does
// not settle comes back as NaN, which the exact value of finite inputs never is;
// infinite and NaN inputs reach Annex G's rules through the same door. u is 2^-53.

inline std::uint64_t bity(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double z_bitow(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

constexpr double nie_rozstrzygniete = NAN;

// The double nearest to a value within blad of h + l (|l| at most half the gap next to
// h), where that is certain: the value lies strictly inside h's rounding interval.
// Otherwise NaN, and NaN too where |h| < 2^-968, below which the half-gaps are not
// normal doubles.
inline double rozstrzygnij(double h, double l, double blad) {
    const double potega = z_bitow(bity(h) & 0x7FF0000000000000u);  // 2^k <= |h| < 2^(k+1)
    // Half the gap on either side of h; at a power of two, the narrower one below it.
    const double pol_luki = potega * (std::fabs(h) == potega ? 0x1p-54 : 0x1p-53);
    // Rounded sums are monotonic: fl(|l| + blad) < pol_luki implies |l| + blad < pol_luki.
    return potega >= 0x1p-968 && std::fabs(l) + blad < pol_luki ? h : nie_rozstrzygniete;
}

// The bound of a quotient h of a numerator nh, or infinity where it does not hold:
// unless |nh| >= 2^-959 and 2^-900 <= |h| < 2^990 (see iloraz_przyblizenia).
inline double blad_ilorazu(double nh, double h, double blad) {
    const double q = std::fabs(h);
    return std::fabs(nh) >= 0x1p-959 && q >= 0x1p-900 && q < 0x1p990 ? blad : INFINITY;
}

// Whether Dekker's product of x and y is exact: it is at least 2^-968 in magnitude, so
// that the lowest bits of its factors make at least 2^-1074, or it has a zero factor.
inline bool dokladny(double x, double y) {
    return std::fabs(x * y) >= 0x1p-968 || x == 0 || y == 0;
}

// The first level is worth what it is only inlined whole into its caller.
#if defined(__GNUC__)
#define WPLECIONA __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#define WPLECIONA __forceinline
#else
#define WPLECIONA inline
#endif

// Two doubles side by side, one in each lane, for the two parts that take the same
// steps: one SSE2 instruction does both where the compiler has vector types. Elsewhere,
// or with ARYTMETYKA_BEZ_WEKTOROW defined (the tests build both), a plain pair, whose
// functions below take the lanes one by one through the functions for doubles above.
#if defined(__GNUC__) && !defined(ARYTMETYKA_BEZ_WEKTOROW)
typedef double Para __attribute__((vector_size(16)));
typedef std::uint64_t BityPary __attribute__((vector_size(16)));

inline Para modul(Para x) { return (Para)((BityPary)x & 0x7FFFFFFFFFFFFFFFu); }

// rozstrzygnij above, in both lanes at once.
inline Para rozstrzygnij(Para h, Para l, Para blad) {
    const Para potega = (Para)((BityPary)h & 0x7FF0000000000000u);
    const Para pol_luki = potega * (modul(h) == potega ? 0x1p-54 : 0x1p-53);
    return ((potega >= 0x1p-968) & (modul(l) + blad < pol_luki)) ? h : nie_rozstrzygniete;
}

// blad_ilorazu above, in both lanes at once.
inline Para blad_ilorazu(Para nh, Para h, Para blad) {
    const Para q = modul(h);
    return ((modul(nh) >= 0x1p-959) & (q >= 0x1p-900) & (q < 0x1p990)) ? blad : INFINITY;
}

// dokladny above, for both lanes of two pairs of factors.
inline bool dokladne(Para x1, Para y1, Para x2, Para y2) {
    const auto tak = ((modul(x1 * y1) >= 0x1p-968) | (x1 == 0) | (y1 == 0)) &
                     ((modul(x2 * y2) >= 0x1p-968) | (x2 == 0) | (y2 == 0));
    return tak[0] & tak[1];
}

inline bool rozstrzygniete(Para r) {
    const auto nan = r != r;
    return !(nan[0] | nan[1]);
}
#else
struct Para {
    double x[2];
    double operator[](int i) const { return x[i]; }
};
inline Para operator+(Para a, Para b) { return {a[0] + b[0], a[1] + b[1]}; }
inline Para operator+(Para a, double b) { return {a[0] + b, a[1] + b}; }
inline Para operator-(Para a, Para b) { return {a[0] - b[0], a[1] - b[1]}; }
inline Para operator*(Para a, Para b) { return {a[0] * b[0], a[1] * b[1]}; }
inline Para operator*(Para a, double b) { return {a[0] * b, a[1] * b}; }
inline Para operator*(double a, Para b) { return {a * b[0], a * b[1]}; }
inline Para modul(Para x) { return {std::fabs(x[0]), std::fabs(x[1])}; }

inline Para rozstrzygnij(Para h, Para l, Para blad) {
    return {rozstrzygnij(h[0], l[0], blad[0]), rozstrzygnij(h[1], l[1], blad[1])};
}

inline Para blad_ilorazu(Para nh, Para h, Para blad) {
    return {blad_ilorazu(nh[0], h[0], blad[0]), blad_ilorazu(nh[1], h[1], blad[1])};
}

inline bool dokladne(Para x1, Para y1, Para x2, Para y2) {
    return dokladny(x1[0], y1[0]) && dokladny(x1[1], y1[1]) && dokladny(x2[0], y2[0]) && dokladny(x2[1], y2[1]);
}

inline bool rozstrzygniete(Para r) { return !std::isnan(r[0]) && !std::isnan(r[1]); }
#endif
inline double modul(double x) { return std::fabs(x); }

// A factor (a double or a pair) with its halves, split once for all its products.
template <class T>
struct Czynnik {
    T x, hi, lo;
    explicit Czynnik(T wartosc) : x(wartosc) { rozdziel(x, hi, lo); }
};

// p + e == a.x * b.x exactly, lane by lane, where dokladny holds; b may be one double
// for both lanes.
template <class T, class U>
inline void iloczyn_z_bledem(const Czynnik<T>& a, const Czynnik<U>& b, T& p, T& e) {
    p = a.x * b.x;
    e = ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo;
}

// An exact sum known as h + l, |l| at most half the gap next to h, off by at most blad;
// zwykla is the sum as plain arithmetic rounds it, for the sign of an exact zero.
template <class T>
struct Przyblizenie {
    T h, l, blad, zwykla;
};

// A bound on a rounding error of at most (2u + u^2) m, where m is fl(fl(|x| + |y|) +
// |z|) for the terms that were rounded: 2^-51 m is at least 4u(1 - u)^2 times their
// exact sum, which is more; DBL_TRUE_MIN covers the product rounding down where it is
// subnormal.
template <class T>
inline T blad_zaokraglen(T m) { return 0x1p-51 * m + DBL_TRUE_MIN; }

// First level: p1 + e1 + p2 + e2, two exact products, in double-double; enough unless
// p1 and p2 cancel. With s + t == p1 + p2 exactly, only c = t + (e1 + e2) rounds, twice,
// so the error is at most u|e1 + e2| + u|fl(e1 + e2) + t| <= (2u + u^2)(|t| + |e1| + |e2|).
template <class T>
inline Przyblizenie<T> suma_iloczynow(T p1, T e1, T p2, T e2) {
    Przyblizenie<T> r;
    T t;
    suma_z_bledem(p1, p2, r.zwykla, t);
    suma_z_bledem(r.zwykla, t + (e1 + e2), r.h, r.l);
    r.blad = blad_zaokraglen((modul(t) + modul(e1)) + modul(e2));
    return r;
}

// Second level, for p1 and p2 that cancel, so that s is no larger than the error
// terms: three two-sums make the sum s + t + e1 + e2 == h0 + w + t + v exactly, and only
// (w + t) + v rounds, with |w|, |t| and |v| at most u times |h0|, |s| and |e1 + e2|.
// Where w, t and v are all zero, h + l is the exact sum, and blad is 0.
inline Przyblizenie<double> suma_iloczynow_dokladniej(double p1, double e1, double p2, double e2) {
    Przyblizenie<double> r;
    double t, u, v, h0, w;
    suma_z_bledem(p1, p2, r.zwykla, t);
    suma_z_bledem(e1, e2, u, v);
    suma_z_bledem(r.zwykla, u, h0, w);
    suma_z_bledem(h0, (w + t) + v, r.h, r.l);
    const double male = (std::fabs(w) + std::fabs(t)) + std::fabs(v);
    r.blad = male == 0 ? 0.0 : blad_zaokraglen(male);
    return r;
}

// rozstrzygnij for a value known as p; an exact p needs no rounding.
inline double rozstrzygnij(const Przyblizenie<double>& p) {
    if (p.blad == 0) return p.h == 0 ? zero(p.zwykla) : p.h;
    return rozstrzygnij(p.h, p.l, p.blad);
}

// z * w by the first level: (re, im), each correctly rounded, or NaN where not sure.
WPLECIONA Para iloczyn_szybki(Zespolona z, Zespolona w) {
    // The lanes: the real part a*c - b*d, the imaginary part a*d + b*c.
    const Czynnik<Para> a(Para{z.re, z.re}), cd(Para{w.re, w.im});
    const Czynnik<Para> b(Para{z.im, z.im}), dc(Para{-w.im, w.re});
    Para p1, e1, p2, e2;
    iloczyn_z_bledem(a, cd, p1, e1);
    iloczyn_z_bledem(b, dc, p2, e2);
    const Przyblizenie<Para> s = suma_iloczynow(p1, e1, p2, e2);
    const Para wynik = rozstrzygnij(s.h, s.l, s.blad);
    return dokladne(a.x, cd.x, b.x, dc.x) ? wynik : Para{nie_rozstrzygniete, nie_rozstrzygniete};
}

// The four exact products of the parts of z = a + bj and w = c + dj, one by one.
struct Iloczyny {
    Czynnik<double> a, b, c, d;
    double ac, ac_e, bd, bd_e, ad, ad_e, bc, bc_e;

    Iloczyny(Zespolona z, Zespolona w) : a(z.re), b(z.im), c(w.re), d(w.im) {
        iloczyn_z_bledem(a, c, ac, ac_e);
        iloczyn_z_bledem(b, d, bd, bd_e);
        iloczyn_z_bledem(a, d, ad, ad_e);
        iloczyn_z_bledem(b, c, bc, bc_e);
    }

    // Whether every one of them is exact.
    bool dokladne() const {
        return dokladny(a.x, c.x) && dokladny(b.x, d.x) && dokladny(a.x, d.x) && dokladny(b.x, c.x);
    }
};

// The parts of z * w that the first level left as NaN, by the second level, or NaN
// where it is not sure either.
inline Zespolona iloczyn_dokladniej(Zespolona z, Zespolona w, Zespolona wynik) {
    const Iloczyny i(z, w);
    if (!i.dokladne()) return wynik;
    if (std::isnan(wynik.re)) wynik.re = rozstrzygnij(suma_iloczynow_dokladniej(i.ac, i.ac_e, -i.bd, -i.bd_e));
    if (std::isnan(wynik.im)) wynik.im = rozstrzygnij(suma_iloczynow_dokladniej(i.ad, i.ad_e, i.bc, i.bc_e));
    return wynik;
}

// The parts of z * w that the first level left as NaN: Annex G's rules for infinities
// and NaNs, the second level where it can, the exact machinery for the rest.
inline Zespolona iloczyn_trudny(Zespolona z, Zespolona w, Zespolona wynik) {
    if (!skonczona(z) || !skonczona(w)) return iloczyn_niesk(z, w);
    wynik = iloczyn_dokladniej(z, w, wynik);
    if (std::isnan(wynik.re)) wynik.re = czesc(z.re, w.re, -z.im, w.im, 1, 0);
    if (std::isnan(wynik.im)) wynik.im = czesc(z.re, w.im, z.im, w.re, 1, 0);
    return wynik;
}

// The denominator of a quotient by w = c + dj, c^2 + d^2 as Dh + Dl by the first level,
// which is enough for a sum of two squares: its t, e1 and e2 are at most u(2 + u)D
// together, so Dh + Dl is within 4.01u^2 D of D. Dh is split for the remainder.
struct Mianownik {
    Czynnik<double> dh;
    double dl, odwrotnosc;

    explicit Mianownik(const Przyblizenie<double>& m) : dh(m.h), dl(m.l), odwrotnosc(1 / m.h) {}
    explicit Mianownik(const Czynnik<Para>& cd) : Mianownik(suma_kwadratow(cd)) {}

    static Przyblizenie<double> suma_kwadratow(const Czynnik<Para>& cd) {
        Para kwadraty, bledy;
        iloczyn_z_bledem(cd, cd, kwadraty, bledy);
        return suma_iloczynow(kwadraty[0], bledy[0], kwadraty[1], bledy[1]);
    }
};

// n / D for a numerator n from either level, lane by lane: h + l within blad, and
// blad infinite where this bound does not hold.
//
// The bound. q1 = fl(Nh * fl(1/Dh)) is Nh/Dh (1 + t1), |t1| <= 2.01u, so pi = fl(q1 Dh)
// lies within [Nh/2, 2 Nh] and Nh - pi is exact (Sterbenz); with pi + rho == q1 Dh
// exactly, R = (Nh + Nl) - q1 (Dh + Dl) is found as fl(fl(fl((Nh - pi) - rho) + Nl) -
// fl(q1 Dl)). Each term there is at most 4.02u|Nh| (|Nh - q1 Dh| <= 2.01u|Nh|,
// |Nl| <= u|Nh|, |q1 Dl| <= 1.01u|Nh|), so the four roundings add at most 10.2u^2 |Nh|.
// Then q2 = fl(fl(R) * fl(1/Dh)) is R/Dh (1 + t2), |t2| <= 2.01u, while R/(Dh + Dl) =
// R/Dh (1 - k), |k| <= 1.01u: q1 + q2 is within (4.02u * 3.02u + 10.2u^2 * 1.01)|Nh|/Dh
// <= 23.3u^2 |q1| of (Nh + Nl)/(Dh + Dl). The denominator's error (Mianownik) moves the
// quotient by at most 4.2u^2 |q1| more, and the numerator's own error by at most
// n.blad / D <= n.blad / Dh (1 + 2u). The bound below takes 2^-98 |q1| = 256u^2 |q1|
// for the first three, and the factor 1 + 2^-40 for the last and for the roundings of
// the bound's own arithmetic; 4 DBL_TRUE_MIN covers whatever of it underflows, since
// the half-gaps it is compared with are normal. All this holds where |Nh| >= 2^-959,
// so that q1 Dh splits exactly, and 2^-900 <= |q1| < 2^990; the checks in blad_ilorazu
// on h stand for those on q1, with room to spare.
template <class T>
inline Przyblizenie<T> iloraz_przyblizenia(const Przyblizenie<T>& n, const Mianownik& m) {
    Przyblizenie<T> q;
    const T q1 = n.h * m.odwrotnosc;
    T pi, rho;
    iloczyn_z_bledem(Czynnik<T>(q1), m.dh, pi, rho);
    const T r = (((n.h - pi) - rho) + n.l) - q1 * m.dl;
    suma_z_bledem(q1, r * m.odwrotnosc, q.h, q.l);
    q.blad = blad_ilorazu(n.h, q.h, n.blad * (m.odwrotnosc * (1 + 0x1p-40)) + 0x1p-98 * modul(q1) + 4 * DBL_TRUE_MIN);
    q.zwykla = n.zwykla;
    return q;
}

// z / w (w nonzero) by the first level: (re, im), each correctly rounded, or NaN where
// not sure.
WPLECIONA Para iloraz_szybki(Zespolona z, Zespolona w) {
    // The lanes: the real part's numerator a*c + b*d, the imaginary part's b*c - a*d.
    const Czynnik<Para> ab(Para{z.re, z.im}), c(Para{w.re, w.re});
    const Czynnik<Para> ba(Para{z.im, -z.re}), d(Para{w.im, w.im}), cd(Para{w.re, w.im});
    Para p1, e1, p2, e2;
    iloczyn_z_bledem(ab, c, p1, e1);
    iloczyn_z_bledem(ba, d, p2, e2);
    const Przyblizenie<Para> q = iloraz_przyblizenia(suma_iloczynow(p1, e1, p2, e2), Mianownik(cd));
    const Para wynik = rozstrzygnij(q.h, q.l, q.blad);
    const bool dokladne_iloczyny = dokladne(ab.x, c.x, ba.x, d.x) && dokladne(cd.x, cd.x, cd.x, cd.x);
    return dokladne_iloczyny ? wynik : Para{nie_rozstrzygniete, nie_rozstrzygniete};
}

// A part of a quotient by the second level: the numerator p1 + e1 + p2 + e2 over m.
inline double czesc_ilorazu_dokladniej(double p1, double e1, double p2, double e2, const Mianownik& m) {
    const Przyblizenie<double> n = suma_iloczynow_dokladniej(p1, e1, p2, e2);
    if (n.blad == 0 && n.h == 0) return zero(n.zwykla);
    const Przyblizenie<double> q = iloraz_przyblizenia(n, m);
    return rozstrzygnij(q.h, q.l, q.blad);
}

// The parts of z / w (w nonzero) that the first level left as NaN, by the second
// level, or NaN where it is not sure either.
inline Zespolona iloraz_dokladniej(Zespolona z, Zespolona w, Zespolona wynik) {
    const Iloczyny i(z, w);
    if (!i.dokladne() || !dokladny(w.re, w.re) || !dokladny(w.im, w.im)) return wynik;
    const Mianownik m(Czynnik<Para>(Para{w.re, w.im}));
    if (std::isnan(wynik.re)) wynik.re = czesc_ilorazu_dokladniej(i.ac, i.ac_e, i.bd, i.bd_e, m);
    if (std::isnan(wynik.im)) wynik.im = czesc_ilorazu_dokladniej(i.bc, i.bc_e, -i.ad, -i.ad_e, m);
    return wynik;
}

// The parts of z / w that the first level left as NaN: Annex G's rules for infinities,
// NaNs and a zero divisor, the second level where it can, the exact machinery for the
// rest.
inline Zespolona iloraz_trudny(Zespolona z, Zespolona w, Zespolona wynik) {
    if (!skonczona(z) || !skonczona(w) || (w.re == 0 && w.im == 0)) return iloraz_niesk(z, w);
    wynik = iloraz_dokladniej(z, w, wynik);
    if (std::isnan(wynik.re)) wynik.re = czesc(z.re, w.re, z.im, w.im, w.re, w.im);
    if (std::isnan(wynik.im)) wynik.im = czesc(z.im, w.re, -z.re, w.im, w.re, w.im);
    return wynik;
}

}  // namespace dokladnie

// z * w, each part correctly rounded for finite factors; Annex G's rules otherwise.
inline Zespolona iloczyn(Zespolona z, Zespolona w) {
    const dokladnie::Para wynik = dokladnie::iloczyn_szybki(z, w);
    if (!dokladnie::rozstrzygniete(wynik)) return dokladnie::iloczyn_trudny(z, w, {wynik[0], wynik[1]});
    return {wynik[0], wynik[1]};
}

// z / w, each part correctly rounded for finite z and finite nonzero w; Annex G's
// rules otherwise.
inline Zespolona iloraz(Zespolona z, Zespolona w) {
    const dokladnie::Para wynik = dokladnie::iloraz_szybki(z, w);
    if (!dokladnie::rozstrzygniete(wynik)) return dokladnie::iloraz_trudny(z, w, {wynik[0], wynik[1]});
    return {wynik[0], wynik[1]};
}

// |z|, without overflow on the way: infinite only where the true modulus is.
inline double modul(Zespolona z) { return std::hypot(z.re, z.im); }

// The argument of z in radians, in [-pi, pi], as atan2 gives it for signed zeros.
inline double argument(Zespolona z) { return std::atan2(z.im, z.re); }

#if defined(__clang__)
#pragma float_control(pop)
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif
