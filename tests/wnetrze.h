// The layers of the arithmetic one at a time, for the tests and the benchmarks: each
// fast path alone, by Dekker's products or by the fused multiply-add, and each exact
// step alone. The program itself calls only iloczyn, iloraz, modul and argument.
#pragma once

#include <cmath>
#include <cstdlib>
#include <utility>

#include "arytmetyka.h"
#include "postac.h"

// Inside the pragmas of kompilator.h, as the headers' own functions are: these inline
// the fast paths, which must not take the flags of the test file.
BEZ_KONTRAKCJI_POCZATEK

namespace wnetrze {

// The first level of products and quotients alone, by Dekker's products or by the
// fused multiply-add (where ARYTMETYKA_FMA and jest_fma): each part correctly rounded,
// or NaN where it is not sure. A function of its own, not inlined into a caller that
// may contract its arithmetic.
inline Zespolona pierwszy_poziom(bool dzielenie, bool z_fma, Zespolona z, Zespolona w) {
#if defined(ARYTMETYKA_FMA)
    if (z_fma) return dzielenie ? iloraz_szybki_fma(z, w) : iloczyn_szybki_fma(z, w);
#endif
    (void)z_fma;
    return dzielenie ? iloraz_szybki<false>(z, w) : iloczyn_szybki<false>(z, w);
}

#if defined(ARYTMETYKA_FMA)
__attribute__((target("fma"))) inline Przyblizona kat_przyblizony_fma(double mala, double duza, int oktant) {
    return kat_przyblizony<true>(mala, duza, oktant);
}
__attribute__((target("fma"))) inline Przyblizona modul_przyblizony_fma(double x, double y) {
    return modul_przyblizony<true>(x, y);
}
#endif

// The argument's and the modulus's fast paths before their rounding test, as h + l
// within blad, by the fused multiply-add (z_fma, where ARYTMETYKA_FMA) or Dekker's
// products: for the tests and tools that hold the bound against the exact value.
inline Przyblizona kat_przyblizony_wybrany(bool z_fma, double mala, double duza, int oktant) {
#if defined(ARYTMETYKA_FMA)
    if (z_fma) return kat_przyblizony_fma(mala, duza, oktant);
#endif
    (void)z_fma;
    return kat_przyblizony<false>(mala, duza, oktant);
}
inline Przyblizona modul_przyblizony_wybrany(bool z_fma, double x, double y) {
#if defined(ARYTMETYKA_FMA)
    if (z_fma) return modul_przyblizony_fma(x, y);
#endif
    (void)z_fma;
    return modul_przyblizony<false>(x, y);
}

// The modulus's fast path alone, by Dekker's products or by the fused multiply-add
// (where ARYTMETYKA_FMA and jest_fma): the modulus of z where it is sure, else
// NaN (also for zeros, infinities and NaNs).
inline double modul_pierwszy_poziom(bool z_fma, Zespolona z) {
    double x = std::fabs(z.re), y = std::fabs(z.im);
    if (x < y) std::swap(x, y);
    return modul_szybki_skalowany(z_fma, x, y);
}

// The modulus's exact step alone: the modulus of z with finite nonzero parts
// within 2^60 of each other.
inline double modul_drugi_poziom(Zespolona z) {
    double x = std::fabs(z.re), y = std::fabs(z.im);
    if (x < y) std::swap(x, y);
    return modul_dokladny(x, y);
}

// The argument's fast path alone, by Dekker's products or by the fused multiply-add
// (where ARYTMETYKA_FMA and jest_fma): the argument of z with finite nonzero
// parts where it is sure, else NaN (also where zredukuj refuses the pair: ratios below
// 2^-55).
inline double argument_pierwszy_poziom(bool z_fma, Zespolona z) {
    Zredukowana w;
    if (!skonczona(z) || z.re == 0 || z.im == 0 || !zredukuj(z, w)) return NAN;
    return std::copysign(kat_szybki_wybrany(z_fma, w.mala, w.duza, w.oktant), z.im);
}

// The argument's fixed point alone, level by level as kat_dokladny climbs them but from
// n >= 3 limbs on (3 is F = 64 bits, a first level the program never takes): the
// argument of z as argument_pierwszy_poziom takes it; poziomy gets the number of levels
// it took. From 3 on the levels are 3, 5, 9, 17, 33 and 65, within najwiecej_czlonow_stalej
// as kat_dokladny's are; past them it stops as kat_dokladny does.
inline double argument_drugi_poziom(Zespolona z, int n, int& poziomy) {
    Zredukowana w;
    if (!skonczona(z) || z.re == 0 || z.im == 0 || !zredukuj(z, w)) return NAN;
    double wynik;
    for (poziomy = 1; n <= najwiecej_czlonow_stalej; ++poziomy, n = 2 * n - 1)
        if (kat_na_poziomie(w.mala, w.duza, w.oktant, n, wynik)) return std::copysign(wynik, z.im);
    std::abort();
}

}  // namespace wnetrze

BEZ_KONTRAKCJI_KONIEC
