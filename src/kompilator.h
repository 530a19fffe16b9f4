// What the exact arithmetic asks of the compiler and the processor, in one place: the
// builds it refuses, the pragmas and statements that keep each product and sum rounded
// on its own, the attributes that shape the fast paths, and the processor's fused
// multiply-add where there is one. Every header of the arithmetic includes it first.
#pragma once

#include <cfloat>

// Every product and sum of the arithmetic must round to double on its own, in the
// order written, and keep the sign of its zero: the exact error terms rest on it. So
// evaluation in extended precision (the x87, the 68881) is refused, and so are
// -ffast-math and -ffinite-math-only, which make std::isnan and std::isinf of <cmath>
// always false. clang's -fno-honor-nans and -fno-honor-infinities, which no macro
// tells, are refused by the configure-time probe (cmake/proba_ieee.cmake), which also
// refuses what a target's pragmas cannot undo.
// What the other flags may change is turned off for the arithmetic's headers alone,
// whatever the flags of the file that includes them: contraction into fused
// multiply-adds, reassociation (-fassociative-math, -funsafe-math-optimizations) and
// zeros without a sign (-fno-signed-zeros). No macro tells most of those (clang defines
// none for them), so they are not refused but undone: each header begins with
// BEZ_KONTRAKCJI_POCZATEK and ends with BEZ_KONTRAKCJI_KONIEC. GCC's optimize pragma
// sets its options afresh, over the command line's (it turns -fassociative-math back
// on where GCC had overridden it), so it names every one the arithmetic keeps; clang's
// precise mode turns them all off, and its fp pragmas contraction and reassociation.
// clang 14 honours float_control for x86, POWER and IBM Z alone, and elsewhere has no
// pragma for -fno-signed-zeros or -freciprocal-math: the probe refuses those there.
// A pragma a compiler ignores is an error in CI (ZESPOLONE_WERROR). GCC gives a function
// the flags in force where it is defined, but a template's instantiation those at the
// end of the file: so the templates are all inlined whole into the headers' own
// functions, and a file outside calls only those. What a flag does to the whole
// program at its start (-funsafe-math-optimizations links in a start that flushes
// subnormals to zero) main undoes first of all.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#if defined(__i386__) || defined(__x86_64__)
#error "the arithmetic needs doubles evaluated as doubles (FLT_EVAL_METHOD 0), not in the x87's 80 bits: build it with -msse2 -mfpmath=sse"
#elif defined(__m68k__)
#error "the arithmetic needs doubles evaluated as doubles (FLT_EVAL_METHOD 0), not in the 68881's 80 bits: build it for the 68040 or later (-m68040)"
#else
#error "the arithmetic needs doubles evaluated as doubles (FLT_EVAL_METHOD 0)"
#endif
#endif
#if defined(__FAST_MATH__)
#error "the arithmetic needs IEEE 754 arithmetic: build it without -ffast-math, -Ofast or -ffp-model=fast"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "the arithmetic needs NaNs and infinities: build it without -ffinite-math-only, -fno-honor-nans or -fno-honor-infinities"
#endif
#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__) || defined(__powerpc__) || defined(__s390__))
#define BEZ_KONTRAKCJI_POCZATEK                                                    \
    _Pragma("float_control(precise, on, push)") _Pragma("clang fp contract(off)") \
    _Pragma("clang fp reassociate(off)")
#define BEZ_KONTRAKCJI_KONIEC _Pragma("float_control(pop)")
#elif defined(__clang__)
// clang 14 ignores float_control, with a warning, but for x86, POWER and IBM Z, and has
// no push to undo these two with: they hold to the end of the including file, which
// only loses some contraction and reassociation there.
#define BEZ_KONTRAKCJI_POCZATEK _Pragma("clang fp contract(off)") _Pragma("clang fp reassociate(off)")
#define BEZ_KONTRAKCJI_KONIEC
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

// Where the processor has a fused multiply-add, the error of a product is that one
// instruction instead of Dekker's seventeen operations. The fast paths are built both
// ways and the way the processor can run is chosen once, at start: with GCC and clang
// on x86, unless ARYTMETYKA_BEZ_FMA is defined (the tests build both). Both ways are
// exact, so both give the same bits; the C library's fma is never called.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(ARYTMETYKA_BEZ_FMA)
#define ARYTMETYKA_FMA 1

// a * b + c with one rounding, by the processor's instruction.
__attribute__((target("fma"))) inline double fma_procesora(double a, double b, double c) {
    return __builtin_fma(a, b, c);
}

// Whether the processor runs fused multiply-adds, asked once, at start.
inline const bool jest_fma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
#endif

// Whether the fast paths take the fused multiply-add: where this build has it and the
// processor runs it. The one switch the program, the tests and the tools ask.
inline bool z_fma_tutaj() {
#if defined(ARYTMETYKA_FMA)
    return jest_fma;
#else
    return false;
#endif
}
