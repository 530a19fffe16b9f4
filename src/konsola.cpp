#include "konsola.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "strumien.h"

#ifndef _WIN32
#include "terminal.h"
#endif

namespace {

#ifndef _WIN32
// Whether lines are read by the program's own editor (terminal.h): set once at start.
bool przez_edytor = false;
#endif

// Standard input for std::cin. Output is flushed only when the buffer runs dry, so a
// person at a terminal sees every prompt before typing, while a script that pipes its
// input in gets the answers in large blocks instead of one write per line. At a
// terminal that can edit, the buffer gets one line at a time from the editor, which
// flushes output before it waits for a key, and only once every key that was waiting
// is taken. The end of input is final: a terminal is not asked again after Ctrl-D. Nor
// is anything read once output has failed: the program is about to stop, and must not
// wait for input. The bytes stay where they were read (strumien.h's buffer, or the
// editor's line): nothing is copied.
class WejscieOprozniajaceWyjscie : public std::streambuf {
    bool skonczone = false;

    int_type underflow() override {
        if (skonczone) return traits_type::eof();
        char* poczatek = wczytane.bajty;
        std::size_t ile = 0;
#ifndef _WIN32
        if (przez_edytor) {
            if (wyjscie_dziala()) poczatek = czytaj_linie(ile);
        } else
#endif
        if (oproznij_wyjscie()) {
            ile = wczytaj_wejscie();
        }
        if (ile == 0) {
            skonczone = true;
            return traits_type::eof();
        }
        setg(poczatek, poczatek, poczatek + ile);
        return traits_type::to_int_type(poczatek[0]);
    }
};

WejscieOprozniajaceWyjscie wejscie_programu;

char bufor_wyjscia[1 << 16];  // setvbuf needs the buffer itself to use its size

}  // namespace

void przygotuj_konsole() {
    // Output waits in a large buffer of its own until a read has to wait; a terminal
    // still sees every prompt in time, since that read flushes it.
    std::setvbuf(stdout, bufor_wyjscia, _IOFBF, sizeof bufor_wyjscia);
    std::cin.rdbuf(&wejscie_programu);
    std::cin.tie(nullptr);  // the buffer above flushes when, and only when, it must wait
#ifndef _WIN32
    przez_edytor = wlacz_edytor();
#endif
}

void zglos_blad_wyjscia() { std::fputs("Blad: nie mozna pisac na standardowe wyjscie\n", stderr); }

void pauza_na_koniec() {
#ifdef _WIN32
    std::system("PAUSE");
#else
    // There is no PAUSE command here, and the terminal stays open by itself; it gets
    // its settings back now, as on every way out.
    if (przez_edytor) oddaj_terminal();
#endif
}
