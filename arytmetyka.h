// Arithmetic on complex numbers: pure functions, no input or output.
//
// Products and quotients of finite numbers are correctly rounded, part by part: each
// part is the double nearest to the exact result, ties to even, over the whole range
// of doubles, subnormal results included. Every part is a quotient of two sums of two
// products (a product's denominator is 1*1), each product split exactly into two
// doubles. A fast path settles almost every part in double-double with a proven bound
// on its error; the rest are rounded by comparing the exact quotient with the
// midpoints between neighbouring doubles. The modulus is correctly rounded too, and
// the argument is rounded once from a double-double arctangent. Nothing rests on the
// C library's results, so every platform gives the same bits. Infinities and NaNs
// follow C's Annexes F and G.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

// Every product and sum below must round to double on its own: the exact error terms
// rest on it. So evaluation in extended precision (the x87) is refused, and so is
// -ffast-math; contraction into fused multiply-adds is turned off for this header
// alone, whatever the flags of the file that includes it. GCC gives a function the
// flags in force where it is defined, but a template's instantiation those at the end
// of the file: so the templates here are all inlined whole into the header's own
// functions, and a file outside calls only those.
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

// The value of a product, held apart from the sums it goes into. clang disregards the
// pragma above under -ffp-contract=fast; an empty asm statement, which the compiler
// cannot look into, leaves no product to fuse there. Applied where a fused result would
// break an exact step: the splits, the products whose error is taken, the quotient's
// two halves, the sign of an exact zero.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZAOKRAGLONY(x) __asm__("" : "+x"(x))
#elif defined(__GNUC__) && defined(__aarch64__)
#define ZAOKRAGLONY(x) __asm__("" : "+w"(x))
#else
#define ZAOKRAGLONY(x) (void)0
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
    // A q within a few ulps takes a step or two. The bound only ends a walk that
    // arithmetic without gradual underflow (flush to zero, as -ffast-math sets it up
    // for a whole program) would make endless.
    for (int krok = 0; krok < 64; ++krok) {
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
    return q;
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
    if (licznik.znak == 0) {
        double p1 = x1 * y1, p2 = x2 * y2;
        ZAOKRAGLONY(p1);
        ZAOKRAGLONY(p2);
        return zero(p1 + p2);
    }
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
// short and inlined whole. A part it cannot settle goes to a second level, which also
// splits the sum of the two error terms, for products that cancel; what that cannot
// settle either, near-midpoints and exact ties, goes to czesc above.
//
// The bounds hold where every product of the inputs has an exact error term
// (dokladny), and where a result is at least 2^-968 (2^-900 for a quotient), so that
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

// The first level is worth what it is only inlined whole into its caller, and only
// with the rest kept out of it, in functions of their own.
#if defined(__GNUC__)
#define WPLECIONA __attribute__((always_inline)) inline
#define OSOBNA __attribute__((noinline)) inline
#elif defined(_MSC_VER)
#define WPLECIONA __forceinline
#define OSOBNA __declspec(noinline) inline
#else
#define WPLECIONA inline
#define OSOBNA inline
#endif

// Where the processor has a fused multiply-add, the error of a product is that one
// instruction instead of Dekker's seventeen operations. The first level is built both
// ways and the way the processor can run is chosen once, at start: with GCC and clang
// on x86, unless ARYTMETYKA_BEZ_FMA is defined (the tests build both). Both ways are
// exact, so both give the same bits; the C library's fma is never called.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(ARYTMETYKA_BEZ_FMA)
#define ARYTMETYKA_FMA 1
__attribute__((target("fma"))) inline double fma_procesora(double a, double b, double c) {
    return __builtin_fma(a, b, c);
}
#endif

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

// The four exact products of the parts of z = a + bj and w = c + dj, and whether they
// are all exact.
template <bool z_fma>
struct Iloczyny {
    Czynnik a, b, c, d;
    double ac, ac_e, bd, bd_e, ad, ad_e, bc, bc_e;
    bool dokladne;

    WPLECIONA Iloczyny(Zespolona z, Zespolona w) : a(z.re), b(z.im), c(w.re), d(w.im) {
        iloczyn_z_bledem<z_fma>(a, c, ac, ac_e);
        iloczyn_z_bledem<z_fma>(b, d, bd, bd_e);
        iloczyn_z_bledem<z_fma>(a, d, ad, ad_e);
        iloczyn_z_bledem<z_fma>(b, c, bc, bc_e);
        // Where no product is small, which is almost always, one comparison settles it.
        const double m1 = std::fabs(ac) < std::fabs(bd) ? std::fabs(ac) : std::fabs(bd);
        const double m2 = std::fabs(ad) < std::fabs(bc) ? std::fabs(ad) : std::fabs(bc);
        dokladne = (m1 < m2 ? m1 : m2) >= 0x1p-968 ||
                   (dokladny(a.x, c.x, ac) && dokladny(b.x, d.x, bd) && dokladny(a.x, d.x, ad) &&
                    dokladny(b.x, c.x, bc));
    }
};

// An exact sum known as h + l, |l| at most half the gap next to h, off by at most blad;
// zwykla is the sum as plain arithmetic rounds it, for the sign of an exact zero.
struct Przyblizenie {
    double h, l, blad, zwykla;
};

// A bound on a rounding error of at most (2u + u^2) m, where m is fl(fl(|x| + |y|) +
// |z|) for the terms that were rounded: 2^-51 m is at least 4u(1 - u)^2 times their
// exact sum, which is more; DBL_TRUE_MIN covers the product rounding down where it is
// subnormal.
inline double blad_zaokraglen(double m) { return 0x1p-51 * m + DBL_TRUE_MIN; }

// First level: p1 + e1 + p2 + e2, two exact products, in double-double; enough unless
// p1 and p2 cancel. With s + t == p1 + p2 exactly, only c = t + (e1 + e2) rounds, twice,
// so the error is at most u|e1 + e2| + u|fl(e1 + e2) + t| <= (2u + u^2)(|t| + |e1| + |e2|).
inline Przyblizenie suma_iloczynow(double p1, double e1, double p2, double e2) {
    Przyblizenie r;
    double t;
    suma_z_bledem(p1, p2, r.zwykla, t);
    suma_z_bledem(r.zwykla, t + (e1 + e2), r.h, r.l);
    r.blad = blad_zaokraglen((std::fabs(t) + std::fabs(e1)) + std::fabs(e2));
    return r;
}

// Second level, for p1 and p2 that cancel, so that s is no larger than the error
// terms: three two-sums make the sum s + t + e1 + e2 == h0 + w + t + v exactly, and only
// (w + t) + v rounds, with |w|, |t| and |v| at most u times |h0|, |s| and |e1 + e2|.
// Where w, t and v are all zero, h + l is the exact sum, and blad is 0.
inline Przyblizenie suma_iloczynow_dokladniej(double p1, double e1, double p2, double e2) {
    Przyblizenie r;
    double t, u, v, h0, w;
    suma_z_bledem(p1, p2, r.zwykla, t);
    suma_z_bledem(e1, e2, u, v);
    suma_z_bledem(r.zwykla, u, h0, w);
    suma_z_bledem(h0, (w + t) + v, r.h, r.l);
    const double male = (std::fabs(w) + std::fabs(t)) + std::fabs(v);
    r.blad = male == 0 ? 0.0 : blad_zaokraglen(male);
    return r;
}

// The double nearest to a value within blad of h + l (|l| at most half the gap next to
// h), where that is certain: the value lies strictly inside h's rounding interval.
// Otherwise NaN, and NaN too where |h| < 2^-968, below which the half-gaps are not
// normal doubles, or h is not finite.
inline double rozstrzygnij(double h, double l, double blad) {
    const std::uint64_t b = bity(h) & 0x7FFFFFFFFFFFFFFFu;
    const double potega = z_bitow(b & 0x7FF0000000000000u);  // 2^k <= |h| < 2^(k+1)
    // Half the gap on either side of h; at a power of two, the narrower one below it.
    const double pol_luki = potega * ((b & 0xFFFFFFFFFFFFFu) != 0 ? 0x1p-53 : 0x1p-54);
    // Rounded sums are monotonic: fl(|l| + blad) < pol_luki implies |l| + blad < pol_luki.
    return potega >= 0x1p-968 && potega <= 0x1p1023 && std::fabs(l) + blad < pol_luki ? h : nie_rozstrzygniete;
}

// rozstrzygnij for a value known as p; an exact p needs no rounding.
inline double rozstrzygnij(const Przyblizenie& p) {
    if (p.blad == 0) return p.h == 0 ? zero(p.zwykla) : p.h;
    return rozstrzygnij(p.h, p.l, p.blad);
}

// z * w by the first level, each part correctly rounded, or NaN where it is not sure.
template <bool z_fma>
WPLECIONA Zespolona iloczyn_szybki(Zespolona z, Zespolona w) {
    const Iloczyny<z_fma> i(z, w);
    if (!i.dokladne) return {nie_rozstrzygniete, nie_rozstrzygniete};
    const Przyblizenie re = suma_iloczynow(i.ac, i.ac_e, -i.bd, -i.bd_e);
    const Przyblizenie im = suma_iloczynow(i.ad, i.ad_e, i.bc, i.bc_e);
    return {rozstrzygnij(re.h, re.l, re.blad), rozstrzygnij(im.h, im.l, im.blad)};
}

// The parts of z * w that the first level left as NaN, by the second level, or NaN
// where it is not sure either.
inline Zespolona iloczyn_dokladniej(Zespolona z, Zespolona w, Zespolona wynik) {
    const Iloczyny<false> i(z, w);
    if (!i.dokladne) return wynik;
    if (std::isnan(wynik.re)) wynik.re = rozstrzygnij(suma_iloczynow_dokladniej(i.ac, i.ac_e, -i.bd, -i.bd_e));
    if (std::isnan(wynik.im)) wynik.im = rozstrzygnij(suma_iloczynow_dokladniej(i.ad, i.ad_e, i.bc, i.bc_e));
    return wynik;
}

// The parts of z * w that the first level left as NaN: Annex G's rules for infinities
// and NaNs, the second level where it can, the exact machinery for the rest.
OSOBNA Zespolona iloczyn_trudny(Zespolona z, Zespolona w, Zespolona wynik) {
    if (!skonczona(z) || !skonczona(w)) return iloczyn_niesk(z, w);
    wynik = iloczyn_dokladniej(z, w, wynik);
    if (std::isnan(wynik.re)) wynik.re = czesc(z.re, w.re, -z.im, w.im, 1, 0);
    if (std::isnan(wynik.im)) wynik.im = czesc(z.re, w.im, z.im, w.re, 1, 0);
    return wynik;
}

// The denominator of a quotient by w = c + dj, c^2 + d^2 as Dh + Dl by the first level,
// which is enough for a sum of two squares: its t, e1 and e2 are at most u(2 + u)D
// together, so Dh + Dl is within 4.01u^2 D of D. Dh is split for the remainder.
// dokladne also asks for Dh below 2^1000: with exact squares Dh is at least 2^-968,
// so that 1/Dh is a normal double, within u of its value.
template <bool z_fma>
struct Mianownik {
    Czynnik dh;
    double dl, odwrotnosc;
    bool dokladne;  // the squares exact, and 1/Dh normal

    WPLECIONA Mianownik(const Czynnik& c, const Czynnik& d) : Mianownik(c, d, suma_kwadratow(c, d)) {}

  private:
    WPLECIONA Mianownik(const Czynnik& c, const Czynnik& d, const Przyblizenie& m)
        : dh(m.h), dl(m.l), odwrotnosc(1 / m.h),
          dokladne(dokladny(c.x, c.x, c.x * c.x) && dokladny(d.x, d.x, d.x * d.x) && m.h < 0x1p1000) {}

    WPLECIONA static Przyblizenie suma_kwadratow(const Czynnik& c, const Czynnik& d) {
        double cc, cc_e, dd, dd_e;
        iloczyn_z_bledem<z_fma>(c, c, cc, cc_e);
        iloczyn_z_bledem<z_fma>(d, d, dd, dd_e);
        return suma_iloczynow(cc, cc_e, dd, dd_e);
    }
};

// n / D for a numerator n from either level: the part correctly rounded, or NaN where
// that is not sure.
//
// The bound. r = fl(1/Dh) is normal (Mianownik), so q1 = fl(Nh r) is Nh/Dh (1 + t1),
// |t1| <= 2.01u, and pi = fl(q1 Dh) lies within [Nh/2, 2 Nh]: Nh - pi is exact
// (Sterbenz). With pi + rho == q1 Dh exactly, R = (Nh + Nl) - q1 (Dh + Dl) is found as
// fl(fl(fl((Nh - pi) - rho) + Nl) - fl(q1 Dl)). The four results rounded there are at
// most 2.01u, 3.01u, 1.01u and 4.02u times |Nh| (|Nh - q1 Dh| <= 2.01u|Nh|, |Nl| <= u|Nh|,
// |q1 Dl| <= 1.01u|Nh|), so their roundings add at most 10.1u^2 |Nh|. Then q2 = fl(fl(R) r)
// is R/Dh (1 + t2), |t2| <= 2.01u, while R/(Dh + Dl) = R/Dh (1 - k), |k| <= 1.01u: q1 + q2
// is within (4.02u * 3.02u + 10.1u^2 * 1.01)|Nh|/Dh <= 23.3u^2 |q1| of
// (Nh + Nl)/(Dh + Dl). The denominator's error moves the quotient by at most 4.2u^2 |q1|
// more, and the numerator's own error by at most n.blad / D <= n.blad / Dh (1 + 2u). The
// bound below takes 2^-98 |q1| = 256u^2 |q1| for the first three, and the factor
// 1 + 2^-40 for the last and for the roundings of the bound's own arithmetic. Where
// |Nh| >= 2^-959 and 2^-900 <= |q1| < 2^990, the error term of q1 Dh is exact, and the
// products that may underflow (n.blad r, fl(q1 Dl), fl(R r)) lose at most 2^-1074 each,
// far inside the room between 27.5u^2 |q1| and 256u^2 |q1| >= 2^-998; 4 DBL_TRUE_MIN
// is only a reminder of them. The checks below on the result h stand for those on q1,
// with room to spare.
template <bool z_fma>
WPLECIONA double czesc_ilorazu(const Przyblizenie& n, const Mianownik<z_fma>& m) {
    double q1 = n.h * m.odwrotnosc;
    ZAOKRAGLONY(q1);
    double pi, rho, h, l;
    iloczyn_z_bledem<z_fma>(Czynnik(q1), m.dh, pi, rho);
    const double r = (((n.h - pi) - rho) + n.l) - q1 * m.dl;
    double q2 = r * m.odwrotnosc;
    ZAOKRAGLONY(q2);
    suma_z_bledem(q1, q2, h, l);
    const double q = std::fabs(h);
    if (!(std::fabs(n.h) >= 0x1p-959 && q >= 0x1p-900 && q < 0x1p990)) return nie_rozstrzygniete;
    return rozstrzygnij(h, l, n.blad * (m.odwrotnosc * (1 + 0x1p-40)) + 0x1p-98 * std::fabs(q1) + 4 * DBL_TRUE_MIN);
}

// z / w (w nonzero) by the first level, each part correctly rounded, or NaN where it is
// not sure.
template <bool z_fma>
WPLECIONA Zespolona iloraz_szybki(Zespolona z, Zespolona w) {
    const Iloczyny<z_fma> i(z, w);
    const Mianownik<z_fma> m(i.c, i.d);
    if (!(i.dokladne & m.dokladne)) return {nie_rozstrzygniete, nie_rozstrzygniete};
    return {czesc_ilorazu(suma_iloczynow(i.ac, i.ac_e, i.bd, i.bd_e), m),
            czesc_ilorazu(suma_iloczynow(i.bc, i.bc_e, -i.ad, -i.ad_e), m)};
}

// A part of a quotient by the second level: the numerator p1 + e1 + p2 + e2 over m.
inline double czesc_ilorazu_dokladniej(double p1, double e1, double p2, double e2, const Mianownik<false>& m) {
    const Przyblizenie n = suma_iloczynow_dokladniej(p1, e1, p2, e2);
    if (n.blad == 0 && n.h == 0) return zero(n.zwykla);
    return czesc_ilorazu(n, m);
}

// The parts of z / w (w nonzero) that the first level left as NaN, by the second
// level, or NaN where it is not sure either.
inline Zespolona iloraz_dokladniej(Zespolona z, Zespolona w, Zespolona wynik) {
    const Iloczyny<false> i(z, w);
    const Mianownik<false> m(i.c, i.d);
    if (!(i.dokladne & m.dokladne)) return wynik;
    if (std::isnan(wynik.re)) wynik.re = czesc_ilorazu_dokladniej(i.ac, i.ac_e, i.bd, i.bd_e, m);
    if (std::isnan(wynik.im)) wynik.im = czesc_ilorazu_dokladniej(i.bc, i.bc_e, -i.ad, -i.ad_e, m);
    return wynik;
}

// The parts of z / w that the first level left as NaN: Annex G's rules for infinities,
// NaNs and a zero divisor, the second level where it can, the exact machinery for the
// rest.
OSOBNA Zespolona iloraz_trudny(Zespolona z, Zespolona w, Zespolona wynik) {
    if (!skonczona(z) || !skonczona(w) || (w.re == 0 && w.im == 0)) return iloraz_niesk(z, w);
    wynik = iloraz_dokladniej(z, w, wynik);
    if (std::isnan(wynik.re)) wynik.re = czesc(z.re, w.re, z.im, w.im, w.re, w.im);
    if (std::isnan(wynik.im)) wynik.im = czesc(z.im, w.re, -z.re, w.im, w.re, w.im);
    return wynik;
}

// The first level by the fused multiply-add, where the processor has one; the choice
// is made when the program starts.
#if defined(ARYTMETYKA_FMA)
__attribute__((target("fma"))) inline Zespolona iloczyn_szybki_fma(Zespolona z, Zespolona w) {
    return iloczyn_szybki<true>(z, w);
}
__attribute__((target("fma"))) inline Zespolona iloraz_szybki_fma(Zespolona z, Zespolona w) {
    return iloraz_szybki<true>(z, w);
}
inline const bool jest_fma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
#endif

// The first level alone, by Dekker's products or by the fused multiply-add (where
// ARYTMETYKA_FMA and jest_fma), for the tests. A function of its own, not inlined into
// a caller that may contract its arithmetic.
inline Zespolona pierwszy_poziom(bool dzielenie, bool z_fma, Zespolona z, Zespolona w) {
#if defined(ARYTMETYKA_FMA)
    if (z_fma) return dzielenie ? iloraz_szybki_fma(z, w) : iloczyn_szybki_fma(z, w);
#endif
    (void)z_fma;
    return dzielenie ? iloraz_szybki<false>(z, w) : iloczyn_szybki<false>(z, w);
}

}  // namespace dokladnie

// z * w, each part correctly rounded for finite factors; Annex G's rules otherwise.
inline Zespolona iloczyn(Zespolona z, Zespolona w) {
    using namespace dokladnie;
#if defined(ARYTMETYKA_FMA)
    const Zespolona wynik = jest_fma ? iloczyn_szybki_fma(z, w) : iloczyn_szybki<false>(z, w);
#else
    const Zespolona wynik = iloczyn_szybki<false>(z, w);
#endif
    if (std::isnan(wynik.re) || std::isnan(wynik.im)) return iloczyn_trudny(z, w, wynik);
    return wynik;
}

// z / w, each part correctly rounded for finite z and finite nonzero w; Annex G's
// rules otherwise.
inline Zespolona iloraz(Zespolona z, Zespolona w) {
    using namespace dokladnie;
#if defined(ARYTMETYKA_FMA)
    const Zespolona wynik = jest_fma ? iloraz_szybki_fma(z, w) : iloraz_szybki<false>(z, w);
#else
    const Zespolona wynik = iloraz_szybki<false>(z, w);
#endif
    if (std::isnan(wynik.re) || std::isnan(wynik.im)) return iloraz_trudny(z, w, wynik);
    return wynik;
}

namespace dokladnie {

// ---------------------------------------------------------------- modulus and argument
//
// The modulus is rounded by the same exact midpoint test as the quotients: the square
// of a midpoint against the exact sum of squares. The argument is a double-double
// arctangent, rounded once at the end; its error bound is derived above argument().

// s + e == a + b exactly, for |a| >= |b| or a == 0 (Dekker's fast two-sum).
inline void szybka_suma(double a, double b, double& s, double& e) {
    s = a + b;
    e = b - (s - a);
}

// A double-double: the value hi + lo, normalised so that hi is lo + hi rounded.
struct Podwojna {
    double hi, lo;
};

inline Podwojna znormalizuj(double a, double b) {
    Podwojna w;
    szybka_suma(a, b, w.hi, w.lo);
    return w;
}

// a + b to within 2^-105 (|a| + |b|): exact sum of the highs, the lows added once.
inline Podwojna dodaj(Podwojna a, Podwojna b) {
    double s, e;
    suma_z_bledem(a.hi, b.hi, s, e);
    return znormalizuj(s, e + (a.lo + b.lo));
}

// a * b to within 2^-103 |a * b|; needs |a.hi|, |b.hi| below 2^995 and the result far
// above the subnormal range.
inline Podwojna pomnoz(Podwojna a, Podwojna b) {
    double p, e;
    iloczyn_z_bledem(a.hi, b.hi, p, e);
    return znormalizuj(p, e + (a.hi * b.lo + a.lo * b.hi));
}

// a / b to within 13 * 2^-106 |a / b|, for b != 0 under the same conditions: the
// remainder a - q * b of the first quotient is formed almost exactly and divided once.
inline Podwojna podziel(Podwojna a, Podwojna b) {
    const double q = a.hi / b.hi;
    double p, e;
    iloczyn_z_bledem(q, b.hi, p, e);
    const double reszta = (((a.hi - p) - e) + a.lo) - q * b.lo;  // a.hi - p exact (Sterbenz)
    return znormalizuj(q, reszta / b.hi);
}

// a + p + e as a double-double, for p + e an exact product (|e| <= ulp(p) / 2), to
// within 2^-105 of the sum: a + p and its error are exact, and so is the error's sum
// with e; only the last, far smaller part is rounded. Where a + p cancels, it is exact
// (Sterbenz) with no error, and the result is exact.
inline Podwojna trzy_jako_podwojna(double a, double p, double e) {
    double s, t, u, v, h, l;
    suma_z_bledem(a, p, s, t);
    suma_z_bledem(t, e, u, v);
    suma_z_bledem(s, u, h, l);
    return znormalizuj(h, l + v);
}

// ------------------------------------------------ the modulus

// Whether q, a multiple of 2^g below 2^(g+53), is an odd multiple of it.
inline bool nieparzysta_na_siatce(double q, int g) {
    return static_cast<std::uint64_t>(q * potega_dwojki(-g)) & 1;
}

inline bool potega_dwojki_jest(double q) {
    std::uint64_t bity;
    std::memcpy(&bity, &q, sizeof bity);
    return (bity & 0xFFFFFFFFFFFFFu) == 0;
}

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
    for (;;) {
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

// ------------------------------------------------ the argument

// atan(k / 128) for k = 0 .. 128, each rounded to a double-double (hi the double nearest,
// lo the double nearest the rest); from 400-bit arithmetic, checked against GNU MPFR
// by tests/mpfr_postac.cpp.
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

// atan(t) for t = (ms * 2^d) / mb in [2^-56, 1], ms and mb in [1, 2), d in [-55, 0],
// to within 2^-99.8 |atan(t)| (see argument()). With c = k/128 the nearest table point,
// atan(t) = atan(c) + atan(r) for r = (t - c) / (1 + t c) = (ms 2^d - c mb) / (mb + c ms 2^d),
// |r| <= 2^-8; numerator and denominator are formed from exact products.
inline Podwojna atan_ilorazu(double ms, double mb, int d) {
    const double mala = ms * potega_dwojki(d);  // exact
    const int k = static_cast<int>(mala / mb * 128 + 0.5);
    const double c = k * 0x1p-7;
    double p, e;
    iloczyn_z_bledem(c, mb, p, e);
    const Podwojna licznik = trzy_jako_podwojna(mala, -p, -e);
    iloczyn_z_bledem(c, mala, p, e);
    const Podwojna r = podziel(licznik, trzy_jako_podwojna(mb, p, e));

    // atan(r) = r + r s (-1/3 + s (1/5 + s g)), s = r^2 <= 2^-16, with
    // g = -1/7 + s/9 - s^2/11 + s^3/13 in doubles: the series' next term, r^15/15, is
    // below 2^-115 |r|. The terms up to s^2/5 need double-doubles, g does not.
    const Podwojna s = pomnoz(r, r);
    const double g = -1.0 / 7 + s.hi * (1.0 / 9 + s.hi * (-1.0 / 11 + s.hi * (1.0 / 13)));
    const Podwojna jedna_piata = {0x1.999999999999ap-3, -0x1.999999999999ap-57};
    const Podwojna minus_jedna_trzecia = {-0x1.5555555555555p-2, -0x1.5555555555555p-56};
    const Podwojna w5 = dodaj(jedna_piata, {s.hi * g, 0});
    const Podwojna w3 = dodaj(minus_jedna_trzecia, pomnoz(s, w5));
    const Podwojna atan_r = dodaj(r, pomnoz(r, pomnoz(s, w3)));
    if (k == 0) return atan_r;
    return dodaj({atan_k_przez_128[k][0], atan_k_przez_128[k][1]}, atan_r);
}

// ay / ax rounded to the nearest double, ties towards zero, for 0 < ay <= 2^-56 ax: the
// double nearest to atan(ay / ax), which is below the quotient by less than a third of
// its cube, far less than the quotient's distance to any midpoint that is not itself.
// IEEE's quotient breaks ties to even; a tie is possible only in the subnormal range.
inline double maly_kat(double ay, double ax) {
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

}  // namespace dokladnie

// |z|, the double nearest to sqrt(re^2 + im^2), ties to even, over the whole range:
// infinite only where the exact modulus reaches DBL_MAX + half an ulp; hypot's rules
// for infinities (infinite even with a NaN) and NaNs.
inline double modul(Zespolona z) {
    using namespace dokladnie;
    double x = std::fabs(z.re), y = std::fabs(z.im);
    if (std::isinf(x) || std::isinf(y)) return INFINITY;
    if (std::isnan(x) || std::isnan(y)) return z.re + z.im;  // the NaN and its sign, as glibc's hypot
    if (x < y) std::swap(x, y);
    if (y == 0) return x;
    int wx, wy;
    const double mx = znaczaca(x, wx), my = znaczaca(y, wy);
    // y < 2^-60 x: sqrt(x^2 + y^2) < x (1 + 2^-121), far inside x's rounding interval.
    if (wx - wy > 60) return x;
    // x^2 + y^2 = S * 2^(2 wx) with S = mx^2 + my^2 2^(2 (wy - wx)) in [1, 8), exactly.
    double p, e;
    Rozwiniecie S;
    iloczyn_z_bledem(mx, mx, p, e);
    S.dodaj(p), S.dodaj(e);
    iloczyn_z_bledem(my, my, p, e);
    const double skala = potega_dwojki(2 * (wy - wx));  // >= 2^-120: products stay exact
    S.dodaj(p * skala), S.dodaj(e * skala);
    return pierwiastek_skalowany(S, wx);
}

// The argument of z, atan2(im, re) in [-pi, pi], with C's Annex F rules for signed
// zeros, infinities and NaNs, from +, -, * and / alone: the same on every platform.
//
// Error bound. With t = min(|re|, |im|) / max(|re|, |im|) <= 1 the result is atan(t),
// pi/2 - atan(t), pi - atan(t) or pi/2 + atan(t). In atan_ilorazu the numerator and the
// denominator are within 2^-105 each, so r is within 2^-101.9 |r| (podziel: 13 * 2^-106);
// the truncated series adds 2^-115 |r|, the rounding of g and the use of s.hi in it
// 2^-103.5 |r|, the double 1/5 term 2 * 2^-103.8 |r|, the double-double operations
// 2^-105 |r|: atan(r) within 2^-100.3 |r|. The table entries are within 2^-106 and
// |atan(r)| < atan(c) / 2 for k >= 1, so atan(t) is within 2^-99.8 |atan(t)|. The
// octants add pi or pi/2 (within 2^-106 each) to a result of at least pi/4 with no
// cancellation worth a bit, so the double-double result is within 2^-99.5 of the exact
// value, relatively; rounded once, the double is within (0.5 + 2^-46) ulp of it, and
// correctly rounded unless the exact value lies within 2^-46 ulp of a midpoint. Below
// t = 2^-55 in the first octant the result is the correctly rounded quotient (maly_kat).
inline double argument(Zespolona z) {
    using namespace dokladnie;
    const double x = z.re, y = z.im;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool lewa = std::signbit(x);  // -0 counts as left: atan2(+-0, -0) = +-pi
    if (y == 0) return std::copysign(lewa ? pi.hi : 0.0, y);
    if (std::isinf(x) && std::isinf(y)) return std::copysign(lewa ? 0x1.2d97c7f3321d2p+1 : pi.hi / 4, y);
    if (x == 0 || std::isinf(y)) return std::copysign(pi_przez_2.hi, y);
    if (std::isinf(x)) return std::copysign(lewa ? pi.hi : 0.0, y);

    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool nad_przekatna = ay > ax;  // then atan2 = pi/2 -+ atan(ax / ay)
    const double duza = nad_przekatna ? ay : ax, mala = nad_przekatna ? ax : ay;
    int wd, wm;
    const double md = znaczaca(duza, wd), mm = znaczaca(mala, wm);
    Podwojna kat;  // atan(mala / duza)
    if (wm - wd <= -56) {
        if (!nad_przekatna && !lewa) return std::copysign(maly_kat(ay, ax), y);
        kat = {mala / duza, 0};  // atan(t) - t < 2^-165: nothing next to pi/2 or pi
    } else {
        kat = atan_ilorazu(mm, md, wm - wd);
    }
    if (nad_przekatna) kat = dodaj(pi_przez_2, lewa ? kat : Podwojna{-kat.hi, -kat.lo});
    else if (lewa) kat = dodaj(pi, {-kat.hi, -kat.lo});
    return std::copysign(kat.hi, y);
}

#if defined(__clang__)
#pragma float_control(pop)
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif
