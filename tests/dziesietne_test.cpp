// The conversion of decimal digests into doubles (dziesietne.h): its edges row by row,
// then random digests, short and long, over the whole range of exponents, each checked
// against the midpoints beside its result, written out exactly in decimal by the test's
// own arithmetic, and, where GNU MPFR is installed, against MPFR's reading; and the
// fast path against the exact path on the inputs they share.
#include "dziesietne.h"
#include "cyfry_dokladnie.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(DZIESIETNE_Z_MPFR)
#include <mpfr.h>
#endif

namespace {

using dziesietne::najwiecej_cyfr;

const double nieskonczonosc = std::numeric_limits<double>::infinity();
const double najmniejsza = std::numeric_limits<double>::denorm_min();
const double najwieksza_podnormalna = DBL_MIN - najmniejsza;

// A digest: 0.cyfry * 10^wykladnik, the first digit nonzero (none for zero), and
// whether nonzero digits followed.
struct Skrot {
    std::string cyfry;
    std::int64_t wykladnik = 0;
    bool dalsze = false;
};

double zamien(const Skrot& s) {
    return dziesietne::najblizsza(s.cyfry.data(), static_cast<int>(s.cyfry.size()), s.dalsze, s.wykladnik);
}

// The digest of a plain decimal, digits with at most one point and an optional e and
// exponent, as the reader would make it (numbers of at most najwiecej_cyfr digits).
Skrot dziesietna(const std::string& tekst) {
    Skrot s;
    bool po_kropce = false;
    std::size_t i = 0;
    for (; i < tekst.size() && tekst[i] != 'e'; ++i) {
        if (tekst[i] == '.') {
            po_kropce = true;
        } else if (s.cyfry.empty() && tekst[i] == '0') {
            if (po_kropce) --s.wykladnik;
        } else {
            s.cyfry += tekst[i];
            if (!po_kropce) ++s.wykladnik;
        }
    }
    if (i < tekst.size()) s.wykladnik += std::stoll(tekst.substr(i + 1));
    return s;
}

// The digest of m * 2^p exactly, m > 0.
Skrot dokladnie(std::uint64_t m, int p) {
    Skrot s;
    s.cyfry = cyfry_dokladnie(m, p);
    s.wykladnik = static_cast<std::int64_t>(s.cyfry.size()) + (p < 0 ? p : 0);
    return s;
}

// A nonnegative finite double as m * 2^e, m and e integers.
void rozloz(double x, std::uint64_t& m, int& e) {
    const std::uint64_t b = bity(x), pole = b >> 52, ulamek = b & ((std::uint64_t{1} << 52) - 1);
    m = pole == 0 ? ulamek : ulamek | std::uint64_t{1} << 52;
    e = pole == 0 ? -1074 : static_cast<int>(pole) - 1075;
}

// The exact value of a positive finite double x.
Skrot wartosc(double x) {
    std::uint64_t m;
    int e;
    rozloz(x, m, e);
    return dokladnie(m, e);
}

// The exact midpoint between a nonnegative finite double x = m * 2^e and the next one
// up: (2m + 1) * 2^(e-1).
Skrot polowa_nad(double x) {
    std::uint64_t m;
    int e;
    rozloz(x, m, e);
    return dokladnie(2 * m + 1, e - 1);
}

// The same number with its digits made up to najwiecej_cyfr and nonzero ones after
// them: just above it.
Skrot z_dalszymi(Skrot s) {
    s.cyfry.resize(najwiecej_cyfr, '0');
    s.dalsze = true;
    return s;
}

// A number just below s (s with no flag, its last digit nonzero): one unit less in
// the last digit, then nines up to najwiecej_cyfr and nonzero digits after them. Below
// a power of ten the first digit becomes a zero, which a digest does not begin with.
Skrot tuz_pod(Skrot s) {
    std::size_t i = s.cyfry.size() - 1;
    for (; s.cyfry[i] == '0'; --i) s.cyfry[i] = '9';
    --s.cyfry[i];
    if (s.cyfry[0] == '0') {
        s.cyfry.erase(0, 1);
        --s.wykladnik;
    }
    s.cyfry.resize(najwiecej_cyfr, '9');
    s.dalsze = true;
    return s;
}

// A digest and its double.
struct Wiersz {
    Skrot skrot;
    double wartosc;
};

// u * 10^k for u odd and u * 5^k in [2^53, 2^54): the exact midpoint (u 5^k) 2^k
// between (u 5^k - 1) 2^k and (u 5^k + 1) 2^k, and whichever of the two has an even
// significand (the halves of u 5^k - 1 and u 5^k + 1).
Wiersz remis(std::uint64_t u, int k) {
    std::uint64_t s = u;
    for (int i = 0; i < k; ++i) s *= 5;
    const std::uint64_t parzysta = (s - 1) / 2 % 2 == 0 ? (s - 1) / 2 : (s + 1) / 2;
    return {dziesietna(std::to_string(u) + "e" + std::to_string(k)), std::ldexp(static_cast<double>(parzysta), k + 1)};
}

Skrot z_wykladnikiem(Skrot s, std::int64_t wykladnik) {
    s.wykladnik = wykladnik;
    return s;
}

const std::string dziewiatki(najwiecej_cyfr, '9');
const std::int64_t najdalszy = 2'000'000'000'000'000'000;  // a digest's exponent, at most

const std::vector<Wiersz> wiersze = {
    // Zero, and the exponents at the ends and where the conversion stops looking.
    {Skrot{}, 0},                                                     // no digits: zero
    {dziesietna("0.000"), 0},                                         // zeros only
    {z_wykladnikiem(dziesietna("1"), najdalszy), nieskonczonosc},     // the largest exponent carried
    {z_wykladnikiem(dziesietna("1"), -najdalszy), 0},                 // the least
    {z_wykladnikiem(z_dalszymi(dziesietna(dziewiatki)), -najdalszy), 0},  // 800 nines and more, the least
    {dziesietna("1e309"), nieskonczonosc},                            // 0.1 * 10^310: past the largest at once
    {z_wykladnikiem(dziesietna(dziewiatki), 309), nieskonczonosc},   // 800 nines, just under 10^309
    {z_wykladnikiem(dziesietna(dziewiatki), 308), 0x1.1ccf385ebc8ap+1023},  // just under 10^308
    {dziesietna("1e308"), 0x1.1ccf385ebc8ap+1023},                    // exponent 309, the last finite
    {dziesietna("1e-324"), 0},                                        // exponent -323, the first not zero at once
    {dziesietna("3e-324"), najmniejsza},                              // over half the least
    {z_wykladnikiem(z_dalszymi(dziesietna(dziewiatki)), -324), 0},    // just under 10^-324
    // The largest integers met: 800 digits, 5^1123 and the midpoint's 54 bits times it.
    {z_wykladnikiem(dziesietna(dziewiatki), -323), 2 * najmniejsza},
    {z_wykladnikiem(z_dalszymi(dziesietna(dziewiatki)), -323), 2 * najmniejsza},  // and more

    // The fast path: one multiplication or division.
    {dziesietna("57"), 57},                                           // an integer
    {dziesietna("123.456"), 0x1.edd2f1a9fbe77p+6},                    // divided by 10^3
    {dziesietna("0.5"), 0.5},                                         // exactly a double
    {dziesietna("0.1"), 0x1.999999999999ap-4},                        // the nearest to 0.1
    {dziesietna("1e-22"), 0x1.e392010175ee6p-74},                     // the largest divisor
    {dziesietna("9007199254740991e-22"), 0x1.e392010175ee5p-21},      // the largest integer over it
    {dziesietna("9007199254740992e22"), 0x1.0f0cf064dd592p+126},      // 2^53 * 10^22, exact
    {dziesietna("1e37"), 0x1.e17b84357691bp+122},                     // 10^15 moved into the integer
    {dziesietna("123400000000000000000000"), 0x1.a218703f6c783p+76},  // trailing zeros dropped first
    remis(1801439850948199, 1),                                       // a tie, down to even
    remis(1000000001, 10),                                            // a tie, up to even
    remis(5, 22),                                                     // 5e22: a tie, up to even
    remis(7, 22),                                                     // 7e22: a tie, down to even
    remis(1, 23),                                                     // 1e23: a tie past 10^22
    // Ties the fast path does not take: an integer past 2^53, midpoints of many digits.
    {dziesietna("9007199254740993"), 0x1p+53},                        // 2^53 + 1: down to even
    {dziesietna("9007199254740995"), 0x1.0000000000002p+53},          // 2^53 + 3: up to even
    {polowa_nad(1), 1},                                               // 1 + 2^-53: down to even
    {polowa_nad(0x1.0000000000001p+0), 0x1.0000000000002p+0},        // up to even
    {polowa_nad(0x1.8p+500), 0x1.8p+500},                             // a large one
    {polowa_nad(0x1.8p-700), 0x1.8p-700},                             // a small one
    {polowa_nad(DBL_MIN), DBL_MIN},                                   // 768 digits: down to even
    {polowa_nad(0x1.fffffffffffffp-1022), 0x1p-1021},                 // 768 digits: up to even
    {polowa_nad(0x1p+28), 0x1p+28},                                   // 2^28 + 2^-25, met stepping down: down to even
    {polowa_nad(0x1.fffffffffffffp+28), 0x1p+29},                     // 2^29 - 2^-25, met stepping down: stays, even
    // The same with nonzero digits far after them, only in the flag, or just below.
    {z_dalszymi(polowa_nad(1)), 0x1.0000000000001p+0},                // above: up
    {tuz_pod(polowa_nad(0x1.0000000000001p+0)), 0x1.0000000000001p+0},  // below: down
    {z_dalszymi(polowa_nad(DBL_MIN)), 0x1.0000000000001p-1022},       // 768 digits and far ones
    {tuz_pod(polowa_nad(0x1.fffffffffffffp-1022)), 0x1.fffffffffffffp-1022},  // below, 800 digits
    {z_dalszymi(dziesietna("9007199254740993")), 0x1.0000000000001p+53},  // above an integer midpoint
    {z_dalszymi(dziesietna("1")), 1},                                 // just above a double
    {tuz_pod(dziesietna("1")), 1},                                    // just below one

    // Subnormals and their edges.
    {wartosc(najmniejsza), najmniejsza},                              // the least, all 751 digits
    {dziesietna("4.9406564584124654e-324"), najmniejsza},             // the least, 17 digits
    {polowa_nad(0), 0},                                               // half the least: to even, 0
    {z_dalszymi(polowa_nad(0)), najmniejsza},                         // above it
    {tuz_pod(polowa_nad(0)), 0},                                      // below it
    {dziesietna("2.4703282292062328e-324"), najmniejsza},             // above it, 17 digits
    {dziesietna("2.4703282292062327e-324"), 0},                       // below it, 17 digits
    {polowa_nad(najmniejsza), 2 * najmniejsza},                       // 3 * 2^-1075: up to even
    {dziesietna("1e-323"), 2 * najmniejsza},                          // two of the least
    {wartosc(najwieksza_podnormalna), najwieksza_podnormalna},        // the largest
    {polowa_nad(najwieksza_podnormalna), DBL_MIN},                    // to the least normal, even
    {tuz_pod(polowa_nad(najwieksza_podnormalna)), najwieksza_podnormalna},  // below
    {dziesietna("2.2250738585072011e-308"), najwieksza_podnormalna},  // short, each side
    {dziesietna("2.2250738585072012e-308"), DBL_MIN},

    // The overflow edge: the midpoint between DBL_MAX and 2^1024 goes up, to infinity.
    {wartosc(DBL_MAX), DBL_MAX},                                      // the largest, exactly
    {dziesietna("1.7976931348623157e308"), DBL_MAX},                  // 17 digits
    {z_dalszymi(wartosc(DBL_MAX)), DBL_MAX},                          // just above it
    {polowa_nad(DBL_MAX), nieskonczonosc},                            // the midpoint
    {tuz_pod(polowa_nad(DBL_MAX)), DBL_MAX},                          // just below it
    {polowa_nad(0x1.ffffffffffffep+1023), 0x1.ffffffffffffep+1023},  // the one before: down to even
};

TEST(Dziesietne, Krawedzie) {
    for (const Wiersz& w : wiersze) {
        const std::string opis = w.skrot.cyfry.substr(0, 40) + (w.skrot.cyfry.size() > 40 ? "..." : "") + " (" +
                                 std::to_string(w.skrot.cyfry.size()) + " digits" + (w.skrot.dalsze ? " and more" : "") +
                                 ") e" + std::to_string(w.skrot.wykladnik);
        const double x = zamien(w.skrot);
        EXPECT_EQ(bity(x), bity(w.wartosc)) << opis << ": " << std::hexfloat << x << " instead of " << w.wartosc;
    }
}

// The sign of a - b, for digests with digits (neither is zero), the flag of b unset.
int porownaj(const Skrot& a, const Skrot& b) {
    if (a.wykladnik != b.wykladnik) return a.wykladnik < b.wykladnik ? -1 : 1;
    for (std::size_t i = 0; i < std::max(a.cyfry.size(), b.cyfry.size()); ++i) {
        const char ca = i < a.cyfry.size() ? a.cyfry[i] : '0', cb = i < b.cyfry.size() ? b.cyfry[i] : '0';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.dalsze ? 1 : 0;
}

// Whether x is the double nearest s, ties to even: s lies between the midpoints below
// and above x, and on one only if x is even. Written out in full, a midpoint has at
// most 768 digits, fewer than a digest with the flag set, so digit by digit decides.
::testing::AssertionResult najblizsza(const Skrot& s, double x) {
    const bool parzysta = bity(x) % 2 == 0;
    if (!(x >= 0)) return ::testing::AssertionFailure() << std::hexfloat << x << " is not a magnitude";
    if (x != nieskonczonosc) {
        const int z = porownaj(s, polowa_nad(x));
        if (z > 0 || (z == 0 && !parzysta))
            return ::testing::AssertionFailure() << std::hexfloat << x << ": the number is past the midpoint above";
    }
    if (x > 0) {
        const int z = porownaj(s, polowa_nad(std::nextafter(x, 0.0)));
        if (z < 0 || (z == 0 && !parzysta))
            return ::testing::AssertionFailure() << std::hexfloat << x << ": the number is short of the midpoint below";
    }
    return ::testing::AssertionSuccess();
}

// A random digest: digits short or up to 800 and more, with exponents over the whole
// range and more at its ends; or a double, or a midpoint, of any exponent (subnormals
// and the top binade more often), exact, cut short, or just above or below.
Skrot losowy(std::mt19937_64& los) {
    auto cyfry = [&](std::size_t n) {
        std::string c(1, static_cast<char>('1' + los() % 9));
        while (c.size() < n) c += static_cast<char>('0' + los() % 10);
        return c;
    };
    auto wykladnik = [&]() -> std::int64_t {
        switch (los() % 4) {
        case 0: return -330 + static_cast<std::int64_t>(los() % 30);  // the subnormals' end
        case 1: return 290 + static_cast<std::int64_t>(los() % 25);   // the overflow's end
        default: return -330 + static_cast<std::int64_t>(los() % 646);
        }
    };
    Skrot s;
    const unsigned r = static_cast<unsigned>(los() % 10);
    if (r < 3) {  // short
        s.cyfry = cyfry(1 + static_cast<std::size_t>(los() % 19));
        s.wykladnik = wykladnik();
    } else if (r < 5) {  // long, to the last digit kept and past it
        s.cyfry = cyfry(los() % 2 ? najwiecej_cyfr : 20 + static_cast<std::size_t>(los() % (najwiecej_cyfr - 19)));
        s.dalsze = s.cyfry.size() == najwiecej_cyfr && los() % 2;
        s.wykladnik = wykladnik();
    } else {  // a double or the midpoint above one
        const std::uint64_t koniec = 0x7FF0000000000000;
        const unsigned gdzie = los() % 8;
        const std::uint64_t b = gdzie == 0 ? los() % (std::uint64_t{1} << 53)              // subnormal, or the first binade
                              : gdzie == 1 ? koniec - 1 - los() % (std::uint64_t{1} << 52)  // the top binade
                                           : los() % koniec;
        s = los() % 4 == 0 && b > 0 ? wartosc(z_bitow(b)) : polowa_nad(z_bitow(b));
        while (s.cyfry.back() == '0') s.cyfry.pop_back();
        switch (los() % 4) {
        case 0: break;                        // exact
        case 1: s = z_dalszymi(s); break;     // just above
        case 2: s = tuz_pod(s); break;        // just below
        default:                              // cut short, below, or one up in the last digit kept
            if (s.cyfry.size() > 1) {
                s.cyfry.resize(1 + static_cast<std::size_t>(los() % (s.cyfry.size() - 1)));
                if (los() % 2 && s.cyfry.back() != '9') ++s.cyfry.back();
            }
        }
    }
    return s;
}

TEST(Dziesietne, LosoweMiedzyPolowami) {
    std::mt19937_64 los(20261217);
    int zera = 0, podnormalne = 0, normalne = 0, nieskonczone = 0;
    for (int n = 0; n < 20000; ++n) {
        const Skrot s = losowy(los);
        const double x = zamien(s);
        ASSERT_TRUE(najblizsza(s, x)) << s.cyfry << (s.dalsze ? "... " : " ") << "e" << s.wykladnik;
        ++(x == 0 ? zera : x < DBL_MIN ? podnormalne : x == nieskonczonosc ? nieskonczone : normalne);
    }
    std::cout << "zero " << zera << ", subnormal " << podnormalne << ", normal " << normalne << ", infinite "
              << nieskonczone << "\n";
}

#if defined(DZIESIETNE_Z_MPFR)
// The double nearest s by GNU MPFR: read at 53 bits within the exponents of doubles
// (MPFR's significands are in [1/2, 1): 2^-1074 is 2^-1073 to it, 2^1024 is past the
// largest), and rounded again as subnormals are. The flag becomes a tail of its own,
// zeros then a nonzero digit, so that no argument of the conversion's is taken on trust.
double przez_mpfr(const Skrot& s, std::mt19937_64& los) {
    std::string tekst = "0." + s.cyfry;
    if (s.dalsze) tekst += std::string(los() % 40, '0') + static_cast<char>('1' + los() % 9);
    tekst += "e" + std::to_string(s.wykladnik);
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, 53);
    const int kierunek = mpfr_strtofr(x, tekst.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(x, kierunek, MPFR_RNDN);
    const double wynik = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return wynik;
}

TEST(Dziesietne, JakMpfr) {
    std::mt19937_64 los(20261219);
    for (int n = 0; n < 20000; ++n) {
        const Skrot s = losowy(los);
        const double x = zamien(s), oczekiwana = przez_mpfr(s, los);
        ASSERT_EQ(bity(x), bity(oczekiwana)) << s.cyfry << (s.dalsze ? "... " : " ") << "e" << s.wykladnik << ": "
                                             << std::hexfloat << x << " instead of " << oczekiwana;
    }
}
#endif

// Integers of up to 16 digits times or over 10^k, k from -22 to 37: the fast path's
// inputs, and the edge of them, where the exact path must give the same bits.
TEST(Dziesietne, SzybkaJakDokladna) {
    std::mt19937_64 los(20261218);
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t d = los() % 4 == 0 ? (std::uint64_t{1} << 53) - 2 + los() % 4 : los() >> (11 + los() % 53);
        if (d == 0) d = 1;
        Skrot s = dziesietna(std::to_string(d));
        const int k = -22 + static_cast<int>(los() % 60);
        s.wykladnik += k;
        const int ile = static_cast<int>(s.cyfry.size());
        const double x = zamien(s);
        const double dokladna = dziesietne::szczegoly::droga_dokladna(s.cyfry.data(), ile, false, static_cast<int>(s.wykladnik) - ile);
        ASSERT_EQ(bity(x), bity(dokladna)) << d << "e" << k << ": " << std::hexfloat << x << ", exactly " << dokladna;
        ASSERT_TRUE(najblizsza(s, x)) << d << "e" << k;
    }
}

}  // namespace
