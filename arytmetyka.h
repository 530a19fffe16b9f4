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
inline void suma_z_bledem(double a, double b, double& s, double& e) {
    s = a + b;
    double b_w_s = s - a;
    e = (a - (s - b_w_s)) + (b - b_w_s);
}

// x == hi + lo exactly, each half with at most 26 significant bits (Veltkamp's split);
// needs |x| below 2^995, so that the scaled copy cannot overflow.
inline void rozdziel(double x, double& hi, double& lo) {
    const double skalowana = 134217729.0 * x;  // 2^27 + 1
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

}  // namespace dokladnie

// z * w, each part correctly rounded for finite factors.
inline Zespolona iloczyn(Zespolona z, Zespolona w) {
    using namespace dokladnie;
    if (!skonczona(z) || !skonczona(w)) return iloczyn_niesk(z, w);
    return {czesc(z.re, w.re, -z.im, w.im, 1, 0), czesc(z.re, w.im, z.im, w.re, 1, 0)};
}

// z / w, each part correctly rounded for finite z and finite nonzero w.
inline Zespolona iloraz(Zespolona z, Zespolona w) {
    using namespace dokladnie;
    if (!skonczona(z) || !skonczona(w) || (w.re == 0 && w.im == 0)) return iloraz_niesk(z, w);
    return {czesc(z.re, w.re, z.im, w.im, w.re, w.im), czesc(z.im, w.re, -z.re, w.im, w.re, w.im)};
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
