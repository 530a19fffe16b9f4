// The modulus and the argument against exact answers and C's Annex F rules, and their
// fast paths and slower steps one by one on rows built to lie next to a midpoint
// between two doubles (tests/dane/, written by tools/blisko_polowy_postaci.cpp with GNU
// MPFR).
#include "dane.h"
#include "pomocnicze.h"
#include "wnetrze.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {


const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Equal to the last bit, the sign of zero and the NaN's own bits: the program has one
// NaN, quiet with its sign bit clear, whatever NaN the processor made.

TEST(PostacWykladnicza, ModulIArgument) {
    // Expected values: the nearest doubles, from GNU MPFR where they are not plain.
    struct {
        const char* nazwa;
        Zespolona z;
        double modul, argument;
    } przypadki[] = {
        {"3+4j", {3, 4}, 5, 0x1.dac670561bb4fp-1},
        {"-1", {-1, 0}, 1, M_PI},
        {"zero", {0, 0}, 0, 0},
        {"negative zeros", {-0.0, -0.0}, 0, -M_PI},
        {"-j", {0, -1}, 1, -M_PI / 2},
        {"large but finite modulus", {p2(1023), p2(1023)}, std::sqrt(2.0) * p2(1023), M_PI / 4},
        {"modulus past the largest double", {DBL_MAX, DBL_MAX}, inf, M_PI / 4},
        {"subnormal parts", {3 * p2(-1074), 4 * p2(-1074)}, 5 * p2(-1074), 0x1.dac670561bb4fp-1},
        // The modulus at the edge of overflow: no overflow on the way, infinity only from
        // DBL_MAX + half an ulp = 2^1024 - 2^970 on, a tie there included.
        {"1e308 + 1e308j", {1e308, 1e308}, 0x1.92c80954c51f5p+1023, M_PI / 4},
        {"largest double alone", {DBL_MAX, 0}, DBL_MAX, 0},
        {"just inside the largest double", {DBL_MAX, p2(997)}, DBL_MAX, p2(-27)},
        {"just past the largest double", {DBL_MAX, p2(998)}, inf, p2(-26)},
        {"exactly DBL_MAX + half an ulp: the tie goes to infinity",
         {0x159b43fab3687fp970, 0x3c3e148787c290p970}, inf, 0x1.39f73864878dcp+0},
        {"the tie below it goes down to the even DBL_MAX - ulp",
         {0x13552f7926f2cbp970, 0x3d029c7f3d7e1cp970}, 0x1.ffffffffffffep+1023, 0x1.4390d0d3d6c41p+0},
        // Small moduli on the fast path: its correction stays in range (from GNU MPFR).
        {"modulus near 2^-391", {0x1.696e3c817e1a2p-391, 0x1.5415c16ca281fp-416}, 0x1.696e3c817e1a5p-391,
         0x1.e1c30e4dce193p-26},
        {"modulus near 2^-450", {0x1.0000000000001p-450, 0x1.8p-451}, 0x1.4000000000001p-450, 0x1.4978fa3269eep-1},
        // The modulus at the subnormal edge, rounded on the subnormal grid.
        {"least subnormal twice", {p2(-1074), p2(-1074)}, p2(-1074), M_PI / 4},
        {"5 sqrt(2) least subnormals", {5 * p2(-1074), 5 * p2(-1074)}, 7 * p2(-1074), M_PI / 4},
        {"largest subnormal twice: a normal modulus", {DBL_MIN - p2(-1074), DBL_MIN - p2(-1074)},
         0x1.6a09e667f3bcbp-1022, M_PI / 4},
        // sqrt(n^2 + n + 1) = n + 1/2 + 2^-41.4 for n = 2^40 + 44: rounded to 53 bits first,
        // it would become the midpoint n + 1/2 and then go to the even n.
        {"subnormal modulus just above a midpoint", {684226164518 * p2(-1074), 860674372677 * p2(-1074)},
         1099511627949 * p2(-1074), 0x1.cc594957442e6p-1},
        // Exact ties: Pythagorean triples with an odd 54-bit hypotenuse, to even each way.
        {"tie to even, down", {8925855411604001, 8926972086000000}, 12623855411604000, 0x1.9227e80f1035bp-1},
        {"tie to even, up", {6386645212164003, 6387444126000000}, 9032645212164004, 0x1.9227e7d1c1fe3p-1},
        {"tie to even, up, scaled by 2^900", {6386645212164003 * p2(900), 6387444126000000 * p2(900)},
         9032645212164004 * p2(900), 0x1.9227e7d1c1fe3p-1},
        // Annex F's special values; hypot's: infinite even beside a NaN.
        {"+0 left of -0", {-0.0, 0}, 0, M_PI},
        {"-0 right of +0", {0, -0.0}, 0, -0.0},
        {"-0 left of the origin", {-1, -0.0}, 1, -M_PI},
        {"+j, -0 real part", {-0.0, 1}, 1, M_PI / 2},
        {"left infinity", {-inf, 1}, inf, M_PI},
        {"left infinity, below", {-inf, -1}, inf, -M_PI},
        {"right infinity", {inf, 1}, inf, 0},
        {"right infinity, below", {inf, -1}, inf, -0.0},
        {"infinity up", {1, inf}, inf, M_PI / 2},
        {"infinity down, left", {-1, -inf}, inf, -M_PI / 2},
        {"both infinite", {inf, inf}, inf, M_PI / 4},
        {"both infinite, left", {-inf, inf}, inf, 0x1.2d97c7f3321d2p+1},
        {"both infinite, left, below", {-inf, -inf}, inf, -0x1.2d97c7f3321d2p+1},
        {"both infinite, below", {inf, -inf}, inf, -M_PI / 4},
        {"NaN and a number", {nan, 1}, nan, nan},
        {"-NaN and a number: the one NaN", {-nan, 1}, nan, nan},
        {"infinity and NaN", {inf, nan}, inf, nan},
        {"NaN and -infinity", {nan, -inf}, inf, nan},
        {"-NaN and -infinity", {-nan, -inf}, inf, nan},
        {"zero and NaN: no early result", {-0.0, -nan}, nan, nan},
        {"NaN and a tiny number", {nan, p2(-1074)}, nan, nan},
        // Arguments near +-pi, +-pi/2 and 0, tiny ones below the normal range.
        {"pi - 2^-51", {-1, p2(-51)}, 1, 0x1.921fb54442d17p+1},
        {"-(pi - 2^-30)", {-1, -p2(-30)}, 1, -0x1.921fb54242d18p+1},
        {"pi from a subnormal", {-1, p2(-1074)}, 1, M_PI},
        {"pi/2 + 2^-30", {-p2(-30), 1}, 1, 0x1.921fb54842d18p+0},
        {"-(pi/2 - 1e-10)", {1e-10, -1}, 1, -0x1.921fb543d4dep+0},
        {"pi/2 from a subnormal", {p2(-1074), 1}, 1, M_PI / 2},
        {"atan(2^-20)", {1, p2(-20)}, 0x1.00000000008p+0, 0x1.ffffffffff555p-21},
        // 128 t just below 1/2: the reduction takes the table point 0, where 1/128 would
        // put t below half of it and the fast path's numerator would not be exact.
        {"128 t just below 1/2", {0x1.fff8986fec4c5p+0, 0x1.ffc9b58784399p-8}, 0x1.fff9983d17d9fp+0,
         0x1.ffd071ee9a3d3p-9},
        {"1e-300", {1, 1e-300}, 1, 1e-300},
        {"subnormal argument", {1, p2(-1074)}, 1, p2(-1074)},
        {"subnormal quotient at a tie: atan is below it", {2, 3 * p2(-1074)}, 2, p2(-1074)},
        {"argument below every subnormal", {p2(1023), p2(-1074)}, p2(1023), 0},
        {"argument below every subnormal, negative", {DBL_MAX, -p2(-1074)}, DBL_MAX, -0.0},
        {"3pi/4", {-1, 1}, 0x1.6a09e667f3bcdp+0, 0x1.2d97c7f3321d2p+1},
    };
    for (const auto& p : przypadki) {
        EXPECT_TRUE(te_same(modul(p.z), p.modul)) << p.nazwa << ": modulus " << std::hexfloat << modul(p.z);
        EXPECT_TRUE(te_same(argument(p.z), p.argument))
            << p.nazwa << ": argument " << std::hexfloat << argument(p.z);
    }
}


// A row next to a midpoint: z, the correctly rounded result (GNU MPFR), and whether the
// fast path must settle it (its bound puts every value it allows on one side of the
// midpoint) or must give up (its bound reaches past the midpoint, so that trusting its
// approximation could give the wrong neighbour).
struct BliskoPolowy {
    Zespolona z;
    double wynik;
    bool szybko;
    std::string gdzie;  // its file and line
};

// The rows of a data file of tests/dane/: re im result fast. A missing or empty file,
// or a row that is not one, fails the test.
std::vector<BliskoPolowy> przypadki_blisko_polowy(const char* nazwa) {
    const dane::Plik plik = dane::czytaj(nazwa, 4);
    if (!plik.blad.empty()) ADD_FAILURE() << plik.blad;
    std::vector<BliskoPolowy> przypadki;
    for (const dane::Przypadek& w : plik.przypadki) {
        BliskoPolowy p{{0, 0}, 0, false, w.gdzie};
        if (dane::liczba(w.pola[0], p.z.re) && dane::liczba(w.pola[1], p.z.im) && dane::liczba(w.pola[2], p.wynik) &&
            dane::flaga(w.pola[3], p.szybko))
            przypadki.push_back(p);
        else
            ADD_FAILURE() << w.gdzie << ": not a row of re im result fast";
    }
    return przypadki;
}

// The argument's rows: the fast path by both ways, the fixed point alone from its first
// level and from a coarse level of 64 bits (which cannot settle a row this close: the
// loop must go on to a finer one), and the whole function.
void sprawdz_argument(const BliskoPolowy& p) {
    std::ostringstream opis;
    opis << p.gdzie << std::hexfloat << ": argument of (" << p.z.re << ", " << p.z.im << ")";
    for (bool z_fma : {false, z_fma_tutaj()}) {
        const double szybki = wnetrze::argument_pierwszy_poziom(z_fma, p.z);
        EXPECT_EQ(!std::isnan(szybki), p.szybko) << opis.str() << ": the fast path gave " << std::hexfloat << szybki
                                                 << (z_fma ? " (fma)" : "");
        if (!std::isnan(szybki)) {
            EXPECT_TRUE(te_same(szybki, p.wynik)) << opis.str() << ": the fast path gave " << std::hexfloat << szybki;
        }
    }
    int poziomy = 0;
    const double dokladny = wnetrze::argument_drugi_poziom(p.z, 6, poziomy);
    EXPECT_TRUE(te_same(dokladny, p.wynik)) << opis.str() << ": the fixed point gave " << std::hexfloat << dokladny;
    const double z_64 = wnetrze::argument_drugi_poziom(p.z, 3, poziomy);
    EXPECT_TRUE(te_same(z_64, p.wynik))
        << opis.str() << ": the fixed point from 64 bits gave " << std::hexfloat << z_64;
    if (!p.szybko) {
        EXPECT_GE(poziomy, 2) << opis.str() << ": settled at 64 bits";
    }
    EXPECT_TRUE(te_same(argument(p.z), p.wynik))
        << opis.str() << ": argument() gave " << std::hexfloat << argument(p.z);
}

TEST(SzybkaDroga, ArgumentBliskoPolowy) {
    for (const BliskoPolowy& p : przypadki_blisko_polowy("argument_blisko_polowy.txt")) sprawdz_argument(p);
}

// Rows within 2^-105 ulp of a midpoint, next to pi/2 and pi, where t is tiny and the
// ulp of the argument far coarser than t's: the fixed point's interval at 160 bits (its
// bound is 904 or 1800 ulps of 2^-160 here, 2^-98.2 ulp of the argument) holds the
// midpoint, so the loop must go on to 320 bits, as argument() itself runs it. A loop
// that returned the first level's centre, or a bound too small by that much, settles
// them at the first level.
TEST(StalyPrzecinek, PonadPierwszyPoziom) {
    for (const BliskoPolowy& p : przypadki_blisko_polowy("argument_za_pierwszym_poziomem.txt")) {
        sprawdz_argument(p);
        int poziomy = 0;
        wnetrze::argument_drugi_poziom(p.z, 6, poziomy);
        EXPECT_GE(poziomy, 2) << p.gdzie << ": settled at 160 bits";
    }
}

// The modulus's rows: the fast path by both ways, the exact step alone, the whole function.
void sprawdz_modul(const BliskoPolowy& p) {
    std::ostringstream opis;
    opis << p.gdzie << std::hexfloat << ": modulus of (" << p.z.re << ", " << p.z.im << ")";
    for (bool z_fma : {false, z_fma_tutaj()}) {
        const double szybki = wnetrze::modul_pierwszy_poziom(z_fma, p.z);
        EXPECT_EQ(!std::isnan(szybki), p.szybko) << opis.str() << ": the fast path gave " << std::hexfloat << szybki
                                                 << (z_fma ? " (fma)" : "");
        if (!std::isnan(szybki)) {
            EXPECT_TRUE(te_same(szybki, p.wynik)) << opis.str() << ": the fast path gave " << std::hexfloat << szybki;
        }
    }
    const double dokladny = wnetrze::modul_drugi_poziom(p.z);
    EXPECT_TRUE(te_same(dokladny, p.wynik)) << opis.str() << ": the exact step gave " << std::hexfloat << dokladny;
    EXPECT_TRUE(te_same(modul(p.z), p.wynik)) << opis.str() << ": modul() gave " << std::hexfloat << modul(p.z);
}

TEST(SzybkaDroga, ModulBliskoPolowy) {
    for (const BliskoPolowy& p : przypadki_blisko_polowy("modul_blisko_polowy.txt")) sprawdz_modul(p);
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
// The exact step's walk ends within its bound whatever its arithmetic does: past it the
// program stops. A sum of squares far outside [1, 8) stands in for steps that are not
// exact: from q = 2^30 a step of 2^-51 does not move q, and the test of the midpoint
// above asks for one every time.
TEST(SzybkaDroga, ModulKonczySieWGranicach) {
    wnetrze::Rozwiniecie poza;
    poza.dodaj(3), poza.dodaj(p2(60));
    EXPECT_DEATH(wnetrze::pierwiastek_skalowany(poza, 0), "");
    // The same walk on a sum within [1, 8): sqrt(2 + 2^-52) rounds to sqrt(2)'s double.
    wnetrze::Rozwiniecie S;
    S.dodaj(p2(-52)), S.dodaj(2);
    EXPECT_TRUE(te_same(wnetrze::pierwiastek_skalowany(S, 0), std::sqrt(2.0)));
}
#endif

// pi from the fixed point's Machin formula, at several precisions, against its hex
// digits: within the bound it reports.
TEST(StalyPrzecinek, PiWGranicach) {
    // pi = 3.243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C89452821E638D01377BE5466CF34E90C6CC0AC29B7C97C50DD3F84D5B5B5470917 (hex)
    const std::uint32_t cyfry[] = {0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0,
                                   0x082EFA98, 0xEC4E6C89, 0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C,
                                   0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917};
    for (int n : {3, 6, 11}) {
        std::uint64_t blad = 0;
        wnetrze::StalyPrzecinek pi = wnetrze::pi_czwarte(n, blad);
        wnetrze::pomnoz_przez(pi, 4);
        blad *= 4;
        wnetrze::StalyPrzecinek prawdziwe(n);
        prawdziwe.c[n - 1] = 3;
        for (int i = 0; i < n - 1; ++i) prawdziwe.c[n - 2 - i] = cyfry[i];
        // The digits beyond n - 1 limbs are dropped: pi lies in [prawdziwe, prawdziwe + 1 ulp),
        // so it is beyond the bound if prawdziwe is above pi + blad or below pi - blad.
        wnetrze::StalyPrzecinek dol = pi, gora = pi, b(n);
        b.c[0] = static_cast<std::uint32_t>(blad);
        wnetrze::zwieksz(gora, b);
        EXPECT_LE(wnetrze::porownaj_stale(prawdziwe, gora), 0) << n << " limbs: pi above its bound";
        ASSERT_LE(wnetrze::porownaj_stale(b, dol), 0);
        wnetrze::zmniejsz(dol, b);
        EXPECT_GE(wnetrze::porownaj_stale(prawdziwe, dol), 0) << n << " limbs: pi below its bound";
        EXPECT_GT(blad, 0u);
        EXPECT_LT(blad, 4000u) << n << " limbs";
    }
}

// a / b for a < b the slow way, one bit at a time by restoring division: the reference
// for the fixed point's quotient, which takes a 32-bit digit at a time.
wnetrze::StalyPrzecinek ulamek_po_bicie(const wnetrze::StalyPrzecinek& a, const wnetrze::StalyPrzecinek& b) {
    const std::size_t n = static_cast<std::size_t>(a.n);
    std::vector<std::uint32_t> reszta(a.c, a.c + n), dzielnik(b.c, b.c + n);
    reszta.push_back(0), dzielnik.push_back(0);
    wnetrze::StalyPrzecinek q(a.n);
    for (int bit = q.F() - 1; bit >= 0; --bit) {
        for (std::size_t i = n; i > 0; --i) reszta[i] = (reszta[i] << 1) | (reszta[i - 1] >> 31);
        reszta[0] <<= 1;
        std::size_t i = n + 1;
        while (i > 0 && reszta[i - 1] == dzielnik[i - 1]) --i;
        if (i == 0 || reszta[i - 1] > dzielnik[i - 1]) {
            std::uint64_t pozyczka = 0;
            for (std::size_t j = 0; j <= n; ++j) {
                const std::uint64_t odjemnik = std::uint64_t{dzielnik[j]} + pozyczka;
                pozyczka = reszta[j] < odjemnik;
                reszta[j] = static_cast<std::uint32_t>(std::uint64_t{reszta[j]} + (pozyczka << 32) - odjemnik);
            }
            q.c[bit / 32] |= std::uint32_t{1} << (bit % 32);
        }
    }
    return q;
}

// The fixed point's quotient against the bit-by-bit one, over limbs drawn from the
// values where a digit's first guess is too large (0x80000000, all ones, zero, one) and
// random ones, divisors of one to n limbs.
TEST(StalyPrzecinek, UlamekJakPoBicie) {
    std::mt19937_64 g(5);
    const std::uint32_t brzegowe[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
    auto konczyna = [&] { return g() % 3 ? brzegowe[g() % 6] : static_cast<std::uint32_t>(g()); };
    long rozne = 0;
    for (int proba = 0; proba < 20000; ++proba) {
        const int n = 2 + static_cast<int>(g() % 7);
        wnetrze::StalyPrzecinek a(n), b(n);
        const int dlugosc = 1 + static_cast<int>(g() % static_cast<unsigned>(n));  // limbs of b in use
        for (int i = 0; i < dlugosc; ++i) b.c[n - dlugosc + i] = konczyna();
        if (wnetrze::zerowa(b)) b.c[0] = 1;
        for (int i = 0; i < n; ++i) a.c[i] = konczyna();
        while (wnetrze::porownaj_stale(a, b) >= 0) wnetrze::podziel_przez_potege_dwojki(a, 1 + static_cast<int>(g() % 31));
        const wnetrze::StalyPrzecinek q = wnetrze::iloraz_staly(a, b), wzor = ulamek_po_bicie(a, b);
        if (wnetrze::porownaj_stale(q, wzor) != 0 && rozne++ < 3) {
            std::ostringstream opis;
            for (int i = n - 1; i >= 0; --i) opis << std::hex << a.c[i] << " ";
            opis << "/ ";
            for (int i = n - 1; i >= 0; --i) opis << std::hex << b.c[i] << " ";
            ADD_FAILURE() << "quotient differs for " << opis.str();
        }
    }
    EXPECT_EQ(rozne, 0);
}

}  // namespace
