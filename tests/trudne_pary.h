// Pairs (re, im) whose exact argument or modulus lies very close to a midpoint between
// two doubles, built with GNU MPFR, for the generator of the test rows
// (blisko_polowy_postaci.cpp) and for mpfr_postac. Test code only.
//
// The argument: for a midpoint m, the ratio of the parts must be tan of m (or of
// pi/2 - m, m - pi/2, pi - m, by octant). Its continued fraction gives p / q with p and q
// below 2^53 as close to it as 53-bit numbers can come: about 1 / (q^2 a) for the next
// partial quotient a, which puts the argument about 2^-54 / a ulp from m, and 2^-60 ulp
// or nearer where a >= 64 (about 2% of midpoints). A convergent with smaller q gives
// rows farther off, on the other side of the fast path's bound.
//
// The modulus: for a midpoint m and x = m - j ulp(m) / 2 (j odd), y is the double nearest
// to sqrt(m^2 - x^2); the modulus is then about j 2^-53 ulp from m times a random
// fraction, so small j gives near ties and larger j rows farther off. Exact ties are
// Pythagorean triples with an odd 54-bit hypotenuse.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace trudne {

struct Liczba {
    mpfr_t v;
    explicit Liczba(mpfr_prec_t bity) { mpfr_init2(v, bity); }
    ~Liczba() { mpfr_clear(v); }
    Liczba(const Liczba&) = delete;
    Liczba& operator=(const Liczba&) = delete;
};

// The correctly rounded double of an MPFR function of (a, b): computed at 53 bits in
// the double's exponent range, then subnormalised, as MPFR's manual shows.
template <class F>
inline double dokladna_double(F f, double a, double b) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    Liczba x(53), y(53), w(53);
    mpfr_set_d(x.v, a, MPFR_RNDN);
    mpfr_set_d(y.v, b, MPFR_RNDN);
    const int kierunek = f(w.v, x.v, y.v, MPFR_RNDN);
    mpfr_subnormalize(w.v, kierunek, MPFR_RNDN);
    const double wynik = mpfr_get_d(w.v, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return wynik;
}

// One pair with its correctly rounded result and its signed distance from the midpoint
// it was built near, in ulps of that midpoint's binade (ulp of the double below it).
struct Para {
    double re, im;
    double wynik;      // the correctly rounded argument or modulus
    double odleglosc;  // (exact - midpoint) / ulp
    int oktant;        // for the argument: 0 to 3 as postac.h counts them
};

// The correctly rounded atan2(im, re) and the distance of the exact value from the
// midpoint polowa (given at high precision) in ulps of 2^e_ulp.
inline void zmierz_argument(Para& p, const mpfr_t polowa, long e_ulp) {
    Liczba x(53), y(53), w(53), dokladny(700);
    mpfr_set_d(x.v, p.re, MPFR_RNDN);
    mpfr_set_d(y.v, p.im, MPFR_RNDN);
    mpfr_atan2(w.v, y.v, x.v, MPFR_RNDN);  // normal results only: no subnormalising needed
    p.wynik = mpfr_get_d(w.v, MPFR_RNDN);
    mpfr_atan2(dokladny.v, y.v, x.v, MPFR_RNDN);
    mpfr_abs(dokladny.v, dokladny.v, MPFR_RNDN);
    mpfr_sub(dokladny.v, dokladny.v, polowa, MPFR_RNDN);
    mpfr_mul_2si(dokladny.v, dokladny.v, -e_ulp, MPFR_RNDN);
    p.odleglosc = mpfr_get_d(dokladny.v, MPFR_RNDN);
}

// Each convergent p / q of tau (in [1, 2)) with p below granica_p and q below
// granica_q, in turn, handed to dla_kazdej(p, q). q grows at least as the Fibonacci
// numbers do, so fewer than 93 steps reach any 64-bit bound; 200 is a cap, never met.
template <class F>
inline void zbiezne(mpfr_srcptr tau, std::uint64_t granica_p, std::uint64_t granica_q, F&& dla_kazdej) {
    Liczba reszta(700), a(700);
    mpfr_set(reszta.v, tau, MPFR_RNDN);
    std::uint64_t p0 = 1, q0 = 0, p1 = 0, q1 = 1;  // p_{-1}/q_{-1}, p_{-2}/q_{-2}
    for (int krok = 0; krok < 200; ++krok) {
        mpfr_floor(a.v, reszta.v);
        const std::uint64_t ai = mpfr_get_ui(a.v, MPFR_RNDN);
        // p_n = a p_{n-1} + p_{n-2}, with care for overflow.
        if (ai != 0 && (p0 > (granica_p - p1) / ai || q0 > (granica_q - q1) / ai)) return;
        const std::uint64_t pn = ai * p0 + p1, qn = ai * q0 + q1;
        if (pn >= granica_p || qn >= granica_q) return;
        p1 = p0, q1 = q0, p0 = pn, q0 = qn;
        dla_kazdej(pn, qn);
        mpfr_sub(reszta.v, reszta.v, a.v, MPFR_RNDN);
        if (mpfr_zero_p(reszta.v)) return;
        mpfr_ui_div(reszta.v, 1, reszta.v, MPFR_RNDN);
    }
}

// A pair whose argument lies near the midpoint above the double theta0 in (0, pi), of
// the octant theta0 falls in, im of the sign given. The convergent taken is the last
// with its denominator below 2^bity_q (53 for the nearest). The parts are scaled by
// 2^skala.
inline Para argument_przy(double theta0, int bity_q, bool ujemna, int skala) {
    Liczba m(700), t(700), pi(700);
    int e;
    std::frexp(theta0, &e);  // theta0 in [2^(e-1), 2^e)
    const long e_ulp = e - 1 - 52;
    mpfr_set_d(m.v, theta0, MPFR_RNDN);
    Liczba pol(700);
    mpfr_set_ui_2exp(pol.v, 1, e_ulp - 1, MPFR_RNDN);
    mpfr_add(m.v, m.v, pol.v, MPFR_RNDN);  // the midpoint, exactly

    mpfr_const_pi(pi.v, MPFR_RNDN);
    Liczba granica(700);
    int oktant;
    mpfr_div_ui(granica.v, pi.v, 4, MPFR_RNDN);
    if (mpfr_less_p(m.v, granica.v)) {
        oktant = 0, mpfr_set(t.v, m.v, MPFR_RNDN);  // t = tan(m)
    } else if (mpfr_mul_ui(granica.v, granica.v, 2, MPFR_RNDN), mpfr_less_p(m.v, granica.v)) {
        oktant = 1, mpfr_sub(t.v, granica.v, m.v, MPFR_RNDN);  // tan(pi/2 - m)
    } else if (mpfr_mul_ui(granica.v, pi.v, 3, MPFR_RNDN), mpfr_div_ui(granica.v, granica.v, 4, MPFR_RNDN),
               mpfr_less_p(m.v, granica.v)) {
        oktant = 3, mpfr_div_ui(t.v, pi.v, 2, MPFR_RNDN), mpfr_sub(t.v, m.v, t.v, MPFR_RNDN);  // tan(m - pi/2)
    } else {
        oktant = 2, mpfr_sub(t.v, pi.v, m.v, MPFR_RNDN);  // tan(pi - m)
    }
    mpfr_tan(t.v, t.v, MPFR_RNDN);
    // t = tau 2^s, tau in [1, 2): the convergents of tau.
    const long s = mpfr_get_exp(t.v) - 1;
    mpfr_mul_2si(t.v, t.v, -s, MPFR_RNDN);
    std::uint64_t p = 1, q = 1;
    zbiezne(t.v, std::uint64_t{1} << 53, std::uint64_t{1} << bity_q, [&](std::uint64_t pn, std::uint64_t qn) {
        p = pn, q = qn;
    });
    // ratio = p / q * 2^s: the small part p 2^s, the large q, both times 2^skala.
    const double mala = std::ldexp(static_cast<double>(p), static_cast<int>(s) + skala);
    const double duza = std::ldexp(static_cast<double>(q), skala);
    Para w{};
    w.oktant = oktant;
    switch (oktant) {
    case 0: w.re = duza, w.im = mala; break;
    case 1: w.re = mala, w.im = duza; break;
    case 3: w.re = -mala, w.im = duza; break;
    default: w.re = -duza, w.im = mala; break;
    }
    if (ujemna) w.im = -w.im;
    zmierz_argument(w, m.v, e_ulp);
    return w;
}

// A pair whose modulus lies near the midpoint above the double m0 >= 1 (times 2^skala):
// x = m - j ulp / 2 for an odd j, y the double nearest to sqrt(m^2 - x^2).
inline Para modul_przy(double m0, std::uint64_t j, int skala) {
    int e;
    std::frexp(m0, &e);
    const long e_ulp = e - 1 - 52;
    Liczba m(300), x(300), y2(300), w(53), dokladny(300);
    mpfr_set_d(m.v, m0, MPFR_RNDN);
    Liczba pol(300);
    mpfr_set_ui_2exp(pol.v, 1, e_ulp - 1, MPFR_RNDN);
    mpfr_add(m.v, m.v, pol.v, MPFR_RNDN);
    mpfr_set_ui_2exp(x.v, j, e_ulp - 1, MPFR_RNDN);
    mpfr_sub(x.v, m.v, x.v, MPFR_RNDN);  // exactly a double: m - odd * ulp / 2
    mpfr_sqr(y2.v, m.v, MPFR_RNDN);
    Liczba xx(300);
    mpfr_sqr(xx.v, x.v, MPFR_RNDN);
    mpfr_sub(y2.v, y2.v, xx.v, MPFR_RNDN);
    mpfr_sqrt(y2.v, y2.v, MPFR_RNDN);
    Para p{};
    p.re = std::ldexp(mpfr_get_d(x.v, MPFR_RNDN), skala);
    p.im = std::ldexp(mpfr_get_d(y2.v, MPFR_RNDN), skala);
    Liczba X(53), Y(53);
    mpfr_set_d(X.v, p.re, MPFR_RNDN);
    mpfr_set_d(Y.v, p.im, MPFR_RNDN);
    mpfr_hypot(w.v, X.v, Y.v, MPFR_RNDN);
    p.wynik = mpfr_get_d(w.v, MPFR_RNDN);
    mpfr_hypot(dokladny.v, X.v, Y.v, MPFR_RNDN);
    mpfr_mul_2si(m.v, m.v, skala, MPFR_RNDN);
    mpfr_sub(dokladny.v, dokladny.v, m.v, MPFR_RNDN);
    mpfr_mul_2si(dokladny.v, dokladny.v, -(e_ulp + skala), MPFR_RNDN);
    p.odleglosc = mpfr_get_d(dokladny.v, MPFR_RNDN);
    return p;
}

// A pair whose modulus is exactly a midpoint: a Pythagorean triple a^2 + b^2 = c^2 with
// c odd of 54 bits, times 2^skala; times 3 where trzy, so that c = 3 mod 4 and the tie
// goes up where otherwise it goes down.
inline bool trojka(std::mt19937_64& g, bool trzy, int skala, Para& p) {
    const std::uint64_t n = 20000000 + g() % 40000000, m = n * 2 + 1 + g() % (n / 2);
    const std::uint64_t k = trzy ? 3 : 1;
    const std::uint64_t A = k * (m * m - n * n), B = k * 2 * m * n, C = k * (m * m + n * n);
    const std::uint64_t dwa53 = std::uint64_t{1} << 53;
    if (C % 2 == 0 || C < dwa53 || C >= 2 * dwa53) return false;
    if (static_cast<std::uint64_t>(static_cast<double>(A)) != A) return false;
    if (static_cast<std::uint64_t>(static_cast<double>(B)) != B) return false;
    p.re = std::ldexp(static_cast<double>(A), skala);
    p.im = std::ldexp(static_cast<double>(B), skala);
    Liczba X(53), Y(53), w(53);
    mpfr_set_d(X.v, p.re, MPFR_RNDN);
    mpfr_set_d(Y.v, p.im, MPFR_RNDN);
    mpfr_hypot(w.v, X.v, Y.v, MPFR_RNDN);
    p.wynik = mpfr_get_d(w.v, MPFR_RNDN);
    p.odleglosc = 0;
    return true;
}

}  // namespace trudne
