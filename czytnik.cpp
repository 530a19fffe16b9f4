#include "czytnik.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

// std::from_chars for double: libstdc++ from GCC 11 where it has uselocale and from
// GCC 12 everywhere (MinGW too), MSVC from 2019. Elsewhere, as in libc++ 14, std::strtod
// reads the digest; it has no decimal point, so no locale can change its meaning.
#if defined(__cpp_lib_to_chars) || (defined(_GLIBCXX_HAVE_USELOCALE) && _GLIBCXX_RELEASE >= 11)
#define ZESPOLONE_FROM_CHARS 1
#endif

namespace {

using Znaki = std::streambuf::traits_type;

// Whether c, a character or the end of input, is white space in the C locale.
bool bialy(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether c, a character or the end of input, is a decimal digit.
bool cyfra(int c) { return c >= '0' && c <= '9'; }

// What a read that found no number, or only the start of one, ends with.
Odczyt bez_liczby(int c) { return c == Znaki::eof() ? Odczyt::koniec_wejscia : Odczyt::nie_liczba; }

// Skips white space; returns the next character, still unread, or the end of input.
int pomin_biale(std::streambuf& wejscie) {
    int c = wejscie.sgetc();
    while (bialy(c)) c = wejscie.snextc();
    return c;
}

// Significant digits kept of a part. The exact midpoint between two neighbouring
// doubles has at most 767, so past 800 a digit can only tell whether the number lies
// above the 800-digit prefix, and one flag keeps that.
constexpr int najwiecej_cyfr = 800;

// Where the decimal exponent stops counting. Far beyond the range of doubles, and out
// of reach of the digits that move it: no input is 10^18 characters long.
constexpr std::int64_t najdalszy_wykladnik = 1'000'000'000'000'000'000;

// Beyond these decimal exponents of 0.d1d2... the value is certainly above the largest
// double (it is 10^400 at least), or below half the least subnormal (under 10^-400).
constexpr std::int64_t wykladnik_przepelnienia = 400, wykladnik_zera = -400;

// Room for the digest as the conversion reads it, whatever the number's length: sign,
// significant digits, a 1 standing for the nonzero digits dropped, 'e', the exponent.
constexpr int najdluzszy_skrot = 1 + najwiecej_cyfr + 1 + 1 + 24;

// The double nearest the digest [poczatek, koniec), whose magnitude is 10^-401 to
// 10^400 and which has room for a '\0' after it; an infinity where it is beyond the
// largest double. duza tells which way a number out of range lies.
double zamien(char* poczatek, char* koniec, [[maybe_unused]] bool duza) {
#ifdef ZESPOLONE_FROM_CHARS
    double x = 0;
    if (std::from_chars(poczatek, koniec, x).ec == std::errc::result_out_of_range) {  // x is unset
        x = duza ? std::numeric_limits<double>::infinity() : 0.0;
        if (*poczatek == '-') x = -x;
    }
    return x;
#else
    *koniec = '\0';
    return std::strtod(poczatek, nullptr);
#endif
}

}  // namespace

Odczyt czytaj_calkowita(std::streambuf& wejscie, int& wartosc) {
    int c = pomin_biale(wejscie);
    const bool ujemna = c == '-';
    if (ujemna || c == '+') c = wejscie.snextc();
    if (!cyfra(c)) return bez_liczby(c);
    // Counting stops once the magnitude is past an int's; its digits are still taken.
    const std::uint64_t granica = static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + ujemna;
    std::uint64_t modul = 0;
    do {
        if (modul <= granica) modul = modul * 10 + static_cast<unsigned>(c - '0');
        c = wejscie.snextc();
    } while (cyfra(c));
    if (modul > granica) return Odczyt::poza_zakresem;
    wartosc = static_cast<int>(ujemna ? -static_cast<std::int64_t>(modul) : static_cast<std::int64_t>(modul));
    return Odczyt::liczba;
}

Odczyt czytaj_rzeczywista(std::streambuf& wejscie, double& wartosc) {
    char skrot[najdluzszy_skrot];
    char* p = skrot;
    int c = pomin_biale(wejscie);
    const bool ujemna = c == '-';
    if (ujemna) *p++ = '-';
    if (ujemna || c == '+') c = wejscie.snextc();

    // The digits: value = 0.d1d2... * 10^wykladnik, d1 the first nonzero digit.
    char* const cyfry = p;
    char* const koniec_cyfr = cyfry + najwiecej_cyfr;
    bool jest_cyfra = false, po_kropce = false, dalsze_niezerowe = false;
    std::int64_t wykladnik = 0;
    for (;; c = wejscie.snextc()) {
        if (cyfra(c)) {
            jest_cyfra = true;
            if (p == cyfry && c == '0') {  // a leading zero: after the point it moves the rest
                if (po_kropce && wykladnik > -najdalszy_wykladnik) --wykladnik;
                continue;
            }
            if (p < koniec_cyfr)
                *p++ = static_cast<char>(c);
            else if (c != '0')
                dalsze_niezerowe = true;
            if (!po_kropce && wykladnik < najdalszy_wykladnik) ++wykladnik;
        } else if ((c == '.' || c == ',') && !po_kropce) {  // 3,5 as a Polish user writes it
            po_kropce = true;
        } else {
            break;
        }
    }
    if (!jest_cyfra) return bez_liczby(c);

    if (c == 'e' || c == 'E') {
        c = wejscie.snextc();
        const bool ujemny = c == '-';
        if (ujemny || c == '+') c = wejscie.snextc();
        if (!cyfra(c)) return bez_liczby(c);
        std::int64_t napisany = 0;
        do {
            if (napisany <= najdalszy_wykladnik / 10) napisany = napisany * 10 + (c - '0');
            c = wejscie.snextc();
        } while (cyfra(c));
        if (napisany > najdalszy_wykladnik) napisany = najdalszy_wykladnik;
        wykladnik += ujemny ? -napisany : napisany;  // both within 10^18: no overflow
    }

    if (p == cyfry || wykladnik < wykladnik_zera) {  // zero, or rounds to it
        wartosc = ujemna ? -0.0 : 0.0;
        return Odczyt::liczba;
    }
    if (wykladnik > wykladnik_przepelnienia) return Odczyt::poza_zakresem;
    if (dalsze_niezerowe) *p++ = '1';
    const std::int64_t wykladnik_calkowitej = wykladnik - (p - cyfry);  // of d1d2...dn as an integer
    *p++ = 'e';
    p = std::to_chars(p, skrot + najdluzszy_skrot - 1, wykladnik_calkowitej).ptr;
    const double x = zamien(skrot, p, wykladnik > 0);
    if (x > DBL_MAX || x < -DBL_MAX) return Odczyt::poza_zakresem;
    wartosc = x;
    return Odczyt::liczba;
}

void pomin_reszte_linii(std::streambuf& wejscie) {
    for (int c = wejscie.sgetc(); c != Znaki::eof(); c = wejscie.snextc()) {
        if (c == '\n') {
            wejscie.sbumpc();
            return;
        }
    }
}
