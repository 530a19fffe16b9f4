// Fixed point of any precision, in integer limbs: pure functions, no input or output.
//
// The last resort of the argument (postac.h), for the rare pairs that double-doubles
// cannot settle: the arctangent is evaluated again at 160, 320, 640, ... bits until it
// rounds to one double. Integer arithmetic alone, so the processor's floating point (its
// rounding, flushing or contraction) has no say in it, and every platform gives the same
// bits.
#pragma once

#include "kompilator.h"

#include <cstdint>

#include "czlony.h"
#include "dokladne.h"
#include "zalozenie.h"

BEZ_KONTRAKCJI_POCZATEK  // for the reasons given in kompilator.h: one product of doubles

namespace wnetrze {

// Limbs a fixed-point number has at most: the argument's last level (kat_dokladny in
// postac.h) takes 81, after 6, 11, 21 and 41.
constexpr int najwiecej_czlonow_stalej = 81;

// A nonnegative number in fixed point: n limbs of 32 bits, lowest first; the top limb
// is the integer part and the n - 1 below it the fraction, so the unit of the last place
// (ulp below) is 2^-F with F = 32 (n - 1). Each operation is exact or truncates, leaving
// its result below the exact one by less than one ulp; the callers count those ulps.
// Values stay below 2^32. Operands of one operation have the same n; only the n limbs
// in use are written or copied.
struct StalyPrzecinek {
    std::uint32_t c[najwiecej_czlonow_stalej];
    int n;
    explicit StalyPrzecinek(int czlonow) : n(czlonow) {
        ZALOZENIE(n >= 1 && n <= najwiecej_czlonow_stalej);
        for (int i = 0; i < n; ++i) c[i] = 0;
    }
    StalyPrzecinek(const StalyPrzecinek& inna) : n(inna.n) {
        for (int i = 0; i < n; ++i) c[i] = inna.c[i];
    }
    StalyPrzecinek& operator=(const StalyPrzecinek& inna) {
        n = inna.n;
        for (int i = 0; i < n; ++i) c[i] = inna.c[i];
        return *this;
    }
    int F() const { return 32 * (n - 1); }
};

// m * 2^(pozycja - F) in n limbs: bit i of m lands at bit pozycja + i, and those that
// land below bit 0 are dropped (truncation, less than one ulp); m * 2^(pozycja - F) < 2^32.
inline StalyPrzecinek staly_z_bitow(int n, std::uint64_t m, int pozycja) {
    StalyPrzecinek w(n);
    for (int i = 0; i < 64; ++i)
        if ((m >> i) & 1 && pozycja + i >= 0) {
            const int b = pozycja + i;
            ZALOZENIE(b < 32 * n);
            w.c[b / 32] |= std::uint32_t{1} << (b % 32);
        }
    return w;
}

// Whether w is zero.
inline bool zerowa(const StalyPrzecinek& w) {
    for (int i = 0; i < w.n; ++i)
        if (w.c[i] != 0) return false;
    return true;
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int porownaj_stale(const StalyPrzecinek& a, const StalyPrzecinek& b) { return czlony::porownaj(a.c, b.c, a.n); }

// a += b, exactly; the sum stays below 2^32.
inline void zwieksz(StalyPrzecinek& a, const StalyPrzecinek& b) {
    std::uint64_t przeniesienie = 0;
    for (int i = 0; i < a.n; ++i) {
        przeniesienie += std::uint64_t{a.c[i]} + b.c[i];
        a.c[i] = static_cast<std::uint32_t>(przeniesienie);
        przeniesienie >>= 32;
    }
}

// a -= b, exactly, for a >= b.
inline void zmniejsz(StalyPrzecinek& a, const StalyPrzecinek& b) {
    std::uint64_t pozyczka = 0;
    for (int i = 0; i < a.n; ++i) {
        const std::uint64_t odjemnik = std::uint64_t{b.c[i]} + pozyczka;
        pozyczka = a.c[i] < odjemnik;
        a.c[i] = static_cast<std::uint32_t>(std::uint64_t{a.c[i]} + (pozyczka << 32) - odjemnik);
    }
}

// a *= m, exactly; the product stays below 2^32, so nothing is carried out.
inline void pomnoz_przez(StalyPrzecinek& a, std::uint32_t m) { czlony::pomnoz_i_dodaj(a.c, a.n, m, 0); }

// a /= m, truncated, for m > 0.
inline void podziel_przez(StalyPrzecinek& a, std::uint32_t m) {
    std::uint64_t reszta = 0;
    for (int i = a.n - 1; i >= 0; --i) {
        const std::uint64_t biezaca = (reszta << 32) | a.c[i];
        a.c[i] = static_cast<std::uint32_t>(biezaca / m);
        reszta = biezaca % m;
    }
}

// a /= 2^k, truncated, for 0 <= k < 32.
inline void podziel_przez_potege_dwojki(StalyPrzecinek& a, int k) {
    if (k == 0) return;
    for (int i = 0; i + 1 < a.n; ++i) a.c[i] = (a.c[i] >> k) | (a.c[i + 1] << (32 - k));
    a.c[a.n - 1] >>= k;
}

// a * b, truncated; the product stays below 2^32. The full product has 2F bits of
// fraction, of which the lowest F go.
inline StalyPrzecinek iloczyn_staly(const StalyPrzecinek& a, const StalyPrzecinek& b) {
    const int n = a.n;
    std::uint32_t pelny[2 * najwiecej_czlonow_stalej];
    for (int i = 0; i < 2 * n; ++i) pelny[i] = 0;
    for (int i = 0; i < n; ++i) pelny[i + n] = czlony::dodaj_iloczyn(pelny + i, b.c, n, a.c[i]);
    StalyPrzecinek w(n);
    for (int i = 0; i < n; ++i) w.c[i] = pelny[i + n - 1];
    return w;
}

// a / b, truncated, for a < b: the integer a 2^F * 2^F divided by the integer b 2^F,
// one 32-bit digit at a time (Knuth's algorithm D): both shifted so that the divisor's
// top limb has its high bit set, each digit guessed from the top two limbs of the
// remainder and the top one of the divisor, lowered while the next limb shows it too
// large (at most twice), the divisor times the guess subtracted, and added back where
// the guess was still one too large.
inline StalyPrzecinek iloraz_staly(const StalyPrzecinek& a, const StalyPrzecinek& b) {
    const int n = a.n;
    int nb = n;
    while (nb > 1 && b.c[nb - 1] == 0) --nb;
    StalyPrzecinek q(n);
    // u = a 2^F: 2n - 1 limbs, and one more for the shift; v = b shifted, nb limbs. v is
    // cleared whole: GCC cannot tell that only the nb limbs written are read.
    std::uint32_t u[2 * najwiecej_czlonow_stalej], v[najwiecej_czlonow_stalej] = {};
    for (int i = 0; i < 2 * n; ++i) u[i] = 0;
    int s = 0;
    while (!((b.c[nb - 1] << s) & 0x80000000u)) ++s;
    for (int i = 0; i < nb; ++i) v[i] = (b.c[i] << s) | (i > 0 && s > 0 ? b.c[i - 1] >> (32 - s) : 0);
    for (int i = 0; i <= n; ++i) {
        const std::uint32_t wyzszy = i < n ? a.c[i] : 0, nizszy = i > 0 ? a.c[i - 1] : 0;
        u[n - 1 + i] = (wyzszy << s) | (s > 0 ? nizszy >> (32 - s) : 0);
    }
    const std::uint64_t B = std::uint64_t{1} << 32;
    for (int j = 2 * n - 1 - nb + 1; j-- > 0;) {
        const std::uint64_t gora = (std::uint64_t{u[j + nb]} << 32) | u[j + nb - 1];
        std::uint64_t cyfra = gora / v[nb - 1], reszta = gora % v[nb - 1];
        while (nb > 1 && (cyfra >= B || cyfra * v[nb - 2] > ((reszta << 32) | u[j + nb - 2]))) {
            --cyfra;
            reszta += v[nb - 1];
            if (reszta >= B) break;
        }
        std::uint64_t przeniesienie = 0;
        for (int i = 0; i < nb; ++i) {
            const std::uint64_t p = cyfra * v[i] + przeniesienie;
            const std::uint32_t mlodsza = static_cast<std::uint32_t>(p);
            przeniesienie = (p >> 32) + (u[i + j] < mlodsza);
            u[i + j] -= mlodsza;
        }
        const bool za_duzo = u[j + nb] < przeniesienie;
        u[j + nb] -= static_cast<std::uint32_t>(przeniesienie);
        if (za_duzo) {  // add the divisor back once
            --cyfra;
            std::uint64_t suma = 0;
            for (int i = 0; i < nb; ++i) {
                suma += std::uint64_t{u[i + j]} + v[i];
                u[i + j] = static_cast<std::uint32_t>(suma);
                suma >>= 32;
            }
            u[j + nb] += static_cast<std::uint32_t>(suma);
        }
        if (j + 1 < n) q.c[j] = static_cast<std::uint32_t>(cyfra);  // the digits from n - 1 up are 0
    }
    return q;
}

// The double nearest to every value in [v - blad ulp, v + blad ulp], where they all have
// the same nearest double (ties up: the exact value inside is never a midpoint where
// this is used); false where they do not, or where v - blad has fewer than 55
// significant bits, or where the ends lie in different binades; v at least 2^-960, so
// that the result is a normal double. On its own grid, the
// nearest double of w with highest bit p is M + b at 2^(p - 52 - F), M the 53 bits from
// p down and b the next: M + b never decreases as w grows within a binade, so equal at
// both ends means equal throughout.
inline bool zaokraglona_stala(const StalyPrzecinek& v, std::uint64_t blad, double& wynik) {
    StalyPrzecinek dol = v, gora = v;
    StalyPrzecinek b(v.n);
    b.c[0] = static_cast<std::uint32_t>(blad);
    if (b.n > 1) b.c[1] = static_cast<std::uint32_t>(blad >> 32);
    if (porownaj_stale(v, b) < 0) return false;
    zmniejsz(dol, b), zwieksz(gora, b);
    const int p = czlony::dlugosc(dol.c, dol.n) - 1;  // the highest bit set
    if (p < 54 || czlony::dlugosc(gora.c, gora.n) - 1 != p) return false;
    auto bity_dol = [&](int od, int ile) { return czlony::bity_od(dol.c, dol.n, od, ile); };
    auto bity_gora = [&](int od, int ile) { return czlony::bity_od(gora.c, gora.n, od, ile); };
    const std::uint64_t m_dol = bity_dol(p - 52, 53) + bity_dol(p - 53, 1);
    const std::uint64_t m_gora = bity_gora(p - 52, 53) + bity_gora(p - 53, 1);
    if (m_dol != m_gora) return false;
    // m <= 2^53 is exact as a double; p - 52 - F lies far inside the normal range.
    wynik = static_cast<double>(m_dol) * potega_dwojki(p - 52 - v.F());
    return true;
}

}  // namespace wnetrze

BEZ_KONTRAKCJI_KONIEC
