// The modulus and the argument against GNU MPFR: the double MPFR itself rounds
// correctly (53 bits with the double's exponent range and subnormals), and the error in
// ulps against a 200-bit value, over random pairs of every kind that makes them hard,
// and over pairs built next to midpoints (trudne_pary.h). Fails where either is not the
// nearest double; where an infinity, a NaN or the sign of a zero differs from MPFR's;
// where a table entry of the arctangent is not the double-double MPFR gives; or where a
// fast path's double-double, before its rounding test, is farther from the exact value
// than the bound it reports (blad), or than the bound derived next to it in postac.h.
//   mpfr_postac [pairs] [--czesc K/N]   2,000,000 pairs unless told otherwise; part K of N
//                                       of them (czesci.h), the tables and the built pairs in part 0
#include "pomocnicze.h"
#include "wnetrze.h"

#include <mpfr.h>

#include "czesci.h"
#include "trudne_pary.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <random>
#include <tuple>
#include <utility>

namespace {

using trudne::Liczba;
using trudne::dokladna_double;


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
    long zle = 0;  // results other than MPFR's correctly rounded double
};

// Records one result against MPFR's nearest double and the 200-bit value v; every
// result must be the nearest double.
void zapisz(Najwiekszy& n, double wynik, double oczekiwany, const mpfr_t v, double re, double im) {
    // Infinities, NaNs and exact zeros must match exactly; they have no ulp error.
    const double b = std::isfinite(oczekiwany) && oczekiwany != 0 ? blad_w_ulp(wynik, v)
                     : te_same_nan_dowolna(wynik, oczekiwany)                 ? 0
                                                                  : INFINITY;
    if (!te_same_nan_dowolna(wynik, oczekiwany) && n.zle++ < 5)
        std::printf("  not the nearest double at (%a, %a): %a, nearest %a\n", re, im, wynik, oczekiwany);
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

    double dowolna() { return z_bitow(bity()); }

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
        if (!te_same_nan_dowolna(h, hi) || !te_same_nan_dowolna(l, lo)) {
            ++zle;
            std::printf("  %s %d: %a + %a, MPFR gives %a + %a\n", nazwa, k, hi, lo, h, l);
        }
    };
    for (int k = 0; k <= 128; ++k) {
        mpfr_set_si(v.v, k, MPFR_RNDN);
        mpfr_div_ui(v.v, v.v, 128, MPFR_RNDN);
        mpfr_atan(v.v, v.v, MPFR_RNDN);
        porownaj("atan(k/128), k =", k, wnetrze::atan_k_przez_128[k][0], wnetrze::atan_k_przez_128[k][1]);
    }
    // K + sigma atan(k / 128) for each octant: within 4u^2 (K + atan(k / 128)), as postac.h says.
    Liczba pi(300), K(300), a(300), g(300);
    mpfr_const_pi(pi.v, MPFR_RNDN);
    for (int o = 0; o < 4; ++o)
        for (int k = 0; k <= 128; ++k) {
            mpfr_div_ui(K.v, pi.v, o == 0 ? 1 : o == 2 ? 1 : 2, MPFR_RNDN);
            if (o == 0) mpfr_set_ui(K.v, 0, MPFR_RNDN);
            mpfr_set_si(a.v, k, MPFR_RNDN);
            mpfr_div_ui(a.v, a.v, 128, MPFR_RNDN);
            mpfr_atan(a.v, a.v, MPFR_RNDN);
            mpfr_add(g.v, a.v, K.v, MPFR_RNDN);
            mpfr_mul_2si(g.v, g.v, -104, MPFR_RNDN);  // the bound
            if (wnetrze::sigma_oktantu[o] > 0) mpfr_add(v.v, K.v, a.v, MPFR_RNDN);
            else mpfr_sub(v.v, K.v, a.v, MPFR_RNDN);
            const wnetrze::Podwojna p = wnetrze::punkty_oktantow.p[o][k];
            mpfr_sub_d(r.v, v.v, p.hi, MPFR_RNDN);
            mpfr_sub_d(r.v, r.v, p.lo, MPFR_RNDN);
            mpfr_abs(r.v, r.v, MPFR_RNDN);
            if (mpfr_greater_p(r.v, g.v)) {
                ++zle;
                std::printf("  K + sigma atan(k/128), octant %d, k = %d: %a + %a beyond its bound\n", o, k, p.hi, p.lo);
            }
        }
    mpfr_const_pi(v.v, MPFR_RNDN);
    porownaj("pi", 1, wnetrze::pi.hi, wnetrze::pi.lo);
    mpfr_div_2ui(v.v, v.v, 1, MPFR_RNDN);
    porownaj("pi / 2", 1, wnetrze::pi_przez_2.hi, wnetrze::pi_przez_2.lo);
    return zle;
}

// The largest error of a fast path's double-double h + l against the exact value, as a
// fraction of the bound the path reports (blad, its rounding test's) and of the bound
// derived in postac.h (the true error it allows); both at most 1.
struct Granice {
    double wobec_blad = 0, wobec_wyprowadzonej = 0;
    double re = 0, im = 0;
    long ile = 0;

    void zapisz(const wnetrze::Przyblizona& w, const mpfr_t dokladna, double wyprowadzona, double x, double y) {
        Liczba r(400);
        mpfr_set_d(r.v, w.h, MPFR_RNDN);
        mpfr_add_d(r.v, r.v, w.l, MPFR_RNDN);
        mpfr_sub(r.v, r.v, dokladna, MPFR_RNDN);
        const double blad = std::fabs(mpfr_get_d(r.v, MPFR_RNDN));
        if (blad / w.blad > wobec_blad) wobec_blad = blad / w.blad, re = x, im = y;
        if (blad / wyprowadzona > wobec_wyprowadzonej) wobec_wyprowadzonej = blad / wyprowadzona;
        ++ile;
    }
};

// The argument's and the modulus's fast paths over ile ratios of every kind that makes
// their bounds tight: t next to the midpoints between the table points (where |r| is
// largest) and next to the points themselves, t of any exponent, near the diagonal;
// moduli of parts of every ratio; the ratios of part czesc alone.
void granice_szybkich(long ile, const czesci::Czesc& czesc, Granice& kat, Granice& mod) {
    std::mt19937_64 g(3);
    auto ulamek = [&] { return static_cast<double>(g() >> 11) * 0x1p-53; };
    const double u = 0x1p-53;
    Liczba t(400), v(400), pi(400), X(53), Y(53);
    mpfr_const_pi(pi.v, MPFR_RNDN);
    for (long i = 0; i < ile; ++i) {
        const double duza = std::ldexp(1 + ulamek(), static_cast<int>(g() % 801) - 450);
        double iloraz;
        switch (i % 4) {
        case 0: iloraz = (2 * static_cast<double>(g() % 128) + 1) / 256 * (1 + (ulamek() - 0.5) * 0x1p-30); break;
        case 1: iloraz = static_cast<double>(g() % 129) / 128 * (1 + (ulamek() - 0.5) * std::ldexp(1.0, -static_cast<int>(g() % 50))); break;
        case 2: iloraz = std::ldexp(1 + ulamek(), -static_cast<int>(g() % 60)); break;
        default: iloraz = 1 - ulamek() * std::ldexp(1.0, -static_cast<int>(g() % 50)); break;
        }
        double mala = duza * iloraz;
        if (!(mala <= duza) || !(mala >= 0x1p-450)) continue;
        const int oktant = static_cast<int>(g() % 4);
        if (!czesc.moj(i, ile)) continue;
        // The exact |atan2| of the octant.
        mpfr_set_d(X.v, mala, MPFR_RNDN);
        mpfr_set_d(Y.v, duza, MPFR_RNDN);
        mpfr_div(t.v, X.v, Y.v, MPFR_RNDN);
        mpfr_atan(v.v, t.v, MPFR_RNDN);
        if (oktant != 0) {
            Liczba k(400);
            mpfr_div_ui(k.v, pi.v, oktant == 2 ? 1 : 2, MPFR_RNDN);
            if (oktant == 3) mpfr_add(v.v, k.v, v.v, MPFR_RNDN);
            else mpfr_sub(v.v, k.v, v.v, MPFR_RNDN);
        }
        for (int sposob = 0; sposob < 2; ++sposob) {
            // Both ways of a fast path where this build has them: Dekker's products and,
            // where the processor runs it, the fused multiply-add.
            const bool z_fma = sposob == 1 && z_fma_tutaj();
            const wnetrze::Przyblizona w = wnetrze::kat_przyblizony_wybrany(z_fma, mala, duza, oktant);
            const wnetrze::Przyblizona m = wnetrze::modul_przyblizony_wybrany(z_fma, duza, mala);
            // The derived bound wants |poprawka|, which is w.blad's second term.
            const double poprawka = (w.blad - wnetrze::granica_kata * w.h) / wnetrze::granica_poprawki;
            kat.zapisz(w, v.v, wnetrze::blad_kata_u2 * u * u * w.h + wnetrze::blad_poprawki_u * u * poprawka, mala, duza);
            Liczba M(400);
            mpfr_hypot(M.v, X.v, Y.v, MPFR_RNDN);
            mod.zapisz(m, M.v, wnetrze::blad_modulu_u2 * u * u * m.h, duza, mala);
        }
    }
}

// Pairs built next to midpoints: the argument in every octant and next to 0, pi/2 and
// pi, moduli at exact ties and next to them. Each result must be MPFR's.
long trudne_pary(long ile, long& zle_argumenty, long& zle_moduly, double& najblizej, long (&poziomy)[5],
                 double& najdluzej, int& poziomy_najblizszych) {
    std::mt19937_64 g(11);
    const double pi = 3.141592653589793;
    long zbudowane = 0;
    najblizej = 1;
    for (long i = 0; i < ile; ++i) {
        const double ulamek = static_cast<double>(g() >> 11) * 0x1p-53;
        double theta0;
        switch (i % 4) {
        case 0: theta0 = 0x1p-12 + ulamek * (pi - 0x1p-11); break;
        case 1: theta0 = std::ldexp(1 + ulamek, -static_cast<int>(12 + g() % 40)); break;
        case 2: theta0 = pi / 2 + (ulamek - 0.5) * std::ldexp(1.0, -static_cast<int>(g() % 40)); break;
        default: theta0 = pi - ulamek * std::ldexp(1.0, -static_cast<int>(2 + g() % 40)); break;
        }
        const trudne::Para p = trudne::argument_przy(theta0, 53, g() & 1, static_cast<int>(g() % 601) - 300);
        if (std::fabs(p.odleglosc) < najblizej) najblizej = std::fabs(p.odleglosc);
        const double a = argument({p.re, p.im});
        if (!te_same_nan_dowolna(a, p.wynik) && zle_argumenty++ < 5)
            std::printf("  argument not the nearest double at (%a, %a): %a, nearest %a\n", p.re, p.im, a, p.wynik);
        // The fixed point alone, where the pair is in its domain: a pair nearer pi or 0 than
        // a ratio of about 2^-55 is argument()'s to settle without it, and is checked above.
        wnetrze::Zredukowana w;
        if (wnetrze::zredukuj({p.re, p.im}, w)) {
            int ile_poziomow = 0;
            const double z_drugiego = wnetrze::argument_drugi_poziom({p.re, p.im}, 6, ile_poziomow);
            if (!te_same_nan_dowolna(z_drugiego, p.wynik) && zle_argumenty++ < 5)
                std::printf("  the fixed point not the nearest double at (%a, %a): %a\n", p.re, p.im, z_drugiego);
            ++poziomy[ile_poziomow < 4 ? ile_poziomow : 4];
            if (std::fabs(p.odleglosc) < 0x1p-90) {  // the rarest: how long the loop takes on them, best of 20
                double najkrocej = INFINITY;
                for (int r = 0; r < 20; ++r) {
                    const auto start = std::chrono::steady_clock::now();
                    wnetrze::argument_drugi_poziom({p.re, p.im}, 6, ile_poziomow);
                    const std::chrono::duration<double, std::micro> czas = std::chrono::steady_clock::now() - start;
                    najkrocej = std::min(najkrocej, czas.count());
                }
                if (najkrocej > najdluzej) najdluzej = najkrocej, poziomy_najblizszych = ile_poziomow;
            }
        }
        trudne::Para q;
        if (i % 2) {
            if (!trudne::trojka(g, g() & 1, static_cast<int>(g() % 1900) - 1000, q)) continue;
        } else {
            q = trudne::modul_przy(std::ldexp(1 + ulamek, static_cast<int>(g() % 2)), (1 + g() % 64) | 1,
                                   static_cast<int>(g() % 1700) - 850);
        }
        const double m = modul({q.re, q.im});
        if (!te_same_nan_dowolna(m, q.wynik) && zle_moduly++ < 5)
            std::printf("  modulus not the nearest double at (%a, %a): %a, nearest %a\n", q.re, q.im, m, q.wynik);
        ++zbudowane;
    }
    return zbudowane;
}

}  // namespace

int main(int argc, char** argv) {
    czesci::Czesc czesc;
    if (!czesci::z_argumentow(argc, argv, czesc)) return 2;
    const long par = argc > 1 ? std::atol(argv[1]) : 2'000'000;
    std::printf("part %lld of %lld (0 to %lld)\n", czesc.k, czesc.n, czesc.n - 1);
    const int zle_tablice = czesc.k == 0 ? sprawdz_tablice() : 0;  // the tables: part 0's
    if (czesc.k == 0)
        std::printf("arctangent tables and pi: %d entries differ from MPFR or lie beyond their bound\n", zle_tablice);

    Granice kat, mod;
    granice_szybkich(par / 4, czesc, kat, mod);
    for (auto [nazwa, g] : {std::pair{"argument", &kat}, std::pair{"modulus", &mod}})
        std::printf("%s's fast path: largest error %.3g of its rounding test's bound, %.3g of the derived bound, "
                    "over %ld double-doubles (worst at %a, %a)\n",
                    nazwa, g->wobec_blad, g->wobec_wyprowadzonej, g->ile, g->re, g->im);

    long zle_argumenty = 0, zle_moduly = 0, trudnych = 0;
    if (czesc.k == 0) {  // the pairs built next to midpoints, a second's work: part 0's
        long poziomy[5] = {};
        double najblizej, najdluzej = 0;
        int poziomy_najblizszych = 0;
        trudnych = trudne_pary(par / 100, zle_argumenty, zle_moduly, najblizej, poziomy, najdluzej,
                               poziomy_najblizszych);
        std::printf("pairs built next to midpoints: %ld arguments (the nearest 2^%.1f ulp from one) and %ld moduli; "
                    "%ld arguments and %ld moduli not the nearest double\n",
                    par / 100, std::log2(najblizej), trudnych, zle_argumenty, zle_moduly);
        std::printf("the fixed point on those arguments from 160 bits: %ld settled at the first level, %ld at the "
                    "second, %ld at the third, %ld later; the slowest of those within 2^-90 ulp %.1f us (%d levels, "
                    "best of 20)\n",
                    poziomy[1], poziomy[2], poziomy[3], poziomy[4], najdluzej, poziomy_najblizszych);
    }

    Losowe los;
    Najwiekszy modul_n, argument_n;
    Liczba X(53), Y(53), V(200);
    long sprawdzone = 0;
    for (long i = 0; i < par; ++i) {
        double re, im;
        los.para(i, re, im);
        if (!czesc.moj(i, par)) continue;
        ++sprawdzone;
        mpfr_set_d(X.v, re, MPFR_RNDN);
        mpfr_set_d(Y.v, im, MPFR_RNDN);

        mpfr_hypot(V.v, X.v, Y.v, MPFR_RNDN);
        zapisz(modul_n, modul({re, im}), dokladna_double(mpfr_hypot, re, im), V.v, re, im);
        mpfr_atan2(V.v, Y.v, X.v, MPFR_RNDN);
        const auto atan2 = [](mpfr_ptr w, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t k) { return mpfr_atan2(w, y, x, k); };
        zapisz(argument_n, argument({re, im}), dokladna_double(atan2, re, im), V.v, re, im);
    }

    bool dobrze = zle_tablice == 0 && zle_argumenty == 0 && zle_moduly == 0;
    if (sprawdzone == 0 || kat.ile == 0 || mod.ile == 0 || (czesc.k == 0 && trudnych == 0)) {
        std::printf("FAILED: part %lld of %lld checked no pairs\n", czesc.k, czesc.n);
        dobrze = false;
    }
    for (const Granice* g : {&kat, &mod})
        if (!(g->wobec_blad <= 1 && g->wobec_wyprowadzonej <= 1)) {
            std::printf("FAILED: a fast path farther from the exact value than its bound\n");
            dobrze = false;
        }
    for (auto [nazwa, n] : {std::pair{"modulus", &modul_n}, std::pair{"argument", &argument_n}}) {
        std::printf("%s: largest error %.17g ulp at (%a, %a), %.17g but at exact midpoints; %ld of %ld not the "
                    "nearest double\n",
                    nazwa, n->blad, n->re, n->im, n->blad_poza_remisami, n->zle, sprawdzone);
        if (!(n->blad <= 0.5) || n->zle != 0) {
            std::printf("FAILED: %s not the nearest double in %ld cases\n", nazwa, n->zle);
            dobrze = false;
        }
    }
    if (zle_argumenty || zle_moduly) std::printf("FAILED: pairs built next to midpoints not the nearest double\n");
    return dobrze ? 0 : 1;
}
