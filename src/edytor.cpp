#include "edytor.h"

#include <vector>

#include "kolumny.h"
#include "zalozenie.h"

namespace {

constexpr unsigned char ESC = 0x1b;

// The byte that Ctrl with a letter sends.
constexpr unsigned char ctrl(char litera) { return static_cast<unsigned char>(litera & 0x1f); }

// Byte i of tekst, as the number it is.
unsigned char bajt(const std::string& tekst, std::size_t i) { return static_cast<unsigned char>(tekst[i]); }

// Whether b continues a UTF-8 character.
bool dalszy(unsigned char b) { return (b & 0xC0) == 0x80; }

// How many bytes must follow b in a UTF-8 character; 0 where b starts none of two
// bytes or more (ASCII, a continuation byte, or one that UTF-8 never uses).
std::size_t ile_dalszych(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return 1;
    if (b >= 0xE0 && b <= 0xEF) return 2;
    if (b >= 0xF0 && b <= 0xF4) return 3;
    return 0;
}

// Whether b may follow the first byte pierwszy: the narrower ranges after E0, ED, F0
// and F4 leave out overlong forms, surrogates and what lies past U+10FFFF.
bool drugi_dozwolony(unsigned char pierwszy, unsigned char b) {
    switch (pierwszy) {
    case 0xE0: return b >= 0xA0 && b <= 0xBF;
    case 0xED: return b >= 0x80 && b <= 0x9F;
    case 0xF0: return b >= 0x90 && b <= 0xBF;
    case 0xF4: return b >= 0x80 && b <= 0x8F;
    default: return dalszy(b);
    }
}

// Whether the two bytes are a C1 control, U+0080 to U+009F: valid UTF-8, but a
// terminal would act on it instead of showing it.
bool c1(unsigned char pierwszy, unsigned char drugi) { return pierwszy == 0xC2 && drugi < 0xA0; }

// A code point as the bytes of a line hold it.
struct Kod {
    std::size_t dlugosc;  // its bytes; 1 for a byte that is not valid UTF-8
    char32_t kod;
    bool poprawny;        // false: a byte that is not valid UTF-8, and kod means nothing
};

// The code point that starts at byte i of tekst: a valid UTF-8 sequence (no overlong
// form, no surrogate, nothing past U+10FFFF), else the byte alone.
Kod kod_przy(const std::string& tekst, std::size_t i) {
    const unsigned char pierwszy = bajt(tekst, i);
    if (pierwszy < 0x80) return {1, pierwszy, true};
    const Kod zly{1, 0, false};
    const std::size_t dalszych = ile_dalszych(pierwszy);
    if (dalszych == 0 || tekst.size() - i <= dalszych) return zly;
    if (!drugi_dozwolony(pierwszy, bajt(tekst, i + 1))) return zly;
    char32_t kod = pierwszy & (0x3Fu >> dalszych);  // the first byte's bits: 5, 4 or 3 of them
    for (std::size_t k = 1; k <= dalszych; ++k) {
        if (!dalszy(bajt(tekst, i + k))) return zly;
        kod = kod << 6 | (bajt(tekst, i + k) & 0x3Fu);
    }
    return {dalszych + 1, kod, true};
}

// The length of the character that starts at byte i of tekst: a code point, or a byte
// that is not UTF-8, with the zero-width code points that follow it. ASCII is never
// zero-width, so a character of ASCII followed by ASCII is one byte.
std::size_t dlugosc_znaku(const std::string& tekst, std::size_t i) {
    std::size_t j = i + kod_przy(tekst, i).dlugosc;
    while (j < tekst.size() && bajt(tekst, j) >= 0x80) {
        const Kod nastepny = kod_przy(tekst, j);
        if (!nastepny.poprawny || kolumny_kodu(nastepny.kod) != 0) break;
        j += nastepny.dlugosc;
    }
    return j - i;
}

// The one blank of a line: Tab is typed as a space.
bool odstep(char c) { return c == ' '; }

// The start of the character before byte i of tekst, i at a character's start.
std::size_t poprzedni(const std::string& tekst, std::size_t i) {
    std::size_t j = 0, przed = 0;
    while (j < i) {
        przed = j;
        j += dlugosc_znaku(tekst, j);
    }
    return przed;
}

// The start of the character that byte i of tekst is in, or i itself where a
// character starts there; the end of that character where i is inside one.
std::size_t wyrownaj(const std::string& tekst, std::size_t i) {
    std::size_t j = 0;
    while (j < i) j += dlugosc_znaku(tekst, j);
    return j;
}

// The start of the word before byte i: back over blanks, then over what is not blank.
// The cursor is put at a character's start afterwards (wyrownaj): a blank may carry a
// zero-width mark.
std::size_t slowo_wstecz(const std::string& tekst, std::size_t i) {
    while (i > 0 && odstep(tekst[i - 1])) --i;
    while (i > 0 && !odstep(tekst[i - 1])) --i;
    return i;
}

// The end of the word after byte i: on over blanks, then over what is not blank.
std::size_t slowo_naprzod(const std::string& tekst, std::size_t i) {
    while (i < tekst.size() && odstep(tekst[i])) ++i;
    while (i < tekst.size() && !odstep(tekst[i])) ++i;
    return i;
}

// Where two effects of one byte meet (bytes taken back after a broken sequence, then
// the byte itself): the bell is not lost to a mere change, nor a line to anything.
Edytor::Skutek polacz(Edytor::Skutek pierwszy, Edytor::Skutek drugi) {
    using Skutek = Edytor::Skutek;
    if (drugi == Skutek::nic || (drugi == Skutek::zmiana && pierwszy == Skutek::dzwonek)) return pierwszy;
    return drugi;
}

// The characters of a row as a terminal is to show them, one after another.
struct Pokazane {
    std::string tekst;                // the bytes to write
    std::vector<std::size_t> konce;   // where each character ends in tekst
    std::vector<std::size_t> kolumny; // the columns each takes
};

// Appends the characters of tekst to the row; returns how many of them lie before
// byte kursor. A byte that is not UTF-8 and a control character (C0, DEL, C1) show as
// '?', one column; the zero-width code points after them are shown as they are.
std::size_t dopisz(Pokazane& rzad, const std::string& tekst, std::size_t kursor) {
    std::size_t przed_kursorem = 0;
    for (std::size_t i = 0; i < tekst.size();) {
        const std::size_t dlugosc = dlugosc_znaku(tekst, i);
        const Kod kod = kod_przy(tekst, i);
        const bool sterujacy = kod.kod < 0x20 || (kod.kod >= 0x7f && kod.kod < 0xA0);
        if (!kod.poprawny || sterujacy) {
            rzad.tekst += '?';
            rzad.tekst.append(tekst, i + kod.dlugosc, dlugosc - kod.dlugosc);
            rzad.kolumny.push_back(1);
        } else {
            rzad.tekst.append(tekst, i, dlugosc);
            rzad.kolumny.push_back(static_cast<std::size_t>(kolumny_kodu(kod.kod)));
        }
        rzad.konce.push_back(rzad.tekst.size());
        if (i < kursor) ++przed_kursorem;
        i += dlugosc;
    }
    return przed_kursorem;
}

// The row of the prefix and the line, the cursor at byte kursor of the line, scrolled
// within szerokosc columns as widok says.
Widok przewin(const std::string& przedrostek, const std::string& wiersz, std::size_t kursor, int szerokosc,
              std::size_t pierwszy) {
    Pokazane rzad;
    const std::size_t w_przedrostku = dopisz(rzad, przedrostek, przedrostek.size());
    const std::size_t znak_kursora = w_przedrostku + dopisz(rzad, wiersz, kursor);
    const std::size_t znakow = rzad.kolumny.size();
    std::vector<std::size_t> przed(znakow + 1, 0);  // przed[k]: the columns of the characters before k
    for (std::size_t k = 0; k < znakow; ++k) przed[k + 1] = przed[k] + rzad.kolumny[k];
    const auto kolumn = [&](std::size_t od, std::size_t do_) { return przed[do_] - przed[od]; };

    // The last column stays free, so that nothing written makes the terminal wrap.
    const std::size_t miejsc = szerokosc > 2 ? static_cast<std::size_t>(szerokosc) - 1 : 1;
    if (pierwszy > znak_kursora) pierwszy = znak_kursora;
    while (kolumn(pierwszy, znak_kursora) > miejsc) ++pierwszy;
    while (pierwszy > 0 && kolumn(pierwszy - 1, znakow) <= miejsc) --pierwszy;

    std::size_t ostatni = pierwszy;  // one past the last character shown
    while (ostatni < znakow && kolumn(pierwszy, ostatni + 1) <= miejsc) ++ostatni;
    const std::size_t od = pierwszy > 0 ? rzad.konce[pierwszy - 1] : 0;
    const std::size_t do_ = ostatni > 0 ? rzad.konce[ostatni - 1] : 0;
    return {pierwszy, rzad.tekst.substr(od, do_ > od ? do_ - od : 0), kolumn(pierwszy, znak_kursora)};
}

}  // namespace

void Edytor::ustaw_znaki(const ZnakiTerminala& nowe) { znaki = nowe; }

bool Edytor::czeka_po_esc() const { return stan == Stan::esc; }

Edytor::Skutek Edytor::po_esc_nic() {
    if (stan == Stan::esc) stan = Stan::zwykly;
    return Skutek::nic;
}

std::string Edytor::przedrostek() const {
    if (!szuka) return {};
    return (nie_znaleziono ? "(nie znaleziono)`" : "(szukaj wstecz)`") + szukane + "': ";
}

Edytor::Skutek Edytor::klawisz(unsigned char bajt) {
    // CR LF is one Enter, as CR alone and LF alone are.
    const bool lf_po_cr = po_cr && bajt == '\n' && (stan == Stan::zwykly || stan == Stan::wklejanie);
    po_cr = false;
    const Skutek skutek = lf_po_cr ? Skutek::nic : bajt_klawisza(bajt);
    // The cursor stands within the line, at a character's start: checked in the sanitizer builds.
    ZALOZENIE(pozycja <= tekst.size() && wyrownaj(tekst, pozycja) == pozycja);
    return skutek;
}

Edytor::Skutek Edytor::bajt_klawisza(unsigned char bajt) {
    switch (stan) {
    case Stan::zwykly: return szuka ? w_szukaniu(bajt) : zwykly_bajt(bajt);

    case Stan::esc:
        stan = Stan::zwykly;
        if (bajt == '[' || bajt == 'O') {
            stan = bajt == '[' ? Stan::csi : Stan::ss3;
            sekwencja.clear();
            return Skutek::nic;
        }
        if (bajt == 0x7f || bajt == ctrl('H')) return wykonaj(Ruch::slowo_przed);  // Alt-Backspace
        // Any other control character after ESC is a key of its own: ESC alone is dropped.
        if (bajt < 0x20) return zwykly_bajt(bajt);
        if (bajt == 'b') return wykonaj(Ruch::slowo_w_lewo);   // Alt-B
        if (bajt == 'f') return wykonaj(Ruch::slowo_w_prawo);  // Alt-F
        if (bajt == 'd') return wykonaj(Ruch::slowo_po);       // Alt-D
        if (ile_dalszych(bajt) > 0) {  // Alt with a letter beyond ASCII: dropped whole
            stan = Stan::utf8;
            sekwencja.assign(1, static_cast<char>(bajt));
            brakuje = ile_dalszych(bajt);
            pomin_znak = true;
        }
        return Skutek::nic;  // Alt with any other key

    case Stan::csi:
        if (bajt == '[' && sekwencja.empty()) {
            stan = Stan::csi_konsoli;
            return Skutek::nic;
        }
        [[fallthrough]];
    case Stan::ss3:
        if (bajt >= 0x20 && bajt <= 0x3F) {  // parameters and intermediates
            // None of the keys known has more than three; a longer one is kept at
            // eight bytes, which match none of them.
            if (sekwencja.size() < 8) sekwencja.push_back(static_cast<char>(bajt));
            return Skutek::nic;
        }
        if (bajt >= 0x40 && bajt <= 0x7E) return koniec_sekwencji(bajt);
        // A control character, or a byte beyond ASCII, breaks the sequence off and
        // is taken as it is, so that Enter after a broken sequence is still Enter.
        stan = Stan::zwykly;
        return zwykly_bajt(bajt);

    case Stan::csi_konsoli:
        stan = Stan::zwykly;
        if (bajt >= 0x20 && bajt <= 0x7E) return Skutek::nic;
        return zwykly_bajt(bajt);

    case Stan::utf8: {
        const auto pierwszy = static_cast<unsigned char>(sekwencja[0]);
        if (sekwencja.size() == 1 ? drugi_dozwolony(pierwszy, bajt) : dalszy(bajt)) {
            sekwencja.push_back(static_cast<char>(bajt));
            if (--brakuje > 0) return Skutek::nic;
            stan = Stan::zwykly;
            if (pomin_znak || c1(pierwszy, static_cast<unsigned char>(sekwencja[1]))) return Skutek::nic;
            return wpisany(sekwencja.data(), sekwencja.size());
        }
        // Not UTF-8 after all: each byte so far is a character of its own (unless it
        // was Alt's, and is dropped), and this byte is taken afresh.
        stan = Stan::zwykly;
        Skutek skutek = Skutek::nic;
        if (!pomin_znak) {
            const std::string bajty = sekwencja;
            for (const char b : bajty) skutek = polacz(skutek, wpisany(&b, 1));
        }
        return polacz(skutek, szuka ? w_szukaniu(bajt) : zwykly_bajt(bajt));
    }

    case Stan::wklejanie: return bajt_wklejony(bajt);

    case Stan::wklejanie_esc: {
        // The end of a paste, ESC [ 201 ~: whatever else follows ESC is pasted text.
        static const std::string koniec_wklejenia = "[201~";
        if (bajt == static_cast<unsigned char>(koniec_wklejenia[sekwencja.size()])) {
            sekwencja.push_back(static_cast<char>(bajt));
            if (sekwencja.size() == koniec_wklejenia.size()) stan = Stan::zwykly;
            return Skutek::nic;
        }
        stan = Stan::wklejanie;
        const std::string wklejone = "\x1b" + sekwencja;
        Skutek skutek = Skutek::nic;
        for (const char b : wklejone) skutek = polacz(skutek, wstaw(&b, 1));
        return polacz(skutek, bajt_wklejony(bajt));
    }
    }
    return Skutek::nic;
}

Edytor::Skutek Edytor::zwykly_bajt(unsigned char bajt) {
    // The terminal's own characters first: where one is an editor key too, it wins.
    const int znak_terminala = bajt;
    if (znak_terminala == znaki.kasuj) return wykonaj(Ruch::usun_przed);
    if (znak_terminala == znaki.usun_wiersz) return wykonaj(Ruch::do_poczatku);
    if (znak_terminala == znaki.usun_slowo) return wykonaj(Ruch::slowo_przed);
    if (znak_terminala == znaki.koniec) return tekst.empty() ? Skutek::koniec : wykonaj(Ruch::usun_pod);

    const char znak = static_cast<char>(bajt);
    if (bajt >= 0x20 && bajt < 0x7f) return wpisany(&znak, 1);
    if (bajt >= 0x80) {
        if (ile_dalszych(bajt) == 0) return wpisany(&znak, 1);  // not UTF-8: a character of its own
        stan = Stan::utf8;
        sekwencja.assign(1, znak);
        brakuje = ile_dalszych(bajt);
        pomin_znak = false;
        return Skutek::nic;
    }
    switch (bajt) {
    case '\r': po_cr = true; return enter();
    case '\n': return enter();
    case '\t': return wpisany(" ", 1);
    case ESC: stan = Stan::esc; return Skutek::nic;
    case ctrl('A'): return wykonaj(Ruch::na_poczatek);
    case ctrl('B'): return wykonaj(Ruch::lewo);
    case ctrl('D'): return tekst.empty() ? Skutek::koniec : wykonaj(Ruch::usun_pod);
    case ctrl('E'): return wykonaj(Ruch::na_koniec);
    case ctrl('F'): return wykonaj(Ruch::prawo);
    case ctrl('H'):
    case 0x7f: return wykonaj(Ruch::usun_przed);
    case ctrl('K'): return wykonaj(Ruch::do_konca);
    case ctrl('L'): return Skutek::ekran;
    case ctrl('N'): return wykonaj(Ruch::nowszy);
    case ctrl('P'): return wykonaj(Ruch::starszy);
    case ctrl('R'): return zacznij_szukanie();
    case ctrl('T'): return wykonaj(Ruch::zamien);
    case ctrl('U'): return wykonaj(Ruch::do_poczatku);
    case ctrl('W'): return wykonaj(Ruch::slowo_przed);
    case ctrl('Y'): return wykonaj(Ruch::wklej);
    default: return Skutek::nic;  // every other control character is dropped
    }
}

Edytor::Skutek Edytor::w_szukaniu(unsigned char bajt) {
    const int znak_terminala = bajt;
    const bool terminala = znak_terminala == znaki.kasuj || znak_terminala == znaki.usun_wiersz ||
                           znak_terminala == znaki.usun_slowo || znak_terminala == znaki.koniec;
    if (znak_terminala == znaki.kasuj || (!terminala && (bajt == 0x7f || bajt == ctrl('H')))) {
        // Backspace takes the last character off the text searched for, and the
        // search begins again from where it began.
        if (szukane.empty()) return Skutek::nic;
        szukane.erase(poprzedni(szukane, szukane.size()));
        znaleziony = szukanie_od;
        tekst = przed_szukaniem;
        pozycja = kursor_przed_szukaniem;
        uciety = uciety_przed_szukaniem;
        nie_znaleziono = false;
        return szukane.empty() ? Skutek::zmiana : szukaj(szukanie_od, false);
    }
    if (!terminala) {
        switch (bajt) {
        case ctrl('R'):
            if (szukane.empty()) szukane = ostatnio_szukane;
            return szukane.empty() ? Skutek::nic : szukaj(znaleziony, true);
        case ctrl('G'): skoncz_szukanie(false); return Skutek::zmiana;
        case '\r':
        case '\n':
            skoncz_szukanie(true);
            po_cr = bajt == '\r';
            return enter();
        case ESC: skoncz_szukanie(true); stan = Stan::esc; return Skutek::zmiana;
        default: break;
        }
        // Typed, it narrows the search: a character, Tab as a blank, UTF-8 as it comes.
        if (bajt >= 0x20 || bajt == '\t') return zwykly_bajt(bajt);
    }
    // Any other key ends the search, the line found kept, and is then taken as itself.
    skoncz_szukanie(true);
    const Skutek skutek = zwykly_bajt(bajt);
    return skutek == Skutek::nic ? Skutek::zmiana : skutek;
}

Edytor::Skutek Edytor::bajt_wklejony(unsigned char bajt) {
    if (bajt == ESC) {
        stan = Stan::wklejanie_esc;
        sekwencja.clear();
        return Skutek::nic;
    }
    if (bajt == '\r' || bajt == '\n') {
        po_cr = bajt == '\r';
        return enter();
    }
    const char znak = static_cast<char>(bajt);
    return wstaw(&znak, 1);
}

Edytor::Skutek Edytor::koniec_sekwencji(unsigned char ostatni) {
    const bool po_o = stan == Stan::ss3;
    stan = Stan::zwykly;
    if (sekwencja.empty()) {  // ESC [ x and ESC O x alike
        switch (ostatni) {
        case 'A': return wykonaj(Ruch::starszy);
        case 'B': return wykonaj(Ruch::nowszy);
        case 'C': return wykonaj(Ruch::prawo);
        case 'D': return wykonaj(Ruch::lewo);
        case 'H': return wykonaj(Ruch::na_poczatek);
        case 'F': return wykonaj(Ruch::na_koniec);
        default: return Skutek::nic;  // focus reports ESC [ I and ESC [ O among them
        }
    }
    if (po_o) return Skutek::nic;
    if (sekwencja == "1;5" && ostatni == 'C') return wykonaj(Ruch::slowo_w_prawo);  // Ctrl-Right
    if (sekwencja == "1;5" && ostatni == 'D') return wykonaj(Ruch::slowo_w_lewo);   // Ctrl-Left
    if (ostatni == '~') {
        if (sekwencja == "1" || sekwencja == "7") return wykonaj(Ruch::na_poczatek);  // Home
        if (sekwencja == "4" || sekwencja == "8") return wykonaj(Ruch::na_koniec);    // End
        if (sekwencja == "3") return wykonaj(Ruch::usun_pod);                         // Delete
        if (sekwencja == "200") {  // a bracketed paste begins
            stan = Stan::wklejanie;
            return Skutek::nic;
        }
    }
    return Skutek::nic;  // F1 to F12, Insert, Page Up, kitty's CSI ... u, a paste's stray end, ...
}

Edytor::Skutek Edytor::wykonaj(Ruch ruch) {
    const std::size_t przed = pozycja, dlugosc = tekst.size();
    bool zamieniony = false;
    switch (ruch) {
    case Ruch::lewo: pozycja = poprzedni(tekst, pozycja); break;
    case Ruch::prawo:
        if (pozycja < tekst.size()) pozycja += dlugosc_znaku(tekst, pozycja);
        break;
    case Ruch::na_poczatek: pozycja = 0; break;
    case Ruch::na_koniec: pozycja = tekst.size(); break;
    case Ruch::slowo_w_lewo: pozycja = slowo_wstecz(tekst, pozycja); break;
    case Ruch::slowo_w_prawo: pozycja = slowo_naprzod(tekst, pozycja); break;
    case Ruch::usun_przed:
        pozycja = poprzedni(tekst, pozycja);
        tekst.erase(pozycja, przed - pozycja);
        break;
    case Ruch::usun_pod:
        if (pozycja < tekst.size()) tekst.erase(pozycja, dlugosc_znaku(tekst, pozycja));
        break;
    case Ruch::do_konca: wytnij(pozycja, tekst.size()); break;
    case Ruch::do_poczatku:
        wytnij(0, pozycja);
        pozycja = 0;
        break;
    case Ruch::slowo_przed:
        pozycja = slowo_wstecz(tekst, pozycja);
        wytnij(pozycja, przed);
        break;
    case Ruch::slowo_po: wytnij(pozycja, slowo_naprzod(tekst, pozycja)); break;
    case Ruch::wklej:
        if (wyciete.empty()) return Skutek::nic;
        return wstaw(wyciete.data(), wyciete.size());
    case Ruch::zamien: {
        // The character before the cursor and the one under it; at the line's end,
        // the two before it. The cursor goes past both.
        const std::size_t srodek = pozycja < tekst.size() ? pozycja : poprzedni(tekst, pozycja);
        if (srodek == 0) return Skutek::nic;  // nothing before it to swap with
        const std::size_t od = poprzedni(tekst, srodek), do_ = srodek + dlugosc_znaku(tekst, srodek);
        tekst.replace(od, do_ - od, tekst.substr(srodek, do_ - srodek) + tekst.substr(od, srodek - od));
        pozycja = do_;
        zamieniony = true;
        break;
    }
    case Ruch::starszy:
        if (w_historii == 0) return Skutek::nic;
        if (w_historii == dawne.size()) {
            odlozony = tekst;
            odlozony_uciety = uciety;
        }
        --w_historii;
        z_historii(dawne[w_historii], false);
        return Skutek::zmiana;
    case Ruch::nowszy:
        if (w_historii == dawne.size()) return Skutek::nic;
        ++w_historii;
        if (w_historii == dawne.size())
            z_historii(odlozony, odlozony_uciety);
        else
            z_historii(dawne[w_historii], false);
        return Skutek::zmiana;
    }
    if (tekst.size() != dlugosc && tekst.empty()) uciety = false;  // nothing is left of what was cut
    // Bytes that are not UTF-8, brought together, may now be one character, and a
    // word's edge may lie before a blank's zero-width mark.
    pozycja = wyrownaj(tekst, pozycja);
    return zamieniony || pozycja != przed || tekst.size() != dlugosc ? Skutek::zmiana : Skutek::nic;
}

void Edytor::wytnij(std::size_t od, std::size_t do_) {
    if (do_ <= od) return;
    wyciete = tekst.substr(od, do_ - od);
    tekst.erase(od, do_ - od);
}

Edytor::Skutek Edytor::wpisany(const char* znak, std::size_t dlugosc) {
    if (!szuka) return wstaw(znak, dlugosc);
    szukane.append(znak, dlugosc);
    // The line found so far is looked at first: it may hold the longer text too.
    return szukaj(znaleziony == szukanie_od ? szukanie_od : znaleziony + 1, false);
}

Edytor::Skutek Edytor::wstaw(const char* znak, std::size_t dlugosc) {
    if (tekst.size() + dlugosc > najwiecej_bajtow) {
        if (uciety) return Skutek::nic;  // the bell rings once a line
        uciety = true;
        return Skutek::dzwonek;
    }
    tekst.insert(pozycja, znak, dlugosc);
    pozycja += dlugosc;
    // Bytes beyond ASCII may make one character with their neighbours, and a
    // zero-width mark after the cursor now belongs to what was put in; ASCII followed
    // by ASCII never does.
    const bool ascii = dlugosc == 1 && static_cast<unsigned char>(znak[0]) < 0x80 &&
                       (pozycja == tekst.size() || bajt(tekst, pozycja) < 0x80);
    if (!ascii) pozycja = wyrownaj(tekst, pozycja);
    return Skutek::zmiana;
}

Edytor::Skutek Edytor::enter() {
    const bool odrzuc = uciety;
    if (!odrzuc) {
        skonczony = tekst;
        if (!tekst.empty() && (dawne.empty() || dawne.back() != tekst)) {
            dawne.push_back(tekst);
            if (dawne.size() > najwiecej_w_historii) dawne.pop_front();
        }
    }
    tekst.clear();
    pozycja = 0;
    uciety = false;
    odlozony.clear();
    odlozony_uciety = false;
    w_historii = dawne.size();
    return odrzuc ? Skutek::odrzucony : Skutek::wiersz;
}

void Edytor::z_historii(const std::string& wiersz, bool uciety_wiersz) {
    tekst = wiersz;
    pozycja = tekst.size();
    uciety = uciety_wiersz;
}

Edytor::Skutek Edytor::zacznij_szukanie() {
    szuka = true;
    nie_znaleziono = false;
    szukane.clear();
    szukanie_od = znaleziony = w_historii;
    przed_szukaniem = tekst;
    kursor_przed_szukaniem = pozycja;
    uciety_przed_szukaniem = uciety;
    return Skutek::zmiana;
}

Edytor::Skutek Edytor::szukaj(std::size_t od, bool inny_niz_pokazany) {
    for (std::size_t i = od; i-- > 0;) {
        const std::size_t gdzie = dawne[i].rfind(szukane);
        if (gdzie == std::string::npos || (inny_niz_pokazany && dawne[i] == tekst)) continue;
        znaleziony = i;
        tekst = dawne[i];
        pozycja = wyrownaj(tekst, gdzie);
        uciety = false;
        nie_znaleziono = false;
        return Skutek::zmiana;
    }
    nie_znaleziono = true;  // the line found so far stays
    return Skutek::zmiana;
}

void Edytor::skoncz_szukanie(bool zostaw) {
    szuka = false;
    if (!szukane.empty()) ostatnio_szukane = szukane;
    if (!zostaw) {
        tekst = przed_szukaniem;
        pozycja = kursor_przed_szukaniem;
        uciety = uciety_przed_szukaniem;
        return;
    }
    if (znaleziony == szukanie_od) return;  // nothing found: the line as it was
    // The line found is now the history's line shown: Up and Down go on from it, and
    // Down past the newest gives back the line that was being typed.
    if (szukanie_od == dawne.size()) {
        odlozony = przed_szukaniem;
        odlozony_uciety = uciety_przed_szukaniem;
    }
    w_historii = znaleziony;
}

Widok widok(const Edytor& edytor, int szerokosc, std::size_t pierwszy) {
    return przewin(edytor.przedrostek(), edytor.wiersz(), edytor.kursor(), szerokosc, pierwszy);
}

std::string do_pokazania(const std::string& wiersz) {
    Pokazane rzad;
    dopisz(rzad, wiersz, 0);
    return rzad.tekst;
}
