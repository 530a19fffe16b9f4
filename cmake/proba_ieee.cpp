// Compiled and run at configure time with the build's own flags (cmake/proba_ieee.cmake):
// whether, inside the arithmetic's pragmas, the compiled code still keeps what the
// arithmetic needs of IEEE 754. Flags that take it away leave no macro behind with
// clang (-fno-honor-nans, -fno-honor-infinities, -fno-signed-zeros, -freciprocal-math),
// so each is found by what it does: an operation the optimizer may fold under the flag,
// on a value it cannot see (volatile), read back by its bits. Prints a line for each
// that goes wrong and exits with 1; exits with 0 when none does.
#include <cmath>
#include <cstdio>

#include "bity.h"
#include "kompilator.h"

BEZ_KONTRAKCJI_POCZATEK
namespace {

volatile double nan_ = std::numeric_limits<double>::quiet_NaN();
volatile double nieskonczonosc = std::numeric_limits<double>::infinity();
volatile double zero_ujemne = -0.0, jeden = 1.0, trzy = 3.0;

// Whether a NaN is seen as one (not, where the compiler assumes there are none).
bool nan_widoczny() { return std::isnan(nan_); }

// Whether an infinity is seen as one (not, where the compiler assumes there are none).
bool nieskonczonosc_widoczna() { return std::isinf(nieskonczonosc); }

// Whether -0 + 0 is +0 (-0, where zeros may lose their sign: x + 0 is then x).
bool zero_ze_znakiem() { return bity(zero_ujemne + 0.0) == 0; }

// Whether 3/10 is the double nearest 0.3 (3 * 0.1 is the one above, where a quotient
// may be taken as the product by the reciprocal).
bool iloraz_zaokraglony() { return bity(trzy / 10.0) == 0x3FD3333333333333; }

// Whether (1 + 2^53) - 2^53 is 0 (1, where sums may be reassociated).
bool sumy_w_kolejnosci() { return (jeden + 0x1p53) - 0x1p53 == 0.0; }

}  // namespace
BEZ_KONTRAKCJI_KONIEC

int main() {
    struct {
        bool dobrze;
        const char* opis;
    } const sprawdzenia[] = {
        {nan_widoczny(), "the arithmetic needs NaNs: std::isnan of a NaN is false, the compiler "
                         "assumes there are none: build it without -fno-honor-nans, -ffinite-math-only, "
                         "-ffast-math, -Ofast or -ffp-model=fast"},
        {nieskonczonosc_widoczna(), "the arithmetic needs infinities: std::isinf of an infinity is false, "
                                    "the compiler assumes there are none: build it without "
                                    "-fno-honor-infinities, -ffinite-math-only, -ffast-math, -Ofast or "
                                    "-ffp-model=fast"},
        {zero_ze_znakiem(), "the arithmetic needs signed zeros: -0 + 0 is -0, and no pragma of this "
                            "compiler keeps the sign for this processor: build it without -fno-signed-zeros, "
                            "-funsafe-math-optimizations, -ffast-math, -Ofast or -ffp-model=fast"},
        {iloraz_zaokraglony(), "the arithmetic needs quotients rounded as quotients: 3/10 is 3 * 0.1, and "
                               "no pragma of this compiler undoes that for this processor: build it without "
                               "-freciprocal-math, -funsafe-math-optimizations, -ffast-math, -Ofast or "
                               "-ffp-model=fast"},
        {sumy_w_kolejnosci(), "the arithmetic needs sums in the order written: (1 + 2^53) - 2^53 is 1, and "
                              "no pragma of this compiler undoes that for this processor: build it without "
                              "-fassociative-math, -funsafe-math-optimizations, -ffast-math, -Ofast or "
                              "-ffp-model=fast"},
    };
    int zle = 0;
    for (const auto& s : sprawdzenia) {
        if (!s.dobrze) {
            std::printf("%s\n", s.opis);
            ++zle;
        }
    }
    return zle == 0 ? 0 : 1;
}
