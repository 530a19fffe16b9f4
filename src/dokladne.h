// The exact steps that the arithmetic rests on: pure functions, no input or output.
//
// Error-free sums and products (a rounded result and its exact error, from +, - and *
// alone, or from the processor's fused multiply-add where it has one), exact sums of
// many doubles, double-doubles, the bits of a double, and fixed-point numbers of any
// precision in integer arithmetic. arytmetyka.h (products and
// quotients) and postac.h (modulus and argument) are built from them. Nothing here
// rests on the C library's results, so every platform gives the same bits.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

// Every product and sum below must round to double on its own, in the order written,
// and keep the sign of its zero: the exact error terms rest on it. So evaluation in
// extended precision (the x87) is refused, and so are -ffast-math and
// -ffinite-math-only, which make std::isnan and std::isinf of <cmath> always false.
// What the other flags may change is turned off for this header and the two built on
// it alone, whatever the flags of the file that includes them: contraction into fused
// multiply-adds, reassociation (-fassociative-math, -funsafe-math-optimizations) and
// zeros without a sign (-fno-signed-zeros). No macro tells most of those (clang defines
// none for them), so they are not refused but undone: each header begins with
// BEZ_KONTRAKCJI_POCZATEK and ends with BEZ_KONTRAKCJI_KONIEC. GCC's optimize pragma
// sets its options afresh, over the command line's (it turns -fassociative-math back
// on where GCC had overridden it), so it names every one the arithmetic keeps; clang's
// precise mode turns them all off, and its contraction then too. GCC gives a function
// the flags in force where it is defined, but a template's instantiation those at the
// end of the file: so the templates here are all inlined whole into the headers' own
// functions, and a file outside calls only those.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "dokladne.h needs doubles evaluated as doubles (FLT_EVAL_METHOD 0: SSE2, not the x87)"
#endif
#if defined(__FAST_MATH__)
#error "dokladne.h needs IEEE 754 arithmetic: build it without -ffast-math"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "dokladne.h needs IEEE 754 arithmetic: build it without -ffinite-math-only"
#endif
#if defined(__clang__)
#define BEZ_KONTRAKCJI_POCZATEK _Pragma("float_control(precise, on, push)") _Pragma("clang fp contract(off)")
#define BEZ_KONTRAKCJI_KONIEC _Pragma("float_control(pop)")
#elif defined(__GNUC__)
#define BEZ_KONTRAKCJI_POCZATEK                                                                             \
    _Pragma("GCC push_options")                                                                             \
    _Pragma("GCC optimize(\"fp-contract=off\", \"no-unsafe-math-optimizations\", \"no-associative-math\")") \
    _Pragma("GCC optimize(\"signed-zeros\", \"trapping-math\")")
#define BEZ_KONTRAKCJI_KONIEC _Pragma("GCC pop_options")
#elif defined(_MSC_VER)
#define BEZ_KONTRAKCJI_POCZATEK __pragma(fp_contract(off))
#define BEZ_KONTRAKCJI_KONIEC
#else
#define BEZ_KONTRAKCJI_POCZATEK
#define BEZ_KONTRAKCJI_KONIEC
#endif
BEZ_KONTRAKCJI_POCZATEK

// The value of a product, held apart from the sums it goes into. clang disregards the
// pragma above under -ffp-contract=fast; an empty asm statement, which the compiler
// cannot look into, leaves no product to fuse there. Applied where a fused result would
// break an exact step: the splits, the products whose error is taken, the quotient's
// two halves, the sign of an exact zero. The value stays in a floating-point register
// where the processor's constraint for one is known; anywhere else it goes to memory
// and back ("+m"), a store and a load, but held apart all the same. Compilers that are
// not GCC or clang keep the pragma (MSVC's fp_contract does).
#if !defined(__GNUC__)
#define ZAOKRAGLONY(x) (void)0
#elif (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define ZAOKRAGLONY(x) __asm__("" : "+x"(x))  // an SSE register
#elif defined(__aarch64__) || (defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8))
#define ZAOKRAGLONY(x) __asm__("" : "+w"(x))  // a SIMD or VFP register
#elif (defined(__powerpc__) || defined(__powerpc64__)) && !defined(_SOFT_FLOAT)
#define ZAOKRAGLONY(x) __asm__("" : "+d"(x))  // a floating-point register
#elif defined(__s390__) || (defined(__riscv_flen) && __riscv_flen >= 64) || defined(__mips_hard_float) || \
    defined(__loongarch_double_float)
#define ZAOKRAGLONY(x) __asm__("" : "+f"(x))  // a floating-point register
#else
#define ZAOKRAGLONY(x) __asm__("" : "+m"(x))  // memory: a store and a load
#endif

// One complex number: real part first, then imaginary part.
struct Zespolona {
    double re;
    double im;
};

namespace dokladnie {

// ---------------------------------------------------------------- the bits of a double

// The 64 bits of x, and the double of 64 bits.
inline std::uint64_t bity(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double z_bitow(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Whether the sign bit of x is set, -0 and -NaN included. By its bits: std::signbit is
// defined in <cmath>, outside these headers' pragmas, and GCC under -fno-signed-zeros
// makes it x < 0 there.
inline bool ujemna(double x) { return bity(x) >> 63; }

// 2^k exactly, for k in [-1022, 1023]; multiplying by it is exact when the result
// stays normal, and cheaper than a call of std::scalbn.
inline double potega_dwojki(int k) { return z_bitow(static_cast<std::uint64_t>(k + 1023) << 52); }

// x != 0 split exactly into its significand, returned in [1, 2), and w = ilogb(x);
// by its bits where x is normal, which is cheaper than ilogb and scalbn.
inline double znaczaca(double x, int& w) {
    const std::uint64_t b = bity(x);
    const int pole_wykladnika = static_cast<int>((b >> 52) & 0x7FF);
    if (pole_wykladnika == 0) {  // subnormal
        w = std::ilogb(x);
        return std::scalbn(x, -w);
    }
    w = pole_wykladnika - 1023;
    return z_bitow((b & 0x800FFFFFFFFFFFFFu) | (std::uint64_t{1023} << 52));
}

// Whether both parts are finite.
inline bool skonczona(Zespolona z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// The one NaN that the program stores and shows: the target's quiet NaN, with its sign
// bit clear. An invalid operation makes a NaN whose sign is the processor's choice (x86
// sets it, ARM, POWER and s390x do not), so every NaN a result may hold becomes this
// one. Its bits are 0x7FF8000000000000 almost everywhere, but where the quiet bit is the
// other way round (MIPS with legacy NaNs, PA-RISC) that pattern is a signalling NaN,
// and quiet_NaN() is 0x7FF7FFFFFFFFFFFF there. Every NaN prints as nan all the same.
inline double jedna_nan(double x) { return x != x ? std::numeric_limits<double>::quiet_NaN() : x; }

inline Zespolona jedna_nan(Zespolona z) { return {jedna_nan(z.re), jedna_nan(z.im)}; }

// A fast path is worth what it is only inlined whole into its caller, and only with
// the rest kept out of it, in functions of their own.
#if defined(__GNUC__)
#define WPLECIONA __attribute__((always_inline)) inline
#define OSOBNA __attribute__((noinline)) inline
#elif defined(_MSC_VER)
#define WPLECIONA __forceinline
#define OSOBNA __declspec(noinline) inline
#else
#define WPLECIONA inline
#define OSOBNA inline
#endif

// ---------------------------------------------------------------- error-free sums and products

// a * b rounded on its own, never fused into the sum it goes into: Annex G's rules for
// infinities and NaNs ask which products overflow, and a fused product never does.
inline double iloczyn_sam(double a, double b) {
    double p = a * b;
    ZAOKRAGLONY(p);
    return p;
}

// s + e == a + b exactly, s the rounded sum (Knuth's two-sum); needs a finite sum.
inline void suma_z_bledem(double a, double b, double& s, double& e) {
    s = a + b;
    double b_w_s = s - a;
    e = (a - (s - b_w_s)) + (b - b_w_s);
}

// s + e == a + b exactly, for |a| >= |b| or a == 0 (Dekker's fast two-sum).
inline void szybka_suma(double a, double b, double& s, double& e) {
    s = a + b;
    e = b - (s - a);
}

// x == hi + lo exactly, each half with at most 26 significant bits (Veltkamp's split);
// needs |x| below 2^995, so that the scaled copy cannot overflow.
inline void rozdziel(double x, double& hi, double& lo) {
    double skalowana = 134217729.0 * x;  // 2^27 + 1
    ZAOKRAGLONY(skalowana);
    hi = skalowana - (skalowana - x);
    lo = x - hi;
}

// p + e == a * b exactly, p the rounded product (Dekker's product), from +, - and *
// alone: a C library's fma is not exact everywhere. Needs |a|, |b| below 2^995 and
// every partial product above the subnormal range.
inline void iloczyn_z_bledem(double a, double b, double& p, double& e) {
    p = a * b;
    ZAOKRAGLONY(p);
    double ah, al, bh, bl;
    rozdziel(a, ah, al);
    rozdziel(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;  // each product exact
}

// Where the processor has a fused multiply-add, the error of a product is that one
// instruction instead of Dekker's seventeen operations. The first level is built both
// ways and the way the processor can run is chosen once, at start: with GCC and clang
// on x86, unless ARYTMETYKA_BEZ_FMA is defined (the tests build both). Both ways are
// exact, so both give the same bits; the C library's fma is never called.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(ARYTMETYKA_BEZ_FMA)
#define ARYTMETYKA_FMA 1
__attribute__((target("fma"))) inline double fma_procesora(double a, double b, double c) {
    return __builtin_fma(a, b, c);
}
#endif

// a * b + c, fused where z_fma (the processor's fused multiply-add, one rounding), else
// two roundings: for evaluations whose bound holds either way, never for an exact step.
template <bool z_fma>
WPLECIONA double razy_plus(double a, double b, double c) {
#if defined(ARYTMETYKA_FMA)
    if constexpr (z_fma) return fma_procesora(a, b, c);
#endif
    return a * b + c;
}

// Whether Dekker's product of x and y is exact: it is at least 2^-968 in magnitude, so
// that the lowest bits of its factors make at least 2^-1074, or it has a zero factor.
inline bool dokladny(double x, double y, double iloczyn) {
    return (std::fabs(iloczyn) >= 0x1p-968) | (x == 0) | (y == 0);
}

// A factor with its halves, split once for all the products it takes part in.
struct Czynnik {
    double x, hi, lo;
    explicit Czynnik(double wartosc) : x(wartosc) { rozdziel(x, hi, lo); }
};

// p + e == a.x * b.x exactly, where dokladny holds; by the fused multiply-add where
// z_fma says so, and the halves then go unused.
template <bool z_fma>
WPLECIONA void iloczyn_z_bledem(const Czynnik& a, const Czynnik& b, double& p, double& e) {
    p = a.x * b.x;
    ZAOKRAGLONY(p);
#if defined(ARYTMETYKA_FMA)
    if constexpr (z_fma) {
        e = fma_procesora(a.x, b.x, -p);
        return;
    }
#endif
    e = ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo;
}

// Whether the processor runs fused multiply-adds, asked once, at start.
#if defined(ARYTMETYKA_FMA)
inline const bool jest_fma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
#endif

// ---------------------------------------------------------------- exact sums

// An exact sum of up to 16 doubles, kept as a nonoverlapping expansion (Shewchuk):
// nonzero parts in increasing magnitude, so the last part carries the sign.
struct Rozwiniecie {
    double czesc[16];
    int n = 0;

    // Adds x exactly; the sum of all parts ever added must stay far from overflow.
    void dodaj(double x) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            double s, e;
            suma_z_bledem(x, czesc[i], s, e);
            x = s;
            if (e != 0) czesc[m++] = e;
        }
        if (x != 0) czesc[m++] = x;
        n = m;
    }

    // -1, 0 or 1: the sign of the exact sum.
    int znak() const { return n == 0 ? 0 : czesc[n - 1] > 0 ? 1 : -1; }

    // The exact sum to within a few ulps.
    double przyblizenie() const {
        double s = 0;
        for (int i = 0; i < n; ++i) s += czesc[i];
        return s;
    }

    void zmien_znak() {
        for (int i = 0; i < n; ++i) czesc[i] = -czesc[i];
    }
};

// ---------------------------------------------------------------- double-double

// A double-double: the value hi + lo, normalised so that hi is lo + hi rounded.
struct Podwojna {
    double hi, lo;
};

inline Podwojna znormalizuj(double a, double b) {
    Podwojna w;
    szybka_suma(a, b, w.hi, w.lo);
    return w;
}

// a + b to within 2^-105 (|a| + |b|): exact sum of the highs, the lows added once.
inline Podwojna dodaj(Podwojna a, Podwojna b) {
    double s, e;
    suma_z_bledem(a.hi, b.hi, s, e);
    return znormalizuj(s, e + (a.lo + b.lo));
}

// a * b to within 2^-103 |a * b|; needs |a.hi|, |b.hi| below 2^995 and the result far
// above the subnormal range.
inline Podwojna pomnoz(Podwojna a, Podwojna b) {
    double p, e;
    iloczyn_z_bledem(a.hi, b.hi, p, e);
    return znormalizuj(p, e + (a.hi * b.lo + a.lo * b.hi));
}

// a / b to within 13 * 2^-106 |a / b|, for b != 0 under the same conditions: the
// remainder a - q * b of the first quotient is formed almost exactly and divided once.
inline Podwojna podziel(Podwojna a, Podwojna b) {
    const double q = a.hi / b.hi;
    double p, e;
    iloczyn_z_bledem(q, b.hi, p, e);
    const double reszta = (((a.hi - p) - e) + a.lo) - q * b.lo;  // a.hi - p exact (Sterbenz)
    return znormalizuj(q, reszta / b.hi);
}

// a + p + e as a double-double, for p + e an exact product (|e| <= ulp(p) / 2), to
// within 2^-105 of the sum: a + p and its error are exact, and so is the error's sum
// with e; only the last, far smaller part is rounded. Where a + p cancels, it is exact
// (Sterbenz) with no error, and the result is exact.
inline Podwojna trzy_jako_podwojna(double a, double p, double e) {
    double s, t, u, v, h, l;
    suma_z_bledem(a, p, s, t);
    suma_z_bledem(t, e, u, v);
    suma_z_bledem(s, u, h, l);
    return znormalizuj(h, l + v);
}

// Whether the double nearest to a value within blad of h + l is surely h, for a finite h
// of magnitude 2^-1020 or more: the value lies strictly inside h's rounding interval. At a
// power of two the narrower half-gap, the one below, stands for both. Rounded sums are
// monotonic, so fl(|l| + blad) < pol_luki implies |l| + blad < pol_luki; pol_luki is a
// power of two times h's own power of two, exact from 2^-1020 on (below, it underflows
// to 0 and the answer is always no, which is safe).
inline bool na_pewno_h(double h, double l, double blad) {
    const std::uint64_t b = bity(h);
    const double potega = z_bitow(b & 0x7FF0000000000000u);  // 2^k <= |h| < 2^(k+1)
    const double pol_luki = potega * ((b & 0xFFFFFFFFFFFFFu) != 0 ? 0x1p-53 : 0x1p-54);
    return std::fabs(l) + blad < pol_luki;
}

}  // namespace dokladnie

BEZ_KONTRAKCJI_KONIEC
