// The complex arithmetic against exact answers and C's Annex G rules, and, with the
// modulus and the argument, against GCC's 113-bit __float128 (with libquadmath's sqrtq
// and atan2q) as an oracle over random pairs from the whole range of doubles. The
// exponential form's own tests are in postac_test.cpp.

#include "czesci.h"
#include "dane.h"
#include "pomocnicze.h"
#include "wnetrze.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <gtest/gtest.h>

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
#include <sys/wait.h>

#include <csignal>
#endif

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {


const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Equal to the last bit, the sign of zero and the NaN's own bits: the program has one
// NaN, quiet with its sign bit clear, whatever NaN the processor made.

std::string pokaz(Zespolona z) {
    std::ostringstream s;
    s << std::hexfloat << z.re << ", " << z.im;
    return s.str();
}

void sprawdz(const char* nazwa, Zespolona wynik, Zespolona oczekiwany) {
    EXPECT_TRUE(te_same(wynik.re, oczekiwany.re) && te_same(wynik.im, oczekiwany.im))
        << nazwa << ": got " << pokaz(wynik) << ", expected " << pokaz(oczekiwany);
}

struct Przypadek {
    const char* nazwa;
    Zespolona x, y, oczekiwany;
};

TEST(Mnozenie, TrudnePrzypadki) {
    const Przypadek przypadki[] = {
        // The real part is exactly 1; a plain a*c - b*d gives 0.
        {"cancellation to 1", {134217729, 134217728}, {134217729, 134217730}, {1, 36028797555834880}},
        // The same, scaled far apart: the result is exactly 2^-200.
        {"cancellation scaled", {134217729 * p2(600), 134217728 * p2(600)},
         {134217729 * p2(-800), 134217730 * p2(-800)}, {p2(-200), 36028797555834880 * p2(-200)}},
        // Products overflow, their difference does not.
        {"1e200 squared minus itself", {1e200, 1e200}, {1e200, 1e200}, {0, inf}},
        {"huge products cancelling", {DBL_MAX, DBL_MAX}, {DBL_MAX, -DBL_MAX}, {inf, 0}},
        // Products underflow: the exact result is rounded, not flushed.
        {"subnormal exact", {p2(-537), 0}, {p2(-537), 0}, {p2(-1074), 0}},
        {"subnormal tie to even (down)", {p2(-538), 0}, {p2(-537), 0}, {0, 0}},
        {"subnormal tie to even (up)", {3 * p2(-538), 0}, {p2(-537), 0}, {p2(-1073), 0}},
        {"below half the least subnormal", {p2(-600), 0}, {-p2(-600), 0}, {-0.0, 0}},
        {"subnormal times huge", {p2(-1074), 3 * p2(-1074)}, {p2(1023), 0}, {p2(-51), 3 * p2(-51)}},
        // The last bit of an ordinary product, and a tie broken by a far smaller product.
        {"one third of three", {1.0 / 3, 0}, {3, 0}, {1, 0}},
        {"tie broken by a tiny product", {3, p2(-700)}, {p2(52) + 1, p2(-700)},
         {3 * p2(52) + 2, (p2(52) + 4) * p2(-700)}},
        {"tie with nothing to break it", {3, 0}, {p2(52) + 1, 0}, {3 * p2(52) + 4, 0}},
        // 2^60 - 64 - 2^-47 + 2^-99, just below the midpoint under 2^60: the gap below a
        // power of two is half the one above, and so is the half gap the fast path must
        // test against.
        {"just below the midpoint under a power of two", {p2(60), p2(60) + 256}, {1, p2(-54) - p2(-107)},
         {p2(60) - 128, p2(60) + 256}},
        // The edge of overflow.
        {"largest double times one", {DBL_MAX, 0}, {1, 0}, {DBL_MAX, 0}},
        {"just past the largest double", {DBL_MAX, 0}, {1 + DBL_EPSILON, 0}, {inf, 0}},
        {"i squared", {0, 1}, {0, 1}, {-1, 0}},
        // Full 53-bit significands whose real part cancels to 2^-50: the error terms
        // must be exact to every bit (an fma with a 64-bit product loses 2^28 ulps).
        {"cancellation with full significands", {0x1.eeccad6863b31p+1, 0x1.ddf56be436b94p+2},
         {0x1.a22640cd721e4p+2, 0x1.b0e20561a377p+1}, {0x1.88948016257c8p-50, 0x1.eeeedac1c80e9p+5}},
        // Signed zeros as plain arithmetic gives them.
        {"negative zero times one", {-0.0, 0}, {1, 0}, {-0.0, 0}},
        {"negative zero times negative zero", {-0.0, -0.0}, {-0.0, -0.0}, {0, 0}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p.nazwa, iloczyn(p.x, p.y), p.oczekiwany);
}

TEST(Dzielenie, TrudnePrzypadki) {
    const Przypadek przypadki[] = {
        // The ten hard divisions of Baudin and Smith (2012), correctly rounded.
        {"Baudin-Smith 1", {1, 1}, {1, p2(1023)}, {p2(-1023), -p2(-1023)}},
        {"Baudin-Smith 2", {1, 1}, {p2(-1023), p2(-1023)}, {p2(1023), 0}},
        {"Baudin-Smith 3", {p2(1023), p2(-1023)}, {p2(677), p2(-677)}, {p2(346), -p2(-1008)}},
        {"Baudin-Smith 4", {p2(1023), p2(1023)}, {1, 1}, {p2(1023), 0}},
        {"Baudin-Smith 5", {p2(1020), p2(-844)}, {p2(656), p2(-780)}, {p2(364), -p2(-1072)}},
        {"Baudin-Smith 6", {p2(-71), p2(1021)}, {p2(1001), p2(-323)}, {p2(-1072), p2(20)}},
        // 3.898125604559113300e289 + 8.174961907852353577e295 j
        {"Baudin-Smith 7", {p2(-347), p2(-54)}, {p2(-1037), p2(-1058)},
         {0x1.ffffffffff8p+961, 0x1.ffffffffff8p+982}},
        // 0.6 + 0.2 j, from subnormal operands
        {"Baudin-Smith 8", {p2(-1074), p2(-1074)}, {p2(-1073), p2(-1074)}, {0.6, 0.2}},
        {"Baudin-Smith 9", {p2(1015), p2(-989)}, {p2(1023), p2(1023)}, {0.001953125, -0.001953125}},
        // 1.02951151789360578e-84 + 6.97145987515076231e-220 j
        {"Baudin-Smith 10", {p2(-622), p2(-1071)}, {p2(-343), p2(-798)}, {0x1p-279, 0x1.f8p-729}},
        // Ordinary quotients to the last bit.
        {"one third", {1, 0}, {3, 0}, {1.0 / 3, 0}},
        {"(3+4j)/(1+2j)", {3, 4}, {1, 2}, {2.2, -0.4}},
        {"subnormal by itself", {4e-320, 4e-320}, {4e-320, 0}, {1, 1}},
        {"largest by itself", {DBL_MAX, -DBL_MAX}, {DBL_MAX, -DBL_MAX}, {1, 0}},
        {"one by the largest", {1, 1}, {DBL_MAX, DBL_MAX}, {p2(-1024), 0}},
        {"overflowing quotient", {DBL_MAX, 0}, {0.5, 0}, {inf, 0}},
        {"quotient below every subnormal", {p2(-1074), 0}, {4, 0}, {0, 0}},
        {"negative real divisor", {1, 0}, {-2, 0}, {-0.5, -0.0}},
        // A divisor with a zero real part: its imaginary part alone is the divisor.
        {"(3+4j)/j", {3, 4}, {0, 1}, {4, -3}},
        // Cancelling numerator over a divisor near 2^-968: the result near 2^903.
        {"cancelling near the bottom of the range", {-0x1.cf0feec4668a6p-11, 0x1.7fd787f806f2cp+1},
         {0x1.67198af2749c1p-968, 0x1.b136af97a26b5p-980}, {-0x1.e283ff8b96fc4p+903, 0x1.11a3760196791p+969}},
        // The real part is exactly 4503599627370499.5, a tie reached from the odd side.
        {"tie to even from below", {22517998136852496, -0.75}, {1, -2}, {4503599627370500, 9007199254740998}},
        // A subnormal tie, and the same tie broken by a far smaller square in the divisor.
        {"subnormal tie to even", {3 * p2(-1074), 0}, {2, 0}, {p2(-1073), 0}},
        {"subnormal tie broken", {3 * p2(-1074), 0}, {2, p2(-600)}, {p2(-1074), -0.0}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p.nazwa, iloraz(p.x, p.y), p.oczekiwany);
}

// Parts built to lie near a midpoint between two doubles (exact ties among them), at
// distances on both sides of the first level's bound, in fractions of the gap between
// the two doubles (tests/dane/iloczyny_ilorazy_blisko_polowy.txt). Nearer than the bound
// the first level must give up: for several of the quotients, its approximation lies on
// the wrong side of the midpoint, and trusting it would give the wrong neighbour.
// Farther, it must settle them. Either way the result is the exact one, worked out with
// rationals (tools/blisko_polowy.py).
struct BliskoPolowy {
    bool dzielenie;
    int czesc;    // 0 the real part, 1 the imaginary part
    bool szybko;  // settled by the first level
    Zespolona x, y, oczekiwany;
};

void sprawdz_blisko_polowy(const BliskoPolowy& p, const std::string& nazwa) {
    const double oczekiwana = p.czesc == 0 ? p.oczekiwany.re : p.oczekiwany.im;
    for (bool z_fma : {false, z_fma_tutaj()}) {
        const Zespolona szybki = wnetrze::pierwszy_poziom(p.dzielenie, z_fma, p.x, p.y);
        const double czesc = p.czesc == 0 ? szybki.re : szybki.im;
        EXPECT_EQ(!std::isnan(czesc), p.szybko) << nazwa << ": the first level gave " << std::hexfloat << czesc
                                                << (z_fma ? " (fma)" : "");
        if (!std::isnan(czesc)) {
            EXPECT_TRUE(te_same(czesc, oczekiwana)) << nazwa << ": the first level gave " << std::hexfloat << czesc;
        }
    }
    sprawdz(nazwa.c_str(), p.dzielenie ? iloraz(p.x, p.y) : iloczyn(p.x, p.y), p.oczekiwany);
}

TEST(SzybkaDroga, BliskoPolowyMiedzySasiadami) {
    const dane::Plik plik = dane::czytaj("iloczyny_ilorazy_blisko_polowy.txt", 9);
    ASSERT_EQ(plik.blad, "");
    for (const dane::Przypadek& w : plik.przypadki) {
        BliskoPolowy p{w.pola[0] == "/", w.pola[1] == "im", false, {}, {}, {}};
        const bool poprawny = (w.pola[0] == "*" || w.pola[0] == "/") && (w.pola[1] == "re" || w.pola[1] == "im") &&
                            dane::flaga(w.pola[2], p.szybko) && dane::liczba(w.pola[3], p.x.re) &&
                            dane::liczba(w.pola[4], p.x.im) && dane::liczba(w.pola[5], p.y.re) &&
                            dane::liczba(w.pola[6], p.y.im) && dane::liczba(w.pola[7], p.oczekiwany.re) &&
                            dane::liczba(w.pola[8], p.oczekiwany.im);
        ASSERT_TRUE(poprawny) << w.gdzie << ": not a row of op part fast a b c d re im";
        sprawdz_blisko_polowy(p, w.gdzie);
    }
}

// Products and quotients with the parts GNU MPFR rounds correctly, random pairs of every
// kind and pairs built next to a midpoint (tests/dane/iloczyny_ilorazy.txt, written by
// tools/iloczyny_mpfr.cpp; mpfr_arytmetyka checks the file against MPFR itself): the
// same bits here, in every build, those with no MPFR under qemu and Wine too.
TEST(WynikiMpfr, IloczynyIIlorazy) {
    const dane::Plik plik = dane::czytaj("iloczyny_ilorazy.txt", 7);
    ASSERT_EQ(plik.blad, "");
    int zle = 0;
    for (const dane::Przypadek& w : plik.przypadki) {
        Zespolona x, y, oczekiwany;
        const bool dzielenie = w.pola[0] == "/";
        ASSERT_TRUE((w.pola[0] == "*" || dzielenie) && dane::liczba(w.pola[1], x.re) && dane::liczba(w.pola[2], x.im) &&
                    dane::liczba(w.pola[3], y.re) && dane::liczba(w.pola[4], y.im) &&
                    dane::liczba(w.pola[5], oczekiwany.re) && dane::liczba(w.pola[6], oczekiwany.im))
            << w.gdzie << ": not a row of op a b c d re im";
        const Zespolona wynik = dzielenie ? iloraz(x, y) : iloczyn(x, y);
        if (!(te_same(wynik.re, oczekiwany.re) && te_same(wynik.im, oczekiwany.im)) && zle++ < 10)
            ADD_FAILURE() << w.gdzie << ": got " << pokaz(wynik) << ", expected " << pokaz(oczekiwany);
    }
    EXPECT_EQ(zle, 0) << "of " << plik.przypadki.size() << " rows";
}

// z with each NaN part replaced by n: a NaN of either sign, as processors make them.
Zespolona z_nan(Zespolona z, double n) {
    return {std::isnan(z.re) ? n : z.re, std::isnan(z.im) ? n : z.im};
}

// Each case as given, again with every NaN of it made -NaN, and again with the NaN the
// program itself stores (a quotient by NaN + inf j that the table holds must not depend
// on that NaN's bits): the same bits every way.
void sprawdz_z_nan(const char* nazwa, Zespolona (*dzialanie)(Zespolona, Zespolona), const Przypadek& p) {
    const double nany[] = {nan, -nan, jedna_nan(inf - inf)};
    const char* jakie[] = {"", ", with -NaN", ", with the stored NaN"};
    for (int i = 0; i < 3; ++i) {
        const std::string opis = std::string(nazwa) + jakie[i];
        sprawdz(opis.c_str(), dzialanie(z_nan(p.x, nany[i]), z_nan(p.y, nany[i])), p.oczekiwany);
    }
}

TEST(AnnexG, NieskonczonosciINaN) {
    const Przypadek iloczyny[] = {
        // An infinity times a nonzero number is an infinity, recovered from NaN + NaN j.
        {"(inf+inf j)*j", {inf, inf}, {0, 1}, {-inf, inf}},
        {"(inf+nan j)*(1+j)", {inf, nan}, {1, 1}, {inf, inf}},
        {"(1+j)*(nan+inf j)", {1, 1}, {nan, inf}, {-inf, inf}},
        {"inf*2", {inf, 0}, {2, 0}, {inf, nan}},
        // Recomputed from the boxes (1 + 1j)(1 + 0j): both parts stay infinite.
        {"(inf+inf j)*1", {inf, inf}, {1, 0}, {inf, inf}},
        {"nan*1 stays nan", {nan, 0}, {1, 0}, {nan, nan}},
        // The NaN beside an infinity is boxed as +0, not as a zero of the NaN's sign.
        {"(nan+inf j)*(-1-j)", {nan, inf}, {-1, -1}, {inf, -inf}},
        // a*c overflows to inf before inf (b*d) is taken from it: NaN, and the other part
        // infinite, so no recovery; a*c fused into the difference would give -inf.
        {"(1e300+inf j)*(1e300+j): products rounded on their own", {1e300, inf}, {1e300, 1}, {nan, inf}},
    };
    for (const Przypadek& p : iloczyny) sprawdz_z_nan(p.nazwa, iloczyn, p);
    const Przypadek ilorazy[] = {
        // A finite number divided by an infinity is zero.
        {"(1+j)/(inf+inf j)", {1, 1}, {inf, inf}, {0, 0}},
        {"1e300(1+j)/inf", {1e300, 1e300}, {inf, 0}, {0, 0}},
        // The same where a*c + b*d overflows after boxing: still a zero, not NaN.
        {"1e308(1+j)/(inf+inf j)", {1e308, 1e308}, {inf, inf}, {0, 0}},
        {"DBL_MAX(1+j)/(inf+inf j)", {DBL_MAX, DBL_MAX}, {inf, inf}, {0, 0}},
        {"-DBL_MAX(1+j)/(inf+inf j)", {-DBL_MAX, -DBL_MAX}, {inf, inf}, {-0.0, 0.0}},
        // The divisor's NaN is boxed as +0: -0 * 1 + 1 * +0 is +0, where -0 would stay -0.
        {"(-0+j)/(inf+nan j)", {-0.0, 1}, {inf, nan}, {0, 0}},
        // An infinity divided by a finite number is an infinity: the boxes (1 + 0j) over
        // (1 + 1j) give inf * (1*1 + 0*1) and inf * (0*1 - 1*1).
        {"(inf+inf j)/1", {inf, inf}, {1, 0}, {inf, inf}},
        {"inf/(1+j)", {inf, 0}, {1, 1}, {inf, -inf}},
        {"(inf+nan j)/(1+j)", {inf, nan}, {1, 1}, {inf, -inf}},
        {"(nan+inf j)/(1+j)", {nan, inf}, {1, 1}, {inf, inf}},
        // A finite number over a divisor with an infinite and a NaN part is still zero:
        // the boxes are (0 + 1j), and the signs those of 1*0 + 1*1 and 1*0 - 1*1.
        {"(1+j)/(nan+inf j)", {1, 1}, {nan, inf}, {0, -0.0}},
        {"(1+j)/(inf+nan j)", {1, 1}, {inf, nan}, {0, 0}},
        // With a NaN in the divisor and no infinite part, or a NaN over an infinity,
        // nothing is recovered.
        {"(inf+j)/(nan+j)", {inf, 1}, {nan, 1}, {nan, nan}},
        {"(nan+j)/(inf+inf j)", {nan, 1}, {inf, inf}, {nan, nan}},
        // Nonzero over zero is an infinity.
        {"1/0", {1, 0}, {0, 0}, {inf, nan}},
        {"(nan+j)/0", {nan, 1}, {0, 0}, {nan, inf}},
        {"nan/1 stays nan", {nan, nan}, {1, 0}, {nan, nan}},
    };
    for (const Przypadek& p : ilorazy) sprawdz_z_nan(p.nazwa, iloraz, p);
}

// Sums and differences are one addition per part; infinity minus infinity and any NaN
// come out as the one NaN, whatever NaN the processor made.
TEST(SumaIRoznica, JednaNaN) {
    const Przypadek sumy[] = {
        {"1.5 + 2.25j plus itself", {1.5, 2.25}, {1.5, 2.25}, {3, 4.5}},
        {"overflow to infinity", {DBL_MAX, -DBL_MAX}, {DBL_MAX, -DBL_MAX}, {inf, -inf}},
        {"inf + -inf", {inf, -inf}, {-inf, inf}, {nan, nan}},
        {"nan + 1", {nan, 1}, {1, nan}, {nan, nan}},
        {"-0 + -0 stays -0", {-0.0, -0.0}, {-0.0, 0}, {-0.0, 0}},
    };
    for (const Przypadek& p : sumy) sprawdz_z_nan(p.nazwa, suma, p);
    const Przypadek roznice[] = {
        {"the second from the first", {5, 1}, {2, 3}, {3, -2}},
        {"a number minus itself is +0", {-7, 0.5}, {-7, 0.5}, {0, 0}},
        {"inf - inf", {inf, inf}, {inf, inf}, {nan, nan}},
        {"nan - inf", {nan, nan}, {inf, -inf}, {nan, nan}},
    };
    for (const Przypadek& p : roznice) sprawdz_z_nan(p.nazwa, roznica, p);
}

#if defined(__SSE2__)
// A program may run with subnormals flushed to zero (-ffast-math sets that up for the
// whole program; main undoes it first). The exact steps are then not exact: a walk to
// the nearest double may go past its bound, and stops the program there rather than
// loop for ever. Numbers far from the subnormal range come out as they always do.
TEST(Odpornosc, ZPodnormalnymiZerowanymi) {
    std::mt19937_64 los(20261216);
    std::vector<std::pair<Zespolona, Zespolona>> dowolne, zwykle;
    for (int i = 0; i < 20000; ++i) {
        const Zespolona x = {z_bitow(los()), z_bitow(los())}, y = {z_bitow(los()), z_bitow(los())};
        dowolne.push_back({x, y});
        const auto zwykla = [&] {
            return std::ldexp(1 + static_cast<double>(los() >> 12) * p2(-52), static_cast<int>(los() % 41) - 20);
        };
        zwykle.push_back({{zwykla(), -zwykla()}, {zwykla(), zwykla()}});
    }
    std::vector<Zespolona> oczekiwane;
    for (auto [x, y] : zwykle) oczekiwane.push_back(iloczyn(x, y)), oczekiwane.push_back(iloraz(x, y));
    const unsigned stan = _mm_getcsr();
#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
    // Any bits: every product and quotient ends, or a walk's bound stops the program
    // (abort); it neither loops nor fails another way.
    const auto konczy_sie_lub_zatrzymuje = [](int status) {
        return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    };
    EXPECT_EXIT(
        {
            _mm_setcsr(stan | 0x8040);  // flush to zero, denormals are zero
            int ile = 0;
            for (auto [x, y] : dowolne) ile += !std::isnan(iloczyn(x, y).re) + !std::isnan(iloraz(x, y).re);
            std::exit(ile > 0 ? 0 : 1);
        },
        konczy_sie_lub_zatrzymuje, "");
#endif
    _mm_setcsr(stan | 0x8040);
    std::vector<Zespolona> wyniki;
    for (auto [x, y] : zwykle) wyniki.push_back(iloczyn(x, y)), wyniki.push_back(iloraz(x, y));
    _mm_setcsr(stan);
    for (std::size_t i = 0; i < wyniki.size(); ++i)
        ASSERT_TRUE(te_same(wyniki[i].re, oczekiwane[i].re) && te_same(wyniki[i].im, oczekiwane[i].im))
            << pokaz(zwykle[i / 2].first) << (i % 2 ? " / " : " * ") << pokaz(zwykle[i / 2].second);
}
#endif

// ---------------------------------------------------------------- random pairs

// The oracle: a 113-bit binary floating point. __float128 with libquadmath's square
// root and arctangent where the compiler has it (x86, POWER), declared here since clang
// (the libcxx build) does not see GCC's quadmath.h but links the library all the same;
// elsewhere long double is that format itself (aarch64, s390x), with the C library's.
#if defined(__SIZEOF_FLOAT128__) || defined(__FLOAT128__)
using Q = __float128;

}  // namespace

extern "C" Q sqrtq(Q);
extern "C" Q atan2q(Q, Q);

namespace {
#else
static_assert(LDBL_MANT_DIG == 113, "the oracle needs a 113-bit floating point");
using Q = long double;
Q sqrtq(Q x) { return std::sqrt(x); }
Q atan2q(Q y, Q x) { return std::atan2(y, x); }
#endif

Q bezwzgledna(Q x) { return x < 0 ? -x : x; }

// The double nearest to an exact value known as v, within blad > 0 of it: the double v
// rounds to (the conversion rounds to nearest, ties to even), where no midpoint between
// two doubles, nor the threshold of infinity, lies within blad of v; false where one
// does, and the oracle cannot tell the nearest double.
bool najblizsza(Q v, Q blad, double& wynik) {
    wynik = static_cast<double>(v);
    const Q a = bezwzgledna(v);
    const double d = std::fabs(wynik);
    const Q prog_nieskonczonosci = Q(DBL_MAX) + Q(p2(970));  // from here up, infinity
    if (std::isinf(d)) return a - blad >= prog_nieskonczonosci;
    const Q gora = d == DBL_MAX ? prog_nieskonczonosci : (Q(d) + Q(std::nextafter(d, inf))) / 2;
    const Q dol = d == 0 ? Q(-1) : (Q(d) + Q(std::nextafter(d, 0.0))) / 2;
    return a + blad < gora && a - blad > dol;
}

// The double nearest to p - q for exact p and q, known exactly as r + e, r the oracle's
// difference and e its error by the two-sum: the double r rounds to, unless r is itself
// a midpoint between two doubles (or the threshold of infinity), no midpoint lying
// strictly between r and r + e, which is nearer to r than any other number of the
// oracle; at a midpoint e's sign decides, and a tie goes to even.
double najblizsza_roznicy(Q p, Q q) {
    const Q r = p - q, q_w_r = p - r, e = (p - (r + q_w_r)) + (q_w_r - q);
    const double d = static_cast<double>(r);
    if (e == 0 || Q(d) == r) return d;
    const bool w_gore = r > Q(d);  // where r lies beside d
    double sasiad;                 // d's neighbour on that side
    Q polowa;                      // the midpoint between them
    if (std::fabs(d) == DBL_MAX && w_gore == (d > 0)) {
        sasiad = std::copysign(inf, d), polowa = Q(d) + Q(std::copysign(p2(970), d));
    } else if (std::isinf(d)) {
        sasiad = std::copysign(DBL_MAX, d), polowa = Q(sasiad) + Q(std::copysign(p2(970), d));
    } else {
        sasiad = std::nextafter(d, w_gore ? inf : -inf), polowa = (Q(d) + Q(sasiad)) / 2;
    }
    if (r != polowa) return d;
    return (e > 0) == (sasiad > d) ? sasiad : d;
}

// One part of every pair against the oracle: how many were checked, how many were not
// the nearest double, how many the oracle could not decide; and the first wrong one.
struct Sprawdzone {
    long ile = 0, zle = 0, nierozstrzygniete = 0;
    std::string pierwszy_zly;

    void zapisz(double wynik, Q v, Q blad, Zespolona x, Zespolona y) {
        double oczekiwany;
        if (najblizsza(v, blad, oczekiwany)) zapisz(wynik, oczekiwany, x, y);
        else ++ile, ++nierozstrzygniete;
    }

    void zapisz(double wynik, double oczekiwany, Zespolona x, Zespolona y) {
        ++ile;
        if (!te_same(wynik, oczekiwany) && zle++ == 0) {
            std::ostringstream opis;
            opis << std::hexfloat << wynik << ", nearest " << oczekiwany << " at x = " << pokaz(x)
                 << ", y = " << pokaz(y);
            pierwszy_zly = opis.str();
        }
    }
};

// Random doubles of every magnitude and the pairs that make operations cancel.
class Losowe {
    std::mt19937_64 generator{20261215};

  public:
    std::uint64_t bity() { return generator(); }

    // A double of random sign and significand with exponent in [od, do_], subnormals
    // for exponents below -1022.
    double liczba(int od, int do_) {
        int wykladnik = std::uniform_int_distribution<int>(od, do_)(generator);
        double znaczaca = 1 + static_cast<double>(bity() >> 12) * p2(-52);
        double x = std::ldexp(znaczaca, wykladnik);  // rounds into the subnormal range
        return bity() & 1 ? -x : x;
    }

    int wykladnik(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(generator); }

    // A pair of finite factors, the second nonzero, of one of five kinds.
    void para(int rodzaj, Zespolona& x, Zespolona& y) {
        do {
            switch (rodzaj) {
            case 0:  // any exponents at all, subnormals and zeros included
                x = {liczba(-1080, 1023), liczba(-1080, 1023)};
                y = {liczba(-1080, 1023), liczba(-1080, 1023)};
                break;
            case 1:  // products in range
                x = {liczba(-510, 510), liczba(-510, 510)};
                y = {liczba(-510, 510), liczba(-510, 510)};
                break;
            case 2:    // a*c - b*d cancels: b = a*c/d rounded, then each factor scaled
            case 3: {  // a*c + b*d cancels, as in the real part of a quotient
                double a = liczba(-30, 30), c = liczba(-30, 30), d = liczba(-30, 30);
                double b = rodzaj == 2 ? a * c / d : -a * c / d;
                int s = wykladnik(-1000, 1000), t = wykladnik(-1000, 1000);
                x = {std::ldexp(a, s), std::ldexp(b, s)};
                y = {std::ldexp(c, t), std::ldexp(d, t)};
                break;
            }
            default: {  // results near the edges of overflow and of the subnormal range
                int s = wykladnik(-1074, 1023);
                int t = (bity() & 1 ? 1023 : -1030) - s + wykladnik(-4, 4);
                t = t < -1074 ? -1074 : t > 1023 ? 1023 : t;
                x = {liczba(s, s), liczba(s - 60, s)};
                y = {liczba(t, t), liczba(t - 60, t)};
                break;
            }
            }
        } while (!skonczona(x) || !skonczona(y) || (y.re == 0 && y.im == 0));
    }
};

// How many parts each level of the arithmetic settled; any part a level settled must be
// the part the whole arithmetic returns.
struct Drogi {
    long pierwszy = 0, drugi = 0, dokladnie = 0, niezgodne = 0;

    void licz(Zespolona z_pierwszego, Zespolona z_drugiego, Zespolona wynik) {
        for (int k = 0; k < 2; ++k) {
            const double p = k ? z_pierwszego.im : z_pierwszego.re;
            const double d = k ? z_drugiego.im : z_drugiego.re;
            const double w = k ? wynik.im : wynik.re;
            if (!std::isnan(p)) {
                ++pierwszy;
                niezgodne += !te_same(p, w);
            } else if (!std::isnan(d)) {
                ++drugi;
                niezgodne += !te_same(d, w);
            } else {
                ++dokladnie;
            }
        }
    }
};

// The million pairs in ZESPOLONE_CZESCI parts (tests/CMakeLists.txt), which CTest runs
// side by side: part k checks its share of the one sequence (czesci.h).
class Wlasnosci : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Czesc, Wlasnosci, ::testing::Range(0, ZESPOLONE_CZESCI));

TEST_P(Wlasnosci, MilionLosowychParPrzeciwWyroczni) {
    using namespace wnetrze;
    const czesci::Czesc czesc{GetParam(), ZESPOLONE_CZESCI};
    Losowe los;
    Sprawdzone mnozenie_re, mnozenie_im, dzielenie_re, dzielenie_im, modul_n, argument_n;
    Drogi drogi[2][5];  // [multiplication, division][kind of pair]
    long rozne_sposoby = 0;  // parts that the first level settles by fma and by Dekker's products apart
    // A million pairs; ZESPOLONE_PARY sets another count, as for a slow emulator.
    const char* ile_par = std::getenv("ZESPOLONE_PARY");
    const int par = ile_par ? std::atoi(ile_par) : 1'000'000;
    ASSERT_GE(par, 5 * czesc.n) << "ZESPOLONE_PARY=" << ile_par
                                << ": at least one pair of each of the five kinds in each part";
    for (int i = 0; i < par; ++i) {
        Zespolona x, y;
        los.para(i % 5, x, y);
        if (!czesc.moj(i, par)) continue;
        const Q a = x.re, b = x.im, c = y.re, d = y.im;
        // Both factors: the edge kind gives arguments near 0, +-pi/2 and +-pi, down to
        // ratios of 2^-60, and moduli at both ends of the range. The oracle's products of
        // two doubles are exact, and a difference of two is known exactly with its
        // error; the quotient rounds three times, the sum of squares and its square root
        // twice (1.5 ulps at most); libquadmath's arctangent is within an ulp or two,
        // taken here as within 16. An ulp of the oracle is 2^-112 of its value or less.
        for (const Zespolona& z : {x, y}) {
            const Q re = z.re, im = z.im, m = sqrtq(re * re + im * im), t = atan2q(im, re);
            modul_n.zapisz(modul(z), m, m * Q(p2(-111)), z, z);
            argument_n.zapisz(argument(z), t, bezwzgledna(t) * Q(p2(-108)), z, z);
        }
        const Zespolona p = iloczyn(x, y);
        mnozenie_re.zapisz(p.re, najblizsza_roznicy(a * c, b * d), x, y);
        mnozenie_im.zapisz(p.im, najblizsza_roznicy(a * d, -(b * c)), x, y);
        const Zespolona q = iloraz(x, y);
        const Q mianownik = c * c + d * d, q_re = (a * c + b * d) / mianownik, q_im = (b * c - a * d) / mianownik;
        dzielenie_re.zapisz(q.re, q_re, bezwzgledna(q_re) * Q(p2(-110)), x, y);
        dzielenie_im.zapisz(q.im, q_im, bezwzgledna(q_im) * Q(p2(-110)), x, y);

        const Zespolona p1 = pierwszy_poziom(false, z_fma_tutaj(), x, y), q1 = pierwszy_poziom(true, z_fma_tutaj(), x, y);
        drogi[0][i % 5].licz(p1, iloczyn_dokladniej(x, y, p1), p);
        drogi[1][i % 5].licz(q1, iloraz_dokladniej(x, y, q1), q);
        if (z_fma_tutaj()) {  // Dekker's way gives the same bits where both settle a part
            const Zespolona p2 = pierwszy_poziom(false, false, x, y), q2 = pierwszy_poziom(true, false, x, y);
            for (auto [s1, s2] : {std::pair{p1.re, p2.re}, {p1.im, p2.im}, {q1.re, q2.re}, {q1.im, q2.im}})
                rozne_sposoby += !std::isnan(s1) && !std::isnan(s2) && !te_same(s1, s2);
        }
    }
    // Every result the oracle decides must be the nearest double: the arithmetic, the
    // modulus and the argument are correctly rounded (arytmetyka.h, postac.h). It decides
    // every product; a quotient, a modulus or an argument only where no midpoint lies
    // within the oracle's error of its value (2^-110 of it or less), about one in 2^50
    // at random: more than a few undecided would be the test's own failure to see.
    for (auto [nazwa, n] : {std::pair{"multiplication, real part", &mnozenie_re},
                            std::pair{"multiplication, imaginary part", &mnozenie_im},
                            std::pair{"division, real part", &dzielenie_re},
                            std::pair{"division, imaginary part", &dzielenie_im},
                            std::pair{"modulus", &modul_n}, std::pair{"argument", &argument_n}}) {
        std::cout << nazwa << ": " << n->ile << " results, " << n->zle << " not the nearest double, "
                  << n->nierozstrzygniete << " left undecided by the oracle\n";
        EXPECT_EQ(n->zle, 0) << nazwa << ": " << n->pierwszy_zly;
        EXPECT_LE(n->nierozstrzygniete, n->ile / 1000) << nazwa << ": too many the oracle cannot decide";
    }
    EXPECT_EQ(rozne_sposoby, 0) << "parts where the first level by fma differs from Dekker's";
    const char* rodzaje[] = {"any exponents", "products in range", "a*c - b*d cancels",
                             "a*c + b*d cancels", "near overflow or underflow"};
    std::cout << "parts settled by the first level / the second level / the exact machinery:\n";
    for (int dzialanie = 0; dzialanie < 2; ++dzialanie) {
        Drogi razem;
        for (int rodzaj = 0; rodzaj < 5; ++rodzaj) {
            const Drogi& dr = drogi[dzialanie][rodzaj];
            std::cout << (dzialanie ? "  division, " : "  multiplication, ") << rodzaje[rodzaj] << ": "
                      << dr.pierwszy << " / " << dr.drugi << " / " << dr.dokladnie << "\n";
            razem.pierwszy += dr.pierwszy, razem.drugi += dr.drugi, razem.dokladnie += dr.dokladnie;
            razem.niezgodne += dr.niezgodne;
        }
        std::cout << (dzialanie ? "  division, all: " : "  multiplication, all: ") << razem.pierwszy << " / "
                  << razem.drugi << " / " << razem.dokladnie << "\n";
        EXPECT_EQ(razem.niezgodne, 0) << (dzialanie ? "division" : "multiplication")
                                      << ": parts where a level differs from the result";
    }
}

}  // namespace
