// The exact decimal digits of m * 2^p, for the reader's tests and the conversion's.
// Test code only: plain, and slow where the program's own code must be fast.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The digits of m * 2^p exactly, m > 0: those of m * 2^p for p >= 0, and for p < 0 those
// of m * 5^-p, since m * 2^p = m * 5^-p / 10^-p; their point then stands -p places from
// the right. No leading zeros.
inline std::string cyfry_dokladnie(std::uint64_t m, int p) {
    std::vector<std::uint64_t> czlony;  // base 10^9, least significant first
    for (; m > 0; m /= 1'000'000'000) czlony.push_back(m % 1'000'000'000);
    // By 2^30 or 5^12 at a time: a limb below 10^9 < 2^30 times either (below 2^30),
    // plus a carry below 2^31, stays below 2^61.
    const int krok = p > 0 ? 30 : 12;
    for (int n = std::abs(p); n > 0; n -= krok) {
        std::uint64_t czynnik = 1;
        for (int i = 0; i < n && i < krok; ++i) czynnik *= p > 0 ? 2 : 5;
        std::uint64_t przeniesienie = 0;
        for (std::uint64_t& c : czlony) {
            const std::uint64_t iloczyn = c * czynnik + przeniesienie;
            c = iloczyn % 1'000'000'000;
            przeniesienie = iloczyn / 1'000'000'000;
        }
        for (; przeniesienie > 0; przeniesienie /= 1'000'000'000) czlony.push_back(przeniesienie % 1'000'000'000);
    }
    std::string cyfry = std::to_string(czlony.back());
    for (std::size_t i = czlony.size() - 1; i-- > 0;) {
        const std::string c = std::to_string(czlony[i]);
        cyfry += std::string(9 - c.size(), '0') + c;
    }
    return cyfry;
}
