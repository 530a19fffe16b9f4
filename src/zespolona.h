// One complex number as the table keeps it, and the one NaN that it may hold.
#pragma once

#include <cmath>
#include <limits>

// One complex number: real part first, then imaginary part.
struct Zespolona {
    double re;
    double im;
};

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
