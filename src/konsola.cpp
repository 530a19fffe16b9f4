#include "konsola.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>

#include "terminal.h"
#endif

namespace {

// Reads at most n bytes of standard input into bufor; returns how many, 0 at its end.
// On Windows _read keeps the console's text mode: CR-LF arrives as LF, Ctrl-Z ends input.
long czytaj_standardowe_wejscie(char* bufor, unsigned n) {
#ifdef _WIN32
    int przeczytane = _read(0, bufor, n);
    return przeczytane < 0 ? 0 : przeczytane;
#else
    for (;;) {
        ssize_t przeczytane = ::read(0, bufor, n);
        if (przeczytane >= 0) return static_cast<long>(przeczytane);
        if (errno != EINTR) return 0;
    }
#endif
}

#ifndef _WIN32
// Whether lines are read by the program's own editor (terminal.h): set once at start.
bool przez_edytor = false;
#endif

// Reads what input has next into bufor, n bytes at most (more than the editor's
// longest line); returns how many, 0 at the end of input or once output has failed.
// Standard output is flushed before anything that may wait for the user: by the
// editor before it waits for a key, which it does only once every key that was
// waiting is taken; elsewhere before every read.
long czytaj_wejscie(char* bufor, unsigned n) {
#ifndef _WIN32
    if (przez_edytor) return wyjscie_dziala() ? czytaj_wiersz(bufor, n) : 0;
#endif
    if (!oproznij_wyjscie()) return 0;
    return czytaj_standardowe_wejscie(bufor, n);
}

// Standard input for std::cin. Output is flushed only when the buffer runs dry, so a
// person at a terminal sees every prompt before typing, while a script that pipes its
// input in gets the answers in large blocks instead of one write per line. At a
// terminal that can edit, the buffer gets one line at a time from the editor. The end
// of input is final: a terminal is not asked again after Ctrl-D. Nor is anything read
// once output has failed: the program is about to stop, and must not wait for input.
class WejscieOprozniajaceWyjscie : public std::streambuf {
    char bufor[1 << 16];
    bool skonczone = false;

    int_type underflow() override {
        if (skonczone) return traits_type::eof();
        long ile = czytaj_wejscie(bufor, sizeof bufor);
        if (ile <= 0) {
            skonczone = true;
            return traits_type::eof();
        }
        setg(bufor, bufor, bufor + ile);
        return traits_type::to_int_type(bufor[0]);
    }
};

WejscieOprozniajaceWyjscie wejscie;

char bufor_wyjscia[1 << 16];  // setvbuf needs the buffer itself to use its size

}  // namespace

void przygotuj_konsole() {
    // Output waits in a large buffer of its own until a read has to wait; a terminal
    // still sees every prompt in time, since that read flushes it.
    std::setvbuf(stdout, bufor_wyjscia, _IOFBF, sizeof bufor_wyjscia);
    std::cin.rdbuf(&wejscie);
    std::cin.tie(nullptr);  // the buffer above flushes when, and only when, it must wait
#ifndef _WIN32
    przez_edytor = wlacz_edytor();
#endif
}

bool wyjscie_dziala() { return !std::ferror(stdout); }

bool oproznij_wyjscie() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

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
