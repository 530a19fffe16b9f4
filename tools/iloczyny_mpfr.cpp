// Writes the data file tests/dane/iloczyny_ilorazy.txt (tests/dane.h says the format):
// products and quotients with their parts as GNU MPFR rounds them correctly
// (tests/trudne_iloczyny.h), over random pairs of every kind and over pairs built next
// to a midpoint between two doubles, so that the builds with no MPFR, under qemu and
// Wine, check the same bits that mpfr_arytmetyka checks. Built by CMake where MPFR is
// found (target iloczyny_mpfr, not a test):
//   cmake --build --preset default --target iloczyny_mpfr &&
//   build/default/tools/iloczyny_mpfr > tests/dane/iloczyny_ilorazy.txt
#include "trudne_iloczyny.h"

#include <cstdio>

namespace {

namespace ti = trudne_iloczyny;

void wypisz_przypadek(bool dzielenie, Zespolona z, Zespolona w) {
    const Zespolona p = dzielenie ? ti::iloraz(z, w) : ti::iloczyn(z, w);
    std::printf("%c %a %a %a %a %a %a\n", dzielenie ? '/' : '*', z.re, z.im, w.re, w.im, p.re, p.im);
}

}  // namespace

int main() {
    const int losowych = 125, zbudowanych = 190;  // of each kind and family
    std::printf("# Products and quotients with their parts correctly rounded, from GNU MPFR: written by\n"
                "# tools/iloczyny_mpfr.cpp.\n"
                "#   op a b c d re im\n"
                "# (a + bj) op (c + dj) = re + im j, op * or /.\n");
    ti::Losowe los(1);
    for (int rodzaj = 0; rodzaj < 6; ++rodzaj)
        for (int dzielenie = 0; dzielenie < 2; ++dzielenie) {
            std::printf("# random %s, %s\n", dzielenie ? "quotients" : "products", ti::rodzaje_losowych[rodzaj]);
            for (int i = 0; i < losowych; ++i) {
                Zespolona z, w;
                los.para(rodzaj, z, w);
                wypisz_przypadek(dzielenie, z, w);
            }
        }
    ti::Budowane budowane(2);
    for (int rodzina = 0; rodzina < static_cast<int>(sizeof ti::rodziny / sizeof *ti::rodziny); ++rodzina) {
        std::printf("# %s\n", ti::rodziny[rodzina].nazwa);
        for (int i = 0; i < zbudowanych; ++i) {
            Zespolona z, w;
            budowane.para(rodzina, z, w);
            wypisz_przypadek(ti::rodziny[rodzina].dzielenie, z, w);
        }
    }
    return std::ferror(stdout) || std::fflush(stdout) != 0;
}
