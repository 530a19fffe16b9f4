// postac.h against GNU MPFR at 4000 bits, by hand, for a reviewer: every result of
// modul() and argument() must be the double MPFR rounds correctly (53 bits, the
// double's exponent range, subnormalised), over random pairs, special values, pairs
// next to the thresholds of the fast paths' ranges and tables, next to powers of two,
// next to midpoints (every midpoint next to pi/2 and pi whose t is 2^-56 to 2^-40) and
// moduli at and next to ties; each layer alone too: both fast paths by both ways
// against the bound derived in postac.h and against the one they report (and, where
// their rounding test passes, the double), the fixed point at 64, 160, 320 and 640 bits
// against the bound it reports, the loop's levels, the modulus's exact step. Also the
// octant table against its bound, the fixed point's largest bound per precision, and
// its quotient and product against GMP. Prints a FAILED line for each fault, and a
// fingerprint of every result, which must be the same for every build.
//
// postac.h is built in a file of its own (this one with ATAK_WYWOLANIA), with the flags
// under test, so that the pairs are made the same way whatever they are. With the
// project's flags for both, `cmake --build --preset default --target atak_postaci` and
// build/default/tools/atak_postaci [scale]; with others for the calls, by hand:
//   g++ -std=c++17 -O2 -ffp-contract=off -Itests -Isrc -c tools/atak_postaci.cpp -o /tmp/a.o
//   g++ -std=c++17 -O2 -Itests -Isrc -DATAK_WYWOLANIA -c tools/atak_postaci.cpp -o /tmp/w.o
//   g++ /tmp/a.o /tmp/w.o -lmpfr -lgmp -o /tmp/atak && /tmp/atak [scale]
// and /tmp/w.o also from, for example, clang++ -mfma -ffp-contract=fast, or with
// -DARYTMETYKA_BEZ_FMA. scale (default 1) multiplies the counts of most kinds.
#include "pomocnicze.h"
#include "wnetrze.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// postac.h's functions as the file built with ATAK_WYWOLANIA has them.
namespace w {
double modul(Zespolona z);
double argument(Zespolona z);
wnetrze::Przyblizona kat_p(bool fma, double mala, double duza, int oktant);
wnetrze::Przyblizona modul_p(bool fma, double x, double y);
bool jest_fma();
bool na_pewno(double h, double l, double blad);
std::vector<std::uint32_t> kat_wielki(double mala, double duza, int oktant, int n, std::uint64_t& blad);
bool zredukuj(Zespolona z, wnetrze::Zredukowana& r);
double arg2(Zespolona z, int n, int& poziomy);
double mod2(Zespolona z);
std::vector<std::uint32_t> ulamek(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
std::vector<std::uint32_t> iloczyn(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
wnetrze::Podwojna punkt_oktantu(int oktant, int k);
}  // namespace w

#if defined(ATAK_WYWOLANIA)
namespace d = wnetrze;
namespace w {
double modul(Zespolona z) { return ::modul(z); }
double argument(Zespolona z) { return ::argument(z); }
d::Przyblizona kat_p(bool fma, double m, double du, int o) { return d::kat_przyblizony_wybrany(fma, m, du, o); }
d::Przyblizona modul_p(bool fma, double x, double y) { return d::modul_przyblizony_wybrany(fma, x, y); }
bool jest_fma() { return z_fma_tutaj(); }
bool na_pewno(double h, double l, double b) { return d::na_pewno_h(h, l, b); }
// The limbs of a fixed-point number, and the number of limbs.
std::vector<std::uint32_t> czlony(const d::StalyPrzecinek& x) { return {x.c, x.c + x.n}; }
d::StalyPrzecinek staly(const std::vector<std::uint32_t>& c) {
    d::StalyPrzecinek x(static_cast<int>(c.size()));
    std::copy(c.begin(), c.end(), x.c);
    return x;
}
std::vector<std::uint32_t> kat_wielki(double m, double du, int o, int n, std::uint64_t& b) {
    return czlony(d::kat_wielki(m, du, o, n, b));
}
bool zredukuj(Zespolona z, d::Zredukowana& r) { return d::zredukuj(z, r); }
double arg2(Zespolona z, int n, int& p) { return d::argument_drugi_poziom(z, n, p); }
double mod2(Zespolona z) { return d::modul_drugi_poziom(z); }
std::vector<std::uint32_t> ulamek(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    return czlony(d::iloraz_staly(staly(a), staly(b)));
}
std::vector<std::uint32_t> iloczyn(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    return czlony(d::iloczyn_staly(staly(a), staly(b)));
}
d::Podwojna punkt_oktantu(int o, int k) { return d::punkty_oktantow.p[o][k]; }
}  // namespace w
#else

#include <gmp.h>
#include <mpfr.h>

#include "trudne_pary.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

using trudne::Liczba;
using trudne::dokladna_double;
namespace d = wnetrze;

const double u = 0x1p-53;
const int P = 4000;
std::uint64_t odcisk = 1469598103934665603u;
long bledy = 0;

void do_odcisku(double x) {
    const std::uint64_t b = bity(x);
    for (int i = 0; i < 8; ++i) odcisk = (odcisk ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211u;
}


int atan2_re_im(mpfr_ptr w, mpfr_srcptr re, mpfr_srcptr im, mpfr_rnd_t k) { return mpfr_atan2(w, im, re, k); }

struct Licznik {
    const char* nazwa;
    long pary = 0, zle_mod = 0, zle_arg = 0;
    long szybki_arg = 0, szybki_mod = 0;  // settled by the fast path (either way)
};

// Worst ratios.
double max_arg_wyprowadzona = 0, max_arg_blad = 0, max_mod_wyprowadzona = 0, max_mod_blad = 0;
double max_stalego = 0;
long fast_arg_checked = 0, fast_mod_checked = 0, fixed_checked = 0;
double wa_re = 0, wa_im = 0, wm_re = 0, wm_im = 0, wf_re = 0, wf_im = 0;
int wf_n = 0;


// |error of h + l| against the exact value v (4000 bits).
double blad_hl(const d::Przyblizona& w, const mpfr_t v) {
    Liczba r(P);
    mpfr_set_d(r.v, w.h, MPFR_RNDN);
    mpfr_add_d(r.v, r.v, w.l, MPFR_RNDN);
    mpfr_sub(r.v, r.v, v, MPFR_RNDN);
    return std::fabs(mpfr_get_d(r.v, MPFR_RNDN));
}

// The argument's fast path on the reduced pair: the true error against the derived
// bound (blad_kata_u2, blad_poprawki_u) and against blad; where the rounding test
// passes, the double must be the nearest.
void sprawdz_szybki_kat(double mala, double duza, int oktant, const mpfr_t theta, double oczekiwany_abs,
                               double re, double im, long& ustalone) {
    // exact r and atan r - r for the derived bound
    Liczba M(53), D(53), t(P), c(P), r(P), a(P), mian(P);
    mpfr_set_d(M.v, mala, MPFR_RNDN);
    mpfr_set_d(D.v, duza, MPFR_RNDN);
    mpfr_div(t.v, M.v, D.v, MPFR_RNDN);
    const double t0 = mala / duza;
    const int k = d::k_siatki(d::punkt_siatki(t0));
    mpfr_set_si(c.v, k, MPFR_RNDN);
    mpfr_div_ui(c.v, c.v, d::punkty_siatki, MPFR_RNDN);
    mpfr_mul(mian.v, t.v, c.v, MPFR_RNDN);
    mpfr_add_ui(mian.v, mian.v, 1, MPFR_RNDN);
    mpfr_sub(r.v, t.v, c.v, MPFR_RNDN);
    mpfr_div(r.v, r.v, mian.v, MPFR_RNDN);
    mpfr_atan(a.v, r.v, MPFR_RNDN);
    mpfr_sub(a.v, a.v, r.v, MPFR_RNDN);
    const double popr = std::fabs(mpfr_get_d(a.v, MPFR_RNDN));
    bool ustalony = false;
    for (int sposob = 0; sposob < 2; ++sposob) {
        if (sposob == 1 && !w::jest_fma()) continue;
        const d::Przyblizona w = w::kat_p(sposob == 1, mala, duza, oktant);
        const double b = blad_hl(w, theta);
        const double wyp = d::blad_kata_u2 * u * u * w.h + d::blad_poprawki_u * u * popr;
        ++fast_arg_checked;
        if (b / wyp > max_arg_wyprowadzona) max_arg_wyprowadzona = b / wyp, wa_re = re, wa_im = im;
        if (b / w.blad > max_arg_blad) max_arg_blad = b / w.blad;
        if (!(b <= w.blad)) {
            ++bledy;
            std::printf("FAILED argument fast path (%s) beyond blad at (%a, %a): err %a blad %a\n",
                        sposob ? "fma" : "dekker", re, im, b, w.blad);
        }
        if (w::na_pewno(w.h, w.l, w.blad)) {
            ustalony = true;
            if (!te_same_jedna_nan(w.h, oczekiwany_abs)) {
                ++bledy;
                std::printf("FAILED argument fast path (%s) settled wrong at (%a, %a): %a, nearest %a\n",
                            sposob ? "fma" : "dekker", re, im, w.h, oczekiwany_abs);
            }
        }
    }
    if (ustalony) ++ustalone;
}

void sprawdz_szybki_mod(double x, double y, const mpfr_t m, double oczekiwany, double re, double im,
                               long& ustalone) {
    bool ustalony = false;
    for (int sposob = 0; sposob < 2; ++sposob) {
        if (sposob == 1 && !w::jest_fma()) continue;
        const d::Przyblizona w = w::modul_p(sposob == 1, x, y);
        const double b = blad_hl(w, m);
        const double wyp = d::blad_modulu_u2 * u * u * w.h;
        ++fast_mod_checked;
        if (b / wyp > max_mod_wyprowadzona) max_mod_wyprowadzona = b / wyp, wm_re = re, wm_im = im;
        if (b / w.blad > max_mod_blad) max_mod_blad = b / w.blad;
        if (!(b <= w.blad)) {
            ++bledy;
            std::printf("FAILED modulus fast path beyond blad at (%a, %a)\n", re, im);
        }
        if (w::na_pewno(w.h, w.l, w.blad)) {
            ustalony = true;
            if (!te_same_jedna_nan(w.h, oczekiwany)) {
                ++bledy;
                std::printf("FAILED modulus fast path settled wrong at (%a, %a): %a, nearest %a\n", re, im, w.h,
                            oczekiwany);
            }
        }
    }
    if (ustalony) ++ustalone;
}

// The fixed point at n limbs: |V - theta 2^F| must be within blad ulps.
void sprawdz_staly(double mala, double duza, int oktant, const mpfr_t theta, double re, double im) {
    for (int n : {3, 6, 11, 21}) {
        std::uint64_t blad = 0;
        const std::vector<std::uint32_t> V = w::kat_wielki(mala, duza, oktant, n, blad);
        const int F = 32 * (n - 1);
        mpz_t z;
        mpz_init(z);
        mpz_import(z, V.size(), -1, 4, 0, 0, V.data());
        Liczba v(P + 64), r(P + 64);
        mpfr_set_z_2exp(v.v, z, -F, MPFR_RNDN);
        mpz_clear(z);
        mpfr_sub(r.v, v.v, theta, MPFR_RNDN);
        mpfr_mul_2si(r.v, r.v, F, MPFR_RNDN);
        const double ulps = std::fabs(mpfr_get_d(r.v, MPFR_RNDN));
        ++fixed_checked;
        if (ulps / static_cast<double>(blad) > max_stalego)
            max_stalego = ulps / static_cast<double>(blad), wf_re = re, wf_im = im, wf_n = n;
        if (!(ulps <= static_cast<double>(blad))) {
            ++bledy;
            std::printf("FAILED fixed point beyond its bound at (%a, %a), n = %d: %g ulps, blad %" PRIu64 "\n", re, im,
                        n, ulps, blad);
        }
    }
}

long poziomy_hist[8] = {};
int najgl_poziom = 0;
double najgl_re = 0, najgl_im = 0, najgl_odl = 0;

// Everything for one pair.
void para(Licznik& L, double re, double im, bool staly = false, double odl = 0) {
    ++L.pary;
    const Zespolona z{re, im};
    const double m = w::modul(z), a = w::argument(z);
    do_odcisku(m), do_odcisku(a);
    const double pm = dokladna_double(mpfr_hypot, re, im), pa = dokladna_double(atan2_re_im, re, im);
    if (!te_same_jedna_nan(m, std::isnan(pm) ? NAN : pm) && !(std::isnan(pm) && te_same_jedna_nan(m, jedna_nan(NAN)))) {
        if (L.zle_mod++ < 5) std::printf("FAILED %s: modulus of (%a, %a) = %a, nearest %a\n", L.nazwa, re, im, m, pm);
        ++bledy;
    }
    if (!te_same_jedna_nan(a, pa) && !(std::isnan(pa) && te_same_jedna_nan(a, jedna_nan(NAN)))) {
        if (L.zle_arg++ < 5) std::printf("FAILED %s: argument of (%a, %a) = %a, nearest %a\n", L.nazwa, re, im, a, pa);
        ++bledy;
    }
    if (!std::isfinite(re) || !std::isfinite(im) || re == 0 || im == 0) return;
    // The layers alone.
    Liczba X(53), Y(53), th(P), M(P);
    mpfr_set_d(X.v, std::fabs(re), MPFR_RNDN);
    mpfr_set_d(Y.v, std::fabs(im), MPFR_RNDN);
    mpfr_atan2(th.v, Y.v, X.v, MPFR_RNDN);  // |atan2|: x may be -: take the octant's
    {
        Liczba Xs(53);
        mpfr_set_d(Xs.v, re, MPFR_RNDN);
        mpfr_atan2(th.v, Y.v, Xs.v, MPFR_RNDN);  // in (0, pi)
    }
    mpfr_hypot(M.v, X.v, Y.v, MPFR_RNDN);
    double x = std::fabs(re), y = std::fabs(im);
    if (x < y) std::swap(x, y);
    if (y >= 0x1p-450 && x <= 0x1p450) sprawdz_szybki_mod(x, y, M.v, pm, re, im, L.szybki_mod);
    d::Zredukowana r;
    if (w::zredukuj(z, r)) {
        // theta of the reduced pair is the same; the scaled-pair fast path
        sprawdz_szybki_kat(r.mala, r.duza, r.oktant, th.v, std::fabs(pa), re, im, L.szybki_arg);
        if (staly) sprawdz_staly(r.mala, r.duza, r.oktant, th.v, re, im);
        int poz = 0;
        const double dk = w::arg2(z, 6, poz);
        do_odcisku(dk);
        if (!te_same_jedna_nan(dk, pa)) {
            ++bledy;
            std::printf("FAILED %s: fixed point of (%a, %a) = %a, nearest %a\n", L.nazwa, re, im, dk, pa);
        }
        ++poziomy_hist[poz < 7 ? poz : 7];
        if (poz > najgl_poziom ||
            (poz == najgl_poziom && odl != 0 && (najgl_odl == 0 || std::fabs(odl) < std::fabs(najgl_odl))))
            najgl_poziom = poz, najgl_re = re, najgl_im = im, najgl_odl = odl;
    }
    if (x <= DBL_MAX && y > 0) {
        int wx, wy;
        d::znaczaca(x, wx), d::znaczaca(y, wy);
        if (wx - wy <= 60) {
            const double dm = w::mod2(z);
            do_odcisku(dm);
            if (!te_same_jedna_nan(dm, pm)) {
                ++bledy;
                std::printf("FAILED %s: exact step of (%a, %a) = %a, nearest %a\n", L.nazwa, re, im, dm, pm);
            }
        }
    }
}

void raport(const Licznik& L) {
    std::printf("%-34s %8ld pairs; wrong: %ld moduli, %ld arguments; fast path settled %ld args, %ld moduli\n",
                L.nazwa, L.pary, L.zle_mod, L.zle_arg, L.szybki_arg, L.szybki_mod);
}

struct Los {
    std::mt19937_64 g;
    explicit Los(std::uint64_t s) : g(s) {}
    std::uint64_t b() { return g(); }
    double ul() { return static_cast<double>(g() >> 11) * 0x1p-53; }
    int c(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(g); }
    double zn(double x) { return g() & 1 ? -x : x; }
    double liczba(int od, int do_) { return zn(std::ldexp(1 + static_cast<double>(g() >> 12) * 0x1p-52, c(od, do_))); }
    double dowolna() { return z_bitow(g()); }
};

// Places (mala, duza) into an octant with signs.
void w_oktant(double mala, double duza, int oktant, bool ujemna, double& re, double& im) {
    switch (oktant) {
    case 0: re = duza, im = mala; break;
    case 1: re = mala, im = duza; break;
    case 2: re = -duza, im = mala; break;
    default: re = -mala, im = duza; break;
    }
    if (ujemna) im = -im;
}

}  // namespace

int main(int argc, char** argv) {
    const double skala = argc > 1 ? std::atof(argv[1]) : 1;
    Los los(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 77);
    const double pi = 3.141592653589793;

    Licznik losowe{"random, every exponent"}, bity{"random bit patterns"}, zwykle{"ordinary, every octant"};
    for (long i = 0; static_cast<double>(i) < 20000 * skala; ++i) {
        para(losowe, los.liczba(-1074, 1023), los.liczba(-1074, 1023), i % 20 == 0);
        para(bity, los.dowolna(), los.dowolna());
        para(zwykle, los.liczba(-30, 30), los.liczba(-30, 30), i % 20 == 0);
    }
    raport(losowe), raport(bity), raport(zwykle);

    // Annex F: every pair of special values and their neighbours.
    Licznik specjalne{"special values, every pair"};
    {
        const double sp[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, -NAN, 0x1p-1074, -0x1p-1074, DBL_MIN, -DBL_MIN,
                             1.0, -1.0, DBL_MAX, -DBL_MAX, 0x1p-450, 0x1p450, DBL_MIN - 0x1p-1074};
        for (double a : sp)
            for (double b : sp) para(specjalne, a, b);
    }
    raport(specjalne);

    // Thresholds of the reduction: t at the switch of k ((j + 0.5005) / 128), at the
    // table points j / 128 and at (2j + 1) / 256, a few ulps either side; every octant.
    Licznik progi{"next to k's thresholds/table points"};
    for (long i = 0; static_cast<double>(i) < 4000 * skala; ++i) {
        const int j = los.c(0, d::punkty_siatki);
        double cel;
        switch (i % 3) {
        case 0: cel = (j + 0.5 + d::przesuniecie_siatki) / d::punkty_siatki; break;
        case 1: cel = static_cast<double>(j) / d::punkty_siatki; break;
        default: cel = (j + 0.5) / d::punkty_siatki; break;
        }
        if (cel > 1) cel = 1;
        const double duza = los.liczba(-440, 440) * (los.b() & 1 ? 1 : -1);
        const double ad = std::fabs(duza);
        double mala = cel * ad;
        for (int krok = los.c(-4, 4); krok != 0; krok += krok > 0 ? -1 : 1)
            mala = std::nextafter(mala, krok > 0 ? INFINITY : 0.0);
        if (mala > ad) mala = ad;
        if (mala <= 0) continue;
        double re, im;
        w_oktant(mala, ad, los.c(0, 3), los.b() & 1, re, im);
        para(progi, re, im, i % 5 == 0);
    }
    raport(progi);

    // The ranges' edges: 2^-450, 2^450, exponent distances 55..61, subnormals, overflow.
    Licznik brzegi{"range edges"};
    for (long i = 0; static_cast<double>(i) < 7000 * skala; ++i) {
        double a, b;
        switch (i % 7) {
        case 0: {  // mala or duza next to 2^-450 / 2^450
            const double e = los.b() & 1 ? 0x1p-450 : 0x1p450;
            a = e;
            for (int k = los.c(-3, 3); k != 0; k += k > 0 ? -1 : 1) a = std::nextafter(a, k > 0 ? INFINITY : 0.0);
            b = a * std::ldexp(1 + los.ul(), -los.c(-2, 70));
            break;
        }
        case 1: {  // exponent distance 54..62
            a = los.liczba(-1074, 1023);
            int ea;
            std::frexp(a, &ea);
            b = std::ldexp(1 + los.ul(), ea - 1 - los.c(54, 62));
            break;
        }
        case 2:  // subnormals
            a = los.liczba(-1074, -1022), b = los.liczba(-1074, -1000);
            break;
        case 3:  // huge
            a = los.liczba(1015, 1023), b = los.liczba(960, 1023);
            break;
        case 4: {  // modulus next to DBL_MAX + half an ulp: y^2 ~ 2^1025 - 2 x 2^970 ...
            a = DBL_MAX;
            for (int k = los.c(0, 40); k > 0; --k) a = std::nextafter(a, 0.0);
            b = std::ldexp(1 + los.ul(), los.c(990, 1000));
            break;
        }
        case 5:  // mixed tiny/huge
            a = los.liczba(-1074, -900), b = los.liczba(900, 1023);
            break;
        default:  // both inside the fast paths' range, ratios down to 2^-900
            a = std::ldexp(1 + los.ul(), los.c(-450, -440)), b = std::ldexp(1 + los.ul(), los.c(440, 449));
            break;
        }
        double re = los.zn(a), im = los.zn(b);
        if (los.b() & 1) std::swap(re, im);
        para(brzegi, re, im, i % 10 == 0);
    }
    raport(brzegi);

    // Arguments next to midpoints: trudne_pary.h's construction, every octant.
    Licznik polowy{"arguments next to midpoints"};
    double najblizej = 1;
    for (long i = 0; static_cast<double>(i) < 1000 * skala; ++i) {
        double theta0;
        const double ul = los.ul();
        switch (i % 5) {
        case 0: theta0 = 0x1p-12 + ul * (pi - 0x1p-11); break;
        case 1: theta0 = std::ldexp(1 + ul, -los.c(12, 55)); break;
        case 2: theta0 = pi / 2 + (ul - 0.5) * std::ldexp(1.0, -los.c(0, 54)); break;
        case 3: theta0 = pi - ul * std::ldexp(1.0, -los.c(2, 54)); break;
        default: theta0 = pi / 4 + (ul - 0.5) * std::ldexp(1.0, -los.c(0, 45)); break;
        }
        const trudne::Para p = trudne::argument_przy(theta0, 53, los.b() & 1, los.c(-300, 300));
        if (std::fabs(p.odleglosc) < najblizej) najblizej = std::fabs(p.odleglosc);
        para(polowy, p.re, p.im, i % 4 == 0, p.odleglosc);
    }
    raport(polowy);
    std::printf("   nearest built by trudne_pary: 2^%.1f ulp\n", std::log2(najblizej));

    // Every midpoint next to pi/2 (both sides) and pi whose t = tan(pi/2 - m) (or of
    // pi - m) lies in [2^-56, 2^-40]: there the ulp of theta is far coarser than t's, and
    // the convergents of t come nearest to the midpoints.
    Licznik przy_pi{"every midpoint next to pi/2 and pi"};
    double najblizej_pi = 1;
    long poziomy64[8] = {};
    int najgl64 = 0;
    double n64_re = 0, n64_im = 0, n64_odl = 0;
    for (int strona = 0; strona < 3; ++strona) {
        // strona 0: below pi/2; 1: above pi/2; 2: below pi
        const double K = strona == 2 ? pi : pi / 2;
        const double krok_ulp = strona == 2 ? 0x1p-51 : 0x1p-52;
        const long ile = static_cast<long>(std::ldexp(1.0, -40) / krok_ulp * (skala < 1 ? skala : 1));
        for (long j = 0; j < ile; ++j) {
            double theta0;
            if (strona == 1) theta0 = K + static_cast<double>(j) * krok_ulp;
            else theta0 = K - static_cast<double>(j + 1) * krok_ulp;
            if (std::fabs(theta0 - K) < 0x1p-56) continue;
            const trudne::Para p = trudne::argument_przy(theta0, 53, j & 1, static_cast<int>(j % 601) - 300);
            if (std::fabs(p.odleglosc) < najblizej_pi) najblizej_pi = std::fabs(p.odleglosc);
            para(przy_pi, p.re, p.im, j % 8 == 0, p.odleglosc);
            int poz = 0;
            const double z64 = w::arg2({p.re, p.im}, 3, poz);
            if (!std::isnan(z64) || true) {
                if (!te_same_jedna_nan(z64, p.wynik)) {
                    ++bledy;
                    std::printf("FAILED fixed point from 64 bits at (%a, %a)\n", p.re, p.im);
                }
                ++poziomy64[poz < 7 ? poz : 7];
                if (poz > najgl64 || (poz == najgl64 && std::fabs(p.odleglosc) < std::fabs(n64_odl)))
                    najgl64 = poz, n64_re = p.re, n64_im = p.im, n64_odl = p.odleglosc;
            }
        }
    }
    raport(przy_pi);
    std::printf("   nearest: 2^%.1f ulp; levels from 64 bits:", std::log2(najblizej_pi));
    for (int i = 1; i < 8; ++i) std::printf(" %d:%ld", i, poziomy64[i]);
    std::printf("; deepest %d at (%a, %a), 2^%.1f ulp\n", najgl64, n64_re, n64_im, std::log2(std::fabs(n64_odl)));

    // Next to powers of two: arguments near 2^E (octant 0, E = -56 .. -1), near 1 and
    // 2 (octants 1 and 3), every convergent of tan's t with 53 bits and mala moved by
    // up to 3 ulps; moduli near the midpoint below and above a power of two.
    Licznik potegi{"next to powers of two"};
    for (int E = -56; E <= 1; ++E) {
        Liczba th(700), t(700), pi7(700);
        mpfr_set_ui_2exp(th.v, 1, E, MPFR_RNDN);
        mpfr_const_pi(pi7.v, MPFR_RNDN);
        int oktant = 0;
        if (E == 0) oktant = 1, mpfr_div_2ui(t.v, pi7.v, 1, MPFR_RNDN), mpfr_sub(t.v, t.v, th.v, MPFR_RNDN);
        else if (E == 1) oktant = 3, mpfr_div_2ui(t.v, pi7.v, 1, MPFR_RNDN), mpfr_sub(t.v, th.v, t.v, MPFR_RNDN);
        else mpfr_set(t.v, th.v, MPFR_RNDN);
        mpfr_tan(t.v, t.v, MPFR_RNDN);
        const long s = mpfr_get_exp(t.v) - 1;
        mpfr_mul_2si(t.v, t.v, -s, MPFR_RNDN);
        const std::uint64_t gr = std::uint64_t{1} << 53;
        trudne::zbiezne(t.v, gr, gr, [&](std::uint64_t pn, std::uint64_t qn) {
            for (int ruch = -3; ruch <= 3; ++ruch) {
                double mala = std::ldexp(static_cast<double>(pn), static_cast<int>(s)), duza = static_cast<double>(qn);
                for (int k = ruch; k != 0; k += k > 0 ? -1 : 1) mala = std::nextafter(mala, k > 0 ? INFINITY : 0.0);
                if (!(mala > 0 && mala <= duza)) continue;
                const int sk = los.c(-300, 300);
                double re, im;
                w_oktant(std::ldexp(mala, sk), std::ldexp(duza, sk), oktant, los.b() & 1, re, im);
                para(potegi, re, im, ruch == 0);
            }
        });
    }
    for (long i = 0; static_cast<double>(i) < 2000 * skala; ++i) {
        const double m0 = i % 2 ? 2.0 : 2.0 - 0x1p-52;  // the midpoints above and below 2
        const trudne::Para q = trudne::modul_przy(m0, (1 + 2 * (los.b() % 32)), los.c(-1000, 960));
        double re = los.zn(q.re), im = los.zn(q.im);
        if (los.b() & 1) std::swap(re, im);
        para(potegi, re, im);
    }
    raport(potegi);

    // Moduli: exact ties, near ties, subnormal results.
    Licznik remisy{"moduli: ties and near ties"};
    std::mt19937_64 g(5);
    for (long i = 0; static_cast<double>(i) < 3000 * skala; ++i) {
        trudne::Para q;
        if (i % 3 == 0) {
            if (!trudne::trojka(g, g() & 1, los.c(-1130, 960), q)) continue;
        } else if (i % 3 == 1) {
            q = trudne::modul_przy(std::ldexp(1 + los.ul(), los.c(0, 1)), (1 + g() % 64) | 1, los.c(-1100, 960));
        } else {  // subnormal moduli near ties: small integers
            const std::uint64_t A = 1 + g() % (std::uint64_t{1} << los.c(2, 52)), B = 1 + g() % (A + 1);
            q.re = static_cast<double>(A) * 0x1p-1074, q.im = static_cast<double>(B) * 0x1p-1074;
        }
        double re = los.zn(q.re), im = los.zn(q.im);
        if (los.b() & 1) std::swap(re, im);
        para(remisy, re, im);
    }
    raport(remisy);

    // The octant table: K + sigma atan(k/128) within 4u^2 (K + atan(k/128)), and normalised.
    {
        Liczba pi_mpfr(P), K(P), a(P), v(P), r(P);
        mpfr_const_pi(pi_mpfr.v, MPFR_RNDN);
        double naj = 0;
        for (int o = 0; o < 4; ++o)
            for (int k = 0; k <= d::punkty_siatki; ++k) {
                if (o == 0) mpfr_set_ui(K.v, 0, MPFR_RNDN);
                else if (o == 2) mpfr_set(K.v, pi_mpfr.v, MPFR_RNDN);
                else mpfr_div_2ui(K.v, pi_mpfr.v, 1, MPFR_RNDN);
                mpfr_set_si(a.v, k, MPFR_RNDN);
                mpfr_div_ui(a.v, a.v, d::punkty_siatki, MPFR_RNDN);
                mpfr_atan(a.v, a.v, MPFR_RNDN);
                if (d::sigma_oktantu[o] > 0) mpfr_add(v.v, K.v, a.v, MPFR_RNDN);
                else mpfr_sub(v.v, K.v, a.v, MPFR_RNDN);
                const d::Podwojna t = w::punkt_oktantu(o, k);
                mpfr_sub_d(r.v, v.v, t.hi, MPFR_RNDN);
                mpfr_sub_d(r.v, r.v, t.lo, MPFR_RNDN);
                mpfr_add(v.v, K.v, a.v, MPFR_RNDN);
                const double e = o + k == 0 ? 0 : std::fabs(mpfr_get_d(r.v, MPFR_RNDN)) / (u * u * mpfr_get_d(v.v, MPFR_RNDN));
                if (e > naj) naj = e;
                if (!(e <= 4) || (t.hi != 0 && !(std::fabs(t.lo) <= std::ldexp(1.0, std::ilogb(t.hi) - 53)))) {
                    ++bledy;
                    std::printf("FAILED octant table, octant %d, k = %d\n", o, k);
                }
            }
        std::printf("octant table: largest error %.3f u^2 (K + atan(k/128)), bound 4\n", naj);
    }

    // The largest bound the fixed point reports at each precision.
    {
        std::mt19937_64 los_stalego(1);
        for (int n : {3, 6, 11, 21, 41}) {
            std::uint64_t naj = 0;
            double nm = 0;
            int no = 0;
            for (int i = 0; i < 20000; ++i) {
                const double mala = std::ldexp(1 + static_cast<double>(los_stalego() >> 11) * 0x1p-53, -static_cast<int>(los_stalego() % 8));
                const int o = static_cast<int>(los_stalego() % 4);
                if (mala > 1) continue;
                std::uint64_t b = 0;
                w::kat_wielki(mala, 1.0, o, n, b);
                if (b > naj) naj = b, nm = mala, no = o;
            }
            std::printf("fixed point at F = %d: largest bound %" PRIu64 " ulps (at %a, 1, octant %d)\n", 32 * (n - 1),
                        naj, nm, no);
        }
    }

    // The fixed point's quotient a / b (a < b) and truncated product against GMP, on limbs
    // of every awkward kind.
    {
        std::mt19937_64 los_konczyn(99);
        const std::uint32_t brzegowe[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFF, 0xFFFFFFFE};
        auto konczyna = [&]() -> std::uint32_t { return los_konczyn() % 2 ? brzegowe[los_konczyn() % 8] : static_cast<std::uint32_t>(los_konczyn()); };
        mpz_t A, B, Q, W;
        mpz_inits(A, B, Q, W, nullptr);
        const long ile = static_cast<long>(200000 * skala);
        long zle = 0;
        for (long i = 0; i < ile; ++i) {
            const std::size_t n = 2 + los_konczyn() % 12, nb = 1 + los_konczyn() % n;
            std::vector<std::uint32_t> a(n, 0), b(n, 0), x(n), y(n);
            for (std::size_t j = 0; j < nb; ++j) b[j] = konczyna();
            if (los_konczyn() % 3 == 0) b[nb - 1] |= 0x80000000u;
            if (b[nb - 1] == 0) b[nb - 1] = 1;
            // a < b: b's limbs with the top one lowered, or fewer limbs
            for (std::size_t j = 0; j < nb; ++j) a[j] = los_konczyn() % 2 ? b[j] : konczyna();
            a[nb - 1] = b[nb - 1] - 1 - (los_konczyn() % 2 ? 0 : static_cast<std::uint32_t>(los_konczyn() % b[nb - 1]));
            if (b[nb - 1] == 1 && nb == 1) a[0] = 0;
            for (std::size_t j = 0; j < n; ++j) x[j] = konczyna(), y[j] = konczyna();
            x[n - 1] &= 0xFFFF, y[n - 1] &= 0xFFFF;
            const std::vector<std::uint32_t> q = w::ulamek(a, b), p = w::iloczyn(x, y);
            mpz_import(A, n, -1, 4, 0, 0, a.data());
            mpz_import(B, n, -1, 4, 0, 0, b.data());
            mpz_import(Q, n, -1, 4, 0, 0, q.data());
            mpz_mul_2exp(A, A, 32 * (n - 1));
            mpz_tdiv_q(W, A, B);
            if (mpz_cmp(W, Q) != 0 && zle++ < 5) std::printf("FAILED the fixed point's quotient\n");
            mpz_import(A, n, -1, 4, 0, 0, x.data());
            mpz_import(B, n, -1, 4, 0, 0, y.data());
            mpz_import(Q, n, -1, 4, 0, 0, p.data());
            mpz_mul(A, A, B);
            mpz_tdiv_q_2exp(W, A, 32 * (n - 1));
            if (mpz_cmp(W, Q) != 0 && zle++ < 5) std::printf("FAILED the fixed point's product\n");
        }
        mpz_clears(A, B, Q, W, nullptr);
        bledy += zle;
        std::printf("fixed point against GMP: %ld quotients and %ld products, %ld differ\n", ile, ile, zle);
    }

    std::printf("fast paths: argument %ld double-doubles, worst %.4f of the derived bound (at %a, %a), %.4f of blad\n",
                fast_arg_checked, max_arg_wyprowadzona, wa_re, wa_im, max_arg_blad);
    std::printf("fast paths: modulus %ld double-doubles, worst %.4f of the derived bound (at %a, %a), %.4f of blad\n",
                fast_mod_checked, max_mod_wyprowadzona, wm_re, wm_im, max_mod_blad);
    std::printf("fixed point: %ld values (n = 3, 6, 11, 21), worst %.4f of its bound (n = %d at %a, %a)\n",
                fixed_checked, max_stalego, wf_n, wf_re, wf_im);
    std::printf("levels from 160 bits:");
    for (int i = 1; i < 8; ++i) std::printf(" %d:%ld", i, poziomy_hist[i]);
    std::printf("; deepest %d at (%a, %a), 2^%.1f ulp\n", najgl_poziom, najgl_re, najgl_im,
                najgl_odl != 0 ? std::log2(std::fabs(najgl_odl)) : 0.0);
    std::printf("faults: %ld\nfingerprint %016" PRIx64 "\n", bledy, odcisk);
    return bledy ? 1 : 0;
}
#endif
