#include "terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edytor.h"
#include "strumien.h"


namespace {

// What the terminal is asked for while the editor has it, and asked to stop.
constexpr char wklejanie_wlaczone[] = "\x1b[?2004h";   // bracketed paste
constexpr char wklejanie_wylaczone[] = "\x1b[?2004l";

// How long the editor waits for the byte after an Esc alone, and for the terminal's
// answer to where its cursor is, in milliseconds.
constexpr int czekanie_po_esc = 500;
constexpr int czekanie_na_pozycje = 1000;

// Everything the terminal's part holds. The signal handlers read it and set its flags;
// they call only functions safe in a handler (tcsetattr, tcgetpgrp, getpgrp, write,
// sigaction, sigprocmask, raise) and keep errno for the code they interrupted.
struct Terminal {
    termios zastane{};    // the terminal's settings as the run found them
    termios edycyjne{};   // the editor's: no canonical mode, no echo, no CR to LF, the rest as found

    // Whether the run holds the terminal: from wlacz_edytor until oddaj_terminal, through
    // stops too (the settings are given back for the stop, then set again).
    volatile std::sig_atomic_t wlaczony = 0;
    volatile std::sig_atomic_t wznowiony = 0;       // the run went on after a stop: show the line again
    volatile std::sig_atomic_t zmienione_okno = 0;  // SIGWINCH: the window's width is to be read again
    volatile std::sig_atomic_t stoi_w_tle = 0;      // stopped by SIGTTIN: the continuation's handler leaves the terminal
    sigset_t konczace{};  // the signals that end the run which it catches (not those ignored at start)

    // The self-pipe: the handlers of SIGCONT and SIGWINCH write a byte to budzik[1], so
    // that the wait for a key, which watches budzik[0] too, ends even where the signal
    // came just before it began.
    int budzik[2] = {-1, -1};

    Edytor edytor;
    std::string linia;  // the line handed to the reader, with its '\n'

    int szerokosc = 80;                 // the window's columns
    std::size_t pierwszy_pokazany = 0;  // the first character the row shows (Widok)
    std::size_t kolumna = 0;            // the cursor's column, as the last drawing left it
    bool pokazany = false;  // something of this line is on the screen; else its row is empty
    bool zmieniony = false; // the line changed since it was last drawn

    // The stack the handlers of the signals that end the run use: a fault from a stack
    // overflow has no room left on the run's own.
    alignas(16) char stos_sygnalow[1 << 16];
};

Terminal t;

// ---------------------------------------------------------------- signals

// Writes to the terminal at once, past standard output's buffer: safe in a handler.
void napisz_od_razu(const char* bajty, std::size_t ile) {
    while (ile > 0) {
        const ssize_t zapisane = write(STDOUT_FILENO, bajty, ile);
        if (zapisane < 0 && errno == EINTR) continue;
        if (zapisane <= 0) return;
        bajty += zapisane;
        ile -= static_cast<std::size_t>(zapisane);
    }
}

// Whether the run may use the terminal: its process group is the terminal's foreground
// one. From the background, tcsetattr and, with TOSTOP, write would stop the run by
// SIGTTOU. A terminal that is not the run's controlling one has no foreground group
// (tcgetpgrp fails) and no job control to mind.
bool na_pierwszym_planie() {
    const pid_t grupa = tcgetpgrp(STDIN_FILENO);
    return grupa == -1 || grupa == getpgrp();
}

// Gives the terminal the settings found and turns bracketed paste off, where the run
// has the terminal and is in the foreground.
void oddaj_na_chwile() {
    if (!t.wlaczony || !na_pierwszym_planie()) return;
    napisz_od_razu(wklejanie_wylaczone, sizeof wklejanie_wylaczone - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &t.zastane);
}

// Sets the editor's settings again and asks for bracketed paste again, where the run
// has the terminal and is in the foreground: after a stop, or a stop by another
// (SIGSTOP) after which the shell may have put its own back.
void wez_terminal_z_powrotem() {
    if (!t.wlaczony || !na_pierwszym_planie()) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &t.edycyjne);
    napisz_od_razu(wklejanie_wlaczone, sizeof wklejanie_wlaczone - 1);
}

// Ends the wait for a key: a byte into the self-pipe (full, it already says so).
void obudz() {
    const char bajt = 0;
    if (write(t.budzik[1], &bajt, 1) < 0) return;
}

// The terminal's own echo of the character that sent the signal, as a terminal in the
// settings found shows it (ECHO, and ECHOCTL for a control character): ^C, ^\.
void echo_znaku(cc_t znak) {
    if (!(t.zastane.c_lflag & ECHO) || znak == _POSIX_VDISABLE) return;
    char echo[2] = {'^', static_cast<char>(znak == 0x7f ? '?' : znak ^ 0x40)};
    if (znak >= 0x20 && znak != 0x7f)
        napisz_od_razu(reinterpret_cast<const char*>(&znak), 1);
    else if (t.zastane.c_lflag & ECHOCTL)
        napisz_od_razu(echo, 2);
}

// Every signal whose default action ends the run: gives the terminal back, then ends
// the run by that default action (SA_RESETHAND put it back; the signal raised again,
// blocked while this runs, comes through as it returns, and a fault comes again from
// the same instruction), so that its status and any core are as without the editor.
void koniec_sygnalem(int sygnal, siginfo_t* informacja, void*) {
    const int blad = errno;
    // The terminal echoes Ctrl-C and Ctrl-\ only when they are typed: the kernel sent
    // the signal, not kill(2).
#ifdef SI_KERNEL
    const bool z_klawiatury = informacja != nullptr && informacja->si_code == SI_KERNEL;
#else
    const bool z_klawiatury = informacja != nullptr && informacja->si_code != SI_USER;
#endif
    if (t.wlaczony && z_klawiatury && na_pierwszym_planie()) {
        if (sygnal == SIGINT) echo_znaku(t.zastane.c_cc[VINTR]);
        if (sygnal == SIGQUIT) echo_znaku(t.zastane.c_cc[VQUIT]);
    }
    oddaj_na_chwile();
    std::raise(sygnal);
    errno = blad;
}

// SIGTSTP (Ctrl-Z): gives the terminal back, stops as the default action does, and on
// going on takes the terminal again. A process group that no shell controls (an
// orphaned one) is not stopped: the run simply goes on.
void zatrzymanie(int) {
    const int blad = errno;
    oddaj_na_chwile();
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

// SIGCONT, after every stop (Ctrl-Z, SIGTTIN, SIGSTOP): the terminal taken again where
// the run is in the foreground, and the line drawn again at once.
void wznowienie(int) {
    const int blad = errno;
    if (!t.stoi_w_tle) wez_terminal_z_powrotem();
    t.wznowiony = 1;
    obudz();
    errno = blad;
}

void zmiana_okna(int) {  // SIGWINCH: the line drawn again at once, for the new width
    const int blad = errno;
    t.zmienione_okno = 1;
    obudz();
    errno = blad;
}

// Whether the signal was ignored when the run began (nohup, a shell without job
// control): it stays ignored.
bool ignorowany(int sygnal) {
    struct sigaction dotad {};
    return sigaction(sygnal, nullptr, &dotad) == 0 && dotad.sa_handler == SIG_IGN;
}

void obsluguj(int sygnal, void (*obsluga)(int)) {
    struct sigaction dzialanie {};
    dzialanie.sa_handler = obsluga;
    sigemptyset(&dzialanie.sa_mask);
    // SA_RESTART: a write to the terminal that the signal interrupts goes on, and does
    // not fail; the editor's wait (select) ends all the same.
    dzialanie.sa_flags = SA_RESTART;
    sigaction(sygnal, &dzialanie, nullptr);
}

// The signals whose default action ends the run, the real-time ones aside (their
// numbers are known only at run time). SIGIO ends a run on Linux alone.
constexpr int konczace[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#if defined(__linux__) && defined(SIGIO)
    SIGIO,
#endif
};

// Catches a signal that ends the run, on the alternate stack, with every other signal
// blocked while its handler runs; or gives it back its default action (domyslnie).
void koncz_sygnalem(int sygnal, bool domyslnie) {
    struct sigaction dzialanie {};
    if (domyslnie) {
        dzialanie.sa_handler = SIG_DFL;
    } else {
        dzialanie.sa_sigaction = koniec_sygnalem;
        dzialanie.sa_flags = static_cast<int>(SA_SIGINFO | SA_RESETHAND | SA_ONSTACK);  // unsigned in glibc
    }
    sigfillset(&dzialanie.sa_mask);
    sigaction(sygnal, &dzialanie, nullptr);
}

// Every signal that ends the run and was caught, caught again or given its default
// action.
void koncz_sygnalami(bool domyslnie) {
    for (int sygnal = 1; sygnal < NSIG; ++sygnal)
        if (sigismember(&t.konczace, sygnal) == 1) koncz_sygnalem(sygnal, domyslnie);
}

void przechwyc_sygnaly() {
    stack_t stos{};
    stos.ss_sp = t.stos_sygnalow;
    stos.ss_size = sizeof t.stos_sygnalow;
    sigaltstack(&stos, nullptr);
    sigemptyset(&t.konczace);
    for (int sygnal : konczace)
        if (!ignorowany(sygnal)) sigaddset(&t.konczace, sygnal);
#ifdef SIGRTMIN
    for (int sygnal = SIGRTMIN; sygnal <= SIGRTMAX; ++sygnal)
        if (!ignorowany(sygnal)) sigaddset(&t.konczace, sygnal);
#endif
    koncz_sygnalami(false);
    if (!ignorowany(SIGTSTP)) obsluguj(SIGTSTP, zatrzymanie);
    obsluguj(SIGCONT, wznowienie);
    obsluguj(SIGWINCH, zmiana_okna);
}

// ---------------------------------------------------------------- waiting

// Waits for input, a signal, or ms milliseconds (forever where ms < 0). select, not
// poll: macOS's poll does not take terminals.
enum class Czekanie { wejscie, sygnal, czas };
Czekanie czekaj(int ms) {
    fd_set gotowe;
    FD_ZERO(&gotowe);
    FD_SET(STDIN_FILENO, &gotowe);
    FD_SET(t.budzik[0], &gotowe);
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    const int ile = select((t.budzik[0] > STDIN_FILENO ? t.budzik[0] : STDIN_FILENO) + 1, &gotowe, nullptr,
                           nullptr, ms < 0 ? nullptr : &limit);
    if (ile == 0) return Czekanie::czas;
    if (ile < 0) return errno == EINTR ? Czekanie::sygnal : Czekanie::wejscie;  // an error is left to read
    if (FD_ISSET(t.budzik[0], &gotowe)) {
        char bajty[64];
        while (read(t.budzik[0], bajty, sizeof bajty) > 0) {
        }
        return Czekanie::sygnal;
    }
    return Czekanie::wejscie;
}

// Whether input is waiting now.
bool wejscie_czeka() {
    fd_set wejscie_gotowe;
    FD_ZERO(&wejscie_gotowe);
    FD_SET(STDIN_FILENO, &wejscie_gotowe);
    timeval zaraz{0, 0};
    const int ile = select(STDIN_FILENO + 1, &wejscie_gotowe, nullptr, nullptr, &zaraz);
    return ile > 0 || (ile < 0 && errno != EINTR);
}

// ---------------------------------------------------------------- the line on the screen

void zmierz_okno() {
    winsize okno{};
    t.szerokosc = ioctl(STDOUT_FILENO, TIOCGWINSZ, &okno) == 0 && okno.ws_col > 0 ? okno.ws_col : 80;
}

// Draws the line in its row, where it changed: the part that fits (Widok), the rest of
// the row cleared, the cursor in its column.
void pokaz() {
    if (!t.zmieniony) return;
    const Widok w = widok(t.edytor, t.szerokosc, t.pierwszy_pokazany);
    t.pierwszy_pokazany = w.pierwszy;
    std::string ekran = "\r" + w.tekst + "\x1b[K\r";
    if (w.kolumna > 0) ekran += "\x1b[" + std::to_string(w.kolumna) + "C";
    na_wyjscie(ekran);
    t.kolumna = w.kolumna;
    t.pokazany = true;
    t.zmieniony = false;
}

// Clears what the row shows of the line, the cursor at the row's start.
void wyczysc_rzad() {
    if (t.pokazany) na_wyjscie("\r\x1b[K");
    t.pierwszy_pokazany = 0;
    t.kolumna = 0;
    t.pokazany = false;
    t.zmieniony = false;
}

// Where the terminal's cursor is, by its answer to ESC [ 6 n: its column from 0, or -1
// where no answer came in time. Keys typed meanwhile stay in the input for the editor;
// the answer itself is cut out of it.
long kolumna_kursora() {
    if (!oproznij_wyjscie()) return -1;
    napisz_od_razu("\x1b[6n", 4);
    for (int zostalo = czekanie_na_pozycje; zostalo > 0; zostalo -= 50) {
        // ESC [ row ; column R, anywhere among what came
        const std::string przyszlo(wczytane.bajty + wczytane.wziete, wczytane.ile - wczytane.wziete);
        for (std::size_t i = przyszlo.find("\x1b["); i != std::string::npos; i = przyszlo.find("\x1b[", i + 1)) {
            std::size_t j = i + 2, srednik = 0;
            while (j < przyszlo.size() && (std::isdigit(static_cast<unsigned char>(przyszlo[j])) || przyszlo[j] == ';')) {
                if (przyszlo[j] == ';') srednik = j;
                ++j;
            }
            if (j == przyszlo.size() || przyszlo[j] != 'R' || srednik == 0) continue;
            const long kolumna = std::strtol(przyszlo.c_str() + srednik + 1, nullptr, 10) - 1;
            char* poczatek = wczytane.bajty + wczytane.wziete + i;
            std::memmove(poczatek, poczatek + (j + 1 - i), przyszlo.size() - (j + 1));
            wczytane.ile -= j + 1 - i;
            return kolumna;
        }
        if (czekaj(50) == Czekanie::wejscie && dolej_wejscie() == 0) return -1;
    }
    return -1;
}

// After SIGWINCH: the line drawn again for the new width, with nothing of the old
// drawing left. A terminal that rewraps a row made narrower (tmux, most modern ones)
// moves the cursor, at column k, to row k / width below the line's start and column
// k % width; one that does not (xterm) keeps it in its row at the last column. The
// cursor's column tells them apart; where it cannot (no answer, or the two columns are
// the same), rows above the cursor's may be left stale rather than the question above
// the line erased.
void po_zmianie_okna() {
    t.zmienione_okno = 0;
    zmierz_okno();
    if (!t.pokazany) return;
    const auto szerokosc = static_cast<std::size_t>(t.szerokosc);
    std::size_t w_gore = 0;
    if (t.kolumna >= szerokosc && t.kolumna % szerokosc != szerokosc - 1) {
        const long kolumna = kolumna_kursora();
        if (kolumna >= 0 && static_cast<std::size_t>(kolumna) == t.kolumna % szerokosc) w_gore = t.kolumna / szerokosc;
    }
    na_wyjscie(w_gore > 0 ? "\r\x1b[" + std::to_string(w_gore) + "A\x1b[J" : "\r\x1b[J");
    t.zmieniony = true;
}

// Whether the terminal holds the editor's settings, in what they change.
bool ustawienia_edytora() {
    termios teraz{};
    if (tcgetattr(STDIN_FILENO, &teraz) != 0) return true;  // nothing to set them on
    return teraz.c_iflag == t.edycyjne.c_iflag && teraz.c_lflag == t.edycyjne.c_lflag &&
           teraz.c_cc[VMIN] == t.edycyjne.c_cc[VMIN] && teraz.c_cc[VTIME] == t.edycyjne.c_cc[VTIME];
}

// Stops the run in the background by SIGTTIN, as the kernel stops a group that reads
// from the background, until it is continued; an orphaned group is not stopped: it
// goes on, and its read then fails. Meanwhile the signals that end the run have their
// default action: the terminal is not the run's to give back, and a caught signal would
// wait for the continuation, where kill -TERM of a stopped job ends a reading program
// at once. Continued in the foreground, the run takes the terminal again.
void zatrzymaj_w_tle() {
    t.stoi_w_tle = 1;
    koncz_sygnalami(true);
    kill(0, SIGTTIN);
    koncz_sygnalami(false);
    t.stoi_w_tle = 0;
    if (na_pierwszym_planie()) {
        wez_terminal_z_powrotem();
        t.wznowiony = 1;
    }
}

// Before the editor reads more input: a run in the background stops as a reading
// program does, until fg; a run in the foreground in other settings than its own (a
// shell's, after an fg that sent no SIGCONT) sets its own again and draws the line anew.
void przy_terminalu() {
    if (!na_pierwszym_planie()) zatrzymaj_w_tle();
    if (na_pierwszym_planie() && !ustawienia_edytora()) {
        wez_terminal_z_powrotem();
        t.wznowiony = 1;
    }
}

// Before the editor waits for a key: the line drawn for the window as it is now, and
// drawn again after a continuation; not from the background (where SIGTTIN does not
// stop the run), whose screen is the shell's.
void przed_czekaniem() {
    if (!na_pierwszym_planie()) return;
    if (t.wznowiony) {
        t.wznowiony = 0;
        t.zmieniony = true;
    }
    if (t.zmienione_okno) po_zmianie_okna();
    pokaz();
}

// What a key did: true where the reader gets a line now (dlugosc > 0) or the input
// ended (dlugosc 0).
bool po_klawiszu(Edytor::Skutek skutek, std::size_t& dlugosc) {
    switch (skutek) {
    case Edytor::Skutek::nic: return false;
    case Edytor::Skutek::zmiana: t.zmieniony = true; return false;
    case Edytor::Skutek::dzwonek: na_wyjscie("\a"); return false;
    case Edytor::Skutek::ekran:  // Ctrl-L: the screen cleared, the line in its top row
        na_wyjscie("\x1b[H\x1b[2J");
        t.pokazany = false;
        t.zmieniony = true;
        return false;
    case Edytor::Skutek::wiersz:
        // The finished line stays on the screen whole, wrapped by the terminal as its
        // own echo would be, and the cursor goes to the next line.
        wyczysc_rzad();
        t.linia = t.edytor.gotowy();
        na_wyjscie(do_pokazania(t.linia) + "\n");
        t.linia += '\n';
        dlugosc = t.linia.size();
        return true;
    case Edytor::Skutek::odrzucony:  // too long: nothing of it reaches the reader
        wyczysc_rzad();
        na_wyjscie("\a");
        return false;
    case Edytor::Skutek::koniec:
        wyczysc_rzad();
        dlugosc = 0;
        return true;
    }
    return false;
}

// The terminal's own erase, kill, word-erase and end-of-file characters, as stty set
// them, for the editor: a disabled one is none.
ZnakiTerminala znaki_terminala(const termios& ustawienia) {
    const auto znak = [&](int ktory) { return ustawienia.c_cc[ktory] == _POSIX_VDISABLE ? -1 : ustawienia.c_cc[ktory]; };
    ZnakiTerminala znaki;
    znaki.kasuj = znak(VERASE);
    znaki.usun_wiersz = znak(VKILL);
    znaki.usun_slowo = znak(VWERASE);
    znaki.koniec = znak(VEOF);
    return znaki;
}

// A pipe whose ends are never inherited and never block.
bool otworz_budzik() {
    if (pipe(t.budzik) != 0) return false;
    for (int koniec : t.budzik) {
        fcntl(koniec, F_SETFD, FD_CLOEXEC);
        fcntl(koniec, F_SETFL, fcntl(koniec, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

}  // namespace

bool wlacz_edytor() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
    if (tcgetattr(STDIN_FILENO, &t.zastane) != 0) return false;
    // A run started in the background waits for fg before it touches the terminal.
    while (!na_pierwszym_planie()) {
        if (kill(0, SIGTTIN) != 0 || !na_pierwszym_planie()) return false;
    }
    if (!otworz_budzik()) return false;
    t.edycyjne = t.zastane;
    // IEXTEN off: the terminal's own literal-next and discard characters (Ctrl-V and
    // Ctrl-O) would take bytes before the editor saw them; the editor drops them.
    t.edycyjne.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    t.edycyjne.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // CR, LF and CR LF each one Enter
    t.edycyjne.c_cc[VMIN] = 1;
    t.edycyjne.c_cc[VTIME] = 0;
    t.edytor.ustaw_znaki(znaki_terminala(t.zastane));

    t.wlaczony = 1;
    std::atexit(oddaj_terminal);
    przechwyc_sygnaly();
    // TCSANOW, never TCSAFLUSH: whatever was typed or pasted ahead stays to be read.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &t.edycyjne) != 0) {
        oddaj_terminal();
        return false;
    }
    napisz_od_razu(wklejanie_wlaczone, sizeof wklejanie_wlaczone - 1);
    zmierz_okno();
    return true;
}

void oddaj_terminal() {
    // No signal in between: a stop must not set the editor's settings again after this.
    sigset_t wszystkie, dotad;
    sigfillset(&wszystkie);
    sigprocmask(SIG_BLOCK, &wszystkie, &dotad);
    oddaj_na_chwile();
    t.wlaczony = 0;
    sigprocmask(SIG_SETMASK, &dotad, nullptr);
}

char* czytaj_linie(std::size_t& dlugosc) {
    dlugosc = 0;
    for (;;) {
        while (wczytane.wziete < wczytane.ile) {
            const auto bajt = static_cast<unsigned char>(wczytane.bajty[wczytane.wziete++]);
            if (po_klawiszu(t.edytor.klawisz(bajt), dlugosc)) return &t.linia[0];
        }
        // Every key read is taken. Only where no more input is waiting is the line
        // drawn and the program's output flushed: a paste is not slowed by drawing.
        przy_terminalu();
        if (!wejscie_czeka()) {
            przed_czekaniem();
            if (!oproznij_wyjscie()) return &t.linia[0];
            // A signal while the cursor's position was asked: its byte in the self-pipe
            // is read already, so the wait would not end for it. (In the background the
            // flags wait for the foreground.)
            if ((t.zmienione_okno || t.wznowiony) && na_pierwszym_planie()) continue;
            const Czekanie czekanie = czekaj(t.edytor.czeka_po_esc() ? czekanie_po_esc : -1);
            if (czekanie == Czekanie::sygnal) continue;  // a stop, a resize: look again
            if (czekanie == Czekanie::czas) {            // Esc alone, and nothing after it
                if (po_klawiszu(t.edytor.po_esc_nic(), dlugosc)) return &t.linia[0];
                continue;
            }
        }
        // A terminal that hung up gives EIO or 0: the end of input, at once.
        if (wczytaj_wejscie() == 0) return &t.linia[0];
    }
}
