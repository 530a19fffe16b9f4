// The modulus and the argument against GNU MPFR: the double MPFR itself rounds
// correctly (53 bits with the double's exponent range and subnormals), and the error in
// ulps against a 200-bit value, over random pairs of every kind that makes them hard.
// Fails where the modulus is not the nearest double; where the argument is farther than
// its bound, or not the nearest double outside the few hard cases that bound allows;
// where an infinity, a NaN or the sign of a zero differs from MPFR's; where a table
// entry of the arctangent is not the double-double MPFR gives; or where that
// double-double arctangent, before its rounding, is farther than its own bound.
//   mpfr_postac [pairs]     2,000,000 pairs unless told otherwise
#include "postac.h"

#include <mpfr.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>

namespace {

// The argument's bound, derived next to argument(): within (0.5 + 2^-46) ulp.
const double granica_argumentu = 0.5 + 0x1p-46;

struct Liczba {
    mpfr_t v;
    explicit Liczba(mpfr_prec_t bity) { mpfr_init2(v, bity); }
    ~Liczba() { mpfr_clear(v); }
    Liczba(const Liczba&) = delete;
    Liczba& operator=(const Liczba&) = delete;
};

bool te_same(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// The correctly rounded double of an MPFR function of (a, b): computed at 53 bits in
// the double's exponent range, then subnormalised, as MPFR's manual shows.
template <class F>
double dokladna_double(F f, double a, double b) {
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

// |wynik - v| in ulps of the double binade of v (2^-1074 below the normal range), for a
// finite nonzero v.
double blad_w_ulp(double wynik, const mpfr_t v) {
    if (!std::isfinite(wynik)) return INFINITY;
    Liczba r(400);
    mpfr_set_d(r.v, wynik, MPFR_RNDN);
    mpfr_sub(r.v, r.v, v, MPFR_RNDN);
    long wykladnik = mpfr_get_exp(v) - 53;  // v = 0.1... * 2^exp
    if (wykladnik < -1074) wykladnik = -1074;
    mpfr_div_2si(r.v, r.v, wykladnik, MPFR_RNDN);
    return std::fabs(mpfr_get_d(r.v, MPFR_RNDN));
}

struct Najwiekszy {
    double blad = 0;
    double re = 0, im = 0;
    double blad_poza_remisami = 0;  // the largest error but at exact midpoints (0.5 at 200 bits)
    long zle = 0;        // results other than MPFR's correctly rounded double
    long nie_wolno = 0;  // of them, those that the function's bound does not allow
};

// Records one result against MPFR's nearest double and the 200-bit value v. A result
// other than the nearest double is allowed only within blisko_polowy ulp of a midpoint
// and in the normal range: the argument's bound leaves such hard cases open, the
// modulus (blisko_polowy < 0) none.
void zapisz(Najwiekszy& n, double wynik, double oczekiwany, const mpfr_t v, double re, double im,
            double blisko_polowy) {
    // Infinities, NaNs and exact zeros must match exactly; they have no ulp error.
    const double b = std::isfinite(oczekiwany) && oczekiwany != 0 ? blad_w_ulp(wynik, v)
                     : te_same(wynik, oczekiwany)                 ? 0
                                                                  : INFINITY;
    if (!te_same(wynik, oczekiwany)) {
        ++n.zle;
        if (!(std::fabs(b - 0.5) <= blisko_polowy && std::fabs(oczekiwany) >= DBL_MIN) && n.nie_wolno++ < 5)
            std::printf("  not the nearest double at (%a, %a): %a, nearest %a\n", re, im, wynik, oczekiwany);
    }
    if (!(b <= n.blad)) n.blad = b, n.re = re, n.im = im;
    if (b != 0.5 && b > n.blad_poza_remisami) n.blad_poza_remisami = b;
}

class Losowe {
    std::mt19937_64 g{20261216};

  public:
    std::uint64_t bity() { return g(); }
    int calkowita(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(g); }
    double ulamek() { return static_cast<double>(bity() >> 11) * 0x1p-53; }
    double znak(double x) { return bity() & 1 ? -x : x; }

    // Random sign and significand, exponent in [od, do_]; below -1022 subnormal.
    double liczba(int od, int do_) {
        return znak(std::ldexp(1 + static_cast<double>(bity() >> 12) * 0x1p-52, calkowita(od, do_)));
    }

    double dowolna() {
        const std::uint64_t b = bity();
        double x;
        std::memcpy(&x, &b, sizeof x);
        return x;
    }

    // A Pythagorean triple a^2 + b^2 = c^2 with c odd of 54 bits and a, b doubles: the
    // modulus is exactly a midpoint. A multiple by 3 makes c = 3 mod 4, so that the tie
    // goes up as often as down.
    void trojka(double& a, double& b) {
        for (;;) {
            const std::uint64_t n = 20000000 + bity() % 40000000, m = n * 2 + 1 + bity() % (n / 2);
            const std::uint64_t k = bity() & 1 ? 3 : 1;  // c < 3 * 2^54: no overflow
            const std::uint64_t A = k * (m * m - n * n), B = k * 2 * m * n, C = k * (m * m + n * n);
            const std::uint64_t dwa53 = std::uint64_t{1} << 53;
            if (C % 2 == 0 || C < dwa53 || C >= 2 * dwa53) continue;
            if (static_cast<std::uint64_t>(static_cast<double>(A)) != A) continue;
            if (static_cast<std::uint64_t>(static_cast<double>(B)) != B) continue;
            const int s = calkowita(-1100, 960);  // scaled, into the subnormal range too
            a = znak(std::ldexp(static_cast<double>(A), s));
            b = znak(std::ldexp(static_cast<double>(B), s));
            if (bity() & 1) std::swap(a, b);
            return;
        }
    }

    // One pair (re, im) of the kind i % 10.
    void para(long i, double& re, double& im) {
        const int e = calkowita(-1074, 1023);
        switch (i % 10) {
        case 0:  // any bit pattern, or the special values and their neighbours
            if (bity() & 1) {
                re = dowolna(), im = dowolna();
            } else {
                const double specjalne[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, -NAN, 1.0, -1.0, 0x1p-1074, -DBL_MAX};
                re = specjalne[bity() % 10], im = specjalne[bity() % 10];
            }
            break;
        case 1:  // any exponents
            re = liczba(-1080, 1023), im = liczba(-1080, 1023);
            break;
        case 2:  // ordinary numbers, every octant
            re = liczba(-20, 20), im = liczba(-20, 20);
            break;
        case 3:  // arguments near +-pi
            re = -std::fabs(liczba(e, e)), im = liczba(e - calkowita(1, 1100), e - 1);
            break;
        case 4:  // near +-pi/2
            im = liczba(e, e), re = liczba(e - calkowita(1, 1100), e - 1);
            break;
        case 5:  // near 0, down to arguments in the subnormal range and below
            re = std::fabs(liczba(e, e)), im = liczba(e - calkowita(1, 2200), e - 1);
            if (bity() % 4 == 0) {  // im / re exactly a midpoint of the subnormal grid
                const double r = 1 + 2 * static_cast<double>(bity() % 1024);
                re = r * std::ldexp(1.0, calkowita(1, 900));
                im = znak(r * static_cast<double>(2 * (bity() % (std::uint64_t{1} << 41)) + 1) *
                          std::ldexp(re / r, -1075));
            }
            break;
        case 6:  // subnormal and huge parts, mixed
            re = bity() & 1 ? liczba(-1074, -1000) : liczba(990, 1023);
            im = bity() & 1 ? liczba(-1074, -1000) : liczba(990, 1023);
            break;
        case 7: {  // ratios next to the arctangent's table points and the diagonal
            re = liczba(-60, 60);
            const double punkt = calkowita(0, 128) / 128.0;
            im = re * (punkt + znak(ulamek() * std::ldexp(1.0, -calkowita(1, 60))));
            if (bity() & 1) std::swap(re, im);
            break;
        }
        case 8:  // moduli exactly at a midpoint
            trojka(re, im);
            break;
        default:  // moduli near the midpoints above re: im^2 / (2 re^2) near half an ulp
            re = liczba(e, e);
            im = re * std::sqrt(ulamek() * 0x1p-51) * (bity() & 1 ? 1 : -1);
            break;
        }
    }
};

// Every table entry and constant of the argument must be the double-double MPFR gives.
int sprawdz_tablice() {
    int zle = 0;
    Liczba v(300), r(300);
    auto porownaj = [&](const char* nazwa, int k, double hi, double lo) {
        const double h = mpfr_get_d(v.v, MPFR_RNDN);
        mpfr_sub_d(r.v, v.v, h, MPFR_RNDN);
        const double l = mpfr_get_d(r.v, MPFR_RNDN);
        if (!te_same(h, hi) || !te_same(l, lo)) {
            ++zle;
            std::printf("  %s %d: %a + %a, MPFR gives %a + %a\n", nazwa, k, hi, lo, h, l);
        }
    };
    for (int k = 0; k <= 128; ++k) {
        mpfr_set_si(v.v, k, MPFR_RNDN);
        mpfr_div_ui(v.v, v.v, 128, MPFR_RNDN);
        mpfr_atan(v.v, v.v, MPFR_RNDN);
        porownaj("atan(k/128), k =", k, dokladnie::atan_k_przez_128[k][0], dokladnie::atan_k_przez_128[k][1]);
    }
    mpfr_const_pi(v.v, MPFR_RNDN);
    porownaj("pi", 1, dokladnie::pi.hi, dokladnie::pi.lo);
    mpfr_div_2ui(v.v, v.v, 1, MPFR_RNDN);
    porownaj("pi / 2", 1, dokladnie::pi_przez_2.hi, dokladnie::pi_przez_2.lo);
    return zle;
}

// The double-double arctangent before its one rounding, against its bound of
// 2^-99.8 relative (derived next to argument()), over ratios t = ms 2^d / mb of the
// whole domain, half of them next to the midpoints between table points, where |r| is
// largest. Returns the largest relative error in units of 2^-100.
double blad_podwojnej(long ile) {
    std::mt19937_64 g(3);
    auto ulamek = [&] { return static_cast<double>(g() >> 11) * 0x1p-53; };
    double najwiekszy = 0;
    Liczba t(300), v(300), w(300);
    for (long i = 0; i < ile; ++i) {
        const double mb = 1 + static_cast<double>(g() >> 12) * 0x1p-52;
        double ms, iloraz;
        int d;
        if (i % 2) {  // t next to (2k + 1) / 256, then split into ms 2^d
            iloraz = (2 * static_cast<double>(g() % 128) + 1) / 256 * (1 + (ulamek() - 0.5) * 0x1p-40);
        } else {  // t of any exponent down to 2^-55
            iloraz = std::ldexp(1 + ulamek(), -static_cast<int>(g() % 56));
        }
        ms = dokladnie::znaczaca(iloraz * mb, d);
        if (d > 0 || ms * std::ldexp(1.0, d) > mb) continue;  // t above 1: not in the domain
        const dokladnie::Podwojna a = dokladnie::atan_ilorazu(ms, mb, d);
        mpfr_set_d(t.v, ms, MPFR_RNDN);
        mpfr_mul_2si(t.v, t.v, d, MPFR_RNDN);
        mpfr_div_d(t.v, t.v, mb, MPFR_RNDN);
        mpfr_atan(v.v, t.v, MPFR_RNDN);
        mpfr_set_d(w.v, a.hi, MPFR_RNDN);
        mpfr_add_d(w.v, w.v, a.lo, MPFR_RNDN);
        mpfr_sub(w.v, w.v, v.v, MPFR_RNDN);
        mpfr_div(w.v, w.v, v.v, MPFR_RNDN);
        mpfr_mul_2si(w.v, w.v, 100, MPFR_RNDN);
        const double b = std::fabs(mpfr_get_d(w.v, MPFR_RNDN));
        if (b > najwiekszy) najwiekszy = b;
    }
    return najwiekszy;
}

}  // namespace

int main(int argc, char** argv) {
    const long par = argc > 1 ? std::atol(argv[1]) : 2'000'000;
    const int zle_tablice = sprawdz_tablice();
    std::printf("arctangent table and pi: %d entries differ from MPFR\n", zle_tablice);
    const long ilorazow = par / 4;
    const double blad_atan = blad_podwojnej(ilorazow);
    const double granica_atan = std::exp2(0.2);  // 2^-99.8 in units of 2^-100
    std::printf("double-double arctangent: largest relative error %.3f * 2^-100 over %ld ratios (bound %.3f)\n",
                blad_atan, ilorazow, granica_atan);

    Losowe los;
    Najwiekszy modul_n, argument_n;
    Liczba X(53), Y(53), V(200);
    for (long i = 0; i < par; ++i) {
        double re, im;
        los.para(i, re, im);
        mpfr_set_d(X.v, re, MPFR_RNDN);
        mpfr_set_d(Y.v, im, MPFR_RNDN);

        mpfr_hypot(V.v, X.v, Y.v, MPFR_RNDN);
        zapisz(modul_n, modul({re, im}), dokladna_double(mpfr_hypot, re, im), V.v, re, im, -1);
        mpfr_atan2(V.v, Y.v, X.v, MPFR_RNDN);
        const auto atan2 = [](mpfr_ptr w, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t k) { return mpfr_atan2(w, y, x, k); };
        zapisz(argument_n, argument({re, im}), dokladna_double(atan2, re, im), V.v, re, im,
               granica_argumentu - 0.5);
    }

    bool dobrze = zle_tablice == 0 && blad_atan <= granica_atan;
    for (auto [nazwa, n, granica] : {std::tuple{"modulus", &modul_n, 0.5}, std::tuple{"argument", &argument_n, granica_argumentu}}) {
        std::printf("%s: largest error %.17g ulp at (%a, %a), %.17g but at exact midpoints; %ld of %ld not the "
                    "nearest double\n",
                    nazwa, n->blad, n->re, n->im, n->blad_poza_remisami, n->zle, par);
        if (!(n->blad <= granica) || n->nie_wolno != 0) {
            std::printf("FAILED: %s above its bound of %.17g ulp, or %ld results not the nearest double where "
                        "it must be\n", nazwa, granica, n->nie_wolno);
            dobrze = false;
        }
    }
    return dobrze ? 0 : 1;
}
