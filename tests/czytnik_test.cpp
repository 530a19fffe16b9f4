// The number reader: its rules case by case, numbers of a million digits, decimals that
// rounding twice would misread (tests/dane/podwojne_zaokraglenie.txt), and, where the
// standard library is libstdc++, the same reads as libstdc++'s formatted extraction on
// random token streams: the same results, the same values, stopping at the same place.
#include "bity.h"
#include "czytnik.h"
#include "cyfry_dokladnie.h"
#include "dane.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

std::ostream& operator<<(std::ostream& os, Odczyt o) {
    const char* nazwy[] = {"liczba", "poza_zakresem", "nie_liczba", "sklejona", "koniec_wejscia"};
    return os << nazwy[static_cast<int>(o)];
}

namespace {

// The exact decimal expansion of m * 2^p, m > 0, as "digits" or "digits.digits".
std::string dokladnie(std::uint64_t m, int p) {
    std::string cyfry = cyfry_dokladnie(m, p);
    if (p >= 0) return cyfry;
    const std::size_t miejsca = static_cast<std::size_t>(-p);
    if (cyfry.size() <= miejsca) cyfry.insert(0, miejsca - cyfry.size() + 1, '0');
    return cyfry.insert(cyfry.size() - miejsca, ".");
}

// The exact midpoint between a positive finite double x and the next one up.
std::string polowa_w_gore(double x) {
    int wykladnik;
    const double znaczaca = std::frexp(x, &wykladnik);  // x = znaczaca * 2^wykladnik
    const int p = x == 0 ? -1074 : std::max(wykladnik - 53, -1074);  // the place of x's last bit
    const auto m = static_cast<std::uint64_t>(std::ldexp(znaczaca, wykladnik - p));
    return dokladnie(2 * m + 1, p - 1);
}

enum Rodzaj { calkowita, rzeczywista };

struct Przypadek {
    std::string wejscie;
    Rodzaj rodzaj;
    Odczyt wynik;
    double wartosc;      // when read: an int as a double, a double to its last bit
    std::string reszta;  // what the read leaves
};

std::string zera(std::size_t n) { return std::string(n, '0'); }

// The digits of a decimal number without its point.
std::string bez_kropki(std::string liczba) { return liczba.erase(liczba.find('.'), 1); }

const double po_jedynce = std::nextafter(1.0, 2.0);
const double najmniejsza = std::numeric_limits<double>::denorm_min();

const std::vector<Przypadek> przypadki = {
    // Whole numbers: slot numbers and menu choices.
    {"42", calkowita, Odczyt::liczba, 42, ""},                       // digits to the end
    {" \t\n\v\f\r7 x", calkowita, Odczyt::liczba, 7, " x"},           // every white space skipped
    {"+5", calkowita, Odczyt::liczba, 5, ""},                         // a plus sign
    {"-0", calkowita, Odczyt::liczba, 0, ""},                         // minus zero
    {"007", calkowita, Odczyt::liczba, 7, ""},                        // leading zeros
    {"3 x", calkowita, Odczyt::liczba, 3, " x"},                      // a blank ends a number
    {"3\r\n", calkowita, Odczyt::liczba, 3, "\r\n"},                  // and so does a line end
    {"3\f", calkowita, Odczyt::liczba, 3, "\f"},                      // or any other white space
    // A number glued to what cannot follow one: the word is not that number, and the
    // read stops where the number did.
    {"3abc", calkowita, Odczyt::sklejona, 0, "abc"},                  // a letter
    {"3.5", calkowita, Odczyt::sklejona, 0, ".5"},                    // a point
    {"3,5", calkowita, Odczyt::sklejona, 0, ",5"},                    // a comma
    {"0x5", calkowita, Odczyt::sklejona, 0, "x5"},                    // no hexadecimal
    {"3e2", calkowita, Odczyt::sklejona, 0, "e2"},                    // no exponent
    {"1e400", calkowita, Odczyt::sklejona, 0, "e400"},                // nor a part's exponent
    {"123456789,123", calkowita, Odczyt::sklejona, 0, ",123"},        // a part's comma
    {"3\xff", calkowita, Odczyt::sklejona, 0, "\xff"},                // a byte above ASCII
    {"99999999999x 2", calkowita, Odczyt::sklejona, 0, "x 2"},        // glued before too large
    {zera(100000) + "1x", calkowita, Odczyt::sklejona, 0, "x"},       // a long word
    {"2147483647", calkowita, Odczyt::liczba, INT_MAX, ""},           // the largest int
    {"-2147483648", calkowita, Odczyt::liczba, INT_MIN, ""},          // the least int
    {"2147483648 1", calkowita, Odczyt::poza_zakresem, 0, " 1"},      // one past it
    {"-2147483649 1", calkowita, Odczyt::poza_zakresem, 0, " 1"},     // one below
    {"99999999999999999999999 2", calkowita, Odczyt::poza_zakresem, 0, " 2"},  // read whole
    {zera(100000) + "1 2", calkowita, Odczyt::liczba, 1, " 2"},       // zeros past any width
    {"abc 7", calkowita, Odczyt::nie_liczba, 0, "abc 7"},             // a word: nothing taken
    {"- 7", calkowita, Odczyt::nie_liczba, 0, " 7"},                  // a lone sign is taken
    {"+-1", calkowita, Odczyt::nie_liczba, 0, "-1"},                  // two signs
    {"", calkowita, Odczyt::koniec_wejscia, 0, ""},                   // nothing at all
    {" \n ", calkowita, Odczyt::koniec_wejscia, 0, ""},               // white space to the end
    {"-", calkowita, Odczyt::koniec_wejscia, 0, ""},                  // a sign cut off by the end

    // Parts.
    {"1.5", rzeczywista, Odczyt::liczba, 1.5, ""},                     // a fraction
    {"-2.25e1 ", rzeczywista, Odczyt::liczba, -22.5, " "},             // an exponent
    {"+.5", rzeczywista, Odczyt::liczba, 0.5, ""},                     // no integer digits
    {"5.", rzeczywista, Odczyt::liczba, 5, ""},                        // no fraction digits
    {"5.e1", rzeczywista, Odczyt::liczba, 50, ""},                     // neither, then an exponent
    {"1E+2 x", rzeczywista, Odczyt::liczba, 100, " x"},                // capital E, signed exponent
    {"25e-2", rzeczywista, Odczyt::liczba, 0.25, ""},                  // a negative exponent
    {"1.5\t", rzeczywista, Odczyt::liczba, 1.5, "\t"},                 // a tab ends it
    {"1.5\r\n", rzeczywista, Odczyt::liczba, 1.5, "\r\n"},             // so does a line end
    {"1E+2x", rzeczywista, Odczyt::sklejona, 0, "x"},                  // a letter glued to it
    {"1.5.3", rzeczywista, Odczyt::sklejona, 0, ".3"},                 // a second point
    // The decimal comma, as Polish writes it, beside the point rows it mirrors.
    {"3,5", rzeczywista, Odczyt::liczba, 3.5, ""},                     // a fraction
    {"-0,25e2 ", rzeczywista, Odczyt::liczba, -25, " "},               // an exponent
    {"+,5", rzeczywista, Odczyt::liczba, 0.5, ""},                     // no integer digits
    {"3, 4", rzeczywista, Odczyt::liczba, 3, " 4"},                    // no fraction digits
    {"5,e1", rzeczywista, Odczyt::liczba, 50, ""},                     // neither, then an exponent
    {"0,1", rzeczywista, Odczyt::liczba, 0.1, ""},                     // the nearest double, as for 0.1
    {"123456789,123", rzeczywista, Odczyt::liczba, 123456789.123, ""},  // a menu's glued word, a part
    // Glued parts: the word is not a number.
    {"1,2,3", rzeczywista, Odczyt::sklejona, 0, ",3"},                 // a second comma
    {"1,2.3", rzeczywista, Odczyt::sklejona, 0, ".3"},                 // a point after a comma
    {"1.2,3", rzeczywista, Odczyt::sklejona, 0, ",3"},                 // a comma after a point
    {"3,5+4j", rzeczywista, Odczyt::sklejona, 0, "+4j"},               // a complex number in one word
    {"3x", rzeczywista, Odczyt::sklejona, 0, "x"},                     // a letter
    {"1e5,3", rzeczywista, Odczyt::sklejona, 0, ",3"},                 // a comma after the exponent
    {"1e5.3", rzeczywista, Odczyt::sklejona, 0, ".3"},                 // a point after the exponent
    {"1e5e3", rzeczywista, Odczyt::sklejona, 0, "e3"},                 // a second exponent
    {"1-2", rzeczywista, Odczyt::sklejona, 0, "-2"},                   // a sign inside
    {"0x5", rzeczywista, Odczyt::sklejona, 0, "x5"},                   // no hexadecimal
    {"1e400x", rzeczywista, Odczyt::sklejona, 0, "x"},                 // glued before too large
    {"1" + zera(1000000) + "x", rzeczywista, Odczyt::sklejona, 0, "x"},  // a long word
    {"-0", rzeczywista, Odczyt::liczba, -0.0, ""},                     // a signed zero
    {"00000.000001e6", rzeczywista, Odczyt::liczba, 1, ""},            // zeros on both sides
    {"0e999999999999999999999", rzeczywista, Odczyt::liczba, 0, ""},   // zero times anything
    {"inf", rzeczywista, Odczyt::nie_liczba, 0, "inf"},                // no infinity
    {"nan", rzeczywista, Odczyt::nie_liczba, 0, "nan"},                // no NaN
    {"-inf", rzeczywista, Odczyt::nie_liczba, 0, "inf"},               // the sign is taken
    {"1e x", rzeczywista, Odczyt::nie_liczba, 0, " x"},                // an exponent without digits
    {"1e+ 2", rzeczywista, Odczyt::nie_liczba, 0, " 2"},               // a signed one
    {"1ee", rzeczywista, Odczyt::nie_liczba, 0, "e"},                  // e twice
    {"1e.5", rzeczywista, Odczyt::nie_liczba, 0, ".5"},                // e, then a point
    {". 1", rzeczywista, Odczyt::nie_liczba, 0, " 1"},                 // a lone point
    {", 1", rzeczywista, Odczyt::nie_liczba, 0, " 1"},                 // a lone comma
    {"1e,5", rzeczywista, Odczyt::nie_liczba, 0, ",5"},                // e, then a comma
    {".e5", rzeczywista, Odczyt::nie_liczba, 0, "e5"},                 // e after no digit stays
    {"e5", rzeczywista, Odczyt::nie_liczba, 0, "e5"},                  // e first
    {"1e", rzeczywista, Odczyt::koniec_wejscia, 0, ""},                // cut off after e
    {"1e-", rzeczywista, Odczyt::koniec_wejscia, 0, ""},               // cut off after its sign
    {".", rzeczywista, Odczyt::koniec_wejscia, 0, ""},                 // a point, then the end
    {"-,", rzeczywista, Odczyt::koniec_wejscia, 0, ""},                // a sign and a comma, then the end
    {"-", rzeczywista, Odczyt::koniec_wejscia, 0, ""},                 // a sign, then the end
    {"1e400 1", rzeczywista, Odczyt::poza_zakresem, 0, " 1"},          // rounds to infinity
    {"-1e400", rzeczywista, Odczyt::poza_zakresem, 0, ""},             // so at the end of input too
    {"1e99999999999999999999999", rzeczywista, Odczyt::poza_zakresem, 0, ""},  // a huge exponent
    {"1" + zera(400), rzeczywista, Odczyt::poza_zakresem, 0, ""},      // a huge integer
    {"1.7976931348623157e308", rzeczywista, Odczyt::liczba, DBL_MAX, ""},  // the largest double
    {"1.7976931348623158e308", rzeczywista, Odczyt::liczba, DBL_MAX, ""},  // under the midpoint
    {polowa_w_gore(DBL_MAX), rzeczywista, Odczyt::poza_zakresem, 0, ""},   // the midpoint: to even
    {"1e-400", rzeczywista, Odczyt::liczba, 0, ""},                    // rounds to zero
    {"-1e-400", rzeczywista, Odczyt::liczba, -0.0, ""},                // to a signed zero
    {"1e-99999999999999999999999", rzeczywista, Odczyt::liczba, 0, ""},  // a huge negative exponent
    {"4e-320", rzeczywista, Odczyt::liczba, 4e-320, ""},               // a subnormal
    {polowa_w_gore(0), rzeczywista, Odczyt::liczba, 0, ""},            // half the least: to even
    {polowa_w_gore(0) + zera(800) + "1", rzeczywista, Odczyt::liczba, najmniejsza, ""},  // above it
    {"9007199254740993", rzeczywista, Odczyt::liczba, 9007199254740992.0, ""},  // a tie, down to even
    {"9007199254740995", rzeczywista, Odczyt::liczba, 9007199254740996.0, ""},  // a tie, up to even
    {"9007199254740993." + zera(1000) + "1", rzeczywista, Odczyt::liczba, 9007199254740994.0, ""},
    // The tie 18014398509482010 between 18014398509482008 and ...012 in 16 digits and 784
    // zeros, then a 1 past the 800th digit: above the tie, so up. The conversion's short
    // way, which would see the 16 digits alone, must not take it.
    {"1.801439850948201" + zera(784) + "1e16", rzeczywista, Odczyt::liczba, 18014398509482012.0, ""},
    // The midpoint between 1 and the next double, then a 1 as the 800th and as the 801st
    // significant digit: kept among the digits, or only as the flag for what follows.
    {polowa_w_gore(1), rzeczywista, Odczyt::liczba, 1, ""},
    {polowa_w_gore(1) + zera(800 - 55) + "1", rzeczywista, Odczyt::liczba, po_jedynce, ""},
    {polowa_w_gore(1) + zera(800 - 54) + "1", rzeczywista, Odczyt::liczba, po_jedynce, ""},
    {polowa_w_gore(1) + zera(2000000), rzeczywista, Odczyt::liczba, 1, ""},  // zeros do not count
    // Numbers of a million digits: only the digest is kept.
    {"0." + zera(1000000) + "1e1000005", rzeczywista, Odczyt::liczba, 10000, ""},
    {"1" + zera(1000000) + "e-1000000 x", rzeczywista, Odczyt::liczba, 1, " x"},
    {"-0." + zera(1000000) + bez_kropki(polowa_w_gore(1)) + "e1000001", rzeczywista, Odczyt::liczba, -1, ""},
    {"-" + std::string(1000000, '3') + "e-1000000", rzeczywista, Odczyt::liczba, -1.0 / 3, ""},
};

// Reads one number from the case's input and checks the result, the value, the rest.
void sprawdz(const Przypadek& p) {
    std::stringbuf bufor(p.wejscie);
    const std::string opis = p.wejscie.size() < 100 ? p.wejscie : p.wejscie.substr(0, 60) + "...";
    int k = -12345;
    double x = -12345;
    const Odczyt wynik = p.rodzaj == calkowita ? czytaj_calkowita(bufor, k) : czytaj_rzeczywista(bufor, x);
    EXPECT_EQ(wynik, p.wynik) << opis;
    const double przeczytana = p.rodzaj == calkowita ? k : x;
    if (wynik == Odczyt::liczba)
        EXPECT_EQ(bity(przeczytana), bity(p.wartosc)) << opis << ": " << std::hexfloat << przeczytana;
    else
        EXPECT_EQ(przeczytana, -12345) << opis << ": a value stored though not read";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(&bufor), {}), p.reszta) << opis;
}

TEST(Czytnik, Reguly) {
    for (const Przypadek& p : przypadki) sprawdz(p);
}

// Decimals m * 10^e with m <= 2^53 and e <= 22, whose double rounded once differs from
// the one reached through the x87's 64 bits (as libstdc++'s from_chars, built for the
// x87, reads them on 32-bit x86): each just above or below a midpoint, which 64 bits
// round onto, and the tie then goes the wrong way. tools/podwojne_zaokraglenie.py writes
// them with their exact doubles.
TEST(Czytnik, JednoZaokraglenie) {
    const dane::Plik plik = dane::czytaj("podwojne_zaokraglenie.txt", 2);
    ASSERT_EQ(plik.blad, "");
    for (const dane::Przypadek& w : plik.przypadki) {
        Przypadek p{w.pola[0], rzeczywista, Odczyt::liczba, 0, ""};
        ASSERT_TRUE(dane::liczba(w.pola[1], p.wartosc)) << w.gdzie << ": not a row of decimal double";
        SCOPED_TRACE(w.gdzie);
        sprawdz(p);
    }
}

TEST(Czytnik, ResztaLinii) {
    std::stringbuf bufor("a b\r\nc");
    pomin_reszte_linii(bufor);  // the line, CR and LF too
    EXPECT_EQ(bufor.sgetc(), 'c');
    pomin_reszte_linii(bufor);  // the last line, with no line end
    EXPECT_EQ(bufor.sgetc(), std::char_traits<char>::eof());
}

#if defined(__GLIBCXX__)
// The reference: one read by libstdc++'s formatted extraction, told in the reader's terms
// (a failed read left at the type's limit is out of range), then the rule that a number
// ends at white space or the end of input: where >> stopped at any other character after
// a number, the word is not a number. x is stored only when read.
template <class T>
Odczyt jak_strumien(std::istream& wejscie, T& x) {
    T przeczytana{};
    Odczyt wynik;
    if (wejscie >> przeczytana) {
        wynik = Odczyt::liczba;
    } else if (przeczytana == std::numeric_limits<T>::max() || przeczytana == std::numeric_limits<T>::lowest()) {
        wynik = Odczyt::poza_zakresem;
    } else {
        wynik = wejscie.eof() ? Odczyt::koniec_wejscia : Odczyt::nie_liczba;
    }
    wejscie.clear();
    if (wynik == Odczyt::liczba || wynik == Odczyt::poza_zakresem) {
        const int nastepny = wejscie.peek();
        wejscie.clear();  // peek at the end sets eofbit
        if (nastepny != std::char_traits<char>::eof() && !std::isspace(nastepny)) wynik = Odczyt::sklejona;
    }
    if (wynik == Odczyt::liczba) x = przeczytana;
    return wynik;
}

// A random stream of what makes or breaks numbers: digits short and long, runs of
// zeros, signs, points and commas, e and E, exponents, letters, white space of every kind, bytes
// above ASCII, and exact midpoints between doubles, bare or followed by far digits.
std::string losowy_strumien(std::mt19937_64& los) {
    static const char* const krotkie[] = {"+", "-", ".", ",", "e", "E", "x", "a", "i", "n", "f", "inf", "nan",
                                          "0x", " ", "\t", "\n", "\r\n", "\v", "\f", "   ", "\xff"};
    auto cyfry = [&](std::size_t n, bool jedna) {
        std::string c(n, static_cast<char>('0' + los() % 10));
        if (!jedna) for (char& z : c) z = static_cast<char>('0' + los() % 10);
        return c;
    };
    static const char* const biale[] = {" ", "\t", "\n", "\r\n", "\v", "\f"};
    std::string strumien;
    for (int i = 0, n = 1 + static_cast<int>(los() % 12); i < n; ++i) {
        // Half the tokens stand apart, so that whole numbers are read as often as glued ones.
        if (i > 0 && los() % 2) strumien += biale[los() % (sizeof biale / sizeof *biale)];
        const unsigned r = static_cast<unsigned>(los() % 100);
        if (r < 30) {
            strumien += cyfry(1 + los() % 4, false);
        } else if (r < 36) {
            strumien += zera(1 + static_cast<std::size_t>(los() % 30));
        } else if (r < 40) {  // a long run: one digit, any digits, or zeros
            const std::size_t dlugosc = 700 + static_cast<std::size_t>(los() % 1500);
            strumien += los() % 3 ? cyfry(dlugosc, los() % 2) : zera(dlugosc);
        } else if (r < 46) {  // a midpoint of a double of any exponent, and what may follow it
            strumien += polowa_w_gore(z_bitow(los() % 0x7FEFFFFFFFFFFFFF));
            const unsigned dalej = static_cast<unsigned>(los() % 4);
            if (dalej == 1) strumien += zera(static_cast<std::size_t>(los() % 1000)) + "1";
            if (dalej == 2) strumien.pop_back();  // just under the midpoint
        } else if (r < 52) {  // an exponent with a sign or not, short or huge
            strumien += "eE"[los() % 2];
            const unsigned znak = static_cast<unsigned>(los() % 3);  // +, - or none
            if (znak < 2) strumien += "+-"[znak];
            strumien += cyfry(1 + (los() % 4 ? los() % 4 : los() % 25), false);
        } else {
            strumien += krotkie[los() % (sizeof krotkie / sizeof *krotkie)];
        }
    }
    return strumien;
}

// libstdc++'s >> knows no decimal comma. In a part the reader takes ',' exactly as '.',
// and a whole number stops at either, so the reference reads the same text with every
// comma made a point, and must agree with the reader read for read: result, value,
// and the place where the read stopped.
TEST(Czytnik, JakFormatowaneWczytywanieLibstdcxx) {
    std::mt19937_64 los(20261216);
    long porownane = 0;
    long wedlug_wyniku[5] = {};  // how many reads ended each way
    for (int n = 0; n < 300000; ++n) {
        const std::string tekst = losowy_strumien(los);
        std::string z_kropkami = tekst;
        for (char& z : z_kropkami)
            if (z == ',') z = '.';
        std::istringstream strumien(z_kropkami);
        std::stringbuf bufor(tekst);
        auto miejsce = [](std::streambuf& b) { return b.pubseekoff(0, std::ios_base::cur, std::ios_base::in); };
        for (int odczyt = 0; odczyt < 40; ++odczyt) {
            const bool calkowita = los() % 2;
            int k1 = -7, k2 = -7;
            double x1 = -7, x2 = -7;
            const Odczyt oczekiwany = calkowita ? jak_strumien(strumien, k1) : jak_strumien(strumien, x1);
            const Odczyt wynik = calkowita ? czytaj_calkowita(bufor, k2) : czytaj_rzeczywista(bufor, x2);
            ++porownane;
            ++wedlug_wyniku[static_cast<int>(wynik)];
            ASSERT_EQ(wynik, oczekiwany) << "read " << odczyt << (calkowita ? " (int)" : " (double)") << " of: " << tekst;
            ASSERT_EQ(k2, k1) << "read " << odczyt << " of: " << tekst;
            ASSERT_EQ(bity(x2), bity(x1)) << "read " << odczyt << " of: " << tekst;
            ASSERT_EQ(miejsce(bufor), miejsce(*strumien.rdbuf())) << "read " << odczyt << " of: " << tekst;
            if (wynik == Odczyt::koniec_wejscia) break;
            if (wynik != Odczyt::liczba && los() % 2) {  // as the dialogue drops a line after an error
                strumien.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
                strumien.clear();
                pomin_reszte_linii(bufor);
                ASSERT_EQ(miejsce(bufor), miejsce(*strumien.rdbuf())) << "dropping a line of: " << tekst;
            }
        }
    }
    std::cout << "compared reads: " << porownane << ";";
    for (int w = 0; w < 5; ++w) std::cout << " " << static_cast<Odczyt>(w) << " " << wedlug_wyniku[w];
    std::cout << "\n";
    RecordProperty("porownane_odczyty", static_cast<int>(porownane));
}
#endif

}  // namespace
