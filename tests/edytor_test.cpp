// The line editor without a terminal: keys in, the line, its cursor and what Enter
// finished out. What the terminal makes of it is tests/edycja.py's.
#include "edytor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bytes of the keys as terminals send them.
const std::string lewo = "\x1b[D", prawo = "\x1b[C", gora = "\x1b[A", dol = "\x1b[B";
const std::string home = "\x1b[H", end = "\x1b[F", del = "\x1b[3~", bs = "\x7f";
const std::string ctrl_lewo = "\x1b[1;5D", ctrl_prawo = "\x1b[1;5C", alt_b = "\x1b" "b", alt_f = "\x1b" "f";
const std::string ctrl_a = "\x01", ctrl_b = "\x02", ctrl_d = "\x04", ctrl_e = "\x05", ctrl_f = "\x06";
const std::string ctrl_h = "\x08", ctrl_k = "\x0b", ctrl_n = "\x0e", ctrl_p = "\x10", ctrl_u = "\x15";
const std::string ctrl_w = "\x17";
const std::string a_ogonek = "\xc4\x85";  // ą in UTF-8

std::string razy(const std::string& co, int ile) {
    std::string wynik;
    for (int i = 0; i < ile; ++i) wynik += co;
    return wynik;
}

// Feeds the keys to the editor; returns what they did beyond the line: each line Enter
// finished, and [odrzucony], [koniec], [dzwonek] where those came.
std::vector<std::string> wpisz(Edytor& edytor, const std::string& klawisze) {
    std::vector<std::string> zdarzenia;
    for (const char c : klawisze) {
        switch (edytor.klawisz(static_cast<unsigned char>(c))) {
        case Edytor::Skutek::nic:
        case Edytor::Skutek::zmiana: break;
        case Edytor::Skutek::dzwonek: zdarzenia.push_back("[dzwonek]"); break;
        case Edytor::Skutek::wiersz: zdarzenia.push_back(edytor.gotowy()); break;
        case Edytor::Skutek::odrzucony: zdarzenia.push_back("[odrzucony]"); break;
        case Edytor::Skutek::koniec: zdarzenia.push_back("[koniec]"); break;
        case Edytor::Skutek::ekran: zdarzenia.push_back("[ekran]"); break;
        }
    }
    return zdarzenia;
}

struct Przypadek {
    const char* opis;
    std::string klawisze;
    std::string wiersz;                // the line being typed after them
    std::size_t kursor;                // its cursor, a byte offset
    std::vector<std::string> zdarzenia = {};
};

void sprawdz(const Przypadek& p) {
    Edytor edytor;
    const std::vector<std::string> zdarzenia = wpisz(edytor, p.klawisze);
    EXPECT_EQ(edytor.wiersz(), p.wiersz) << p.opis;
    EXPECT_EQ(edytor.kursor(), p.kursor) << p.opis;
    EXPECT_EQ(zdarzenia, p.zdarzenia) << p.opis;
}

TEST(Edytor, Klawisze) {
    const Przypadek przypadki[] = {
        {"typed at the end", "12,5", "12,5", 4},
        {"Enter hands the line over, CR or LF", "1 0\r3,5\n", "", 0, {"1 0", "3,5"}},
        {"an empty line too", "\r", "", 0, {""}},
        // The typo at "Podaj czesc rzeczywista": 3,4, Left twice, Backspace, 2.
        {"the typo mended", "3,4" + lewo + lewo + bs + "2", "2,4", 1},
        {"and Enter takes it whole", "3,4" + lewo + lewo + bs + "2\r", "", 0, {"2,4"}},
        {"Ctrl-B and Ctrl-F", "123" + ctrl_b + ctrl_b + ctrl_f, "123", 2},
        {"Left at the start, Right at the end", lewo + "1" + prawo + prawo + home + lewo, "1", 0},
        {"Home, End", "123" + home + "0" + end + "4", "01234", 5},
        {"Ctrl-A, Ctrl-E", "123" + ctrl_a + "0" + ctrl_e + "4", "01234", 5},
        {"Home and End as ESC O", "23\x1bOH" "1\x1bOF" "4", "1234", 4},
        {"Home and End as ESC [ 1~ 4~", "23\x1b[1~" "1\x1b[4~" "4", "1234", 4},
        {"Home and End as ESC [ 7~ 8~", "23\x1b[7~" "1\x1b[8~" "4", "1234", 4},
        {"arrows as ESC O", "13\x1bOD" "2\x1bOC" "4", "1234", 4},
        {"Delete under the cursor", "x5" + home + del, "5", 0},
        {"Delete at the end does nothing", "12" + del, "12", 2},
        {"Backspace as DEL and as Ctrl-H", "1234" + bs + ctrl_h, "12", 2},
        {"Backspace at the start does nothing", "12" + home + bs, "12", 0},
        {"Ctrl-K to the end", "12 34" + lewo + lewo + lewo + ctrl_k, "12", 2},
        {"Ctrl-U to the start", "12 34" + lewo + lewo + ctrl_u, "34", 0},
        {"Ctrl-W the word before", "1 22 333" + ctrl_w, "1 22 ", 5},
        {"Ctrl-W over blanks, then the word", "1 22   " + ctrl_w, "1 ", 2},
        {"Ctrl-W inside a word", "12 34" + lewo + ctrl_w, "12 4", 3},
        {"Ctrl-Left by words", "12 345 6" + ctrl_lewo + ctrl_lewo, "12 345 6", 3},
        {"Alt-B by words, to the start", "12 345 6" + alt_b + alt_b + alt_b + alt_b, "12 345 6", 0},
        {"Alt-F to a word's end", "12 345 6" + home + alt_f + alt_f, "12 345 6", 6},
        {"Ctrl-Right to the end", "12 345 6" + home + ctrl_prawo + ctrl_prawo + ctrl_prawo, "12 345 6", 8},
        {"Tab is a blank", "1\t2", "1 2", 3},
        {"Ctrl-D on an empty line ends the input", ctrl_d, "", 0, {"[koniec]"}},
        {"Ctrl-D after a line was finished", "7\r" + ctrl_d, "", 0, {"7", "[koniec]"}},
        {"Ctrl-D on a line deletes under the cursor", "123" + home + ctrl_d, "23", 0},
        {"Ctrl-D at a line's end does nothing", "123" + ctrl_d, "123", 3},
        {"Ctrl-D once the line is emptied", "1" + bs + ctrl_d, "", 0, {"[koniec]"}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

TEST(Edytor, NieznaneSekwencjeIZnakiSterujace) {
    const Przypadek przypadki[] = {
        {"F1 as ESC O P", "1\x1bOP" "2", "12", 2},
        {"F1 of the Linux console", "1\x1b[[A" "2", "12", 2},
        {"F5, F12", "1\x1b[15~\x1b[24~" "2", "12", 2},
        {"Insert, Page Up, Page Down", "1\x1b[2~\x1b[5~\x1b[6~" "2", "12", 2},
        {"Shift-Up, Alt-Left", "1\x1b[1;2A\x1b[1;3D" "2", "12", 2},
        {"ESC O with a modifier", "1\x1bO5D" "2", "12", 2},
        {"Alt with a key", "1\x1bx\x1b" "3" "2", "12", 2},
        {"Alt with a letter beyond ASCII", "1\x1b" + a_ogonek + "2", "12", 2},
        {"a long sequence", "1\x1b[1;2;3;4;5;6;7;8;9;10;11m2", "12", 2},
        {"bracketed paste's markers, the text kept", "\x1b[200~" "1 2\x1b[201~", "1 2", 3},
        {"ESC ESC [ D: the first ESC dropped", "12\x1b\x1b[D", "12", 1},
        {"Enter breaks a sequence off, and counts", "12\x1b[\r", "", 0, {"12"}},
        {"so does it after ESC", "12\x1b\r", "", 0, {"12"}},
        {"other control characters", "1\x07\x0f\x16\x1a\x1c\x03" "2", "12", 2},
        {"a C1 control in UTF-8", "1\xc2\x85" "2", "12", 2},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

TEST(Edytor, Utf8) {
    const std::string euro = "\xe2\x82\xac", usmiech = "\xf0\x9f\x98\x80";
    const Przypadek przypadki[] = {
        {"ą is one character to move over", "1" + a_ogonek + "2" + lewo + lewo, "1" + a_ogonek + "2", 1},
        {"and to delete", "1" + a_ogonek + "2" + lewo + bs, "12", 1},
        {"Delete on it", a_ogonek + home + del, "", 0},
        {"three and four bytes", euro + usmiech + lewo + lewo + del + prawo, usmiech, 4},
        {"a byte that UTF-8 never uses is one character", "\xff" "a" + lewo + lewo, "\xff" "a", 0},
        {"a first byte without its follower", "\xc4" "a" + lewo + lewo, "\xc4" "a", 0},
        {"an overlong form is two", "\xc0\x80" + lewo, "\xc0\x80", 1},
        {"a surrogate is three", "\xed\xa0\x80" + bs + bs, "\xed", 1},
        {"cut off by Enter", "5\xe2\x82\r", "", 0, {"5\xe2\x82"}},
        // Bytes that are not UTF-8 one by one, brought together, make one character;
        // the cursor stays at a character's start.
        {"joined by typing between", "\xc4" "x" + lewo + "\x85" + lewo, a_ogonek + "x", 0},
        {"joined by deleting between", "\xc4" "x\x85" + lewo + bs, a_ogonek, 2},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

TEST(Edytor, NajdluzszyWiersz) {
    const std::string pelny = razy("1", Edytor::najwiecej_bajtow);
    const Przypadek przypadki[] = {
        {"4,095 bytes fit", pelny + "\r", "", 0, {pelny}},
        {"one more rings the bell once, and Enter drops the line whole",
         pelny + "23\r" "7\r", "", 0, {"[dzwonek]", "[odrzucony]", "7"}},
        {"a character of two bytes on the last byte does not fit",
         razy("1", Edytor::najwiecej_bajtow - 1) + a_ogonek + "\r", "", 0, {"[dzwonek]", "[odrzucony]"}},
        {"deleting down to the limit keeps the line cut", pelny + "2" + bs + bs + "\r", "", 0, {"[dzwonek]", "[odrzucony]"}},
        {"emptied, the line is whole again", pelny + "2" + ctrl_u + "5\r", "", 0, {"[dzwonek]", "5"}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);

    // A dropped line is not kept in the history: Up finds the one before it, and no other.
    sprawdz({"a dropped line is not in the history", "1\r" + pelny + "2\r" + gora + gora, "1", 1,
             {"1", "[dzwonek]", "[odrzucony]"}});
}

TEST(Edytor, Historia) {
    const Przypadek przypadki[] = {
        {"Up recalls the last line", "1\r2\r" + gora, "2", 1, {"1", "2"}},
        {"and the ones before it", "1\r2\r" + gora + gora + gora, "1", 1, {"1", "2"}},
        {"Down goes back", "1\r2\r" + gora + gora + dol, "2", 1, {"1", "2"}},
        {"past the newest, what was being typed", "1\r2\r3" + lewo + gora + gora + dol + dol, "3", 1, {"1", "2"}},
        {"and Down there does nothing more", "1\r3" + dol + dol, "3", 1, {"1"}},
        {"Ctrl-P and Ctrl-N", "1\r2\r" + ctrl_p + ctrl_p + ctrl_n, "2", 1, {"1", "2"}},
        {"Up with no history", "5" + gora, "5", 1},
        {"Enter takes a recalled line as a new one", "1 0 3 4\r" + gora + "\r", "", 0, {"1 0 3 4", "1 0 3 4"}},
        {"an edited recalled line", "12\r" + gora + bs + "3\r" + gora + gora, "12", 2, {"12", "13"}},
        {"the edit of a recalled line goes with Up", "12\r34\r" + gora + bs + gora + dol, "34", 2, {"12", "34"}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);

    // Non-empty lines only; a line equal to the one just before it kept once: Up
    // goes through 5, 6, 5 and stops at the oldest.
    Edytor edytor;
    wpisz(edytor, "5\r5\r\r6\r5\r5\r");
    std::vector<std::string> wstecz;
    for (int i = 0; i < 4; ++i) {
        wpisz(edytor, gora);
        wstecz.push_back(edytor.wiersz());
    }
    EXPECT_EQ(wstecz, (std::vector<std::string>{"5", "6", "5", "5"}));

    // At most 1,000 lines: past them the oldest goes. The newest is the first Up, the
    // 1,000th Up reaches "1", and Up past it stays there.
    Edytor pelna;
    for (int i = 0; i <= 1000; ++i) wpisz(pelna, std::to_string(i) + "\r");
    wpisz(pelna, gora);
    EXPECT_EQ(pelna.wiersz(), "1000");
    wpisz(pelna, razy(gora, 998));
    EXPECT_EQ(pelna.wiersz(), "2");
    wpisz(pelna, gora);
    EXPECT_EQ(pelna.wiersz(), "1");
    wpisz(pelna, razy(gora, 200));
    EXPECT_EQ(pelna.wiersz(), "1");
}

// What a row shows of a line: the characters, the first of them, the cursor's column.
struct Pokazany {
    const char* opis;
    std::string wiersz;
    std::size_t kursor;
    int szerokosc;
    std::size_t pierwszy_dotad;
    std::size_t pierwszy;
    std::string tekst;
    std::size_t kolumna;
};

TEST(Edytor, Widok) {
    const std::string dwadziescia = "abcdefghijklmnopqrst";
    const Pokazany przypadki[] = {
        {"a line that fits", "12,5", 4, 80, 0, 0, "12,5", 4},
        {"the cursor inside it", "12,5", 1, 80, 0, 0, "12,5", 1},
        {"wider than the row: its end, the last column free", dwadziescia, 20, 10, 0, 11, "lmnopqrst", 9},
        {"the cursor moved left out of the row", dwadziescia, 5, 10, 11, 5, "fghijklmn", 0},
        {"within the row, the row stays", dwadziescia, 12, 10, 5, 5, "fghijklmn", 7},
        {"shortened, what is hidden on the left comes back", dwadziescia.substr(0, 12), 12, 10, 11, 3,
         "defghijkl", 9},
        {"columns count characters", a_ogonek + a_ogonek + a_ogonek, 4, 80, 0, 0, a_ogonek + a_ogonek + a_ogonek, 2},
        {"a byte that is not UTF-8 shows as ?", "1\xff" "2", 3, 80, 0, 0, "1?2", 3},
        {"so does a C1 control made of two such bytes", "\xc2\x85", 2, 80, 0, 0, "?", 1},
        {"a row of two columns", "123", 3, 2, 0, 2, "3", 1},
    };
    for (const Pokazany& p : przypadki) {
        const Widok w = widok(p.wiersz, p.kursor, p.szerokosc, p.pierwszy_dotad);
        EXPECT_EQ(w.pierwszy, p.pierwszy) << p.opis;
        EXPECT_EQ(w.tekst, p.tekst) << p.opis;
        EXPECT_EQ(w.kolumna, p.kolumna) << p.opis;
    }
    EXPECT_EQ(do_pokazania("1\xff" + a_ogonek + "\xc4"), "1?" + a_ogonek + "?");
}

}  // namespace
