// Products and quotients of complex numbers whose parts are hard to round, and GNU
// MPFR's correctly rounded parts, for mpfr_arytmetyka and for the generator of
// tests/dane/iloczyny_ilorazy.txt (tools/iloczyny_mpfr.cpp). Test code only.
//
// MPFR's parts: a product of two doubles is exact at 106 bits, a sum of two products
// exact at the width their exponents span, and so is the denominator c^2 + d^2; the
// part is then rounded once, to 53 bits in MPFR's own wide range of exponents, and
// brought into the double's range and onto the subnormals' grid with the direction of
// that rounding (mpfr_check_range, mpfr_subnormalize), so that nothing rounds twice.
// An exact zero takes the sign IEEE arithmetic gives the sum of the exact products.
//
// The pairs built next to a midpoint between two doubles, each family in its function:
// a product's part made of a first product and a second one worth about the distance
// from it to a midpoint (at powers of two, at the edge of overflow and among the
// subnormals too); products that cancel, solved in integers with Euclid's algorithm;
// quotients a / c of integers, with the midpoint's numerator solved modulo 2^53;
// quotients by small Gaussian integers at exact ties; quotients by (1 +- j) 2^k, whose
// parts are exact sums scaled, at ties and near them on every grid.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "bity.h"
#include "trudne_pary.h"
#include "zespolona.h"

namespace trudne_iloczyny {

using trudne::Liczba;

// ---------------------------------------------------------------- MPFR's parts

// The double nearest the value that x, at 53 bits in MPFR's wide exponent range, was
// rounded from in the direction kierunek (its ternary value).
inline double do_double(mpfr_t x, int kierunek) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    kierunek = mpfr_check_range(x, kierunek, MPFR_RNDN);
    mpfr_subnormalize(x, kierunek, MPFR_RNDN);
    const double wynik = mpfr_get_d(x, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return wynik;
}

// wynik = x1 y1 + x2 y2 exactly, its precision set to the width that takes.
inline void suma_iloczynow(mpfr_t wynik, double x1, double y1, double x2, double y2) {
    Liczba a(53), b(53), p1(106), p2(106);
    mpfr_set_d(a.v, x1, MPFR_RNDN), mpfr_set_d(b.v, y1, MPFR_RNDN), mpfr_mul(p1.v, a.v, b.v, MPFR_RNDN);
    mpfr_set_d(a.v, x2, MPFR_RNDN), mpfr_set_d(b.v, y2, MPFR_RNDN), mpfr_mul(p2.v, a.v, b.v, MPFR_RNDN);
    mpfr_prec_t szerokosc = 108;
    if (!mpfr_zero_p(p1.v) && !mpfr_zero_p(p2.v)) szerokosc += std::labs(mpfr_get_exp(p1.v) - mpfr_get_exp(p2.v));
    mpfr_set_prec(wynik, szerokosc);
    if (mpfr_add(wynik, p1.v, p2.v, MPFR_RNDN) != 0) std::abort();  // never: the width holds every bit
}

// The double nearest x1 y1 + x2 y2: a part of a product.
inline double czesc(double x1, double y1, double x2, double y2) {
    Liczba suma(2), w(53);
    suma_iloczynow(suma.v, x1, y1, x2, y2);
    if (mpfr_zero_p(suma.v)) return mpfr_get_d(suma.v, MPFR_RNDN);
    return do_double(w.v, mpfr_set(w.v, suma.v, MPFR_RNDN));
}

// The double nearest (x1 y1 + x2 y2) / (z1^2 + z2^2): a part of a quotient.
inline double czesc(double x1, double y1, double x2, double y2, double z1, double z2) {
    Liczba licznik(2), mianownik(2), w(53);
    suma_iloczynow(licznik.v, x1, y1, x2, y2);
    if (mpfr_zero_p(licznik.v)) return mpfr_get_d(licznik.v, MPFR_RNDN);
    suma_iloczynow(mianownik.v, z1, z1, z2, z2);
    return do_double(w.v, mpfr_div(w.v, licznik.v, mianownik.v, MPFR_RNDN));
}

// z * w and z / w, part by part, as the arithmetic must give them for finite z and w
// (w nonzero for the quotient).
inline Zespolona iloczyn(Zespolona z, Zespolona w) {
    return {czesc(z.re, w.re, -z.im, w.im), czesc(z.re, w.im, z.im, w.re)};
}
inline Zespolona iloraz(Zespolona z, Zespolona w) {
    return {czesc(z.re, w.re, z.im, w.im, w.re, w.im), czesc(z.im, w.re, -z.re, w.im, w.re, w.im)};
}

// ---------------------------------------------------------------- random pairs

// The kinds of random pairs, by number.
inline constexpr const char* rodzaje_losowych[] = {"any bits", "any exponents", "results in range",
                                                   "a c - b d cancels", "a c + b d cancels",
                                                   "near overflow or underflow"};

class Losowe {
    std::mt19937_64 g;

  public:
    explicit Losowe(std::uint64_t ziarno) : g(ziarno) {}

    std::uint64_t bity() { return g(); }
    int calkowita(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(g); }

    // A double of random sign and significand with exponent in [od, do_]; below -1022
    // it rounds into the subnormals, or to zero.
    double liczba(int od, int do_) {
        const double x = std::ldexp(1 + static_cast<double>(bity() >> 12) * 0x1p-52, calkowita(od, do_));
        return bity() & 1 ? -x : x;
    }

    // A finite pair, w nonzero, of the kind rodzaj (rodzaje_losowych).
    void para(int rodzaj, Zespolona& z, Zespolona& w) {
        do {
            switch (rodzaj) {
            case 0:  // any bits
                z = {z_bitow(bity()), z_bitow(bity())}, w = {z_bitow(bity()), z_bitow(bity())};
                break;
            case 1:  // any exponents, subnormals and zeros included
                z = {liczba(-1080, 1023), liczba(-1080, 1023)}, w = {liczba(-1080, 1023), liczba(-1080, 1023)};
                break;
            case 2:  // results in range
                z = {liczba(-510, 510), liczba(-510, 510)}, w = {liczba(-510, 510), liczba(-510, 510)};
                break;
            case 3:    // a c - b d cancels: b = a c / d rounded, then each factor scaled
            case 4: {  // a c + b d cancels, as in the real part of a quotient
                const double a = liczba(-30, 30), c = liczba(-30, 30), d = liczba(-30, 30);
                const double b = rodzaj == 3 ? a * c / d : -a * c / d;
                const int s = calkowita(-1000, 1000), t = calkowita(-1000, 1000);
                z = {std::ldexp(a, s), std::ldexp(b, s)}, w = {std::ldexp(c, t), std::ldexp(d, t)};
                break;
            }
            default: {  // results near the edges of overflow and of the subnormal range
                const int s = calkowita(-1074, 1023);
                int t = (bity() & 1 ? 1023 : -1030) - s + calkowita(-4, 4);
                t = t < -1074 ? -1074 : t > 1023 ? 1023 : t;
                z = {liczba(s, s), liczba(s - 60, s)}, w = {liczba(t, t), liczba(t - 60, t)};
                break;
            }
            }
        } while (!skonczona(z) || !skonczona(w) || (w.re == 0 && w.im == 0));
    }
};

// ---------------------------------------------------------------- pairs next to a midpoint

// A nonnegative integer of GMP's.
struct Calkowita {
    mpz_t v;
    Calkowita() { mpz_init(v); }
    explicit Calkowita(std::uint64_t x) : Calkowita() { mpz_import(v, 1, 1, sizeof x, 0, 0, &x); }
    ~Calkowita() { mpz_clear(v); }
    Calkowita(const Calkowita&) = delete;
    Calkowita& operator=(const Calkowita&) = delete;

    // The value, below 2^53, as a double (exactly).
    double jako_double() const {
        std::uint64_t x = 0;
        if (mpz_sizeinbase(v, 2) > 53 || mpz_sgn(v) < 0) std::abort();
        mpz_export(&x, nullptr, 1, sizeof x, 0, 0, v);
        return static_cast<double>(x);
    }
};

// The gap between the positive double x and the next double up, and the one down (half
// the gap up at a normal power of two, 2^-1074 among the subnormals).
inline double luka_w_gore(double x) { return x < DBL_MIN ? 0x1p-1074 : std::ldexp(1.0, std::ilogb(x) - 52); }
inline double luka_w_dol(double x) {
    return x > DBL_MIN && (bity(x) & bity_znaczacej) == 0 ? luka_w_gore(x) / 2 : luka_w_gore(x);
}

// The families of built pairs, by number: what they hold, and whether they are quotients.
struct Rodzina {
    const char* nazwa;
    bool dzielenie;
};
inline constexpr Rodzina rodziny[] = {
    {"products, the real part next to a midpoint by a second product", false},
    {"products, the imaginary part next to a midpoint by a second product", false},
    {"products that cancel, the real part next to a midpoint (Euclid)", false},
    {"products that cancel, the imaginary part next to a midpoint (Euclid)", false},
    {"quotients by a real divisor, both parts next to a midpoint", true},
    {"quotients by small Gaussian integers, the real part at a tie", true},
    {"quotients by small Gaussian integers, the imaginary part at a tie", true},
    {"quotients by (1 +- j) 2^k, the real part at or next to a tie", true},
};

class Budowane {
    std::mt19937_64 g;

    std::uint64_t los() { return g(); }
    int calkowita(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(g); }
    double znak(double x) { return los() & 1 ? -x : x; }
    std::uint64_t liczba53() { return (std::uint64_t{1} << 52) | (los() >> 12); }

    // A double of exponent e: a power of two, one time in four, or any significand.
    double liczba(int e) {
        const double m = los() % 4 ? 1 + static_cast<double>(los() >> 12) * 0x1p-52 : 1;
        return znak(std::ldexp(m, e));
    }

    // A result's exponent: mostly anywhere in the normal range; one time in twenty at
    // the top, where the midpoint above DBL_MAX leads to infinity, and one time in
    // twenty among the subnormals, down to the midpoint between 0 and the least of them.
    int wykladnik_wyniku() {
        switch (los() % 20) {
        case 0: return 1023;
        case 1: return calkowita(-1076, -1023);
        default: return calkowita(-1000, 1000);
        }
    }

  public:
    explicit Budowane(std::uint64_t ziarno) : g(ziarno) {}

    // A pair of the family (rodziny), drawn until one is built.
    void para(int rodzina, Zespolona& z, Zespolona& w) {
        for (long proba = 0; proba < 1000000; ++proba) {
            bool zbudowana = false;
            switch (rodzina) {
            case 0:
            case 1: zbudowana = iloczyn_przy_polowie(rodzina, z, w); break;
            case 2:
            case 3: zbudowana = iloczyn_euklidesa(rodzina - 2, z, w); break;
            case 4: zbudowana = iloraz_przez_rzeczywista(z, w); break;
            case 5:
            case 6: zbudowana = iloraz_remis(rodzina - 5, z, w); break;
            default: zbudowana = iloraz_przez_1_j(z, w); break;
            }
            if (zbudowana) return;
        }
        std::abort();  // a family that builds nothing
    }

    // u1 v1 + u2 v2 next to a midpoint between two doubles, about 2^e: u1 v1 is exact at
    // 106 bits, and u2 v2 is the distance T from it to the nearest midpoint (on a side
    // taken at random where u1 v1 is itself a double), rounded as a product of two
    // doubles: within 2^-53 |T| of T, so that the sum lies within about 2^-54 of a gap
    // of the midpoint, on either side. Where u2 is a power of two and T fits in a
    // double, the sum is the midpoint itself. False where the draw leaves the range.
    bool przy_polowie(int e, double& u1, double& v1, double& u2, double& v2) {
        const int e1 = calkowita(std::max(e - 1000, -1000), std::min(e + 1000, 1000));
        u1 = liczba(e1), v1 = liczba(e - e1);
        Liczba U(53), V(53), P(106), w(53), polowa(60), T(200);
        mpfr_set_d(U.v, u1, MPFR_RNDN), mpfr_set_d(V.v, v1, MPFR_RNDN);
        mpfr_mul(P.v, U.v, V.v, MPFR_RNDN);
        const double p = do_double(w.v, mpfr_set(w.v, P.v, MPFR_RNDN)), ap = std::fabs(p);
        if (!std::isfinite(p) || !(std::fabs(v1) >= DBL_MIN)) return false;
        const int roznica = mpfr_cmp_d(P.v, p) * (p < 0 ? -1 : 1);  // where u1 v1 lies beside p, away from zero
        const bool w_gore = ap == 0 || (roznica == 0 ? (los() & 1) != 0 : roznica > 0);
        mpfr_set_d(polowa.v, ap, MPFR_RNDN);
        if (w_gore) mpfr_add_d(polowa.v, polowa.v, luka_w_gore(ap) / 2, MPFR_RNDN);  // exact: 60 bits
        else mpfr_sub_d(polowa.v, polowa.v, luka_w_dol(ap) / 2, MPFR_RNDN);
        if (std::signbit(p)) mpfr_neg(polowa.v, polowa.v, MPFR_RNDN);
        if (mpfr_sub(T.v, polowa.v, P.v, MPFR_RNDN) != 0) std::abort();
        if (mpfr_zero_p(T.v)) {  // u1 v1 is the midpoint
            u2 = 0, v2 = liczba(calkowita(-100, 100));
            return true;
        }
        // u2 about 2^-53 u1, give or take 2^200, so that the other part, u1 v2 -+ u2 v1,
        // is about as large as this one; both factors normal.
        const int eT = static_cast<int>(mpfr_get_exp(T.v)), srodek = eT - e + e1;
        const int e2 =
            calkowita(std::max({srodek - 200, eT - 1000, -1000}), std::min({srodek + 200, eT + 1000, 1000}));
        u2 = liczba(e2);
        mpfr_set_d(U.v, u2, MPFR_RNDN);
        mpfr_div(V.v, T.v, U.v, MPFR_RNDN);
        v2 = mpfr_get_d(V.v, MPFR_RNDN);
        return std::fabs(v2) >= DBL_MIN && std::fabs(v2) <= DBL_MAX;
    }

    // z * w with its real part (czesc 0) or its imaginary part next to a midpoint
    // (przy_polowie); false where the draw leaves the range.
    bool iloczyn_przy_polowie(int czesc, Zespolona& z, Zespolona& w) {
        double u1, v1, u2, v2;
        if (!przy_polowie(wykladnik_wyniku(), u1, v1, u2, v2)) return false;
        if (czesc == 0) z = {u1, -u2}, w = {v1, v2};  // re = u1 v1 - (-u2) v2
        else z = {u1, u2}, w = {v2, v1};              // im = u1 v1 + u2 v2
        return true;
    }

    // z * w whose real part a c - b d (czesc 0) or imaginary part a d + b c is R = M +
    // delta for 53-bit integers a, b, c, d, with products k times the part or so: M a
    // midpoint between the doubles next to V = a c0 / k, delta 0 (a tie) or an integer
    // up to 2^20, which puts the part about 2^-52 of a gap or more from M. The unknown
    // taken modulo b (c, or x = -d) is solved by Euclid's algorithm (a and b coprime)
    // near c0 (or c0 / 2), the other one then divides exactly by b; scaled by powers of
    // two so that the part is about 2^e. False where the solution leaves 53 bits.
    bool iloczyn_euklidesa(int czesc, Zespolona& z, Zespolona& w) {
        const unsigned long k_[] = {2, 3, 4, 8, 16};
        Calkowita a(liczba53()), b(liczba53()), c0(liczba53()), V, R, x, y, t;
        mpz_gcd(t.v, a.v, b.v);
        if (mpz_cmp_ui(t.v, 1) != 0) return false;
        mpz_mul(V.v, a.v, c0.v);
        mpz_fdiv_q_ui(V.v, V.v, k_[los() % 5]);
        const std::size_t L = mpz_sizeinbase(V.v, 2);
        mpz_fdiv_q_2exp(R.v, V.v, L - 53);  // M = (V / 2^(L-53) + 1/2) 2^(L-53), L >= 101
        mpz_mul_2exp(R.v, R.v, 1), mpz_add_ui(R.v, R.v, 1), mpz_mul_2exp(R.v, R.v, L - 54);
        if (los() % 4) {
            const unsigned long delta = 1 + static_cast<unsigned long>(los() % (std::uint64_t{1} << (los() % 21)));
            if (los() & 1) mpz_add_ui(R.v, R.v, delta);
            else mpz_sub_ui(R.v, R.v, delta);
        }
        // real: a c - b d = R, c = R / a mod b, d = (a c - R) / b;
        // imaginary: a d + b c = R with d = -x, x = -R / a mod b, c = (R + a x) / b.
        mpz_invert(t.v, a.v, b.v);
        mpz_mul(x.v, R.v, t.v);
        if (czesc == 1) mpz_neg(x.v, x.v);
        mpz_mod(x.v, x.v, b.v);
        Calkowita blisko;
        mpz_fdiv_q_2exp(blisko.v, c0.v, czesc == 0 ? 0 : 1);
        mpz_sub(t.v, blisko.v, x.v), mpz_fdiv_q(t.v, t.v, b.v), mpz_addmul(x.v, t.v, b.v);
        mpz_mul(y.v, a.v, x.v);
        if (czesc == 0) mpz_sub(y.v, y.v, R.v);
        else mpz_add(y.v, y.v, R.v);
        mpz_divexact(y.v, y.v, b.v);
        if (mpz_sgn(x.v) <= 0 || mpz_sgn(y.v) <= 0 || mpz_sizeinbase(x.v, 2) > 53 || mpz_sizeinbase(y.v, 2) > 53)
            return false;
        const int e = wykladnik_wyniku(), dl = static_cast<int>(L);
        const int s = calkowita(std::max(e - dl - 900, -400), std::min(e - dl + 900, 400));
        const int r = e - dl - s;  // the part is R 2^(s + r), about 2^e
        const double zn = znak(1), A = zn * std::ldexp(a.jako_double(), s), B = zn * std::ldexp(b.jako_double(), s);
        const double X = std::ldexp(x.jako_double(), r), Y = std::ldexp(y.jako_double(), r);
        z = {A, B};
        w = czesc == 0 ? Zespolona{X, Y} : Zespolona{Y, -X};
        return true;
    }

    // z / w = (a + bj) / c, c odd of 53 bits, a / c and b / c next to the midpoints
    // J / 2^53 with J odd of 54 bits: a = (E + J c) / 2^53 for a small odd E, J = -E / c
    // modulo 2^53, so that a / c lies E / (2c), 2^-54 E to 2^-53 E of a gap, from the
    // midpoint. One time in four w has a tiny imaginary part, which moves the real part
    // by about 2^-60 of a gap or less. Scaled by powers of two; false where a leaves 53 bits.
    bool iloraz_przez_rzeczywista(Zespolona& z, Zespolona& w) {
        Calkowita c(liczba53() | 1), dwa53, odwrotnosc, J, licznik[2];
        mpz_ui_pow_ui(dwa53.v, 2, 53);
        mpz_invert(odwrotnosc.v, c.v, dwa53.v);
        for (Calkowita& a : licznik) {
            const unsigned long E = 2 * static_cast<unsigned long>(los() % (std::uint64_t{1} << (los() % 11))) + 1;
            const bool ujemne = los() & 1;
            mpz_mul_ui(J.v, odwrotnosc.v, E);
            if (!ujemne) mpz_neg(J.v, J.v);
            mpz_mod(J.v, J.v, dwa53.v), mpz_add(J.v, J.v, dwa53.v);
            mpz_mul(a.v, J.v, c.v);
            if (ujemne) mpz_sub_ui(a.v, a.v, E);
            else mpz_add_ui(a.v, a.v, E);
            mpz_divexact(a.v, a.v, dwa53.v);
            if (mpz_sizeinbase(a.v, 2) > 53) return false;
        }
        // The quotient about 2^e: z scaled by 2^(e + t), w by 2^t.
        const int e = wykladnik_wyniku(), t = calkowita(std::max(-1000, -1000 - e), std::min(970, 970 - e));
        const double C = std::ldexp(c.jako_double(), t);
        z = {znak(std::ldexp(licznik[0].jako_double(), e + t)), znak(std::ldexp(licznik[1].jako_double(), e + t))};
        w = {C, los() % 4 ? 0.0 : znak(std::ldexp(C, -56 - calkowita(0, 8)))};
        return true;
    }

    // z / w with w = (c + dj) 2^t for small coprime integers c, d and the real part
    // (czesc 0) or the imaginary one exactly a midpoint J 2^e, J odd of 54 bits (2^54 - 1
    // and 2^53 + 1 among them: next to a power of two): with N = J (c^2 + d^2), p k1 + q k2
    // = N for (p, q, k1, k2) = (a, b, c, d), or (b, a, c, -d) for b c - a d. The unknown
    // whose factor is odd is drawn below 2^53 in the one class modulo m = k 2^s (k the
    // other factor) that makes the other unknown an integer with s zero bits at its end,
    // which it needs to fit in a double. False where one of them does not.
    bool iloraz_remis(int czesc, Zespolona& z, Zespolona& w) {
        static const std::int64_t dzielniki[][2] = {{1, 2}, {2, 1}, {1, 3}, {3, 4}, {4, 3},
                                                    {2, 3}, {5, 12}, {1, 4}, {3, 1}};
        const std::int64_t* cd = dzielniki[los() % 9];
        const std::int64_t c = los() & 1 ? -cd[0] : cd[0], d = los() & 1 ? -cd[1] : cd[1];
        const std::uint64_t dwa53 = std::uint64_t{1} << 53;
        const std::int64_t J = static_cast<std::int64_t>(los() % 8 == 0   ? 2 * dwa53 - 1
                                                         : los() % 7 == 0 ? dwa53 + 1
                                                                          : (dwa53 | (los() >> 11)) | 1);
        const std::int64_t N = J * (c * c + d * d);  // below 2^62
        const std::int64_t k1 = c, k2 = czesc == 0 ? d : -d;
        const bool q_w_klasie = k2 % 2 != 0;  // the unknown drawn in its class is q, or else p
        const std::int64_t k_w_klasie = q_w_klasie ? k2 : k1, k_drugi = q_w_klasie ? k1 : k2;
        int s = 0;
        while ((std::uint64_t{1} << (53 + s)) <= static_cast<std::uint64_t>(N / std::llabs(k_drugi)) + 2 * dwa53) ++s;
        const std::int64_t m = std::llabs(k_drugi) << s;
        // x k_w_klasie = N (mod m): x = N / k_w_klasie mod m, the inverse by trial (m is small).
        std::int64_t odwrotnosc = 1;
        while ((odwrotnosc * (k_w_klasie % m + m)) % m != 1 % m) ++odwrotnosc;
        const std::int64_t reszta = ((N % m + m) % m) * odwrotnosc % m;
        std::int64_t x = static_cast<std::int64_t>(los() % dwa53) - static_cast<std::int64_t>(dwa53 / 2);
        x += ((reszta - x) % m + m) % m;  // in the class, within m above the draw
        const std::int64_t y = (N - x * k_w_klasie) / k_drugi;
        if ((N - x * k_w_klasie) % k_drugi != 0) std::abort();  // never: x is in its class
        const double X = static_cast<double>(x), Y = static_cast<double>(y);
        if (static_cast<std::int64_t>(X) != x || static_cast<std::int64_t>(Y) != y) return false;  // not doubles
        const double p = q_w_klasie ? Y : X, q = q_w_klasie ? X : Y;  // p k1 + q k2 = N
        const double a = czesc == 0 ? p : q, b = czesc == 0 ? q : p;
        // The quotient about 2^e: z scaled by 2^(e + t), w by 2^t.
        const int e = calkowita(-950, 950) - 53, t = calkowita(-40, 40);
        z = {std::ldexp(a, e + t), std::ldexp(b, e + t)};
        w = {std::ldexp(static_cast<double>(c), t), std::ldexp(static_cast<double>(d), t)};
        return true;
    }

    // z / w with w = (1 +- j) 2^k: the parts are (a + b) / 2^(k+1) and +-(b - a) /
    // 2^(k+1), exact sums over a power of two. Three times in four b is a multiple 1 +
    // m 2^-52 of half a gap next to a (m = 0 a third of the time), so that a + b is a
    // midpoint or next to one, and the real part too while it stays normal; else the
    // real part is a midpoint of the subnormals' grid, (2n + 1) 2^-1075.
    bool iloraz_przez_1_j(Zespolona& z, Zespolona& w) {
        const double s = znak(1);
        double a, b;
        int k;
        if (los() % 4) {
            const int e = calkowita(-1000, 1000);
            k = calkowita(0, std::min(e + 1021, 1023));  // the real part, 2^(e - k - 1), stays normal
            a = liczba(e);
            const double aa = std::fabs(a);
            const bool w_gore = los() & 1;
            const double pol = (w_gore ? luka_w_gore(aa) : luka_w_dol(aa)) / 2;
            const std::uint64_t m = los() % 3 ? los() >> (12 + los() % 52) : 0;
            b = std::copysign(pol * (1 + static_cast<double>(m) * 0x1p-52), w_gore ? a : -a);
        } else {
            // a + b = (2n + 1) 2^(k - 1074) with a of the same grid and at most half of it:
            // b is exact, a multiple of 2^(k - 1074) below 2^(k - 1021).
            k = calkowita(0, 100);
            const std::uint64_t n = los() >> (13 + los() % 51);
            const double suma = std::ldexp(static_cast<double>(2 * n + 1), k - 1074);
            a = std::ldexp(static_cast<double>(los() % (n + 1)), k - 1074);
            b = suma - a;
        }
        z = {a, s * b};  // a w.re + s b w.im = (a + b) 2^k
        w = {std::ldexp(1.0, k), std::ldexp(s, k)};
        return skonczona(z);
    }
};

}  // namespace trudne_iloczyny
