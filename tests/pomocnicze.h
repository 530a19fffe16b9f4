// Small helpers that the C++ tests and the tools share: powers of two, and doubles
// compared bit for bit, with the ways a NaN may count as the same.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>

// 2^k, for k in [-1074, 1023].
inline double p2(int k) { return std::ldexp(1.0, k); }

// Whether x and y have the same bits: signed zeros apart, one NaN only for itself.
inline bool te_same(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// As te_same, but any NaN for any NaN: for an oracle whose NaNs carry no payload of ours.
inline bool te_same_nan_dowolna(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return te_same(x, y);
}

// As te_same, but where y is any NaN, x must be the one NaN the program stores
// (quiet_NaN): for the program's result x against an oracle's y.
inline bool te_same_jedna_nan(double x, double y) {
    if (std::isnan(y)) return te_same(x, std::numeric_limits<double>::quiet_NaN());
    return te_same(x, y);
}
