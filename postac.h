// The exponential form of a complex number, its modulus and its argument: pure
// functions, no input or output.
//
// The modulus is the double nearest to sqrt(re^2 + im^2), rounded by an exact test of
// the square of a midpoint against the exact sum of squares; the argument is atan2
// from a double-double arctangent, rounded once. Both are built from dokladne.h alone,
// so every platform gives the same bits. Infinities, NaNs and signed zeros follow C's
// Annex F.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "dokladne.h"

// Contraction off here too, for the reasons given in dokladne.h.
#if defined(__clang__)
#pragma float_control(push)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

namespace dokladnie {

// ---------------------------------------------------------------- the modulus

// Whether q, a multiple of 2^g below 2^(g+53), is an odd multiple of it.
inline bool nieparzysta_na_siatce(double q, int g) {
    return static_cast<std::uint64_t>(q * potega_dwojki(-g)) & 1;
}

inline bool potega_dwojki_jest(double q) { return (bity(q) & 0xFFFFFFFFFFFFFu) == 0; }

// ilogb(q) for q in [1, 4).
inline int wykladnik(double q) { return q >= 2 ? 1 : 0; }

// The sign of reszta - (2 sigma q h + h^2), h = 2^(g-1): with reszta = S - q^2, the sign
// of S - (q + sigma h)^2, S against the square of the midpoint q + sigma h. Exact:
// q in [1, 4) and g in [-53, 0] keep every term a double far from underflow.
inline int wobec_polowy(const Rozwiniecie& reszta, double q, int sigma, int g) {
    Rozwiniecie r = reszta;
    r.dodaj(-sigma * q * potega_dwojki(g));
    r.dodaj(-potega_dwojki(2 * g - 2));
    return r.znak();
}

// The double nearest to sqrt(S) * 2^k, ties to even, for an exact S in [1, 8) and k in
// [-1074, 1023]: sqrt(S) goes on a grid of 2^-52 per binade, no finer than 2^g_min with
// g_min = -1074 - k (the subnormal results), and walks across midpoints until both
// neighbours are farther away, as the quotients do.
inline double pierwiastek_skalowany(const Rozwiniecie& S, int k) {
    const int g_min = -1074 - k;
    double q = std::sqrt(S.przyblizenie());  // a first guess, within an ulp or so
    if (q < 1) q = 1;                        // sqrt(S) >= 1: keeps q in [1, 4)
    if (g_min > wykladnik(q) - 52) {         // a coarser grid: round q onto it
        const double C = potega_dwojki(g_min + 52);
        q = (q + C) - C;
    }
    for (;;) {
        Rozwiniecie reszta = S;  // S - q^2, exactly
        double p, e;
        iloczyn_z_bledem(q, q, p, e);
        reszta.dodaj(-p);
        reszta.dodaj(-e);
        const int g = wykladnik(q) - 52 > g_min ? wykladnik(q) - 52 : g_min;
        // Below a power of two the grid is twice as fine, unless it is already the coarsest.
        const int g_dol = potega_dwojki_jest(q) && wykladnik(q) - 53 >= g_min ? wykladnik(q) - 53 : g;
        // Mostly S - q^2 is plainly smaller than both 2 q h + h^2 and 2 q h - h^2 (h^2 is at
        // most a quarter of 2 q h), and q is the answer without the two exact tests;
        // przyblizenie() is within a few ulps.
        if (std::fabs(reszta.przyblizenie()) < 0.7 * q * potega_dwojki(g_dol)) break;
        const int przy_gornej = wobec_polowy(reszta, q, +1, g);
        if (przy_gornej > 0 || (przy_gornej == 0 && nieparzysta_na_siatce(q, g))) {
            q += potega_dwojki(g);
            continue;
        }
        const int przy_dolnej = wobec_polowy(reszta, q, -1, g_dol);
        if (przy_dolnej < 0 || (przy_dolnej == 0 && nieparzysta_na_siatce(q, g_dol))) {
            q -= potega_dwojki(g_dol);
            continue;
        }
        break;
    }
    // q * 2^k is exact on the way (q lies on the grid of the result) or overflows to
    // infinity, which is right: q >= 2 with k = 1023 means the modulus reached the
    // midpoint between the largest double and 2^1024.
    if (k >= -1022) return q * potega_dwojki(k);
    return q * potega_dwojki(k + 60) * potega_dwojki(-60);
}

// ---------------------------------------------------------------- the argument

// atan(k / 128) for k = 0 .. 128, each rounded to a double-double (hi the double nearest,
// lo the double nearest the rest); from 400-bit arithmetic, checked against GNU MPFR
// by tests/mpfr_postac.cpp.
inline constexpr double atan_k_przez_128[129][2] = {
    {0x0.0p+0, 0x0.0p+0}, {0x1.fffd555bbba97p-8, 0x1.68062351fbbe6p-63},
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff50p-61}, {0x1.7fee0184a5c36p-6, -0x1.43189fc0a354bp-60},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60}, {0x1.3fd65f169c9d9p-5, 0x1.7230a716461b5p-61},
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63}, {0x1.bf8ddf139c444p-5, -0x1.89fe34b2a7fa8p-59},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60}, {0x1.1f86dbf082d59p-4, -0x1.095dc7732ef81p-59},
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58}, {0x1.5f2324fd2d7b2p-4, 0x1.8a8da4401318ep-58},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58}, {0x1.9e94153cfdcf1p-4, 0x1.a332e1d69c47ep-58},
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58}, {0x1.ddd21701eba6ep-4, 0x1.94effcd76fe58p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59}, {0x1.0e6adccf40882p-3, -0x1.d71a31bb98d0dp-57},
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59}, {0x1.2dcbdb2fba1ffp-3, 0x1.8f28705561534p-58},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57}, {0x1.4d087a9da4f17p-3, 0x1.1f323f1adf158p-57},
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58}, {0x1.6c1d4898933d9p-3, -0x1.2954a7603c427p-58},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58}, {0x1.8b06ee2879c29p-3, -0x1.118cd30308c4fp-57},
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59}, {0x1.a9c231b403279p-3, 0x1.0e8bbe89cca85p-57},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61}, {0x1.c84bf8a742e6ep-3, -0x1.95bdd0682ea26p-58},
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57}, {0x1.e6a148e96ec4dp-3, 0x1.866b22029f765p-57},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57}, {0x1.025fa510665b6p-2, -0x1.672df6832fa48p-56},
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56}, {0x1.1151a362431cap-2, -0x1.4dc8dc9077b9fp-56},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57}, {0x1.2025567e47c96p-2, -0x1.1832328f4290ep-57},
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56}, {0x1.2ed987a823cfep-2, 0x1.b91258ea012cap-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57}, {0x1.3d6d129271134p-2, 0x1.137ca41cc958ap-56},
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56}, {0x1.4bdee586890e7p-2, -0x1.e4dc77c22a757p-57},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57}, {0x1.5a2e0175e0f4ep-2, 0x1.13b7a8f82e457p-56},
    {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56}, {0x1.685979f5fa6fep-2, -0x1.257814d1ada9cp-59},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56}, {0x1.7660752817502p-2, -0x1.dd11791cc7600p-59},
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56}, {0x1.84422b8df95d7p-2, 0x1.d76a0299b41b6p-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56}, {0x1.91fde7cd0c662p-2, 0x1.1074188054b53p-56},
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56}, {0x1.9f93066168002p-2, -0x1.c827047c9439ap-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56}, {0x1.ad00f5422058bp-2, 0x1.fc4c33891d2e8p-56},
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56}, {0x1.ba473378624a5p-2, 0x1.519a1b46e4affp-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56}, {0x1.c76550aad71f9p-2, -0x1.74b8bff7043e4p-56},
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56}, {0x1.d45aec9ec862bp-2, 0x1.89421163ef92dp-57},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56}, {0x1.e127b6b0744b0p-2, -0x1.2b0986398d4abp-58},
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56}, {0x1.edcb6d43f8435p-2, -0x1.fc976330884e4p-58},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57}, {0x1.fa45dd3029259p-2, -0x1.ca563dc28d8b5p-56},
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55}, {0x1.034b709250488p-1, 0x1.8f9b38d855410p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56}, {0x1.095f30861a590p-1, -0x1.121b20a15a9f3p-56},
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58}, {0x1.0f5e28b67e295p-1, 0x1.311b17ec990d0p-65},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58}, {0x1.154859637646ap-1, -0x1.4ba7c548bf3c3p-55},
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55}, {0x1.1b1dc87904285p-1, -0x1.21e8c8aef8f29p-57},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58}, {0x1.20de813e823b2p-1, -0x1.791d753ebb744p-55},
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57}, {0x1.268a940696da6p-1, 0x1.d1348a04c73ccp-58},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56}, {0x1.2c2215e024466p-1, -0x1.4b810da3a4be1p-59},
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55}, {0x1.31a52048874bep-1, 0x1.40cab87a7ac24p-55},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55}, {0x1.3713d0df6c504p-1, -0x1.4f789e031606dp-58},
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55}, {0x1.3c6e491c78dc5p-1, -0x1.e145094fd0ba7p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56}, {0x1.41b4ae06fea41p-1, 0x1.3d60a53277652p-57},
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56}, {0x1.46e727efe4716p-1, -0x1.39b9b1b844cc9p-57},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56}, {0x1.4c05e22de94e5p-1, -0x1.c0ac1f09f2edfp-55},
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55}, {0x1.51110adc5ed81p-1, 0x1.23dcd6832a63ep-56},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55}, {0x1.5608d29c70c34p-1, 0x1.9939cf0de8088p-55},
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56}, {0x1.5aed6c5909517p-1, 0x1.7312f714a9436p-55},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57}, {0x1.5fbf0d0d5cc4ap-1, -0x1.b4cfd000b7158p-58},
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57}, {0x1.647deb8e20b90p-1, -0x1.eca04023a51cfp-58},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56}, {0x1.692a40556fb6ap-1, 0x1.d94b95a8ea2ccp-55},
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55}, {0x1.6dc44551553afp-1, -0x1.bf8863573828ep-58},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56}, {0x1.724c35b4fae7bp-1, 0x1.948b32db3499bp-58},
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59}, {0x1.76c24dcc6c6c0p-1, 0x1.1952551adc83dp-55},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55}, {0x1.7b26cad2e50fep-1, -0x1.ce80df30411fbp-55},
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55}, {0x1.7f79eacb97898p-1, 0x1.fd5ca80ead221p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56}, {0x1.83bbec5cdee22p-1, 0x1.3107104ffc6c3p-57},
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57}, {0x1.87ed0eadc5a2ap-1, 0x1.0af5ad957f4bcp-56},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55}, {0x1.8c0d9145cf49dp-1, 0x1.bea4076dc4333p-55},
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56}, {0x1.901db3eeef187p-1, 0x1.68665e5603c8fp-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

inline constexpr Podwojna pi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
inline constexpr Podwojna pi_przez_2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// atan(t) for t = (ms * 2^d) / mb in [2^-56, 1], ms and mb in [1, 2), d in [-55, 0],
// to within 2^-99.8 |atan(t)| (see argument()). With c = k/128 the nearest table point,
// atan(t) = atan(c) + atan(r) for r = (t - c) / (1 + t c) = (ms 2^d - c mb) / (mb + c ms 2^d),
// |r| <= 2^-8; numerator and denominator are formed from exact products.
inline Podwojna atan_ilorazu(double ms, double mb, int d) {
    const double mala = ms * potega_dwojki(d);  // exact
    const int k = static_cast<int>(mala / mb * 128 + 0.5);
    const double c = k * 0x1p-7;
    double p, e;
    iloczyn_z_bledem(c, mb, p, e);
    const Podwojna licznik = trzy_jako_podwojna(mala, -p, -e);
    iloczyn_z_bledem(c, mala, p, e);
    const Podwojna r = podziel(licznik, trzy_jako_podwojna(mb, p, e));

    // atan(r) = r + r s (-1/3 + s (1/5 + s g)), s = r^2 <= 2^-16, with
    // g = -1/7 + s/9 - s^2/11 + s^3/13 in doubles: the series' next term, r^15/15, is
    // below 2^-115 |r|. The terms up to s^2/5 need double-doubles, g does not.
    const Podwojna s = pomnoz(r, r);
    const double g = -1.0 / 7 + s.hi * (1.0 / 9 + s.hi * (-1.0 / 11 + s.hi * (1.0 / 13)));
    const Podwojna jedna_piata = {0x1.999999999999ap-3, -0x1.999999999999ap-57};
    const Podwojna minus_jedna_trzecia = {-0x1.5555555555555p-2, -0x1.5555555555555p-56};
    const Podwojna w5 = dodaj(jedna_piata, {s.hi * g, 0});
    const Podwojna w3 = dodaj(minus_jedna_trzecia, pomnoz(s, w5));
    const Podwojna atan_r = dodaj(r, pomnoz(r, pomnoz(s, w3)));
    if (k == 0) return atan_r;
    return dodaj({atan_k_przez_128[k][0], atan_k_przez_128[k][1]}, atan_r);
}

// ay / ax rounded to the nearest double, ties towards zero, for 0 < ay <= 2^-56 ax: the
// double nearest to atan(ay / ax), which is below the quotient by less than a third of
// its cube, far less than the quotient's distance to any midpoint that is not itself.
// IEEE's quotient breaks ties to even; a tie is possible only in the subnormal range.
inline double maly_kat(double ay, double ax) {
    const double q = ay / ax;
    if (q == 0 || q > DBL_MIN) return q;
    // Is ay / ax exactly the midpoint below q, (2n - 1) 2^-1075 with q = n 2^-1074?
    // With ay = my 2^ey, ax = mx 2^ex: my 2^(ey - ex + 1075) == (2n - 1) mx, exactly.
    int ey, ex;
    const double my = znaczaca(ay, ey), mx = znaczaca(ax, ex);
    const int s = ey - ex + 1075;  // in [0, 54) when n >= 1: q >= 2^-1074 / 2 only then
    if (s < 0) return q;
    const double nieparzysta = 2 * (q * potega_dwojki(1022) * 0x1p52) - 1;
    double p, e;
    iloczyn_z_bledem(nieparzysta, mx, p, e);
    if (p == my * potega_dwojki(s) && e == 0) return std::nextafter(q, 0.0);
    return q;
}

}  // namespace dokladnie

// |z|, the double nearest to sqrt(re^2 + im^2), ties to even, over the whole range:
// infinite only where the exact modulus reaches DBL_MAX + half an ulp; hypot's rules
// for infinities (infinite even with a NaN) and NaNs.
inline double modul(Zespolona z) {
    using namespace dokladnie;
    double x = std::fabs(z.re), y = std::fabs(z.im);
    if (std::isinf(x) || std::isinf(y)) return INFINITY;
    if (std::isnan(x) || std::isnan(y)) return jedna_nan(x + y);
    if (x < y) std::swap(x, y);
    if (y == 0) return x;
    int wx, wy;
    const double mx = znaczaca(x, wx), my = znaczaca(y, wy);
    // y < 2^-60 x: sqrt(x^2 + y^2) < x (1 + 2^-121), far inside x's rounding interval.
    if (wx - wy > 60) return x;
    // x^2 + y^2 = S * 2^(2 wx) with S = mx^2 + my^2 2^(2 (wy - wx)) in [1, 8), exactly.
    double p, e;
    Rozwiniecie S;
    iloczyn_z_bledem(mx, mx, p, e);
    S.dodaj(p), S.dodaj(e);
    iloczyn_z_bledem(my, my, p, e);
    const double skala = potega_dwojki(2 * (wy - wx));  // >= 2^-120: products stay exact
    S.dodaj(p * skala), S.dodaj(e * skala);
    return pierwiastek_skalowany(S, wx);
}

// The argument of z, atan2(im, re) in [-pi, pi], with C's Annex F rules for signed
// zeros, infinities and NaNs, from +, -, * and / alone: the same on every platform.
//
// Error bound. With t = min(|re|, |im|) / max(|re|, |im|) <= 1 the result is atan(t),
// pi/2 - atan(t), pi - atan(t) or pi/2 + atan(t). In atan_ilorazu the numerator and the
// denominator are within 2^-105 each, so r is within 2^-101.9 |r| (podziel: 13 * 2^-106);
// the truncated series adds 2^-115 |r|, the rounding of g and the use of s.hi in it
// 2^-103.5 |r|, the double 1/5 term 2 * 2^-103.8 |r|, the double-double operations
// 2^-105 |r|: atan(r) within 2^-100.3 |r|. The table entries are within 2^-106 and
// |atan(r)| < atan(c) / 2 for k >= 1, so atan(t) is within 2^-99.8 |atan(t)|. The
// octants add pi or pi/2 (within 2^-106 each) to a result of at least pi/4 with no
// cancellation worth a bit, so the double-double result is within 2^-99.5 of the exact
// value, relatively; rounded once, the double is within (0.5 + 2^-46) ulp of it, and
// correctly rounded unless the exact value lies within 2^-46 ulp of a midpoint. Below
// t = 2^-55 in the first octant the result is the correctly rounded quotient (maly_kat).
inline double argument(Zespolona z) {
    using namespace dokladnie;
    const double x = z.re, y = z.im;
    if (std::isnan(x) || std::isnan(y)) return jedna_nan(x + y);
    const bool lewa = std::signbit(x);  // -0 counts as left: atan2(+-0, -0) = +-pi
    if (y == 0) return std::copysign(lewa ? pi.hi : 0.0, y);
    if (std::isinf(x) && std::isinf(y)) return std::copysign(lewa ? 0x1.2d97c7f3321d2p+1 : pi.hi / 4, y);
    if (x == 0 || std::isinf(y)) return std::copysign(pi_przez_2.hi, y);
    if (std::isinf(x)) return std::copysign(lewa ? pi.hi : 0.0, y);

    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool nad_przekatna = ay > ax;  // then atan2 = pi/2 -+ atan(ax / ay)
    const double duza = nad_przekatna ? ay : ax, mala = nad_przekatna ? ax : ay;
    int wd, wm;
    const double md = znaczaca(duza, wd), mm = znaczaca(mala, wm);
    Podwojna kat;  // atan(mala / duza)
    if (wm - wd <= -56) {
        if (!nad_przekatna && !lewa) return std::copysign(maly_kat(ay, ax), y);
        kat = {mala / duza, 0};  // atan(t) - t < 2^-165: nothing next to pi/2 or pi
    } else {
        kat = atan_ilorazu(mm, md, wm - wd);
    }
    if (nad_przekatna) kat = dodaj(pi_przez_2, lewa ? kat : Podwojna{-kat.hi, -kat.lo});
    else if (lewa) kat = dodaj(pi, {-kat.hi, -kat.lo});
    return std::copysign(kat.hi, y);
}

#if defined(__clang__)
#pragma float_control(pop)
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif
