// The complex arithmetic against exact answers, C's Annex G and Annex F rules, and
// GCC's 113-bit __float128 (with libquadmath's sqrtq and atan2q) as an oracle over
// random pairs from the whole range of doubles.
#include "arytmetyka.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

double p2(int k) { return std::ldexp(1.0, k); }

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Equal to the last bit and the sign of zero; any NaN equals any NaN.
bool te_same(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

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
        // The edge of overflow.
        {"largest double times one", {DBL_MAX, 0}, {1, 0}, {DBL_MAX, 0}},
        {"just past the largest double", {DBL_MAX, 0}, {1 + DBL_EPSILON, 0}, {inf, 0}},
        {"i squared", {0, 1}, {0, 1}, {-1, 0}},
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
        // A subnormal tie, and the same tie broken by a far smaller square in the divisor.
        {"subnormal tie to even", {3 * p2(-1074), 0}, {2, 0}, {p2(-1073), 0}},
        {"subnormal tie broken", {3 * p2(-1074), 0}, {2, p2(-600)}, {p2(-1074), -0.0}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p.nazwa, iloraz(p.x, p.y), p.oczekiwany);
}

TEST(AnnexG, NieskonczonosciINaN) {
    const Przypadek iloczyny[] = {
        // An infinity times a nonzero number is an infinity, recovered from NaN + NaN j.
        {"(inf+inf j)*j", {inf, inf}, {0, 1}, {-inf, inf}},
        {"(inf+nan j)*(1+j)", {inf, nan}, {1, 1}, {inf, inf}},
        {"(1+j)*(nan+inf j)", {1, 1}, {nan, inf}, {-inf, inf}},
        {"inf*2", {inf, 0}, {2, 0}, {inf, nan}},
        {"nan*1 stays nan", {nan, 0}, {1, 0}, {nan, nan}},
    };
    for (const Przypadek& p : iloczyny) sprawdz(p.nazwa, iloczyn(p.x, p.y), p.oczekiwany);
    const Przypadek ilorazy[] = {
        // A finite number divided by an infinity is zero.
        {"(1+j)/(inf+inf j)", {1, 1}, {inf, inf}, {0, 0}},
        {"1e300(1+j)/inf", {1e300, 1e300}, {inf, 0}, {0, 0}},
        // An infinity divided by a finite number is an infinity.
        {"(inf+inf j)/1", {inf, inf}, {1, 0}, {inf, inf}},
        {"inf/(1+j)", {inf, 0}, {1, 1}, {inf, -inf}},
        // Nonzero over zero is an infinity.
        {"1/0", {1, 0}, {0, 0}, {inf, nan}},
        {"nan/1 stays nan", {nan, nan}, {1, 0}, {nan, nan}},
    };
    for (const Przypadek& p : ilorazy) sprawdz(p.nazwa, iloraz(p.x, p.y), p.oczekiwany);
}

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
        {"infinity and NaN", {inf, nan}, inf, nan},
        {"NaN and -infinity", {nan, -inf}, inf, nan},
        // Arguments near +-pi, +-pi/2 and 0, tiny ones below the normal range.
        {"pi - 2^-51", {-1, p2(-51)}, 1, 0x1.921fb54442d17p+1},
        {"-(pi - 2^-30)", {-1, -p2(-30)}, 1, -0x1.921fb54242d18p+1},
        {"pi from a subnormal", {-1, p2(-1074)}, 1, M_PI},
        {"pi/2 + 2^-30", {-p2(-30), 1}, 1, 0x1.921fb54842d18p+0},
        {"-(pi/2 - 1e-10)", {1e-10, -1}, 1, -0x1.921fb543d4dep+0},
        {"pi/2 from a subnormal", {p2(-1074), 1}, 1, M_PI / 2},
        {"atan(2^-20)", {1, p2(-20)}, 0x1.00000000008p+0, 0x1.ffffffffff555p-21},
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

// ---------------------------------------------------------------- random pairs

using Q = __float128;

Q bezwzgledna(Q x) { return x < 0 ? -x : x; }

// The error of wynik in ulps of the exact value: ulps of the double nearest to it.
double blad_w_ulp(double wynik, Q dokladna) {
    const Q prog_nieskonczonosci = Q(DBL_MAX) + Q(p2(970));  // rounds up to infinity from here
    Q modul_dokladnej = bezwzgledna(dokladna);
    if (std::isinf(wynik))
        return modul_dokladnej >= prog_nieskonczonosci && (wynik > 0) == (dokladna > 0) ? 0 : inf;
    if (modul_dokladnej >= prog_nieskonczonosci) return inf;
    int wykladnik = std::ilogb(static_cast<double>(modul_dokladnej));
    if (modul_dokladnej != 0 && Q(p2(wykladnik)) > modul_dokladnej) --wykladnik;
    Q ulp = p2((modul_dokladnej < Q(DBL_MIN) ? -1022 : wykladnik) - 52);
    return static_cast<double>(bezwzgledna(Q(wynik) - dokladna) / ulp);
}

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
        } while (!dokladnie::skonczona(x) || !dokladnie::skonczona(y) || (y.re == 0 && y.im == 0));
    }
};

struct Najwiekszy {
    double blad = 0;
    Zespolona x{}, y{};

    void zapisz(double b, Zespolona a, Zespolona c) {
        if (!(b <= blad)) blad = b, x = a, y = c;
    }
};

TEST(Wlasnosci, MilionLosowychParPrzeciwWyroczni) {
    Losowe los;
    Najwiekszy mnozenie_re, mnozenie_im, dzielenie_re, dzielenie_im, modul_n, argument_n;
    const int par = 1'000'000;
    for (int i = 0; i < par; ++i) {
        Zespolona x, y;
        los.para(i % 5, x, y);
        const Q a = x.re, b = x.im, c = y.re, d = y.im;
        // Both factors: the edge kind gives arguments near 0, +-pi/2 and +-pi, down to
        // ratios of 2^-60, and moduli at both ends of the range. The oracle's sum of
        // squares is exact to 2^-113, its square root and arctangent to about an ulp.
        for (const Zespolona& z : {x, y}) {
            const Q re = z.re, im = z.im;
            modul_n.zapisz(blad_w_ulp(modul(z), sqrtq(re * re + im * im)), z, z);
            argument_n.zapisz(blad_w_ulp(argument(z), atan2q(im, re)), z, z);
        }
        Zespolona p = iloczyn(x, y);
        mnozenie_re.zapisz(blad_w_ulp(p.re, a * c - b * d), x, y);
        mnozenie_im.zapisz(blad_w_ulp(p.im, a * d + b * c), x, y);
        Zespolona q = iloraz(x, y);
        const Q mianownik = c * c + d * d;
        dzielenie_re.zapisz(blad_w_ulp(q.re, (a * c + b * d) / mianownik), x, y);
        dzielenie_im.zapisz(blad_w_ulp(q.im, (b * c - a * d) / mianownik), x, y);
    }
    // Correct rounding is at most half an ulp; the oracle itself is off by ~2^-58 ulp.
    // The argument is within 0.5 + 2^-46 ulp (its bound, next to argument()), inside the
    // same margin.
    const double granica = 0.5 + 1e-12;
    for (auto [nazwa, n] : {std::pair{"multiplication, real part", &mnozenie_re},
                            std::pair{"multiplication, imaginary part", &mnozenie_im},
                            std::pair{"division, real part", &dzielenie_re},
                            std::pair{"division, imaginary part", &dzielenie_im},
                            std::pair{"modulus", &modul_n}, std::pair{"argument", &argument_n}}) {
        std::cout << std::setprecision(12) << nazwa << ": largest error " << n->blad << " ulp over "
                  << par << " pairs\n";
        EXPECT_LE(n->blad, granica) << nazwa << " at x = " << pokaz(n->x) << ", y = " << pokaz(n->y);
    }
}

}  // namespace
