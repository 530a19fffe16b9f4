// Decimal numbers made doubles by the program's own code: pure functions, no input or
// output, nothing of the C or C++ library's conversions.
//
// A number comes as the reader keeps it, a digest: significant digits d1 d2 ... dn
// (d1 nonzero, n at most 800), whether nonzero digits followed them, and a decimal
// exponent, the value being 0.d1d2...dn * 10^wykladnik. Its double is the one
// nearest, ties to even, over the whole range: zero and subnormals below, and +inf
// from the midpoint between DBL_MAX and 2^1024 up. Two ways lead there:
//   - few digits and a small exponent: an integer of at most 2^53 times, or divided
//     by, an exactly representable power of ten, one rounding of the processor's;
//   - the rest: a first guess within a few doubles, then the decimal number compared
//     exactly with the midpoints next to the guess, in integers of the program's own.
// Both ways are exact on every platform the program builds for: kompilator.h refuses
// the builds (the x87, -ffast-math) where the processor's one rounding would not be one.
// Its integers are numbers, never bytes, and a double's bits are read whole (bity.h),
// so the order of a processor's bytes does not matter.
#pragma once

#include "kompilator.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "bity.h"
#include "czlony.h"
#include "zalozenie.h"

namespace dziesietne {

// Significant digits a digest keeps. A midpoint between two neighbouring doubles is
// M * 2^f with M odd, M < 2^54 and f >= -1075. For f >= 0 it is an integer below 2^1024,
// of at most 309 digits. For f < 0 its digits are those of M * 5^-f, which ends in no
// zero (it is odd), and M * 5^-f < 2^(54+f) * 10^-f, of at most 54 log10(2) - f log10(5)
// digits, most at f = -1075: under 767.7, so 768. Past 800 digits a number can lie
// between two midpoints only, so one flag for whether anything nonzero follows is enough
// (droga_dokladna says why).
constexpr int najwiecej_cyfr = 800;

namespace szczegoly {

// ---------------------------------------------------------------- integers of many digits

// Limbs an integer below needs at most, each 32 bits. The largest ones met:
//   the digits as an integer D < 10^800 < 2^2658, 84 limbs;
//   5^c for c <= 1123 (najblizsza bounds c), 5^1123 < 2^2608, 82 limbs;
//   M * 5^c with M < 2^54: below 2^2662, 84 limbs;
//   D * 5^k for k >= 0: the value itself over 2^k, below 10^309 < 2^1027, 33 limbs;
//   a shifted copy in porownaj: as long as the integer it is compared with.
constexpr int najwiecej_czlonow_calkowitej = 84;

// A nonnegative integer, limbs least significant first, the top one nonzero (none at
// all for zero).
struct Calkowita {
    std::uint32_t czlon[najwiecej_czlonow_calkowitej];
    int ile = 0;
};

// Bits of a, 0 for 0.
inline int dlugosc(const Calkowita& a) { return czlony::dlugosc(a.czlon, a.ile); }

// a = a * k + dodatek; the result must fit in najwiecej_czlonow_calkowitej limbs.
inline void pomnoz_i_dodaj(Calkowita& a, std::uint32_t k, std::uint32_t dodatek) {
    const std::uint32_t przeniesienie = czlony::pomnoz_i_dodaj(a.czlon, a.ile, k, dodatek);
    ZALOZENIE(przeniesienie == 0 || a.ile < najwiecej_czlonow_calkowitej);
    if (przeniesienie != 0) a.czlon[a.ile++] = przeniesienie;
}

// a = a * 5^n, n >= 0, by up to 5^13 < 2^32 at a time.
inline void pomnoz_przez_piatki(Calkowita& a, int n) {
    for (; n > 0; n -= 13) {
        std::uint32_t piatki = 1;
        for (int i = 0; i < n && i < 13; ++i) piatki *= 5;
        pomnoz_i_dodaj(a, piatki, 0);
    }
}

// The integer d1 d2 ... dn of n <= najwiecej_cyfr decimal digits, nine at a time
// (10^9 < 2^32), the first group taking what is left over.
inline Calkowita z_cyfr(const char* cyfry, int ile) {
    Calkowita a;
    for (int i = 0, grupa = ile % 9 == 0 ? 9 : ile % 9; i < ile; i += grupa, grupa = 9) {
        std::uint32_t wartosc = 0, mnoznik = 1;
        for (int j = 0; j < grupa; ++j) {
            wartosc = wartosc * 10 + static_cast<std::uint32_t>(cyfry[i + j] - '0');
            mnoznik *= 10;
        }
        pomnoz_i_dodaj(a, mnoznik, wartosc);
    }
    return a;
}

// a * m, for m < 2^64 and a result within najwiecej_czlonow_calkowitej limbs: schoolbook, by m's
// two halves.
inline Calkowita razy(const Calkowita& a, std::uint64_t m) {
    const std::uint32_t polowy[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    const int polow = polowy[1] == 0 ? 1 : 2;
    Calkowita w;
    w.ile = a.ile + polow;
    ZALOZENIE(w.ile <= najwiecej_czlonow_calkowitej);
    for (int i = 0; i < w.ile; ++i) w.czlon[i] = 0;
    for (int j = 0; j < polow; ++j) w.czlon[a.ile + j] = czlony::dodaj_iloczyn(w.czlon + j, a.czlon, a.ile, polowy[j]);
    while (w.ile > 0 && w.czlon[w.ile - 1] == 0) --w.ile;
    return w;
}

// a * 2^s, s >= 0, for a result within najwiecej_czlonow_calkowitej limbs.
inline Calkowita przesuniete(const Calkowita& a, int s) {
    const int calych = s / 32, bitow = s % 32;
    auto czlon = [&](int i) { return i >= 0 && i < a.ile ? a.czlon[i] : 0u; };
    Calkowita w;
    w.ile = (dlugosc(a) + s + 31) / 32;  // no more limbs than the result's bits need
    ZALOZENIE(w.ile <= najwiecej_czlonow_calkowitej);
    for (int i = 0; i < w.ile; ++i) {
        const int z = i - calych;  // the limb of a that lands in limb i
        w.czlon[i] = bitow == 0 ? czlon(z) : (czlon(z) << bitow) | (czlon(z - 1) >> (32 - bitow));
    }
    return w;
}

// The sign of a - b: -1, 0 or 1.
inline int porownaj(const Calkowita& a, const Calkowita& b) {
    if (a.ile != b.ile) return a.ile < b.ile ? -1 : 1;
    return czlony::porownaj(a.czlon, b.czlon, a.ile);
}

// The sign of a * 2^p - b * 2^q, for a, b nonzero. After the common power of two is
// taken out, lengths in bits decide unless they are equal; only then is the shifted side
// written out, and it is then as long as the other side, which fits.
inline int porownaj(const Calkowita& a, int p, const Calkowita& b, int q) {
    const int wspolna = p < q ? p : q;
    p -= wspolna;
    q -= wspolna;
    const int da = dlugosc(a) + p, db = dlugosc(b) + q;
    if (da != db) return da < db ? -1 : 1;
    if (p > 0) return porownaj(przesuniete(a, p), b);
    if (q > 0) return porownaj(a, przesuniete(b, q));
    return porownaj(a, b);
}

// The top 53 bits of a nonzero a, t in [2^52, 2^53), with a = t * 2^s + r, 0 <= r < 2^s
// (s < 0 where a has fewer bits: then a * 2^-s = t exactly).
inline std::uint64_t gora(const Calkowita& a, int& s) {
    s = dlugosc(a) - 53;
    return czlony::bity_od(a.czlon, a.ile, s, 53);
}

// ---------------------------------------------------------------- doubles as integers

// The bits of a positive double in order: for positive doubles, and +inf after them,
// the next double up has the next integer as its bits (0 is +0.0, bity_wykladnika is
// +inf). A double of bits b is m * 2^e with m = b where b < 2^52 (subnormal, e =
// -1074), otherwise m = 2^52 + b mod 2^52 and e = b / 2^52 - 1075 (bit_ukryty is 2^52).
constexpr std::uint64_t bity_nieskonczonosci = bity_wykladnika;
constexpr std::uint64_t bity_najwiekszej = bity_nieskonczonosci - 1;  // DBL_MAX

// The double nearest D * 10^k, D the integer of the digits, ties to even, where the
// number lies in [10^-324, 10^309) and so k = wykladnik - ile is in [-1123, 308];
// dalsze_niezerowe as for najblizsza. Every step is exact but the guess, whose error
// only costs steps.
inline double droga_dokladna(const char* cyfry, int ile, bool dalsze_niezerowe, int k) {
    // V = D * 10^k = x * 2^k / y, x and y integers.
    Calkowita x = z_cyfr(cyfry, ile), y;
    y.czlon[0] = 1;
    y.ile = 1;
    pomnoz_przez_piatki(k > 0 ? x : y, k > 0 ? k : -k);

    // The guess: x = tx 2^sx (1 + ax), y = ty 2^sy (1 + ay), 0 <= ax, ay < 2^-52 (each
    // top has 53 bits), and tx / ty in (1/2, 2) is rounded once, within 2^-53: so
    // g = (tx / ty rounded) * 2^(sx - sy + k) = V (1 + d), |d| < 1.5 * 2^-52 + 2^-104.
    // Between g and V, normal doubles are more than V (1 - 2^-51) 2^-53 apart, so
    // |g - V| is under 3.0001 of their gaps: at most three lie strictly between, and g
    // is at most four steps from V's double. Cut to the subnormals' 2^-1074 (where
    // |g - V| < 2^-1073 before the cut, under three gaps after it) or to DBL_MAX (V
    // within 2^-51 V of 2^1024, four gaps; or V >= 2^1024, one step, to +inf), it is no
    // further.
    int sx, sy;
    const double iloraz = static_cast<double>(static_cast<std::int64_t>(gora(x, sx))) /
                          static_cast<double>(static_cast<std::int64_t>(gora(y, sy)));
    const std::uint64_t bity_ilorazu = bity(iloraz);
    const std::uint64_t m = bit_ukryty | (bity_ilorazu & bity_znaczacej);
    const int e = pole_z_bitow(bity_ilorazu) - 1075 + sx - sy + k;  // g = m * 2^e
    std::uint64_t b;
    if (e > 971)
        b = bity_najwiekszej;
    else if (e >= -1074)
        b = bity_pola(e + 1074) + m;  // m >= 2^52: normal
    else
        b = -1074 - e >= 53 ? 0 : m >> (-1074 - e);

    // Which side of the midpoint between the double of bits c and the next one up V
    // lies on: with c = m * 2^e, the sign of V - (2m + 1) 2^(e-1), for c below +inf,
    // compared as x 2^k - (2m + 1) y 2^(e-1).
    // With nonzero digits after the 800th, the true value lies above V by less than u,
    // the unit of the 800th digit, and no midpoint lies there: V is a multiple of u and
    // at least 10^799 u, so a midpoint strictly between V and V + u would have its first
    // digit at 10^799 u or higher and a nonzero one below u, over 800 digits, and a
    // midpoint has at most 768. So a midpoint equal to V is below the true value, and
    // one above V is above it too.
    auto strona = [&](std::uint64_t c) {
        const std::uint64_t mc = c < bit_ukryty ? c : bit_ukryty | (c & bity_znaczacej);
        const int ec = c < bit_ukryty ? -1074 : pole_z_bitow(c) - 1075;
        const int znak = porownaj(x, k, razy(y, 2 * mc + 1), ec - 1);
        return znak == 0 && dalsze_niezerowe ? 1 : znak;
    };
    // Up while V is past the midpoint above b, or on it with b odd (ties to even; +inf,
    // after the odd DBL_MAX, counts as even). If b did not move, down while V is short of
    // the midpoint below b, or on it with b odd; after a step up it is past that one. Each
    // loop moves b one way only: in at most four steps, by the bound above. The result
    // rests on the comparisons alone, not on the bound; but a guess farther off (a
    // division that is not IEEE's) could walk for nearly 2^63 steps: krok_marszu stops it.
    int kroki = 0;
    bool w_gore = false;
    while (b < bity_nieskonczonosci) {
        const int znak = strona(b);
        if (znak < 0 || (znak == 0 && (b & 1) == 0)) break;
        ++b;
        w_gore = true;
        krok_marszu(kroki, 4);
    }
    while (!w_gore && b > 0) {
        const int znak = strona(b - 1);
        if (znak > 0 || (znak == 0 && (b & 1) == 0)) break;
        --b;
        krok_marszu(kroki, 4);
    }
    return z_bitow(b);
}

// 10^0 to 10^22: every one exactly a double (5^22 < 2^53), and so written exactly
// (tools/tablice.py checks each).
constexpr double potegi_dziesieciu[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace szczegoly

// The double nearest the magnitude of a digest, 0.d1d2...dn * 10^wykladnik, ties to
// even; +inf where that rounds past DBL_MAX. cyfry holds the ile <= najwiecej_cyfr
// digits, the first nonzero (ile == 0 is zero); dalsze_niezerowe says that nonzero
// digits followed, and may be set only with ile == najwiecej_cyfr.
inline double najblizsza(const char* cyfry, int ile, bool dalsze_niezerowe, std::int64_t wykladnik) {
    using namespace szczegoly;
    while (ile > 0 && cyfry[ile - 1] == '0') --ile;  // trailing zeros change nothing
    // The number lies in [10^(wykladnik-1), 10^wykladnik): from 10^309 up it is past the
    // midpoint above DBL_MAX (about 1.8 * 10^308), and under 10^-324 it is below half
    // the least subnormal (2^-1075, about 2.5 * 10^-324).
    if (ile == 0 || wykladnik < -323) return 0;
    if (wykladnik > 309) return std::numeric_limits<double>::infinity();
    const int k = static_cast<int>(wykladnik) - ile;  // the value is D * 10^k

    // D and 10^|k| exact doubles, then one rounding, to nearest, the mode a program
    // starts in and this one never changes: D <= 2^53 (so at most 16 digits)
    // and |k| <= 22. For k from 23 to 37, 10^(k - 22) moves into D first, exactly, in
    // integers, where D stays within 2^53.
    if (ile <= 16 && k >= -22 && k <= 22 + 15 && !dalsze_niezerowe) {
        std::uint64_t d = 0;
        for (int i = 0; i < ile; ++i) d = d * 10 + static_cast<std::uint64_t>(cyfry[i] - '0');
        constexpr std::uint64_t granica = std::uint64_t{1} << 53;
        if (k > 22) {
            std::uint64_t reszta = 1;
            for (int i = 22; i < k; ++i) reszta *= 10;
            d = d <= granica / reszta ? d * reszta : granica + 1;  // past 2^53: no fast way
        }
        if (d <= granica) {
            const double dd = static_cast<double>(static_cast<std::int64_t>(d));
            return k < 0 ? dd / potegi_dziesieciu[-k] : dd * potegi_dziesieciu[k > 22 ? 22 : k];
        }
    }
    return droga_dokladna(cyfry, ile, dalsze_niezerowe, k);
}

}  // namespace dziesietne
