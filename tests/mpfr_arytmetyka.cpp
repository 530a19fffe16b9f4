// Products and quotients against GNU MPFR, bit for bit: every part must be the double
// MPFR rounds correctly (trudne_iloczyny.h), over random pairs of every kind and over
// pairs built next to a midpoint between two doubles, exact ties among them; and every
// part a level of the arithmetic settles on its own (the first level by Dekker's
// products and, where this build has it, by the fused multiply-add; the second level)
// must be that double too; and every sum of two products as either level computes it,
// the part of a product or the numerator of a quotient, must lie within the bound it
// reports of the exact sum. The rows of tests/dane/iloczyny_ilorazy.txt are checked as
// well: their bits against MPFR, the arithmetic against them. Built, as
// arytmetyka_test is, with the fused multiply-add where the processor has one, with
// Dekker's products alone (_bez_fma) and with contraction asked for (_kontrakcja).
//   mpfr_arytmetyka [pairs] [--czesc K/N]   500,000 random pairs and as many built ones unless
//                                           told otherwise; part K of N of them (czesci.h), the
//                                           data file in part 0
#include "czesci.h"
#include "dane.h"
#include "pomocnicze.h"
#include "trudne_iloczyny.h"
#include "wnetrze.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

namespace ti = trudne_iloczyny;



// Parts checked and parts wrong, of one kind of pair and one operation.
struct Wynik {
    long czesci = 0, zle = 0, pierwszy = 0, drugi = 0;  // and how many each level settled
};

// z op w against MPFR: the whole operation, the first level both ways, the second level.
void sprawdz(bool dzielenie, Zespolona z, Zespolona w, Wynik& wynik, const char* skad) {
    const Zespolona oczekiwany = dzielenie ? ti::iloraz(z, w) : ti::iloczyn(z, w);
    const Zespolona caly = dzielenie ? iloraz(z, w) : iloczyn(z, w);
    const Zespolona p_dekker = wnetrze::pierwszy_poziom(dzielenie, false, z, w);
    const Zespolona p_fma = wnetrze::pierwszy_poziom(dzielenie, z_fma_tutaj(), z, w);
    const Zespolona p_drugi =
        dzielenie ? wnetrze::iloraz_dokladniej(z, w, p_fma) : wnetrze::iloczyn_dokladniej(z, w, p_fma);
    for (int k = 0; k < 2; ++k) {
        const auto czesc = [k](Zespolona v) { return k ? v.im : v.re; };
        const double o = czesc(oczekiwany);
        const char* zle = te_same(czesc(caly), o) ? nullptr : dzielenie ? "iloraz" : "iloczyn";
        double dala = czesc(caly);
        const auto zobacz = [&](const char* kto, double v) {  // a level's NaN: not settled there
            if (!zle && !std::isnan(v) && !te_same(v, o)) zle = kto, dala = v;
        };
        zobacz("the first level by Dekker's products", czesc(p_dekker));
        zobacz("the first level by the fused multiply-add", czesc(p_fma));
        zobacz("the second level", czesc(p_drugi));
        ++wynik.czesci;
        wynik.pierwszy += !std::isnan(czesc(p_fma));
        wynik.drugi += std::isnan(czesc(p_fma)) && !std::isnan(czesc(p_drugi));
        if (zle && wynik.zle++ < 3)
            std::printf("  %s: (%a, %a) %c (%a, %a): %s gave the %s part %a, MPFR %a\n", skad, z.re, z.im,
                        dzielenie ? '/' : '*', w.re, w.im, zle, k ? "imaginary" : "real", dala, o);
    }
}

// The largest error of a sum of two products, as the first and the second level compute
// it (suma_iloczynow, suma_iloczynow_dokladniej), against the exact sum, as a fraction
// of the bound it reports (blad): at most 1, and 0 where blad is 0.
struct Granica {
    double najwiecej = 0;
    Zespolona z{}, w{};
    long ile = 0;
};

void sprawdz_sumy(Zespolona z, Zespolona w, Granica& g) {
    const wnetrze::Iloczyny<false> i(z, w);
    if (!i.dokladne) return;  // the levels give up at once
    // re and im of z * w, then the numerators of re and im of z / w: x1 y1 + x2 y2.
    const double czynniki[4][4] = {
        {z.re, w.re, -z.im, w.im}, {z.re, w.im, z.im, w.re}, {z.re, w.re, z.im, w.im}, {z.im, w.re, -z.re, w.im}};
    const double iloczyny[4][4] = {{i.ac, i.ac_e, -i.bd, -i.bd_e},
                                   {i.ad, i.ad_e, i.bc, i.bc_e},
                                   {i.ac, i.ac_e, i.bd, i.bd_e},
                                   {i.bc, i.bc_e, -i.ad, -i.ad_e}};
    ti::Liczba dokladna(2), roznica(2300);  // h + l exactly: a double-double spans at most 2200 bits
    for (int k = 0; k < 4; ++k) {
        const double* c = czynniki[k];
        const double* p = iloczyny[k];
        ti::suma_iloczynow(dokladna.v, c[0], c[1], c[2], c[3]);
        for (const wnetrze::SumaIloczynow& s : {wnetrze::suma_iloczynow(p[0], p[1], p[2], p[3]),
                                               wnetrze::suma_iloczynow_dokladniej(p[0], p[1], p[2], p[3])}) {
            if (!std::isfinite(s.h) || !std::isfinite(s.l)) continue;  // overflow: never settled
            mpfr_set_d(roznica.v, s.h, MPFR_RNDN);
            mpfr_add_d(roznica.v, roznica.v, s.l, MPFR_RNDN);
            mpfr_sub(roznica.v, roznica.v, dokladna.v, MPFR_RNDN);
            const double blad = std::fabs(mpfr_get_d(roznica.v, MPFR_RNDN));
            const double czesc = blad == 0 ? 0 : s.blad == 0 ? INFINITY : blad / s.blad;
            ++g.ile;
            if (czesc > g.najwiecej) g.najwiecej = czesc, g.z = z, g.w = w;
        }
    }
}

void wypisz(const char* nazwa, const Wynik& w, bool& dobrze) {
    std::printf("%-72s %8ld parts, %ld wrong; settled by the first level %ld, the second %ld\n", nazwa, w.czesci, w.zle,
                w.pierwszy, w.drugi);
    dobrze &= w.zle == 0 && w.czesci > 0;
}

// The rows of the data file: op a b c d re im. Their bits must be MPFR's, and the
// arithmetic's the same.
bool sprawdz_plik() {
    const dane::Plik plik = dane::czytaj("iloczyny_ilorazy.txt", 7);
    if (!plik.blad.empty()) {
        std::printf("FAILED: %s\n", plik.blad.c_str());
        return false;
    }
    Wynik iloczyny, ilorazy;
    long zle_przypadki = 0;
    for (const dane::Przypadek& r : plik.przypadki) {
        Zespolona z, w, zapisany;
        const bool dzielenie = r.pola[0] == "/";
        if (!((r.pola[0] == "*" || dzielenie) && dane::liczba(r.pola[1], z.re) && dane::liczba(r.pola[2], z.im) &&
              dane::liczba(r.pola[3], w.re) && dane::liczba(r.pola[4], w.im) && dane::liczba(r.pola[5], zapisany.re) &&
              dane::liczba(r.pola[6], zapisany.im))) {
            std::printf("FAILED: %s: not a row of op a b c d re im\n", r.gdzie.c_str());
            return false;
        }
        const Zespolona mpfr = dzielenie ? ti::iloraz(z, w) : ti::iloczyn(z, w);
        if (!te_same(mpfr.re, zapisany.re) || !te_same(mpfr.im, zapisany.im)) {
            if (zle_przypadki++ < 3) std::printf("  %s: MPFR gives %a, %a\n", r.gdzie.c_str(), mpfr.re, mpfr.im);
        }
        sprawdz(dzielenie, z, w, dzielenie ? ilorazy : iloczyny, r.gdzie.c_str());
    }
    bool dobrze = zle_przypadki == 0;
    std::printf("tests/dane/iloczyny_ilorazy.txt: %zu rows, %ld not MPFR's\n", plik.przypadki.size(), zle_przypadki);
    wypisz("  its products", iloczyny, dobrze);
    wypisz("  its quotients", ilorazy, dobrze);
    return dobrze;
}

}  // namespace

int main(int argc, char** argv) {
    czesci::Czesc czesc;
    if (!czesci::z_argumentow(argc, argv, czesc)) return 2;
    const long par = argc > 1 ? std::atol(argv[1]) : 500'000;
    std::printf("part %lld of %lld (0 to %lld)\n", czesc.k, czesc.n, czesc.n - 1);
    bool dobrze = czesc.k != 0 || sprawdz_plik();  // the data file: part 0's

    ti::Losowe los(20261218);
    Wynik losowe[6][2];
    Granica granica;
    for (long i = 0; i < par; ++i) {
        Zespolona z, w;
        const int rodzaj = static_cast<int>(i % 6);
        los.para(rodzaj, z, w);
        if (!czesc.moj(i, par)) continue;
        sprawdz(false, z, w, losowe[rodzaj][0], ti::rodzaje_losowych[rodzaj]);
        sprawdz(true, z, w, losowe[rodzaj][1], ti::rodzaje_losowych[rodzaj]);
        sprawdz_sumy(z, w, granica);
    }
    for (int rodzaj = 0; rodzaj < 6; ++rodzaj)
        for (int d = 0; d < 2; ++d) {
            const std::string nazwa =
                std::string(d ? "random quotients, " : "random products, ") + ti::rodzaje_losowych[rodzaj];
            wypisz(nazwa.c_str(), losowe[rodzaj][d], dobrze);
        }

    constexpr int rodzin = sizeof ti::rodziny / sizeof *ti::rodziny;
    ti::Budowane budowane(20261219);
    Wynik zbudowane[rodzin];
    for (long i = 0; i < par; ++i) {
        Zespolona z, w;
        const int rodzina = static_cast<int>(i % rodzin);
        budowane.para(rodzina, z, w);
        if (!czesc.moj(i, par)) continue;
        sprawdz(ti::rodziny[rodzina].dzielenie, z, w, zbudowane[rodzina], ti::rodziny[rodzina].nazwa);
        sprawdz_sumy(z, w, granica);
    }
    for (int rodzina = 0; rodzina < rodzin; ++rodzina) wypisz(ti::rodziny[rodzina].nazwa, zbudowane[rodzina], dobrze);

    std::printf("sums of two products by the first and the second level: largest error %.3g of the bound each "
                "reports, over %ld sums (worst at (%a, %a) and (%a, %a))\n",
                granica.najwiecej, granica.ile, granica.z.re, granica.z.im, granica.w.re, granica.w.im);
    if (!(granica.najwiecej <= 1)) {
        std::printf("FAILED: a sum of two products farther from the exact sum than its bound\n");
        dobrze = false;
    }

    if (!dobrze) std::printf("FAILED: see above\n");
    return dobrze ? 0 : 1;
}
