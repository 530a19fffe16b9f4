// The line editor of a POSIX terminal, as pure code: the line being typed, its cursor,
// this run's history and the decoding of the keys a terminal sends, byte by byte. It
// reads and writes nothing itself: the terminal's part (terminal.cpp) hands it every
// byte of input and draws what it holds. The Windows console edits lines itself.
//
// The line is kept as the bytes typed. Bytes of 0x80 and above are taken as UTF-8. One
// character, for every key, is a code point with the zero-width code points that follow
// it (a letter and its accents), or a single byte that is not valid UTF-8; it takes the
// columns a terminal gives it (kolumny.h).
#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The terminal's own editing characters, as stty sets them: each a byte, or -1 where
// stty disabled it. Each does what the editor's key of the same name does, and wins
// over an editor key that is the same byte.
struct ZnakiTerminala {
    int kasuj = 0x7f;        // erase: the character before the cursor
    int usun_wiersz = 0x15;  // kill: from the line's start to the cursor
    int usun_slowo = 0x17;   // werase: the word before the cursor
    int koniec = 0x04;       // eof: the end of input on an empty line
};

class Edytor {
public:
    // What one byte of input did.
    enum class Skutek {
        nic,        // nothing to show: part of a key, a key dropped, or one with nothing to do
        zmiana,     // the line, its cursor or the search's prefix changed
        dzwonek,    // a character did not fit: the line is cut and will be dropped at Enter
        wiersz,     // Enter: the line is finished, in gotowy(), and a new one begins
        odrzucony,  // Enter on a cut line: it is dropped whole, and a new one begins
        koniec,     // Ctrl-D on an empty line: the end of input
        ekran,      // Ctrl-L: clear the screen and draw the line in its top row
    };

    // The most bytes a line holds, its line end aside: as many as a Linux terminal's
    // own line does (a buffer of 4096 with the line end).
    static constexpr std::size_t najwiecej_bajtow = 4095;
    // The most lines the history keeps; past them the oldest goes.
    static constexpr std::size_t najwiecej_w_historii = 1000;

    // Takes the terminal's own editing characters, from now on.
    void ustaw_znaki(const ZnakiTerminala& znaki);

    // Takes the next byte of input.
    Skutek klawisz(unsigned char bajt);

    // Whether an Esc alone waits for the byte after it: Alt with a key, or the start of
    // a key's sequence. Where none comes soon (readline waits 500 ms), po_esc_nic.
    bool czeka_po_esc() const;
    // No byte came soon after an Esc: it is dropped, and the next byte is a key of its own.
    Skutek po_esc_nic();

    // The line being typed, and the cursor in it: a byte offset at a character's start.
    // While Ctrl-R searches, the line found.
    const std::string& wiersz() const { return tekst; }
    std::size_t kursor() const { return pozycja; }

    // What the row shows before the line while Ctrl-R searches, such as
    // "(szukaj wstecz)`abc': "; empty otherwise.
    std::string przedrostek() const;

    // The line that the last Enter finished, without its line end.
    const std::string& gotowy() const { return skonczony; }

private:
    // Where the decoding of a key stands.
    enum class Stan {
        zwykly,      // between keys
        esc,         // after ESC
        csi,         // after ESC [, parameters so far in sekwencja
        csi_konsoli, // after ESC [ [: the Linux console's F1 to F5, one byte more
        ss3,         // after ESC O, parameters so far in sekwencja
        utf8,        // inside a UTF-8 character, its bytes so far in sekwencja
        wklejanie,   // inside a bracketed paste, between bytes
        wklejanie_esc,  // inside a paste after ESC: the paste's end marker so far in sekwencja
    };

    // What a key asks the line for.
    enum class Ruch {
        lewo, prawo, na_poczatek, na_koniec, slowo_w_lewo, slowo_w_prawo,
        usun_przed, usun_pod, do_konca, do_poczatku, slowo_przed, slowo_po,
        wklej, zamien, starszy, nowszy,
    };

    Skutek bajt_klawisza(unsigned char bajt);
    Skutek zwykly_bajt(unsigned char bajt);
    Skutek w_szukaniu(unsigned char bajt);
    Skutek bajt_wklejony(unsigned char bajt);
    Skutek koniec_sekwencji(unsigned char ostatni);
    Skutek wykonaj(Ruch ruch);
    Skutek wstaw(const char* znak, std::size_t dlugosc);
    Skutek wpisany(const char* znak, std::size_t dlugosc);
    Skutek enter();
    void z_historii(const std::string& wiersz, bool uciety_wiersz);
    void wytnij(std::size_t od, std::size_t do_);

    Skutek zacznij_szukanie();
    Skutek szukaj(std::size_t od, bool inny_niz_pokazany);
    void skoncz_szukanie(bool zostaw);

    ZnakiTerminala znaki;

    std::string tekst;
    std::size_t pozycja = 0;
    bool uciety = false;  // a character did not fit: what the line holds is not what was typed
    bool po_cr = false;   // the last byte was a CR that finished a line: an LF after it is part of it

    std::string wyciete;  // what the last Ctrl-K, Ctrl-U, Ctrl-W, Alt-D or Alt-Backspace deleted

    std::deque<std::string> dawne;
    std::size_t w_historii = 0;  // the line of the history shown; dawne.size() for the one typed
    std::string odlozony;        // the line typed, put aside while the history is shown
    bool odlozony_uciety = false;

    // Ctrl-R: the text searched for, and where the search stands.
    bool szuka = false;
    bool nie_znaleziono = false;   // the text searched for is in no older line
    std::string szukane;
    std::string ostatnio_szukane;  // of the last search: Ctrl-R Ctrl-R searches for it again
    std::size_t szukanie_od = 0;   // w_historii when the search began
    std::size_t znaleziony = 0;    // the line of the history found; szukanie_od while none is
    std::string przed_szukaniem;   // the line as it was, for Ctrl-G
    std::size_t kursor_przed_szukaniem = 0;
    bool uciety_przed_szukaniem = false;

    std::string skonczony;

    Stan stan = Stan::zwykly;
    std::string sekwencja;      // the bytes of the key being decoded, its leading ESC aside
    std::size_t brakuje = 0;    // UTF-8: continuation bytes still to come
    bool pomin_znak = false;    // UTF-8: the character is Alt with a key, to be dropped
};

// What a row of szerokosc columns shows: the search's prefix (if any) and the line.
struct Widok {
    std::size_t pierwszy;  // the first character shown, counted in characters of the row
    std::string tekst;     // the bytes to write: each character as typed, or '?' where it
                           // cannot be shown (a byte that is not UTF-8, a control character)
    std::size_t kolumna;   // the cursor's column
};

// The row scrolled within its columns: what it shows fills at most szerokosc - 1 of
// them, so that nothing written makes the terminal wrap; the cursor may stand in the
// last column, after the last character shown. The first character shown
// moves from pierwszy only as far as the cursor needs, and no further left than leaves
// the row's end empty while characters to the left are hidden.
Widok widok(const Edytor& edytor, int szerokosc, std::size_t pierwszy);

// The whole line as a terminal is to show it: as Widok's tekst, without scrolling.
std::string do_pokazania(const std::string& wiersz);
