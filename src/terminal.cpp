#include "terminal.h"

#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edytor.h"
#include "konsola.h"

namespace {

// ---------------------------------------------------------------- settings and signals

termios zastane;    // the terminal's settings as the run found them
termios edycyjne;   // the editor's: no canonical mode, no echo, the rest as found

// Whether the run holds the terminal in the editor's settings: from wlacz_edytor until
// oddaj_terminal, through stops too (they are given back for the stop, then set again).
volatile std::sig_atomic_t wlaczony = 0;
volatile std::sig_atomic_t przerysuj = 0;          // the run went on after a stop: show the line again
volatile std::sig_atomic_t zmienione_okno = 1;     // the window's width is to be read again

// The signal handlers call only functions that are safe in a handler (tcsetattr,
// tcgetpgrp, getpgrp, sigaction, sigprocmask, raise), and keep errno for the code they
// interrupted.

// Where the run has the terminal, sets the editor's settings again: after a stop, or a
// stop by another (SIGSTOP) after which the shell may have put its own back. A run
// continued in the background (bg) waits for fg, which continues it again.
void wez_terminal_z_powrotem() {
    if (wlaczony && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &edycyjne);
        przerysuj = 1;
        zmienione_okno = 1;
    }
}

// SIGINT, SIGTERM, SIGHUP, SIGQUIT: gives the settings back, then ends the run by the
// signal's own default action (SA_RESETHAND put it back; the signal, blocked while
// this runs, comes through as it returns).
void koniec_sygnalem(int sygnal) {
    if (wlaczony) tcsetattr(STDIN_FILENO, TCSANOW, &zastane);
    std::raise(sygnal);
}

// SIGTSTP (Ctrl-Z): gives the settings back, stops as the default action does, and on
// going on takes the terminal again. A process group that no shell controls (an
// orphaned one) is not stopped: the run simply goes on.
void zatrzymanie(int) {
    const int blad = errno;
    if (wlaczony) tcsetattr(STDIN_FILENO, TCSANOW, &zastane);
    struct sigaction domyslna {}, nasza {};
    domyslna.sa_handler = SIG_DFL;
    sigemptyset(&domyslna.sa_mask);
    sigaction(SIGTSTP, &domyslna, &nasza);
    sigset_t tylko_ten;
    sigemptyset(&tylko_ten);
    sigaddset(&tylko_ten, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tylko_ten, nullptr);
    std::raise(SIGTSTP);  // the run stops here
    sigaction(SIGTSTP, &nasza, nullptr);
    wez_terminal_z_powrotem();
    errno = blad;
}

void wznowienie(int) {  // SIGCONT
    const int blad = errno;
    wez_terminal_z_powrotem();
    errno = blad;
}

void zmiana_okna(int) { zmienione_okno = 1; }  // SIGWINCH: honoured from the next key on

void obsluguj(int sygnal, void (*obsluga)(int), int flagi) {
    struct sigaction dzialanie {};
    dzialanie.sa_handler = obsluga;
    sigemptyset(&dzialanie.sa_mask);
    dzialanie.sa_flags = flagi;
    sigaction(sygnal, &dzialanie, nullptr);
}

// Whether the signal was ignored when the run began (nohup, a shell without job
// control): it stays ignored.
bool ignorowany(int sygnal) {
    struct sigaction dotad {};
    return sigaction(sygnal, nullptr, &dotad) == 0 && dotad.sa_handler == SIG_IGN;
}

// ---------------------------------------------------------------- the line on the screen

Edytor edytor;

// Input read ahead of the editor: a paste arrives in blocks, and one read takes many keys.
unsigned char przeczytane[4096];
std::size_t ile_przeczytanych = 0, wziete = 0;

int szerokosc = 80;              // the window's columns
std::size_t pierwszy_pokazany = 0;  // the first character the row shows (Widok)
bool pokazany = false;     // something of this line is on the screen; else its row is empty
bool zmieniony = false;    // the line changed since it was last drawn

// Everything the editor writes goes through standard output's buffer, after the
// program's own prompts, and is flushed with them before the editor waits.
void pisz(const std::string& tekst) { std::fwrite(tekst.data(), 1, tekst.size(), stdout); }

void zmierz_okno() {
    zmienione_okno = 0;
    winsize okno{};
    szerokosc = ioctl(STDOUT_FILENO, TIOCGWINSZ, &okno) == 0 && okno.ws_col > 0 ? okno.ws_col : 80;
}

// Draws the line in its row, where it changed: the part that fits (Widok), the rest of
// the row cleared, the cursor in its column.
void pokaz() {
    if (przerysuj) {
        przerysuj = 0;
        zmieniony = true;
    }
    if (!zmieniony) return;
    if (zmienione_okno) zmierz_okno();
    const Widok w = widok(edytor.wiersz(), edytor.kursor(), szerokosc, pierwszy_pokazany);
    pierwszy_pokazany = w.pierwszy;
    std::string ekran = "\r" + w.tekst + "\x1b[K\r";
    if (w.kolumna > 0) ekran += "\x1b[" + std::to_string(w.kolumna) + "C";
    pisz(ekran);
    pokazany = true;
    zmieniony = false;
}

// Clears what the row shows of the line, the cursor at the row's start.
void wyczysc_wiersz() {
    if (pokazany) pisz("\r\x1b[K");
    pierwszy_pokazany = 0;
    pokazany = false;
    zmieniony = false;
}

// Whether input is waiting (czekaj false), or comes (true: however long it takes). A
// signal ends the wait with false; an error of select itself is left to read. select,
// not poll: macOS's poll does not take terminals.
bool wejscie_czeka(bool czekaj) {
    fd_set wejscie;
    FD_ZERO(&wejscie);
    FD_SET(STDIN_FILENO, &wejscie);
    timeval zaraz{0, 0};
    const int gotowe = select(STDIN_FILENO + 1, &wejscie, nullptr, nullptr, czekaj ? nullptr : &zaraz);
    return gotowe > 0 || (gotowe < 0 && errno != EINTR);
}

}  // namespace

bool wlacz_edytor() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
    if (tcgetattr(STDIN_FILENO, &zastane) != 0) return false;
    edycyjne = zastane;
    edycyjne.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // IEXTEN: Ctrl-V and Ctrl-O are the editor's keys
    edycyjne.c_cc[VMIN] = 1;
    edycyjne.c_cc[VTIME] = 0;

    wlaczony = 1;
    std::atexit(oddaj_terminal);
    for (int sygnal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        if (!ignorowany(sygnal)) obsluguj(sygnal, koniec_sygnalem, static_cast<int>(SA_RESETHAND));  // unsigned in glibc
    // SA_RESTART: a write to the terminal that a signal interrupts goes on, and does
    // not fail; the editor's wait (select) ends all the same.
    if (!ignorowany(SIGTSTP)) obsluguj(SIGTSTP, zatrzymanie, SA_RESTART);
    obsluguj(SIGCONT, wznowienie, SA_RESTART);
    obsluguj(SIGWINCH, zmiana_okna, SA_RESTART);
    // TCSANOW, never TCSAFLUSH: whatever was typed or pasted ahead stays to be read.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &edycyjne) != 0) {
        oddaj_terminal();
        return false;
    }
    return true;
}

void oddaj_terminal() {
    // No signal in between: a stop must not set the editor's settings again after this.
    sigset_t wszystkie, dotad;
    sigfillset(&wszystkie);
    sigprocmask(SIG_BLOCK, &wszystkie, &dotad);
    if (wlaczony) {
        tcsetattr(STDIN_FILENO, TCSANOW, &zastane);
        wlaczony = 0;
    }
    sigprocmask(SIG_SETMASK, &dotad, nullptr);
}

long czytaj_wiersz(char* bufor, unsigned long n) {
    for (;;) {
        while (wziete < ile_przeczytanych) {
            switch (edytor.klawisz(przeczytane[wziete++])) {
            case Edytor::Skutek::nic: break;
            case Edytor::Skutek::zmiana: zmieniony = true; break;
            case Edytor::Skutek::dzwonek: pisz("\a"); break;
            case Edytor::Skutek::wiersz: {
                // The finished line stays on the screen whole, wrapped by the terminal
                // as its own echo would be, and the cursor goes to the next line.
                const std::string& wiersz = edytor.gotowy();
                wyczysc_wiersz();
                pisz(do_pokazania(wiersz) + "\n");
                const std::size_t dlugosc = wiersz.size() < n ? wiersz.size() : n - 1;
                std::memcpy(bufor, wiersz.data(), dlugosc);
                bufor[dlugosc] = '\n';
                return static_cast<long>(dlugosc + 1);
            }
            case Edytor::Skutek::odrzucony:  // too long: nothing of it reaches the reader
                wyczysc_wiersz();
                pisz("\a");
                break;
            case Edytor::Skutek::koniec: wyczysc_wiersz(); return 0;
            }
        }
        // Every key read is taken. Only where no more input is waiting is the line
        // drawn and the program's output flushed: a paste is not slowed by drawing.
        if (!wejscie_czeka(false)) {
            pokaz();
            if (!oproznij_wyjscie()) return 0;
            if (!wejscie_czeka(true)) continue;  // a signal: after a stop, the line is drawn again
        }
        const ssize_t ile = read(STDIN_FILENO, przeczytane, sizeof przeczytane);
        if (ile < 0 && errno == EINTR) continue;
        if (ile <= 0) return 0;
        ile_przeczytanych = static_cast<std::size_t>(ile);
        wziete = 0;
    }
}
