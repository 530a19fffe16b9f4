#include "czytnik.h"

#include <cstdint>
#include <limits>

#include "dziesietne.h"

namespace {

using Znaki = std::streambuf::traits_type;

// Whether c, a character or the end of input, is white space in the C locale.
bool bialy(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether c, a character or the end of input, is a decimal digit.
bool cyfra(int c) { return c >= '0' && c <= '9'; }

// What a read that found no number, or only the start of one, ends with.
Odczyt bez_liczby(int c) { return c == Znaki::eof() ? Odczyt::koniec_wejscia : Odczyt::nie_liczba; }

// Whether c, the character after a number, is glued to it: a number ends at white space
// or the end of input.
bool sklejony(int c) { return !bialy(c) && c != Znaki::eof(); }

// Skips white space; returns the next character, still unread, or the end of input.
int pomin_biale(std::streambuf& wejscie) {
    int c = wejscie.sgetc();
    while (bialy(c)) c = wejscie.snextc();
    return c;
}

// Where the decimal exponent stops counting. Far beyond the range of doubles, and out
// of reach of the digits that move it: no input is 10^18 characters long.
constexpr std::int64_t najdalszy_wykladnik = 1'000'000'000'000'000'000;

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
    if (sklejony(c)) return Odczyt::sklejona;
    if (modul > granica) return Odczyt::poza_zakresem;
    wartosc = static_cast<int>(ujemna ? -static_cast<std::int64_t>(modul) : static_cast<std::int64_t>(modul));
    return Odczyt::liczba;
}

Odczyt czytaj_rzeczywista(std::streambuf& wejscie, double& wartosc) {
    int c = pomin_biale(wejscie);
    const bool ujemna = c == '-';
    if (ujemna || c == '+') c = wejscie.snextc();

    // The digits: value = 0.d1d2... * 10^wykladnik, d1 the first nonzero. Past
    // dziesietne::najwiecej_cyfr of them a digit can only tell whether the number lies
    // above the prefix kept, and one flag keeps that (dziesietne.h says why it is enough).
    char cyfry[dziesietne::najwiecej_cyfr];
    char* p = cyfry;
    char* const koniec_cyfr = cyfry + dziesietne::najwiecej_cyfr;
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
    if (sklejony(c)) return Odczyt::sklejona;

    // Any exponent the digest carries, within 2 * 10^18, is the conversion's to judge.
    const double x = dziesietne::najblizsza(cyfry, static_cast<int>(p - cyfry), dalsze_niezerowe, wykladnik);
    if (x > std::numeric_limits<double>::max()) return Odczyt::poza_zakresem;
    wartosc = ujemna ? -x : x;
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
