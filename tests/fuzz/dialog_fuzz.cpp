// Coverage-guided fuzzing of the whole dialogue with libFuzzer: each input is what a
// user types. main.cpp is built with its main renamed to dialog_zespolone, and this
// file stands in for konsola.cpp (strumien.cpp, linked, has standard output's
// functions): standard input is the fuzzer's bytes, and standard output is kept in memory and read back after each run. Every line must be one of
// the program's texts, a row of the table or an exponential form, each turn's ten
// rows followed by the menu, and the output must end with a whole line; anything else
// aborts, which libFuzzer reports as a crash, with the line on standard error. Crashes,
// sanitizer reports and hangs are the fuzzer's to find.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include <sys/types.h>

#include "konsola.h"
#include "zespolona.h"

extern Zespolona Tab[10];
int dialog_zespolone();

namespace {

// The check is not the program under test: its branches and comparisons are kept out of
// the coverage that steers the fuzzer, so that it steers the same with the check as
// without, and out of its cost: nothing here calls more of the library than libc,
// whose code is not instrumented (templates instantiated here would be), and no bytes
// are compared by memcmp, whose operands libFuzzer would learn from.
#define POZA_POKRYCIEM __attribute__((no_sanitize("coverage", "address", "undefined")))

std::stringbuf wejscie;

// What the run wrote to standard output.
char* wyjscie = nullptr;
std::size_t zapisane = 0, pojemnosc = 0;

// Standard output's bytes, as stdio hands them over, appended to wyjscie.
POZA_POKRYCIEM ssize_t dopisz(void*, const char* bajty, std::size_t ile) {
    if (zapisane + ile > pojemnosc) {
        pojemnosc = 2 * (zapisane + ile);
        wyjscie = static_cast<char*>(std::realloc(wyjscie, pojemnosc));
        if (!wyjscie) std::abort();
    }
    std::memcpy(wyjscie + zapisane, bajty, ile);
    zapisane += ile;
    return static_cast<ssize_t>(ile);
}

// std::cout's buffer: straight into standard output's own, so that the texts and the
// rows, written by printf's side, keep their order.
class DoStdout : public std::streambuf {
    POZA_POKRYCIEM int_type overflow(int_type z) override {
        if (z == traits_type::eof()) return 0;
        return std::fputc(z, stdout) == EOF ? traits_type::eof() : z;
    }
    POZA_POKRYCIEM std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), stdout));
    }
};
DoStdout do_stdout;

// ---------------------------------------------------------------- the lines the program may write

// A line without its line end.
struct Linia {
    const char* p;
    std::size_t n;
};

constexpr Linia z_tekstu(const char* t) {
    std::size_t n = 0;
    while (t[n]) ++n;
    return {t, n};
}

constexpr Linia menu[] = {
    z_tekstu("1. Wprowadzanie liczb"), z_tekstu("2. Dodawanie liczb"), z_tekstu("3. Odejmowanie liczb"),
    z_tekstu("4. Mnozenie liczb"),     z_tekstu("5. Dzielenie liczb"), z_tekstu("6. Wynik w postaci wykladniczej"),
    z_tekstu("7. Koniec"),
};

constexpr Linia teksty[] = {
    // the prompts
    z_tekstu("Podaj miejsce do wpisania"), z_tekstu("Podaj czesc rzeczywista"), z_tekstu("Podaj czesc urojona"),
    z_tekstu("Ktora liczbe dodac:"), z_tekstu("Do ktorej liczby dodac:"), z_tekstu("Gdzie zapisac wynik:"),
    z_tekstu("Od ktorej liczby odjac:"), z_tekstu("Ktora liczbe odjac:"), z_tekstu("Ktora liczbe pomnozyc:"),
    z_tekstu("Przez ktora liczbe pomnozyc:"), z_tekstu("Ktora liczbe podzielic:"),
    z_tekstu("Przez ktora liczbe podzielic:"), z_tekstu("Ktora liczbe wypisac:"),
    // the messages
    z_tekstu("Blad"), z_tekstu("Blad: numer miejsca musi byc od 0 do 9"), z_tekstu("Blad: to nie jest liczba"),
    z_tekstu("Blad: liczba jest za duza"), z_tekstu("Blad: dzielenie przez zero"),
};

constexpr Linia pytanie_o_postac = z_tekstu("Ktora liczbe wypisac:");

POZA_POKRYCIEM bool cyfra(char z) { return z >= '0' && z <= '9'; }

// Whether the n bytes at a and at b are the same, eight at a time (a fixed memcpy is a
// load, not a call).
POZA_POKRYCIEM bool te_same_bajty(const char* a, const char* b, std::size_t n) {
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        if (x != y) return false;
    }
    for (; k < n; ++k)
        if (a[k] != b[k]) return false;
    return true;
}

// Whether s holds t from i on (to its end, where do_konca).
POZA_POKRYCIEM bool od(Linia s, std::size_t i, Linia t, bool do_konca = false) {
    if (i > s.n || s.n - i < t.n || (do_konca && s.n - i != t.n)) return false;
    return te_same_bajty(s.p + i, t.p, t.n);
}

POZA_POKRYCIEM bool rowne(Linia a, Linia b) { return od(a, 0, b, true); }

// Whether s, from i on, holds a number as printf's "%.3lf" writes it (with a sign where
// plus, as "%+.3lf"; negative only where minus), or an infinity (where nieskonczonosc)
// or the NaN as glibc spells them, the NaN without a minus: the program's one NaN has
// its sign clear. Padded to the width with spaces in front, and no more than that.
// Moves i past it.
POZA_POKRYCIEM bool pole(Linia s, std::size_t& i, bool plus, bool minus, bool nieskonczonosc, std::size_t szerokosc) {
    const std::size_t poczatek = i;
    while (i < s.n && s.p[i] == ' ') ++i;
    const bool wypelnione = i > poczatek;
    const char znak = i < s.n && (s.p[i] == '+' || s.p[i] == '-') ? s.p[i] : 0;
    if (znak) ++i;
    if (plus ? znak == 0 : znak == '+') return false;
    if (i < s.n && s.p[i] == 'n') {
        if (znak == '-' || !od(s, i, z_tekstu("nan"))) return false;
        i += 3;
    } else if (i < s.n && s.p[i] == 'i') {
        if (!nieskonczonosc || !od(s, i, z_tekstu("inf"))) return false;
        i += 3;
    } else {
        if (znak == '-' && !minus) return false;
        const std::size_t cyfry = i;
        while (i < s.n && cyfra(s.p[i])) ++i;
        if (i == cyfry || (s.p[cyfry] == '0' && i - cyfry > 1)) return false;  // no leading zeros
        if (s.n - i < 4 || s.p[i] != '.' || !cyfra(s.p[i + 1]) || !cyfra(s.p[i + 2]) || !cyfra(s.p[i + 3])) return false;
        i += 4;
    }
    return wypelnione ? i - poczatek == szerokosc : i - poczatek >= szerokosc;
}

// A row of the table: "%7.3lf%+7.3lfj".
POZA_POKRYCIEM bool wiersz(Linia s) {
    std::size_t i = 0;
    return pole(s, i, false, true, true, 7) && pole(s, i, true, true, true, 7) && od(s, i, z_tekstu("j"), true);
}

// The exponential form: "%7.3lf*e^(%+.3lfj)", a modulus (never negative) and an
// argument in [-pi, pi], its whole part 0 to 3 (a NaN's is NaN).
POZA_POKRYCIEM bool postac(Linia s) {
    std::size_t i = 0;
    if (!pole(s, i, false, false, true, 7) || !od(s, i, z_tekstu("*e^("))) return false;
    i += 4;
    const std::size_t kat = i;
    if (!pole(s, i, true, true, false, 0) || !od(s, i, z_tekstu("j)"), true)) return false;
    return s.p[kat + 1] == 'n' || (s.p[kat + 1] <= '3' && s.p[kat + 2] == '.');
}

POZA_POKRYCIEM bool tekst(Linia s) {
    for (Linia t : teksty)
        if (rowne(s, t)) return true;
    return false;
}

[[noreturn]] void zly_wiersz(const char* co, Linia linia, std::size_t numer) {
    std::fprintf(stderr, "output line %zu is %s: \"%.*s\"\n", numer, co, static_cast<int>(linia.n), linia.p);
    std::abort();
}

// Whether the line from p on, before koniec, is t: as long, and a line end after it.
POZA_POKRYCIEM bool linia_jak(const char* p, const char* koniec, Linia t) {
    return t.n > 0 && static_cast<std::size_t>(koniec - p) > t.n && p[t.n] == '\n' && te_same_bajty(p, t.p, t.n);
}

// Every line of what the run wrote, in the order a turn writes them: ten rows and the
// menu, then prompts, messages and an exponential form, which only the question for
// it comes before; the last one whole. A row the same as in the turn before is not
// read again (a turn changes one slot at most), nor a line of the menu: each is only
// compared.
POZA_POKRYCIEM void sprawdz_wyjscie(const char* s, std::size_t n) {
    if (n == 0 || s[n - 1] != '\n') zly_wiersz("missing or cut off", {s, n}, 0);
    const char* const koniec = s + n;
    std::size_t numer = 0, w_turze = 0;  // lines so far, and of the turn's rows and menu
    Linia poprzednia{s, 0}, wiersze[10] = {};
    for (const char* p = s; p < koniec; ++numer) {
        Linia linia{p, 0};
        if (w_turze >= 17 && linia_jak(p, koniec, wiersze[0])) w_turze = 0;  // the next turn, its first row as before
        if (w_turze < 17 && linia_jak(p, koniec, w_turze < 10 ? wiersze[w_turze] : menu[w_turze - 10])) {
            linia.n = w_turze < 10 ? wiersze[w_turze].n : menu[w_turze - 10].n;
        } else {
            while (p[linia.n] != '\n') ++linia.n;  // the last byte is one
            if (w_turze >= 17 && wiersz(linia)) {  // the next turn
                w_turze = 0;
            } else if (w_turze < 10) {
                if (!wiersz(linia)) zly_wiersz("not a row of the table", linia, numer + 1);
            } else if (w_turze < 17) {
                zly_wiersz("not the next line of the menu", linia, numer + 1);
            } else if (!tekst(linia) && !(rowne(poprzednia, pytanie_o_postac) && postac(linia))) {
                zly_wiersz("none of the program's", linia, numer + 1);
            }
        }
        if (w_turze < 10) wiersze[w_turze] = linia;
        if (w_turze < 17) ++w_turze;
        poprzednia = linia;
        p += linia.n + 1;
    }
    if (w_turze < 17) zly_wiersz("the end of a turn cut short", poprzednia, numer);
}

}  // namespace

void przygotuj_konsole() {
    std::cin.rdbuf(&wejscie);
    std::cin.tie(nullptr);
    std::cout.rdbuf(&do_stdout);
}

void zglos_blad_wyjscia() { std::fputs("standard output failed\n", stderr); }

void pauza_na_koniec() {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stdout = fopencookie(nullptr, "w", {nullptr, dopisz, nullptr, nullptr});
    return stdout && std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16) == 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t ile) {
    for (Zespolona& z : Tab) z = {0, 0};  // each input is a run of its own
    wejscie.str(std::string(reinterpret_cast<const char*>(dane), ile));
    std::cin.clear();
    zapisane = 0;
    dialog_zespolone();
    std::fflush(stdout);
    sprawdz_wyjscie(wyjscie, zapisane);
    return 0;
}
