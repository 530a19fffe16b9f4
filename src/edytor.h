// The line editor of a POSIX terminal, as pure code: the line being typed, its cursor,
// this run's history and the decoding of the keys a terminal sends, byte by byte. It
// reads and writes nothing itself: the terminal's part (terminal.cpp) hands it every
// byte of input and draws what it holds. The Windows console edits lines itself.
//
// The line is kept as the bytes typed. Bytes of 0x80 and above are taken as UTF-8:
// each character, valid or a single byte that is not valid UTF-8, is moved over and
// deleted as one and takes one column.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

class Edytor {
public:
    // What one byte of input did.
    enum class Skutek {
        nic,        // nothing to show: part of a key, a key dropped, or one with nothing to do
        zmiana,     // the line or its cursor changed
        dzwonek,    // a character did not fit: the line is cut and will be dropped at Enter
        wiersz,     // Enter: the line is finished, in gotowy(), and a new one begins
        odrzucony,  // Enter on a cut line: it is dropped whole, and a new one begins
        koniec,     // Ctrl-D on an empty line: the end of input
    };

    // The most bytes a line holds, its line end aside: as many as a Linux terminal's
    // own line does (a buffer of 4096 with the line end).
    static constexpr std::size_t najwiecej_bajtow = 4095;
    // The most lines the history keeps; past them the oldest goes.
    static constexpr std::size_t najwiecej_w_historii = 1000;

    // Takes the next byte of input.
    Skutek klawisz(unsigned char bajt);

    // The line being typed, and the cursor in it: a byte offset at a character's start.
    const std::string& wiersz() const { return tekst; }
    std::size_t kursor() const { return pozycja; }

    // The line that the last Enter finished, without its line end.
    const std::string& gotowy() const { return skonczony; }

    // This run's history, oldest first.
    const std::deque<std::string>& historia() const { return dawne; }

private:
    // Where the decoding of a key stands.
    enum class Stan {
        zwykly,      // between keys
        esc,         // after ESC
        csi,         // after ESC [, parameters so far in sekwencja
        csi_konsoli, // after ESC [ [: the Linux console's F1 to F5, one byte more
        ss3,         // after ESC O, parameters so far in sekwencja
        utf8,        // inside a UTF-8 character, its bytes so far in sekwencja
    };

    // What a key asks the line for.
    enum class Ruch {
        lewo, prawo, na_poczatek, na_koniec, slowo_w_lewo, slowo_w_prawo,
        usun_przed, usun_pod, do_konca, do_poczatku, slowo_przed,
        starszy, nowszy,
    };

    Skutek zwykly_bajt(unsigned char bajt);
    Skutek koniec_sekwencji(unsigned char ostatni);
    Skutek wykonaj(Ruch ruch);
    Skutek wstaw(const char* znak, std::size_t dlugosc);
    Skutek enter();
    void z_historii(const std::string& wiersz, bool uciety_wiersz);

    std::string tekst;
    std::size_t pozycja = 0;
    bool uciety = false;  // a character did not fit: what the line holds is not what was typed

    std::deque<std::string> dawne;
    std::size_t w_historii = 0;  // the line of the history shown; dawne.size() for the one typed
    std::string odlozony;        // the line typed, put aside while the history is shown
    bool odlozony_uciety = false;

    std::string skonczony;

    Stan stan = Stan::zwykly;
    std::string sekwencja;      // the bytes of the key being decoded, its leading ESC aside
    std::size_t brakuje = 0;    // UTF-8: continuation bytes still to come
    bool pomin_znak = false;    // UTF-8: the character is Alt with a key, to be dropped
};

// The length of the character that starts at byte i of tekst: of a valid UTF-8
// sequence (no overlong form, no surrogate, nothing past U+10FFFF), else 1.
std::size_t dlugosc_znaku(const std::string& tekst, std::size_t i);

// What a row of szerokosc columns shows of a line with its cursor at byte kursor.
struct Widok {
    std::size_t pierwszy;  // the first character shown, counted in characters
    std::string tekst;     // the bytes to write: each character as typed, or '?' where
                           // it cannot be shown (a byte that is not UTF-8, a C1 control)
    std::size_t kolumna;   // the cursor's column
};

// The line scrolled within the row: at most szerokosc - 1 characters, so that the
// cursor, even after the last of them, never makes the terminal wrap. The first
// character shown moves from pierwszy only as far as the cursor needs, and no further
// left than leaves the row's end empty while characters to the left are hidden.
Widok widok(const std::string& wiersz, std::size_t kursor, int szerokosc, std::size_t pierwszy);

// The whole line as a terminal is to show it: as Widok's tekst, without scrolling.
std::string do_pokazania(const std::string& wiersz);
