// Products and quotients of complex numbers: pure functions, no input or output.
//
// Products and quotients of finite numbers are correctly rounded, part by part: each
// part is the double nearest to the exact result, ties to even, over the whole range
// of doubles, subnormal results included. Every part is a quotient of two sums of two
// products (a product's denominator is 1*1), each product split exactly into two
// doubles. A fast path settles almost every part in double-double with a proven bound
// on its error; the rest are rounded by comparing the exact quotient with the
// midpoints between neighbouring doubles. Infinities and NaNs follow C's Annex G.
#pragma once

#include "kompilator.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "bity.h"
#include "dokladne.h"
#include "zespolona.h"

BEZ_KONTRAKCJI_POCZATEK  // for the reasons given in kompilator.h

namespace wnetrze {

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
inline Wartosc suma_wyrazow(Wyraz* wyrazy, int n) {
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
    return suma_wyrazow(wyrazy, n);
}

// The sign of licznik - M * mianownik, exactly, for M as in reszta.
inline int porownaj(const Ulamek& u, double q, int kierunek, int w_polowy) {
    return reszta(u, q, kierunek, w_polowy).znak;
}

// The exponent of the gap between q >= 0 and the next double above it.
inline int wykladnik_luki(double q) { return q < DBL_MIN ? -1074 : std::ilogb(q) - 52; }

inline bool nieparzysta(double q) { return bity(q) & 1; }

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
//
// How far it walks. The numerator's and the denominator's sums are each within 1.01u of
// their exact values (parts below the top one add up to less than its ulp), and their
// quotient rounds once: q is within 3.03u + 4u^2 of the value V, relatively. Normal
// doubles near V are at least V 2^-53 apart, so |q - V| is under 3.04 of their gaps, and
// q at most four steps from V's double; where V is subnormal, 3.04u V is under 1.52 gaps
// of 2^-1074 and scalbn's rounding onto that grid adds half a gap: under 2.02 gaps, three
// steps. An infinite q (V within a few ulps of 2^1024) restarts from DBL_MAX, no further
// off. Past that krok_marszu stops the program: only arithmetic gone wrong gets there.
inline double najblizsza_ulamkowi(const Ulamek& u, double q) {
    for (int kroki = 0;; krok_marszu(kroki, 4)) {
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
    const Wartosc dzielnik = suma_wyrazow(mianownik, jako_wyrazy(u.mianownik, mianownik));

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
    return znak * najblizsza_ulamkowi(u, q);
}

// A part whose exact value is zero takes the sign that plain arithmetic gives a sum of
// zero products; products that cancel exactly give +0. Chosen by the bits: under
// -fno-signed-zeros clang takes a choice between two zeros for either one, pragmas or
// not (its conditional operator keeps the command line's flags).
inline double zero(double zwykla_suma) { return z_bitow(zwykla_suma == 0 ? bity(zwykla_suma) : 0); }

// The double nearest to (x1*y1 + x2*y2) / (z1*z1 + z2*z2), for finite inputs and a
// positive denominator.
inline double czesc(double x1, double y1, double x2, double y2, double z1, double z2) {
    Ulamek u{{iloczyn_dokladny(x1, y1), iloczyn_dokladny(x2, y2)},
             {iloczyn_dokladny(z1, z1), iloczyn_dokladny(z2, z2)}};
    Wyraz wyrazy[2];
    const Wartosc licznik = suma_wyrazow(wyrazy, jako_wyrazy(u.licznik, wyrazy));
    if (licznik.znak == 0) {
        double p1 = x1 * y1, p2 = x2 * y2;
        ZAOKRAGLONY(p1);
        ZAOKRAGLONY(p2);
        return zero(p1 + p2);
    }
    return zaokraglij(u, licznik);
}

// Annex G's box around an infinity: an infinite part becomes +-1, a finite one +-0, and
// a NaN +0, whatever sign the processor gave it.
inline void do_pudelka(double& x) { x = std::isnan(x) ? 0.0 : std::copysign(std::isinf(x) ? 1.0 : 0.0, x); }

// A NaN part becomes +0: Annex G gives it the NaN's sign, which is the processor's.
inline void nan_na_zero(double& x) {
    if (std::isnan(x)) x = 0.0;
}

// Multiplication with infinities or NaNs, after the example code of C's Annex G.5.1:
// an infinite factor times a nonzero one is infinite, never NaN + NaN j. Each product
// is rounded on its own, as in the example: whether it overflows decides the result.
inline Zespolona iloczyn_niesk(Zespolona z, Zespolona w) {
    double a = z.re, b = z.im, c = w.re, d = w.im;
    double ac = iloczyn_sam(a, c), bd = iloczyn_sam(b, d), ad = iloczyn_sam(a, d), bc = iloczyn_sam(b, c);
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
            x = INFINITY * (iloczyn_sam(a, c) - iloczyn_sam(b, d));
            y = INFINITY * (iloczyn_sam(a, d) + iloczyn_sam(b, c));
        }
    }
    return {x, y};
}

// Division with infinities, NaNs or a zero divisor, after the example code of C's
// Annex G.5.1: nonzero / zero and infinite / finite are infinite, finite / infinite
// is zero, also where the example's 0 * (a*c + b*d) would overflow into NaN. The
// example scales the divisor by logb(fmax(|c|, |d|)); here its cases are told from c and
// d themselves, so that nothing rests on what a library's fmax makes of a signalling
// NaN. The scale matters only for a finite nonzero divisor: with a NaN part, both
// parts of the result are NaN before the rules below, whatever the scale.
inline Zespolona iloraz_niesk(Zespolona z, Zespolona w) {
    double a = z.re, b = z.im, c = w.re, d = w.im;
    int skala = 0;
    const bool dzielnik_nieskonczony = std::isinf(c) || std::isinf(d);
    if (std::isfinite(c) && std::isfinite(d) && (c != 0 || d != 0)) {
        skala = std::ilogb(std::fabs(c) > std::fabs(d) ? c : d);
        c = std::scalbn(c, -skala);
        d = std::scalbn(d, -skala);
    }
    double mianownik = iloczyn_sam(c, c) + iloczyn_sam(d, d);
    double x = std::scalbn((iloczyn_sam(a, c) + iloczyn_sam(b, d)) / mianownik, -skala);
    double y = std::scalbn((iloczyn_sam(b, c) - iloczyn_sam(a, d)) / mianownik, -skala);
    if (std::isnan(x) && std::isnan(y)) {
        if (mianownik == 0.0 && (!std::isnan(a) || !std::isnan(b))) {
            x = std::copysign(INFINITY, c) * a;
            y = std::copysign(INFINITY, c) * b;
        } else if ((std::isinf(a) || std::isinf(b)) && std::isfinite(c) && std::isfinite(d)) {
            do_pudelka(a), do_pudelka(b);
            x = INFINITY * (iloczyn_sam(a, c) + iloczyn_sam(b, d));
            y = INFINITY * (iloczyn_sam(b, c) - iloczyn_sam(a, d));
        } else if (dzielnik_nieskonczony && std::isfinite(a) && std::isfinite(b)) {
            // A zero with the sign of each sum; the sums of two huge parts may overflow,
            // which keeps their sign, where 0 * inf would be NaN.
            do_pudelka(c), do_pudelka(d);
            x = std::copysign(0.0, iloczyn_sam(a, c) + iloczyn_sam(b, d));
            y = std::copysign(0.0, iloczyn_sam(b, c) - iloczyn_sam(a, d));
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

constexpr double nie_rozstrzygniete = NAN;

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
struct SumaIloczynow {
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
inline SumaIloczynow suma_iloczynow(double p1, double e1, double p2, double e2) {
    SumaIloczynow r;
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
inline SumaIloczynow suma_iloczynow_dokladniej(double p1, double e1, double p2, double e2) {
    SumaIloczynow r;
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
    const double potega = z_bitow(bity(h) & bity_wykladnika);  // 2^k <= |h| < 2^(k+1)
    return potega >= 0x1p-968 && potega <= 0x1p1023 && na_pewno_h(h, l, blad) ? h : nie_rozstrzygniete;
}

// rozstrzygnij for a value known as p; an exact p needs no rounding.
inline double rozstrzygnij(const SumaIloczynow& p) {
    if (p.blad == 0) return p.h == 0 ? zero(p.zwykla) : p.h;
    return rozstrzygnij(p.h, p.l, p.blad);
}

// z * w by the first level, each part correctly rounded, or NaN where it is not sure.
template <bool z_fma>
WPLECIONA Zespolona iloczyn_szybki(Zespolona z, Zespolona w) {
    const Iloczyny<z_fma> i(z, w);
    if (!i.dokladne) return {nie_rozstrzygniete, nie_rozstrzygniete};
    const SumaIloczynow re = suma_iloczynow(i.ac, i.ac_e, -i.bd, -i.bd_e);
    const SumaIloczynow im = suma_iloczynow(i.ad, i.ad_e, i.bc, i.bc_e);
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
    if (!skonczona(z) || !skonczona(w)) return jedna_nan(iloczyn_niesk(z, w));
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
    WPLECIONA Mianownik(const Czynnik& c, const Czynnik& d, const SumaIloczynow& m)
        : dh(m.h), dl(m.l), odwrotnosc(1 / m.h),
          dokladne(dokladny(c.x, c.x, c.x * c.x) && dokladny(d.x, d.x, d.x * d.x) && m.h < 0x1p1000) {}

    WPLECIONA static SumaIloczynow suma_kwadratow(const Czynnik& c, const Czynnik& d) {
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
WPLECIONA double czesc_ilorazu(const SumaIloczynow& n, const Mianownik<z_fma>& m) {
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
    const SumaIloczynow n = suma_iloczynow_dokladniej(p1, e1, p2, e2);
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
    if (!skonczona(z) || !skonczona(w) || (w.re == 0 && w.im == 0)) return jedna_nan(iloraz_niesk(z, w));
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
#endif

}  // namespace wnetrze

// z + w and z - w, each part one addition; infinity minus infinity is the one NaN.
inline Zespolona suma(Zespolona z, Zespolona w) { return jedna_nan({z.re + w.re, z.im + w.im}); }
inline Zespolona roznica(Zespolona z, Zespolona w) { return jedna_nan({z.re - w.re, z.im - w.im}); }

// z * w, each part correctly rounded for finite factors; Annex G's rules otherwise.
inline Zespolona iloczyn(Zespolona z, Zespolona w) {
    using namespace wnetrze;
#if defined(ARYTMETYKA_FMA)
    const Zespolona wynik = z_fma_tutaj() ? iloczyn_szybki_fma(z, w) : iloczyn_szybki<false>(z, w);
#else
    const Zespolona wynik = iloczyn_szybki<false>(z, w);
#endif
    if (std::isnan(wynik.re) || std::isnan(wynik.im)) return iloczyn_trudny(z, w, wynik);
    return wynik;
}

// z / w, each part correctly rounded for finite z and finite nonzero w; Annex G's
// rules otherwise.
inline Zespolona iloraz(Zespolona z, Zespolona w) {
    using namespace wnetrze;
#if defined(ARYTMETYKA_FMA)
    const Zespolona wynik = z_fma_tutaj() ? iloraz_szybki_fma(z, w) : iloraz_szybki<false>(z, w);
#else
    const Zespolona wynik = iloraz_szybki<false>(z, w);
#endif
    if (std::isnan(wynik.re) || std::isnan(wynik.im)) return iloraz_trudny(z, w, wynik);
    return wynik;
}

BEZ_KONTRAKCJI_KONIEC
