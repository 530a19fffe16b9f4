// The table's rows and the exponential form, formatted without printf: the same bytes
// as glibc's printf writes with their formats, at a fraction of its cost, and the same
// on every platform whatever its printf does. Infinities and the NaN are spelled as
// glibc spells them too: inf, -inf and nan (MSVC's printf writes x86's NaN as -nan(ind),
// MinGW's as nan without the padding of its sign).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bity.h"
#include "zespolona.h"

// Room for the widest row: -DBL_MAX takes 314 characters in each field.
constexpr int najdluzszy_wiersz = 640;

namespace wiersz_detale {

// The digits of x rounded to three decimals, as printf rounds them: the exact value,
// ties to even. Returns the end, or nullptr where x is too large for this short way.
// x = m * 2^-s exactly, so x * 1000 = m * 1000 / 2^s, and m * 1000 fits in 64 bits.
inline char* trzy_miejsca(char* out, double x) {
    const std::uint64_t b = bity(x);
    const int wykladnik = pole_wykladnika(x);
    const std::uint64_t m = (b & bity_znaczacej) | bit_ukryty;
    const int s = 1075 - wykladnik;  // |x| = m / 2^s for a normal x
    if (s < 13) return nullptr;      // |x| >= 2^40
    std::uint64_t tysiaczne = 0;
    if (wykladnik != 0 && s < 64) {
        const std::uint64_t iloczyn = m * 1000, polowa = std::uint64_t{1} << (s - 1);
        const std::uint64_t reszta = iloczyn & ((polowa << 1) - 1);
        tysiaczne = iloczyn >> s;
        if (reszta > polowa || (reszta == polowa && (tysiaczne & 1))) ++tysiaczne;
    }  // otherwise |x| * 1000 < 1/2, subnormals and zeros included: zero
    char cyfry[24];
    int n = 0;
    do {
        cyfry[n++] = static_cast<char>('0' + tysiaczne % 10);
        tysiaczne /= 10;
    } while (tysiaczne > 0 || n < 4);
    if (b & bit_znaku) *out++ = '-';
    while (n > 3) *out++ = cyfry[--n];
    *out++ = '.';
    while (n > 0) *out++ = cyfry[--n];
    return out;
}

// Writes x as glibc's "%7.3lf" (or "%+7.3lf" when plus) formats it, or with another
// width; returns the end. A NaN is the program's one NaN, whose sign is clear.
inline char* pole(char* out, double x, bool plus, int szerokosc = 7) {
    char cyfry[330];
    char* koniec;
    if (std::isnan(x)) {
        koniec = cyfry + 3;
        std::memcpy(cyfry, "nan", 3);
    } else if (std::isinf(x)) {
        koniec = cyfry + (x < 0 ? 4 : 3);
        std::memcpy(cyfry, x < 0 ? "-inf" : "inf", static_cast<std::size_t>(koniec - cyfry));
    } else if (!(koniec = trzy_miejsca(cyfry, x))) {  // std::to_chars rounds exactly as printf does
        koniec = std::to_chars(cyfry, cyfry + sizeof cyfry, x, std::chars_format::fixed, 3).ptr;
    }
    const int dlugosc = static_cast<int>(koniec - cyfry);
    const bool dodaj_plus = plus && cyfry[0] != '-';
    const int odstep = szerokosc - dlugosc - dodaj_plus;
    for (int i = 0; i < odstep; ++i) *out++ = ' ';
    if (dodaj_plus) *out++ = '+';
    std::memcpy(out, cyfry, static_cast<std::size_t>(dlugosc));
    return out + dlugosc;
}

}  // namespace wiersz_detale

// Writes the row of z into out (najdluzszy_wiersz bytes at least); returns its length.
inline int wiersz_tabeli(char* out, Zespolona z) {
    char* koniec = wiersz_detale::pole(out, z.re, false);
    koniec = wiersz_detale::pole(koniec, z.im, true);
    *koniec++ = 'j';
    *koniec++ = '\n';
    return static_cast<int>(koniec - out);
}

// Writes the exponential form of a number with modulus m and argument a into out
// (najdluzszy_wiersz bytes at least), as printf("%7.3lf*e^(%+.3lfj)\n", m, a) does;
// returns its length.
inline int wiersz_wykladniczy(char* out, double m, double a) {
    char* koniec = wiersz_detale::pole(out, m, false);
    std::memcpy(koniec, "*e^(", 4);
    koniec = wiersz_detale::pole(koniec + 4, a, true, 0);
    std::memcpy(koniec, "j)\n", 3);
    return static_cast<int>(koniec + 3 - out);
}
