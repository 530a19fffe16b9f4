// Writes the near-midpoint rows of the exponential form's tests, as data files of
// tests/dane/ (dane.h says their format): arguments within 2^-60 ulp of a midpoint
// between two doubles (in every octant, next to 0, pi/2 and pi), and a few farther off,
// on both sides of the fast path's bound (argument_blisko_polowy.txt); moduli at exact
// ties and near them, on both sides of theirs (modul_blisko_polowy.txt); arguments
// within 2^-105 ulp next to pi/2 and pi, beyond the fixed point's first level
// (argument_za_pierwszym_poziomem.txt). Each row carries its correctly rounded result
// from GNU MPFR and whether the fast path must settle it, as its bound says (postac.h):
// rows where the bound leaves that open are not written. Built by CMake where MPFR is
// found (target blisko_polowy_postaci, not a test):
//   cmake --build --preset default --target blisko_polowy_postaci &&
//   build/default/tools/blisko_polowy_postaci tests/dane [seed]
#include "postac.h"
#include "trudne_pary.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <random>
#include <vector>

namespace {

using trudne::Liczba;
using trudne::Para;

const double u = 0x1p-53;

// Whether the argument's fast path must settle the row (1), must give up (0), or
// either may happen (-1), from the bound derived next to kat_przyblizony: the bound
// it computes and the true error at most (postac.h), with |poprawka| within 1% of
// |r|^3 / 3 for the reduced r.
int argument_szybko(const Para& p, double ulp) {
    const double ax = std::fabs(p.re), ay = std::fabs(p.im);
    const double duza = ay > ax ? ay : ax, mala = ay > ax ? ax : ay;
    Liczba t(300), r(300), c(300), mianownik(300);
    Liczba M(53), D(53);
    mpfr_set_d(M.v, mala, MPFR_RNDN);
    mpfr_set_d(D.v, duza, MPFR_RNDN);
    mpfr_div(t.v, M.v, D.v, MPFR_RNDN);
    const double t0 = mala / duza;  // as postac.h rounds it, and k as it takes it
    const int k = wnetrze::k_siatki(wnetrze::punkt_siatki(t0));
    mpfr_set_si(c.v, k, MPFR_RNDN);
    mpfr_div_ui(c.v, c.v, wnetrze::punkty_siatki, MPFR_RNDN);
    mpfr_mul(mianownik.v, t.v, c.v, MPFR_RNDN);
    mpfr_add_ui(mianownik.v, mianownik.v, 1, MPFR_RNDN);
    mpfr_sub(r.v, t.v, c.v, MPFR_RNDN);
    mpfr_div(r.v, r.v, mianownik.v, MPFR_RNDN);
    const double rr = std::fabs(mpfr_get_d(r.v, MPFR_RNDN));
    const double poprawka = rr * rr * rr / 3;
    const double h = std::fabs(p.wynik);
    const double blad = wnetrze::blad_kata_u2 * u * u * h + wnetrze::blad_poprawki_u * u * poprawka * 1.01;
    const double granica_gora = wnetrze::granica_kata * h * (1 + 0x1p-40) + wnetrze::granica_poprawki * poprawka * 1.01;
    const double granica_dol = wnetrze::granica_kata * h * (1 - 0x1p-40) + wnetrze::granica_poprawki * poprawka * 0.99;
    const double d = std::fabs(p.odleglosc) * ulp;
    if (d > granica_gora + blad) return 1;
    if (d < granica_dol - blad) return 0;
    return -1;
}

// The same for the modulus, by its bound and its error at most (postac.h).
int modul_szybko(const Para& p, double ulp) {
    const double h = p.wynik;
    const double d = std::fabs(p.odleglosc) * ulp;
    if (d > wnetrze::granica_modulu * h * (1 + 0x1p-40) + wnetrze::blad_modulu_u2 * u * u * h) return 1;
    if (d < wnetrze::granica_modulu * h * (1 - 0x1p-40) - wnetrze::blad_modulu_u2 * u * u * h) return 0;
    return -1;
}

const char* nazwa_oktantu(int oktant, bool ujemna) {
    static const char* nazwy[2][4] = {{"octant 0 (0 to pi/4)", "octant 1 (pi/4 to pi/2)", "octant 2 (3pi/4 to pi)",
                                       "octant 3 (pi/2 to 3pi/4)"},
                                      {"octant 0 (0 to pi/4), below", "octant 1 (pi/4 to pi/2), below",
                                       "octant 2 (3pi/4 to pi), below", "octant 3 (pi/2 to 3pi/4), below"}};
    return nazwy[ujemna][oktant];
}

// The ulp of the doubles next to x's midpoint.
double ulp_przy(double x) {
    int e;
    std::frexp(std::fabs(x), &e);
    return std::ldexp(1.0, e - 53);
}

// A row of a data file: the pair, its result, whether the fast path must settle it.
void wypisz_przypadek(std::FILE* plik, const char* opis, const Para& p, int szybko) {
    std::fprintf(plik, "# %s\n%a %a %a %d\n", opis, p.re, p.im, p.wynik, szybko);
}

void wypisz_argument(std::FILE* plik, const char* gdzie, const Para& p, int szybko) {
    char opis[300];
    std::snprintf(opis, sizeof opis, "%s, 2^%.1f ulp %s a midpoint", gdzie, std::log2(std::fabs(p.odleglosc)),
                  p.odleglosc > 0 ? "above" : "below");
    wypisz_przypadek(plik, opis, p, szybko);
}

// Looks for pairs near midpoints above doubles drawn from [od, do_] until ile are
// found whose distance is below 2^najwyzej ulp (above 2^najnizej), the fast path's
// decision certain; writes them.
void argumenty(std::FILE* plik, std::mt19937_64& g, const char* gdzie, double od, double do_, int bity_q, double najnizej,
               double najwyzej, int ile) {
    int znalezione = 0;
    for (long proba = 0; znalezione < ile && proba < 200000; ++proba) {
        const double theta0 = od + (do_ - od) * static_cast<double>(g() >> 11) * 0x1p-53;
        const bool ujemna = g() & 1;
        const int skala = static_cast<int>(g() % 61) - 30;
        const Para p = trudne::argument_przy(theta0, bity_q, ujemna, skala);
        const double d = std::log2(std::fabs(p.odleglosc));
        if (!(d < najwyzej && d > najnizej)) continue;
        const int szybko = argument_szybko(p, ulp_przy(p.wynik));
        if (szybko < 0) continue;
        char opis[200];
        std::snprintf(opis, sizeof opis, "%s%s%s", nazwa_oktantu(p.oktant, ujemna), *gdzie ? ", " : "", gdzie);
        wypisz_argument(plik, opis, p, szybko);
        ++znalezione;
    }
}

// Pairs near the midpoints j ulps from K (pi/2 or pi, as doubles) on the side given, j
// drawn log-uniformly from [1, 2^12], so that pi/2 - theta (or theta - pi/2, pi -
// theta) is 2^-52 to 2^-40: there the ulp of theta is far coarser than t's, and the
// convergents of t come nearest (about 2^-54 t / a ulp). Writes ile rows within
// 2^najwyzej ulp, each midpoint once: rows the fixed point cannot settle at 160 bits,
// whose interval (about 2^-98 ulp of theta either side) holds the midpoint.
void argumenty_przy_stalej(std::FILE* plik, std::mt19937_64& g, const char* gdzie, double K, int strona, double najwyzej, int ile) {
    std::vector<double> wziete;
    for (long proba = 0; static_cast<int>(wziete.size()) < ile && proba < 100000; ++proba) {
        const long j = 1 + static_cast<long>(g() % (std::uint64_t{1} << (g() % 13)));
        const double theta0 = K + strona * static_cast<double>(j) * ulp_przy(K);
        bool byla = false;
        for (double w : wziete) byla |= w == theta0;
        if (byla) continue;
        const bool ujemna = g() & 1;
        const int skala = static_cast<int>(g() % 601) - 300;
        const Para p = trudne::argument_przy(theta0, 53, ujemna, skala);
        if (!(std::log2(std::fabs(p.odleglosc)) < najwyzej)) continue;
        if (argument_szybko(p, ulp_przy(p.wynik)) != 0) continue;
        char opis[200];
        std::snprintf(opis, sizeof opis, "%s, %s", nazwa_oktantu(p.oktant, ujemna), gdzie);
        wypisz_argument(plik, opis, p, 0);
        wziete.push_back(theta0);
    }
}

// Moduli near midpoints with odd j drawn from [j_od, j_do], distances in (2^najnizej,
// 2^najwyzej) ulp, the fast path's decision certain.
void moduly(std::FILE* plik, std::mt19937_64& g, std::uint64_t j_od, std::uint64_t j_do, double najnizej, double najwyzej, int ile) {
    int znalezione = 0;
    for (long proba = 0; znalezione < ile && proba < 2000000; ++proba) {
        const double m0 = std::ldexp(1 + static_cast<double>(g() >> 12) * 0x1p-52, static_cast<int>(g() % 2));
        const std::uint64_t j = (j_od + g() % (j_do - j_od + 1)) | 1;
        const int skala = static_cast<int>(g() % 801) - 400;
        const Para p = trudne::modul_przy(m0, j, skala);
        const double d = std::log2(std::fabs(p.odleglosc));
        if (!(d < najwyzej && d > najnizej)) continue;
        const int szybko = modul_szybko(p, ulp_przy(p.wynik));
        if (szybko < 0) continue;
        char opis[200];
        std::snprintf(opis, sizeof opis, "2^%.1f ulp %s a midpoint", d, p.odleglosc > 0 ? "above" : "below");
        wypisz_przypadek(plik, opis, p, szybko);
        ++znalezione;
    }
}

// The pair re + im j with its argument measured from the midpoint nearest to it.
Para zmierzony_argument(double re, double im) {
    Para p{re, im, 0, 0, 0};
    p.wynik = trudne::dokladna_double([](mpfr_ptr w, mpfr_srcptr x, mpfr_srcptr y,
                                         mpfr_rnd_t k) { return mpfr_atan2(w, y, x, k); },
                                      re, im);
    Liczba x(53), y(53), dokladny(700), polowa(700);
    mpfr_set_d(x.v, re, MPFR_RNDN);
    mpfr_set_d(y.v, im, MPFR_RNDN);
    mpfr_atan2(dokladny.v, y.v, x.v, MPFR_RNDN);
    mpfr_abs(dokladny.v, dokladny.v, MPFR_RNDN);
    const double ulp = ulp_przy(p.wynik), w = std::fabs(p.wynik);
    mpfr_set_d(polowa.v, w, MPFR_RNDN);
    mpfr_add_d(polowa.v, polowa.v, mpfr_cmp_d(dokladny.v, w) > 0 ? ulp / 2 : -ulp / 2, MPFR_RNDN);
    mpfr_sub(dokladny.v, dokladny.v, polowa.v, MPFR_RNDN);
    p.odleglosc = mpfr_get_d(dokladny.v, MPFR_RNDN) / ulp;
    return p;
}

// Opens a data file of the folder and writes its first lines: what it holds and its fields.
std::FILE* plik_danych(const std::string& katalog, const char* nazwa, const char* co) {
    const std::string sciezka = katalog + "/" + nazwa;
    std::FILE* plik = std::fopen(sciezka.c_str(), "w");
    if (!plik) {
        std::perror(sciezka.c_str());
        std::exit(1);
    }
    std::fprintf(plik,
                 "# %s, from GNU MPFR: written by tools/blisko_polowy_postaci.cpp.\n"
                 "#   re im result fast\n"
                 "# re + im j, the correctly rounded result, and whether the fast path must settle it\n"
                 "# (1: its bound puts every value it allows on one side of the midpoint) or must give\n"
                 "# up (0: its bound reaches past the midpoint).\n",
                 co);
    return plik;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [SEED]   (FOLDER: tests/dane)\n", argv[0]);
        return 2;
    }
    std::FILE* argumenty_plik = plik_danych(argv[1], "argument_blisko_polowy.txt", "Arguments next to a midpoint");
    std::FILE* moduly_plik = plik_danych(argv[1], "modul_blisko_polowy.txt", "Moduli at and next to a midpoint");
    std::FILE* dalej_plik = plik_danych(argv[1], "argument_za_pierwszym_poziomem.txt",
                                        "Arguments that the fixed point cannot settle at 160 bits");
    std::mt19937_64 g(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261217);
    const double pi = 3.141592653589793;
    argumenty(argumenty_plik, g, "", 0x1p-9, pi / 4, 53, -200, -60, 3);
    argumenty(argumenty_plik, g, "", pi / 4, pi / 2, 53, -200, -60, 3);
    argumenty(argumenty_plik, g, "", pi / 2, 3 * pi / 4, 53, -200, -60, 3);
    argumenty(argumenty_plik, g, "", 3 * pi / 4, pi, 53, -200, -60, 3);
    argumenty(argumenty_plik, g, "next to 0", 0x1p-40, 0x1p-20, 53, -200, -60, 2);
    argumenty(argumenty_plik, g, "next to pi/2", pi / 2 - 0x1p-20, pi / 2 - 0x1p-30, 53, -200, -60, 2);
    argumenty(argumenty_plik, g, "next to pi/2", pi / 2 + 0x1p-30, pi / 2 + 0x1p-20, 53, -200, -60, 2);
    argumenty(argumenty_plik, g, "next to pi", pi - 0x1p-20, pi - 0x1p-30, 53, -200, -60, 2);
    argumenty(argumenty_plik, g, "next to the diagonal", pi / 4 + 0x1p-30, pi / 4 + 0x1p-20, 53, -200, -60, 1);
    argumenty(argumenty_plik, g, "farther", 0.1, 3.1, 49, -52, -47, 2);
    argumenty(argumenty_plik, g, "farther", 0.1, 3.1, 45, -40, -34, 3);
    argumenty(argumenty_plik, g, "farther", 0.1, 3.1, 36, -22, -16, 4);
    // A row whose fixed point rounds right only with every term of its series of atan(r)
    // (at 160 bits, past the eighth).
    const Para cala_seria = zmierzony_argument(-0x1.3c3f826886aa6p+45, 0x1.361135122d0b7p+52);
    const int szybko = argument_szybko(cala_seria, ulp_przy(cala_seria.wynik));
    if (szybko < 0) {
        std::fprintf(stderr, "the fast path's decision is open for (%a, %a)\n", cala_seria.re, cala_seria.im);
        return 1;
    }
    wypisz_argument(argumenty_plik, "octant 3 (pi/2 to 3pi/4), the whole series of atan(r)", cala_seria, szybko);
    for (int i = 0, n = 0; n < 4 && i < 1000; ++i) {
        trudne::Para p;
        if (!trudne::trojka(g, n % 2, static_cast<int>(g() % 801) - 400 - 53, p)) continue;
        wypisz_przypadek(moduly_plik,
               n % 2 ? "an exact tie, c = 3 mod 4: to even, upwards" : "an exact tie, c = 1 mod 4: to even, downwards", p,
               0);
        ++n;
    }
    moduly(moduly_plik, g, 1, 3, -200, -52, 3);
    moduly(moduly_plik, g, 1, 64, -51, -48, 3);
    moduly(moduly_plik, g, 1 << 10, 1 << 14, -44, -40, 3);
    // sqrt(n^2 + n + 1) = n + 1/2 + 2^-41.4 for n = 2^40 + 44, in least subnormals: a
    // subnormal modulus, which the fast path does not take and the exact step does.
    Para podnormalny{0x1p-1074 * 684226164518, 0x1p-1074 * 860674372677, 0, 0, 0};
    podnormalny.wynik = trudne::dokladna_double(mpfr_hypot, podnormalny.re, podnormalny.im);
    wypisz_przypadek(moduly_plik, "a subnormal modulus 2^-41.4 ulp above a midpoint: the exact step's", podnormalny, 0);
    argumenty_przy_stalej(dalej_plik, g, "next to pi/2", pi / 2, -1, -105, 2);
    argumenty_przy_stalej(dalej_plik, g, "next to pi/2", pi / 2, 1, -105, 2);
    argumenty_przy_stalej(dalej_plik, g, "next to pi", pi, -1, -105, 2);
    for (std::FILE* plik : {argumenty_plik, moduly_plik, dalej_plik}) {
        if (std::ferror(plik) || std::fclose(plik) != 0) {
            std::perror("writing a data file");
            return 1;
        }
    }
}
