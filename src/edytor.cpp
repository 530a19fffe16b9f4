#include "edytor.h"

namespace {

constexpr unsigned char ESC = 0x1b;

// The byte that Ctrl with a letter sends.
constexpr unsigned char ctrl(char litera) { return static_cast<unsigned char>(litera & 0x1f); }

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

// The one blank of a line: Tab is typed as a space.
bool odstep(char c) { return c == ' '; }

// Appends character i of wiersz, of dlugosc bytes, as a terminal is to show it.
void dopisz_widoczny(std::string& widoczne, const std::string& wiersz, std::size_t i, std::size_t dlugosc) {
    const auto b = static_cast<unsigned char>(wiersz[i]);
    if ((dlugosc == 1 && b >= 0x80) || (dlugosc == 2 && c1(b, static_cast<unsigned char>(wiersz[i + 1]))))
        widoczne += '?';
    else
        widoczne.append(wiersz, i, dlugosc);
}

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
// Blanks are ASCII, which no UTF-8 character contains, so this is a character's start.
std::size_t slowo_wstecz(const std::string& tekst, std::size_t i) {
    while (i > 0 && odstep(tekst[i - 1])) --i;
    while (i > 0 && !odstep(tekst[i - 1])) --i;
    return i;
}

}  // namespace

std::size_t dlugosc_znaku(const std::string& tekst, std::size_t i) {
    const auto pierwszy = static_cast<unsigned char>(tekst[i]);
    const std::size_t dalszych = ile_dalszych(pierwszy);
    if (dalszych == 0 || tekst.size() - i <= dalszych) return 1;
    if (!drugi_dozwolony(pierwszy, static_cast<unsigned char>(tekst[i + 1]))) return 1;
    for (std::size_t k = 2; k <= dalszych; ++k)
        if (!dalszy(static_cast<unsigned char>(tekst[i + k]))) return 1;
    return dalszych + 1;
}

Edytor::Skutek Edytor::klawisz(unsigned char bajt) {
    switch (stan) {
    case Stan::zwykly: return zwykly_bajt(bajt);

    case Stan::esc:
        stan = Stan::zwykly;
        if (bajt == '[' || bajt == 'O') {
            stan = bajt == '[' ? Stan::csi : Stan::ss3;
            sekwencja.clear();
            return Skutek::nic;
        }
        // A control character after ESC is a key of its own: ESC alone is dropped.
        if (bajt < 0x20 || bajt == 0x7f) return zwykly_bajt(bajt);
        if (bajt == 'b') return wykonaj(Ruch::slowo_w_lewo);   // Alt-B
        if (bajt == 'f') return wykonaj(Ruch::slowo_w_prawo);  // Alt-F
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
            return wstaw(sekwencja.data(), sekwencja.size());
        }
        // Not UTF-8 after all: each byte so far is a character of its own (unless it
        // was Alt's, and is dropped), and this byte is taken afresh.
        stan = Stan::zwykly;
        Skutek skutek = Skutek::nic;
        if (!pomin_znak) {
            for (const char b : sekwencja) {
                const Skutek jeden = wstaw(&b, 1);
                if (jeden == Skutek::dzwonek || skutek == Skutek::nic) skutek = jeden;
            }
        }
        const Skutek nastepny = zwykly_bajt(bajt);
        if (nastepny == Skutek::nic || (nastepny == Skutek::zmiana && skutek == Skutek::dzwonek)) return skutek;
        return nastepny;
    }
    }
    return Skutek::nic;
}

Edytor::Skutek Edytor::zwykly_bajt(unsigned char bajt) {
    const char znak = static_cast<char>(bajt);
    if (bajt >= 0x20 && bajt < 0x7f) return wstaw(&znak, 1);
    if (bajt >= 0x80) {
        if (ile_dalszych(bajt) == 0) return wstaw(&znak, 1);  // not UTF-8: a character of its own
        stan = Stan::utf8;
        sekwencja.assign(1, znak);
        brakuje = ile_dalszych(bajt);
        pomin_znak = false;
        return Skutek::nic;
    }
    switch (bajt) {
    case '\r':
    case '\n': return enter();
    case '\t': return wstaw(" ", 1);
    case ESC: stan = Stan::esc; return Skutek::nic;
    case ctrl('A'): return wykonaj(Ruch::na_poczatek);
    case ctrl('B'): return wykonaj(Ruch::lewo);
    case ctrl('D'): return tekst.empty() ? Skutek::koniec : wykonaj(Ruch::usun_pod);
    case ctrl('E'): return wykonaj(Ruch::na_koniec);
    case ctrl('F'): return wykonaj(Ruch::prawo);
    case ctrl('H'):
    case 0x7f: return wykonaj(Ruch::usun_przed);
    case ctrl('K'): return wykonaj(Ruch::do_konca);
    case ctrl('N'): return wykonaj(Ruch::nowszy);
    case ctrl('P'): return wykonaj(Ruch::starszy);
    case ctrl('U'): return wykonaj(Ruch::do_poczatku);
    case ctrl('W'): return wykonaj(Ruch::slowo_przed);
    default: return Skutek::nic;  // every other control character is dropped
    }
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
        default: return Skutek::nic;
        }
    }
    if (po_o) return Skutek::nic;
    if (sekwencja == "1;5" && ostatni == 'C') return wykonaj(Ruch::slowo_w_prawo);  // Ctrl-Right
    if (sekwencja == "1;5" && ostatni == 'D') return wykonaj(Ruch::slowo_w_lewo);   // Ctrl-Left
    if (ostatni == '~') {
        if (sekwencja == "1" || sekwencja == "7") return wykonaj(Ruch::na_poczatek);  // Home
        if (sekwencja == "4" || sekwencja == "8") return wykonaj(Ruch::na_koniec);    // End
        if (sekwencja == "3") return wykonaj(Ruch::usun_pod);                         // Delete
    }
    return Skutek::nic;  // F1 to F12, Insert, Page Up, bracketed paste's markers, ...
}

Edytor::Skutek Edytor::wykonaj(Ruch ruch) {
    const std::size_t przed = pozycja, dlugosc = tekst.size();
    switch (ruch) {
    case Ruch::lewo: pozycja = poprzedni(tekst, pozycja); break;
    case Ruch::prawo:
        if (pozycja < tekst.size()) pozycja += dlugosc_znaku(tekst, pozycja);
        break;
    case Ruch::na_poczatek: pozycja = 0; break;
    case Ruch::na_koniec: pozycja = tekst.size(); break;
    case Ruch::slowo_w_lewo: pozycja = slowo_wstecz(tekst, pozycja); break;
    case Ruch::slowo_w_prawo:
        while (pozycja < tekst.size() && odstep(tekst[pozycja])) ++pozycja;
        while (pozycja < tekst.size() && !odstep(tekst[pozycja])) ++pozycja;
        break;
    case Ruch::usun_przed:
        pozycja = poprzedni(tekst, pozycja);
        tekst.erase(pozycja, przed - pozycja);
        break;
    case Ruch::usun_pod:
        if (pozycja < tekst.size()) tekst.erase(pozycja, dlugosc_znaku(tekst, pozycja));
        break;
    case Ruch::do_konca: tekst.erase(pozycja); break;
    case Ruch::do_poczatku:
        tekst.erase(0, pozycja);
        pozycja = 0;
        break;
    case Ruch::slowo_przed:
        pozycja = slowo_wstecz(tekst, pozycja);
        tekst.erase(pozycja, przed - pozycja);
        break;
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
    if (tekst.size() != dlugosc) {
        if (tekst.empty()) uciety = false;  // nothing is left of what was cut
        // Bytes that are not UTF-8, brought together, may now be one character.
        pozycja = wyrownaj(tekst, pozycja);
    }
    return pozycja != przed || tekst.size() != dlugosc ? Skutek::zmiana : Skutek::nic;
}

Edytor::Skutek Edytor::wstaw(const char* znak, std::size_t dlugosc) {
    if (tekst.size() + dlugosc > najwiecej_bajtow) {
        if (uciety) return Skutek::nic;  // the bell rings once a line
        uciety = true;
        return Skutek::dzwonek;
    }
    tekst.insert(pozycja, znak, dlugosc);
    pozycja += dlugosc;
    // A byte that is not UTF-8 may make one character with its neighbours; ASCII never does.
    if (static_cast<unsigned char>(znak[0]) >= 0x80) pozycja = wyrownaj(tekst, pozycja);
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

Widok widok(const std::string& wiersz, std::size_t kursor, int szerokosc, std::size_t pierwszy) {
    std::size_t znakow = 0, przed_kursorem = 0;
    for (std::size_t i = 0; i < wiersz.size(); i += dlugosc_znaku(wiersz, i)) {
        if (i < kursor) ++przed_kursorem;
        ++znakow;
    }
    const std::size_t miejsc = szerokosc > 2 ? static_cast<std::size_t>(szerokosc) - 1 : 1;
    if (pierwszy > przed_kursorem) pierwszy = przed_kursorem;
    if (przed_kursorem > pierwszy + miejsc) pierwszy = przed_kursorem - miejsc;
    const std::size_t najdalej = znakow > miejsc ? znakow - miejsc : 0;
    if (pierwszy > najdalej) pierwszy = najdalej;

    Widok w{pierwszy, {}, przed_kursorem - pierwszy};
    std::size_t znak = 0;
    for (std::size_t i = 0; i < wiersz.size() && znak < pierwszy + miejsc; ++znak) {
        const std::size_t dlugosc = dlugosc_znaku(wiersz, i);
        if (znak >= pierwszy) dopisz_widoczny(w.tekst, wiersz, i, dlugosc);
        i += dlugosc;
    }
    return w;
}

std::string do_pokazania(const std::string& wiersz) {
    std::string widoczne;
    for (std::size_t i = 0; i < wiersz.size();) {
        const std::size_t dlugosc = dlugosc_znaku(wiersz, i);
        dopisz_widoczny(widoczne, wiersz, i, dlugosc);
        i += dlugosc;
    }
    return widoczne;
}
