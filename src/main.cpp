// zespolone: a console calculator for complex numbers kept in ten numbered slots.
//
// Every turn prints the whole table and a seven-entry menu, reads a choice and runs
// one operation. Anything the user types that cannot be used is answered with a
// message; the table never changes on a failed operation.

#include <cfenv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "arytmetyka.h"
#include "czytnik.h"
#include "konsola.h"
#include "postac.h"
#include "wiersz.h"

// ---------------------------------------------------------------- register table

constexpr int liczba_miejsc = 10;

// Ten slots, all 0 + 0j at start (static storage), indexed by the slot number typed.
Zespolona Tab[liczba_miejsc];

// The table as last printed: each row with the slot value it was formatted from. A
// turn changes at most one slot, and formatting a row costs far more than comparing it.
struct WydrukowanaTabela {
    Zespolona z[liczba_miejsc];
    char wiersz[liczba_miejsc][najdluzszy_wiersz];
    int dlugosc[liczba_miejsc];
    char calosc[liczba_miejsc * najdluzszy_wiersz];  // the ten rows, ready for one write
    std::size_t dlugosc_calosci = 0;
};
WydrukowanaTabela wydrukowana;

// Writes the ten rows of Tab, slot 0 first, each exactly as
// printf("%7.3lf%+7.3lfj\n", re, im) prints it, in one write.
void drukowanie() {
    const bool pierwszy_raz = wydrukowana.dlugosc_calosci == 0;
    bool zmiana = pierwszy_raz;
    for (int k = 0; k < liczba_miejsc; ++k) {
        if (!pierwszy_raz && std::memcmp(&wydrukowana.z[k], &Tab[k], sizeof(Zespolona)) == 0) continue;
        wydrukowana.dlugosc[k] = wiersz_tabeli(wydrukowana.wiersz[k], Tab[k]);
        wydrukowana.z[k] = Tab[k];
        zmiana = true;
    }
    if (zmiana) {
        wydrukowana.dlugosc_calosci = 0;
        for (int k = 0; k < liczba_miejsc; ++k) {
            std::memcpy(wydrukowana.calosc + wydrukowana.dlugosc_calosci, wydrukowana.wiersz[k],
                        static_cast<std::size_t>(wydrukowana.dlugosc[k]));
            wydrukowana.dlugosc_calosci += static_cast<std::size_t>(wydrukowana.dlugosc[k]);
        }
    }
    std::fwrite(wydrukowana.calosc, 1, wydrukowana.dlugosc_calosci, stdout);
}

// ---------------------------------------------------------------- console

// Standard input's buffer, as the console layer set it up; every number is read from it.
std::streambuf& wejscie() { return *std::cin.rdbuf(); }

// Writes a text of the program, its line end included, straight into the buffer of
// std::cout, which is standard output's own: it lands after the rows already written.
void pisz(std::string_view tekst) {
    std::cout.rdbuf()->sputn(tekst.data(), static_cast<std::streamsize>(tekst.size()));
}

// How a turn ended; everything but gotowe has a message or ends the run.
enum class Wynik {
    gotowe,
    zly_wybor,         // an integer that names no menu entry
    wybor_nie_liczba,  // something at the menu that is not a number
    zly_numer,         // a slot number outside 0 to 9, or a word that is no whole number
    nie_liczba,        // a slot number or part that is not a number
    za_duza,           // a part that rounds to infinity
    dzielenie_przez_zero,
    koniec,            // the end entry
    koniec_wejscia,
};

// Writes the prompt (a line), then reads a slot number into k and checks it at once.
Wynik zapytaj_o_miejsce(std::string_view pytanie, int& k) {
    pisz(pytanie);
    switch (czytaj_calkowita(wejscie(), k)) {
    case Odczyt::liczba: return 0 <= k && k < liczba_miejsc ? Wynik::gotowe : Wynik::zly_numer;
    case Odczyt::poza_zakresem:
    case Odczyt::sklejona: return Wynik::zly_numer;  // 3.5 is no slot
    case Odczyt::nie_liczba: return Wynik::nie_liczba;
    case Odczyt::koniec_wejscia: break;
    }
    return Wynik::koniec_wejscia;
}

// Writes the prompt (a line), then reads a real or imaginary part into x.
Wynik zapytaj_o_czesc(std::string_view pytanie, double& x) {
    pisz(pytanie);
    switch (czytaj_rzeczywista(wejscie(), x)) {
    case Odczyt::liczba: return Wynik::gotowe;
    case Odczyt::poza_zakresem: return Wynik::za_duza;
    case Odczyt::nie_liczba:
    case Odczyt::sklejona: return Wynik::nie_liczba;
    case Odczyt::koniec_wejscia: break;
    }
    return Wynik::koniec_wejscia;
}

// Asks for the three slots of a two-operand operation: first, second, result.
Wynik zapytaj_o_trzy_miejsca(std::string_view o_pierwsza, std::string_view o_druga,
                             int& pierwsza, int& druga, int& wynik) {
    Wynik w = zapytaj_o_miejsce(o_pierwsza, pierwsza);
    if (w == Wynik::gotowe) w = zapytaj_o_miejsce(o_druga, druga);
    if (w == Wynik::gotowe) w = zapytaj_o_miejsce("Gdzie zapisac wynik:\n", wynik);
    return w;
}

// ---------------------------------------------------------------- operations

// Entry 1: enters a complex number into a slot, both parts or nothing.
Wynik wprowadzanie() {
    int k = 0;
    double re = 0, im = 0;
    Wynik w = zapytaj_o_miejsce("Podaj miejsce do wpisania\n", k);
    if (w == Wynik::gotowe) w = zapytaj_o_czesc("Podaj czesc rzeczywista\n", re);
    if (w == Wynik::gotowe) w = zapytaj_o_czesc("Podaj czesc urojona\n", im);
    if (w == Wynik::gotowe) Tab[k] = {re, im};
    return w;
}

// Entry 2: stores the sum of two slots in a third.
Wynik dodawanie() {
    int x = 0, y = 0, wynik = 0;
    Wynik w = zapytaj_o_trzy_miejsca("Ktora liczbe dodac:\n", "Do ktorej liczby dodac:\n", x, y, wynik);
    if (w == Wynik::gotowe) Tab[wynik] = suma(Tab[x], Tab[y]);
    return w;
}

// Entry 3: stores the difference of two slots in a third; the first is subtracted from.
Wynik odejmowanie() {
    int x = 0, y = 0, wynik = 0;
    Wynik w = zapytaj_o_trzy_miejsca("Od ktorej liczby odjac:\n", "Ktora liczbe odjac:\n", x, y, wynik);
    if (w == Wynik::gotowe) Tab[wynik] = roznica(Tab[x], Tab[y]);
    return w;
}

// Entry 4: stores the product of two slots in a third.
Wynik mnozenie() {
    int x = 0, y = 0, wynik = 0;
    Wynik w = zapytaj_o_trzy_miejsca("Ktora liczbe pomnozyc:\n", "Przez ktora liczbe pomnozyc:\n", x, y, wynik);
    if (w == Wynik::gotowe) Tab[wynik] = iloczyn(Tab[x], Tab[y]);
    return w;
}

// Entry 5: stores the quotient of two slots in a third; refuses a zero divisor.
Wynik dzielenie() {
    int x = 0, y = 0, wynik = 0;
    Wynik w = zapytaj_o_trzy_miejsca("Ktora liczbe podzielic:\n", "Przez ktora liczbe podzielic:\n", x, y, wynik);
    if (w != Wynik::gotowe) return w;
    if (Tab[y].re == 0 && Tab[y].im == 0) return Wynik::dzielenie_przez_zero;
    Tab[wynik] = iloraz(Tab[x], Tab[y]);
    return Wynik::gotowe;
}

// Entry 6: writes a slot in exponential form, modulus and argument in radians.
Wynik wydruk() {
    int k = 0;
    Wynik w = zapytaj_o_miejsce("Ktora liczbe wypisac:\n", k);
    if (w != Wynik::gotowe) return w;
    char wiersz[najdluzszy_wiersz];
    const int dlugosc = wiersz_wykladniczy(wiersz, modul(Tab[k]), argument(Tab[k]));
    std::fwrite(wiersz, 1, static_cast<std::size_t>(dlugosc), stdout);
    return w;
}

// ---------------------------------------------------------------- menu loop

constexpr std::string_view menu =
    "1. Wprowadzanie liczb\n"
    "2. Dodawanie liczb\n"
    "3. Odejmowanie liczb\n"
    "4. Mnozenie liczb\n"
    "5. Dzielenie liczb\n"
    "6. Wynik w postaci wykladniczej\n"
    "7. Koniec\n";

// Reads the menu choice; an integer too large for an int names no entry either.
Wynik czytaj_wybor(int& wybor) {
    switch (czytaj_calkowita(wejscie(), wybor)) {
    case Odczyt::liczba: return Wynik::gotowe;
    case Odczyt::poza_zakresem: wybor = 0; return Wynik::gotowe;
    case Odczyt::nie_liczba:
    case Odczyt::sklejona: return Wynik::wybor_nie_liczba;
    case Odczyt::koniec_wejscia: break;
    }
    return Wynik::koniec_wejscia;
}

// Discards what is left of the line: answers to questions that will not be asked now.
void odrzuc_reszte_linii() { pomin_reszte_linii(wejscie()); }

// Writes the message for a failed turn, dropping the rest of the line where it says so.
void zglos(Wynik w) {
    switch (w) {
    case Wynik::zly_wybor: pisz("Blad\n"); break;
    case Wynik::wybor_nie_liczba: pisz("Blad\n"); odrzuc_reszte_linii(); break;
    case Wynik::zly_numer:
        pisz("Blad: numer miejsca musi byc od 0 do 9\n");
        odrzuc_reszte_linii();
        break;
    case Wynik::nie_liczba: pisz("Blad: to nie jest liczba\n"); odrzuc_reszte_linii(); break;
    case Wynik::za_duza: pisz("Blad: liczba jest za duza\n"); odrzuc_reszte_linii(); break;
    case Wynik::dzielenie_przez_zero: pisz("Blad: dzielenie przez zero\n"); break;
    case Wynik::gotowe:
    case Wynik::koniec:
    case Wynik::koniec_wejscia: break;
    }
}

// Runs turns until the end entry, the end of input or a failed write; returns the exit
// status: 1 when standard output could not be written, and then PAUSE is not run.
int main() {
    // The arithmetic needs the default floating-point environment, subnormals kept; a
    // program linked with -ffast-math or -funsafe-math-optimizations starts with them
    // flushed to zero (crtfastmath.o sets x86's MXCSR so), whatever the headers say.
    std::fesetenv(FE_DFL_ENV);
    przygotuj_konsole();
    Wynik wynik = Wynik::gotowe;
    while (wynik != Wynik::koniec && wynik != Wynik::koniec_wejscia && wyjscie_dziala()) {
        drukowanie();
        pisz(menu);
        int wybor = 0;
        wynik = czytaj_wybor(wybor);
        if (wynik == Wynik::gotowe) {
            switch (wybor) {
            case 1: wynik = wprowadzanie(); break;
            case 2: wynik = dodawanie(); break;
            case 3: wynik = odejmowanie(); break;
            case 4: wynik = mnozenie(); break;
            case 5: wynik = dzielenie(); break;
            case 6: wynik = wydruk(); break;
            case 7: wynik = Wynik::koniec; break;
            default: wynik = Wynik::zly_wybor; break;
            }
        }
        zglos(wynik);
    }
    if (!oproznij_wyjscie()) {
        zglos_blad_wyjscia();
        return 1;
    }
    if (wynik == Wynik::koniec) pauza_na_koniec();
    return 0;
}
