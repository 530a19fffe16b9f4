// Arithmetic on limbs: a nonnegative integer as n limbs of 32 bits, lowest first. The
// primitives beneath the conversion's integers (dziesietne.h) and the argument's fixed
// point (staly_przecinek.h), which keep limbs in arrays of their own and their own
// invariants. Limbs are numbers, never bytes: nothing rests on the byte order.
#pragma once

#include <cstdint>

namespace czlony {

using Czlon = std::uint32_t;

// Bits of x, 0 for 0.
inline int dlugosc(std::uint64_t x) {
    int n = 0;
    for (; x != 0; x >>= 1) ++n;
    return n;
}

// Bits of the integer of c[0..n), 0 for 0; the top limbs may be zero.
inline int dlugosc(const Czlon* c, int n) {
    while (n > 0 && c[n - 1] == 0) --n;
    return n == 0 ? 0 : 32 * (n - 1) + dlugosc(c[n - 1]);
}

// The sign of a - b, for a[0..n) and b[0..n): -1, 0 or 1.
inline int porownaj(const Czlon* a, const Czlon* b, int n) {
    for (int i = n; i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// c[0..n) = c * k + dodatek; returns the limb carried out. Each step's c_i * k +
// przeniesienie is at most (2^32 - 1)^2 + 2^32 - 1 < 2^64.
inline Czlon pomnoz_i_dodaj(Czlon* c, int n, Czlon k, Czlon dodatek) {
    std::uint64_t przeniesienie = dodatek;
    for (Czlon* const koniec = c + n; c != koniec; ++c) {
        przeniesienie += std::uint64_t{*c} * k;
        *c = static_cast<Czlon>(przeniesienie);
        przeniesienie >>= 32;
    }
    return static_cast<Czlon>(przeniesienie);
}

// w[0..n) += a[0..n) * k; returns the limb carried out, for the schoolbook products.
// Each step's w_i + a_i * k + przeniesienie is at most 2 (2^32 - 1) + (2^32 - 1)^2 =
// 2^64 - 1.
inline Czlon dodaj_iloczyn(Czlon* w, const Czlon* a, int n, Czlon k) {
    std::uint64_t przeniesienie = 0;
    for (const Czlon* const koniec = a + n; a != koniec; ++a, ++w) {
        przeniesienie += std::uint64_t{*a} * k + *w;
        *w = static_cast<Czlon>(przeniesienie);
        przeniesienie >>= 32;
    }
    return static_cast<Czlon>(przeniesienie);
}

// The ile <= 64 bits of the integer of c[0..n) from bit od up, as an integer; bits
// outside the limbs, below bit 0 (od < 0) among them, read as zeros. Bits [od, od + 64)
// lie in limbs i, i + 1 and i + 2, i = floor(od / 32).
inline std::uint64_t bity_od(const Czlon* c, int n, int od, int ile) {
    auto czlon = [&](int i) { return i >= 0 && i < n ? std::uint64_t{c[i]} : 0u; };
    const int i = od >= 0 ? od / 32 : -((31 - od) / 32), bitow = od - 32 * i;
    const std::uint64_t nizsze = czlon(i) | czlon(i + 1) << 32;
    const std::uint64_t w = nizsze >> bitow | (bitow == 0 ? 0 : czlon(i + 2) << (64 - bitow));
    return ile == 64 ? w : w & ((std::uint64_t{1} << ile) - 1);
}

}  // namespace czlony
