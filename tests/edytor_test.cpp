// The line editor without a terminal: keys in, the line, its cursor and what Enter
// finished out. What the terminal makes of it is tests/edycja.py's.
#include "edytor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bytes of the keys as terminals send them.
const std::string lewo = "\x1b[D", prawo = "\x1b[C", gora = "\x1b[A", dol = "\x1b[B";
// The four cursor keys above and the three edit keys here are ESC sequences of the CSI form, while
// Backspace is the single DEL byte 0x7f; every case below types them byte by byte through wpisz.
const std::string home = "\x1b[H", end = "\x1b[F", del = "\x1b[3~", bs = "\x7f";
// "\x1b" "b" is split into two literals because a hex escape takes every hex digit after it, so
// "\x1bb", "\x1bf" or "\x1bd" would be one out-of-range escape instead of ESC followed by the
// letter.
const std::string ctrl_lewo = "\x1b[1;5D", ctrl_prawo = "\x1b[1;5C", alt_b = "\x1b" "b", alt_f = "\x1b" "f";
// A Ctrl-letter key is the letter's place in the alphabet as a byte, so Ctrl-A is 0x01 and Ctrl-U
// is 0x15; Ctrl-H (0x08) is the same byte a terminal may send for Backspace.
const std::string ctrl_a = "\x01", ctrl_b = "\x02", ctrl_d = "\x04", ctrl_e = "\x05", ctrl_f = "\x06";
const std::string ctrl_h = "\x08", ctrl_k = "\x0b", ctrl_n = "\x0e", ctrl_p = "\x10", ctrl_u = "\x15";
const std::string ctrl_w = "\x17", ctrl_l = "\x0c", ctrl_r = "\x12", ctrl_g = "\x07", ctrl_t = "\x14";
// Alt-Backspace comes as ESC followed by whichever byte the terminal uses for Backspace, DEL or
// Ctrl-H, and both forms are tested.
const std::string ctrl_y = "\x19", alt_d = "\x1b" "d", alt_bs = "\x1b\x7f", alt_ctrl_h = "\x1b\x08";
const std::string a_ogonek = "\xc4\x85";  // ą in UTF-8

// Text as a terminal pastes it, between the markers of bracketed paste.
std::string wklej(const std::string& tekst) { return "\x1b[200~" + tekst + "\x1b[201~"; }

// Repeats co ile times; ile of zero or less gives an empty string. It builds lines of exactly the
// length limit and long runs of the same key.
std::string razy(const std::string& co, int ile) {
    std::string wynik;
    for (int i = 0; i < ile; ++i) wynik += co;
    return wynik;
}

// Feeds the keys to the editor; returns what they did beyond the line: each line Enter
// finished, and [odrzucony], [koniec], [dzwonek] where those came.
std::vector<std::string> wpisz(Edytor& edytor, const std::string& klawisze) {
    // Results of nic and zmiana are left out, so an expected event list holds only finished lines
    // and the special markers, in the order the keys produced them.
    std::vector<std::string> zdarzenia;
    for (const char c : klawisze) {
        // The byte goes through unsigned char so that UTF-8 and other high bytes reach the editor
        // as 0x80 to 0xff rather than as negative values where char is signed.
        switch (edytor.klawisz(static_cast<unsigned char>(c))) {
        case Edytor::Skutek::nic:
        case Edytor::Skutek::zmiana: break;
        case Edytor::Skutek::dzwonek: zdarzenia.push_back("[dzwonek]"); break;
        // The finished line is read from gotowy() at the moment Enter reports it, before the next
        // byte is fed.
        case Edytor::Skutek::wiersz: zdarzenia.push_back(edytor.gotowy()); break;
        case Edytor::Skutek::odrzucony: zdarzenia.push_back("[odrzucony]"); break;
        case Edytor::Skutek::koniec: zdarzenia.push_back("[koniec]"); break;
        case Edytor::Skutek::ekran: zdarzenia.push_back("[ekran]"); break;
        }
    }
    return zdarzenia;
}

// One case run on a fresh editor. zdarzenia and znaki have defaults so that most cases are written
// with their first four fields only.
struct Przypadek {
    const char* opis;
    std::string klawisze;
    std::string wiersz;                // the line being typed after them
    std::size_t kursor;                // its cursor, a byte offset
    std::vector<std::string> zdarzenia = {};
    ZnakiTerminala znaki = {};         // the terminal's own editing characters
};

// A new Edytor per case keeps history, cut text and a pending Esc from carrying over between
// cases; the terminal's characters are set before the first key.
void sprawdz(const Przypadek& p) {
    Edytor edytor;
    edytor.ustaw_znaki(p.znaki);
    const std::vector<std::string> zdarzenia = wpisz(edytor, p.klawisze);
    EXPECT_EQ(edytor.wiersz(), p.wiersz) << p.opis;
    EXPECT_EQ(edytor.kursor(), p.kursor) << p.opis;
    EXPECT_EQ(zdarzenia, p.zdarzenia) << p.opis;
}

TEST(Edytor, Klawisze) {
    // Worked example for the typo case: after "3,4" the cursor is at 3, two Lefts bring it to 1,
    // Backspace removes the '3' leaving ",4" at 0, and "2" gives "2,4" with the cursor at 1.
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
    // Each case is checked on its own, so one failing expectation names its opis and the loop goes
    // on to the rest.
    for (const Przypadek& p : przypadki) sprawdz(p);
}

TEST(Edytor, NieznaneSekwencjeIZnakiSterujace) {
    // Every sequence here sits between a typed "1" and "2", and the expected "12" at cursor 2
    // shows that no byte of it reached the line and that the byte after it was taken as a plain
    // key.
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
        {"bracketed paste's markers, the text kept", wklej("1 2"), "1 2", 3},
        {"ESC ESC [ D: the first ESC dropped", "12\x1b\x1b[D", "12", 1},
        {"Enter breaks a sequence off, and counts", "12\x1b[\r", "", 0, {"12"}},
        {"so does it after ESC", "12\x1b\r", "", 0, {"12"}},
        {"other control characters", "1\x07\x0f\x16\x1a\x1c\x03" "2", "12", 2},
        {"a C1 control in UTF-8", "1\xc2\x85" "2", "12", 2},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

TEST(Edytor, Utf8) {
    // Characters of three and of four bytes, used to show that the cursor moves by characters
    // while kursor() counts bytes.
    const std::string euro = "\xe2\x82\xac", usmiech = "\xf0\x9f\x98\x80";
    // Traced for "three and four bytes": the cursor starts at byte 7, two Lefts bring it to 0,
    // Delete removes the three-byte character, leaving only the four-byte one, and Right moves to
    // byte 4. Invalid bytes are characters of one byte each, so for "\xed\xa0\x80" two Backspaces
    // leave "\xed" at 1.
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
        {"C3 C3 is two characters: Left stops between them", "\xc3\xc3" + lewo, "\xc3\xc3", 1},
        {"and Backspace takes one", "\xc3\xc3" + bs, "\xc3", 1},
        {"then the other", "\xc3\xc3" + bs + bs, "", 0},
        {"the overlong E0 80 80 is three", "\xe0\x80\x80" + lewo + lewo, "\xe0\x80\x80", 1},
        {"and Backspace takes one", "\xe0\x80\x80" + bs, "\xe0\x80", 2},
        {"the smallest of three bytes, U+0800, is one", "\xe0\xa0\x80" + lewo, "\xe0\xa0\x80", 0},
        {"past U+10FFFF, F4 90 80 80, is four", "\xf4\x90\x80\x80" + lewo, "\xf4\x90\x80\x80", 3},
        {"U+10FFFF itself is one", "\xf4\x8f\xbf\xbf" + lewo, "\xf4\x8f\xbf\xbf", 0},
        {"continuation bytes alone, one each", "\x80\xbf" + lewo, "\x80\xbf", 1},
        // Bytes that are not UTF-8 one by one, brought together, make one character;
        // the cursor stays at a character's start.
        {"joined by typing between", "\xc4" "x" + lewo + "\x85" + lewo, a_ogonek + "x", 0},
        {"joined by deleting between", "\xc4" "x\x85" + lewo + bs, a_ogonek, 2},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

TEST(Edytor, NajdluzszyWiersz) {
    // A line of exactly najwiecej_bajtow bytes, the most that Enter still hands over.
    const std::string pelny = razy("1", Edytor::najwiecej_bajtow);
    // Traced for the second case: the '2' after a full line rings once, the '3' rings no more, and
    // Enter reports odrzucony instead of a line; the following "7\r" is finished normally. Only
    // emptying the line, as Ctrl-U does here, clears the mark; Backspace down below the limit does
    // not.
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
    // For "the edit of a recalled line goes with Up": Up shows "34", Backspace makes it "3", Up
    // shows "12", and Down shows "34" again, so an unsaved edit of a recalled line is lost when
    // moving away. A line typed before Up comes back with the cursor at its end, 1 in the "3"
    // case, not where it was left.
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
    // Of these six Enters the history keeps 5, 6, 5: the empty line is skipped and each 5
    // repeating the line just before it is kept once.
    wpisz(edytor, "5\r5\r\r6\r5\r5\r");
    std::vector<std::string> wstecz;
    for (int i = 0; i < 4; ++i) {
        wpisz(edytor, gora);
        wstecz.push_back(edytor.wiersz());
    }
    // The fourth Up finds no older line and leaves the oldest "5" shown.
    EXPECT_EQ(wstecz, (std::vector<std::string>{"5", "6", "5", "5"}));

    // At most 1,000 lines: past them the oldest goes. The newest is the first Up, the
    // 1,000th Up reaches "1", and Up past it stays there.
    Edytor pelna;
    // i runs from 0 through 1000, which is 1,001 lines, so the first one, "0", is pushed out of
    // the 1,000 kept.
    for (int i = 0; i <= 1000; ++i) wpisz(pelna, std::to_string(i) + "\r");
    wpisz(pelna, gora);
    EXPECT_EQ(pelna.wiersz(), "1000");
    // 998 more Ups after the first reach the 999th newest line, "2".
    wpisz(pelna, razy(gora, 998));
    EXPECT_EQ(pelna.wiersz(), "2");
    wpisz(pelna, gora);
    EXPECT_EQ(pelna.wiersz(), "1");
    // Up at the oldest kept line leaves it shown however often it is pressed.
    wpisz(pelna, razy(gora, 200));
    EXPECT_EQ(pelna.wiersz(), "1");
}

// What a row shows after the keys: the characters, the first of them, the cursor's column.
struct Pokazany {
    // The case's name, streamed with each failed expectation.
    const char* opis;
    std::string klawisze;
    // The row's width in terminal columns, passed to widok.
    int szerokosc;
    std::size_t pierwszy_dotad;  // the first character the row showed before
    // The first character shown, counted in characters and not bytes: ten wide characters scroll
    // to 6, not to byte 18.
    std::size_t pierwszy;
    std::string tekst;
    std::size_t kolumna;
};

// widok is given the previous first character so that a row that needs no scrolling keeps its
// place, which the "within the row" case depends on.
void sprawdz(const Pokazany& p) {
    Edytor edytor;
    wpisz(edytor, p.klawisze);
    // The first character the row showed before is passed in from the case, not taken from an
    // earlier widok call.
    const Widok w = widok(edytor, p.szerokosc, p.pierwszy_dotad);
    EXPECT_EQ(w.pierwszy, p.pierwszy) << p.opis;
    EXPECT_EQ(w.tekst, p.tekst) << p.opis;
    EXPECT_EQ(w.kolumna, p.kolumna) << p.opis;
}

TEST(Edytor, Widok) {
    const std::string dwadziescia = "abcdefghijklmnopqrst";
    // Traced at width 10: one column stays free, so 9 characters fit; with the cursor at 20 the
    // row starts at 11 and the cursor is in column 9. Fifteen Lefts put the cursor at 5, before
    // 11, so the row starts at 5 with the cursor in column 0. Eight Backspaces leave 12
    // characters, and the row starts at 3 so the line ends in column 9. Widths 1 and 2 both show
    // the character before the cursor, at column 1.
    const Pokazany przypadki[] = {
        {"a line that fits", "12,5", 80, 0, 0, "12,5", 4},
        {"the cursor inside it", "12,5" + razy(lewo, 3), 80, 0, 0, "12,5", 1},
        {"wider than the row: its end, the last column free", dwadziescia, 10, 0, 11, "lmnopqrst", 9},
        {"the cursor moved left out of the row", dwadziescia + razy(lewo, 15), 10, 11, 5, "fghijklmn", 0},
        {"within the row, the row stays", dwadziescia + razy(lewo, 8), 10, 5, 5, "fghijklmn", 7},
        {"shortened, what is hidden on the left comes back", dwadziescia + razy(bs, 8), 10, 11, 3, "defghijkl", 9},
        {"ą takes one column", a_ogonek + a_ogonek + a_ogonek + lewo, 80, 0, 0, a_ogonek + a_ogonek + a_ogonek, 2},
        {"a byte that is not UTF-8 shows as ?", "1\xff" "2", 80, 0, 0, "1?2", 3},
        {"so does a pasted C1 control", wklej("\xc2\x85"), 80, 0, 0, "?", 1},
        {"a row of two columns", "123", 2, 0, 2, "3", 1},
        {"a row of one column", "123", 1, 0, 2, "3", 1},
    };
    for (const Pokazany& p : przypadki) sprawdz(p);
    // do_pokazania turns a byte that does not start a valid UTF-8 character, and a first byte left
    // without its follower at the end, into "?", keeping the valid two-byte character between them
    // as it is.
    EXPECT_EQ(do_pokazania("1\xff" + a_ogonek + "\xc4"), "1?" + a_ogonek + "?");
    // Each control byte, here Ctrl-U, ESC, Tab and DEL, becomes one "?", while the letter after
    // the ESC stays a letter.
    EXPECT_EQ(do_pokazania("12\x15\x1b" "b3\t\x7f"), "12??b3??");
}

// Columns as terminals count them: East Asian Wide and Fullwidth take two, marks and
// format characters none, everything else one; nothing joins emoji.
TEST(Edytor, Kolumny) {
    const std::string zhong = "\xe4\xb8\xad";                       // 中, Wide
    const std::string usmiech = "\xf0\x9f\x98\x80";                 // 😀, Wide
    const std::string e_akut = "e\xcc\x81";                         // e and U+0301
    const std::string mezczyzna = "\xf0\x9f\x91\xa8", kobieta = "\xf0\x9f\x91\xa9", zwj = "\xe2\x80\x8d";
    const std::string serce_vs16 = "\xe2\x9d\xa4\xef\xb8\x8f";     // U+2764, VS16
    const std::string flaga = "\xf0\x9f\x87\xb5\xf0\x9f\x87\xb1";   // the two letters P and L
    const std::string hangul = "\xe1\x84\x80\xe1\x85\xa1";          // U+1100 and the vowel U+1161
    // Traced for the scrolling cases at width 10: nine columns are usable and a wide character
    // takes two, so four of them fit in 8 columns. With the cursor after the tenth, the row starts
    // at 6 and the cursor is in column 8. With Home and five Rights, the character under the
    // cursor would need columns 8 and 9, so the row moves on by one character. Twelve
    // e-with-accent characters take one column each, so nine are shown from 3.
    const Pokazany przypadki[] = {
        {"three wide characters: column 6", razy(zhong, 3), 80, 0, 0, razy(zhong, 3), 6},
        {"two emoji: column 4", razy(usmiech, 2), 80, 0, 0, razy(usmiech, 2), 4},
        {"e and an accent three times: column 3", razy(e_akut, 3), 80, 0, 0, razy(e_akut, 3), 3},
        {"a ZWJ sequence is not joined", mezczyzna + zwj + kobieta, 80, 0, 0, mezczyzna + zwj + kobieta, 4},
        {"VS16 adds no column", serce_vs16, 80, 0, 0, serce_vs16, 1},
        {"a flag is two letters of one column", flaga, 80, 0, 0, flaga, 2},
        {"Ambiguous ones take one", "\xc2\xb1\xce\xb1", 80, 0, 0, "\xc2\xb1\xce\xb1", 2},
        {"Fullwidth takes two", "\xef\xbc\xa1", 80, 0, 0, "\xef\xbc\xa1", 2},
        {"a Hangul vowel after its consonant takes none", hangul, 80, 0, 0, hangul, 2},
        {"a mark at the line's start takes none", "\xcc\x81" "a", 80, 0, 0, "\xcc\x81" "a", 1},
        {"a mark after a byte that is not UTF-8 stays with its ?", "\xff\xcc\x81", 80, 0, 0, "?\xcc\x81", 1},
        {"C3 C3 shows as two ?", "\xc3\xc3" + end, 80, 0, 0, "??", 2},
        {"the overlong E0 80 80 as three", "\xe0\x80\x80", 80, 0, 0, "???", 3},
        {"a pasted control byte shows as ?", wklej("1\x1b" "2"), 80, 0, 0, "1?2", 3},
        // Scrolling counts columns: the last one stays free, the character under the
        // cursor is shown whole.
        {"a wide line scrolls in columns", razy(zhong, 10), 10, 0, 6, razy(zhong, 4), 8},
        {"no more than fits", razy(zhong, 10) + home, 10, 0, 0, razy(zhong, 4), 0},
        {"the cursor in the last column, what is under it not shown", razy(zhong, 10) + home + razy(prawo, 4), 10,
         0, 0, razy(zhong, 4), 8},
        {"one more to the right, the row moves by a character", razy(zhong, 10) + home + razy(prawo, 5), 10, 0, 1,
         razy(zhong, 4), 8},
        {"marks do not take the row's columns", razy(e_akut, 12), 10, 0, 3, razy(e_akut, 9), 9},
        {"in a row of two, a wide character under the cursor is not shown", "a" + zhong + lewo, 2, 0, 0, "a", 1},
        {"nor after it", "a" + zhong, 2, 0, 2, "", 0},
    };
    for (const Pokazany& p : przypadki) sprawdz(p);
}

// One character for every key: a code point with the zero-width code points after it.
TEST(Edytor, ZnakiZeZnakamiZerowymi) {
    // U+0301 and U+0323 are marks of no width, so a letter followed by them is one character for
    // the cursor and for deleting.
    const std::string e_akut = "e\xcc\x81", kropka_pod = "\xcc\xa3";
    const std::string mezczyzna = "\xf0\x9f\x91\xa8", kobieta = "\xf0\x9f\x91\xa9", zwj = "\xe2\x80\x8d";
    const std::string zhong = "\xe4\xb8\xad";
    // Ctrl-T at the end of "x" plus e-with-accent swaps the two characters before the cursor,
    // giving the three bytes of e-with-accent, then "x", with the cursor at 4. The ZWJ stays with
    // the emoji before it, so Backspace after the sequence removes only the last emoji, leaving 7
    // bytes.
    const Przypadek przypadki[] = {
        {"Left over a letter and its accent", razy(e_akut, 3) + lewo, razy(e_akut, 3), 6},
        {"a letter typed after Left goes before it, not between", e_akut + lewo + "x", "x" + e_akut, 1},
        {"Backspace deletes the letter with its accents", "a" + e_akut + kropka_pod + bs, "a", 1},
        {"Delete too", e_akut + "a" + home + del, "a", 0},
        {"Right over it", e_akut + "a" + home + prawo, e_akut + "a", 3},
        {"an accent typed after a letter joins it", "e\xcc\x81" + lewo, e_akut, 0},
        {"an accent typed before a letter joins that one", "ab" + lewo + "\xcc\x81", "a\xcc\x81" "b", 3},
        {"a ZWJ sequence is two characters", mezczyzna + zwj + kobieta + lewo, mezczyzna + zwj + kobieta, 7},
        {"and Backspace takes the last", mezczyzna + zwj + kobieta + bs, mezczyzna + zwj, 7},
        {"a mark at the line's start is a character of its own", "\xcc\x81" "a" + lewo + lewo, "\xcc\x81" "a", 0},
        {"a letter typed before such a mark takes it", "\xcc\x81" "a" + home + "x", "x\xcc\x81" "a", 3},
        {"Ctrl-T swaps whole characters", "x" + e_akut + ctrl_t, e_akut + "x", 4},
        {"and wide ones", zhong + "a" + ctrl_t, "a" + zhong, 4},
        {"the history gives a line back whole", e_akut + "\r" + gora + lewo, e_akut, 0, {e_akut}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

// A bracketed paste is text: a line end is Enter, every other byte goes into the line
// as it is, so that the line is what the same bytes give through a pipe.
TEST(Edytor, Wklejanie) {
    const std::string pelny = razy("1", Edytor::najwiecej_bajtow);
    // For the line-end cases: CR, LF and CR LF each end one line, but LF followed by CR is two
    // ends, so "4\n\r" gives "4" and then an empty line. An end marker broken off by CR stays in
    // the line as text, and the real end marker later closes the paste. A pasted line over the
    // limit is reported like a typed one.
    const Przypadek przypadki[] = {
        {"a pasted Backspace is a byte of the line", wklej("1 0 33\x7f 4\r"), "", 0, {"1 0 33\x7f 4"}},
        {"so are Ctrl-U and ESC b", wklej("12\x15\x1b" "b3"), "12\x15\x1b" "b3", 6},
        {"and Ctrl-D on an empty line", wklej("\x04"), "\x04", 1},
        {"and Tab, Ctrl-C, a C1 control", wklej("1\t\x03\xc2\x85" "2"), "1\t\x03\xc2\x85" "2", 6},
        {"CR LF ends one line", wklej("1\r\n2\r\n"), "", 0, {"1", "2"}},
        {"CR, LF, CR LF each one; LF CR two", wklej("1\r2\n3\r\n4\n\r"), "", 0, {"1", "2", "3", "4", ""}},
        {"ESC not followed by the paste's end is text", wklej("a\x1b[20x"), "a\x1b[20x", 6},
        {"ESC just before the paste's end", wklej("a\x1b") + "b", "a\x1b" "b", 3},
        {"an end broken off by a line end", "\x1b[200~a\x1b[201\rb\x1b[201~", "b", 1, {"a\x1b[201"}},
        {"after the paste, keys are keys again", wklej("ab") + bs, "a", 1},
        {"a pasted line over the limit is dropped whole, the next kept", wklej(pelny + "2\r7\r"), "", 0,
         {"[dzwonek]", "[odrzucony]", "7"}},
        {"pasted bytes that are not UTF-8, one character each", wklej("\xc3\xc3") + bs, "\xc3", 1},
        {"a paste's end without its start is dropped", "1\x1b[201~2", "12", 2},
        {"outside a paste CR LF is one Enter too, LF LF and CR CR two", "1\r\n2\n\n3\r\r", "", 0,
         {"1", "2", "", "3", ""}},
        {"and an LF later is Enter again", "1\r2\n", "", 0, {"1", "2"}},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

// The keys people miss most, as GNU readline binds them.
TEST(Edytor, KlawiszeReadline) {
    // Traced for Ctrl-K then Ctrl-Y: two Lefts put the cursor at 3, Ctrl-K cuts "34" leaving "12
    // ", Home and Ctrl-Y insert "34" at the start, and the cursor stops at 2 after the inserted
    // text. Only the newest cut is kept: after Ctrl-W cuts "22" and Ctrl-U cuts "1 3", Ctrl-Y
    // brings back "1 3". A Ctrl-Y that would pass the limit rings and makes Enter drop the line.
    // Ctrl-T twice from cursor 1 on "abcd" gives "bacd" and then "bcad", ending at 3.
    const Przypadek przypadki[] = {
        {"Ctrl-L asks for the screen, the line kept", "12" + ctrl_l, "12", 2, {"[ekran]"}},
        {"Ctrl-Y puts back what Ctrl-K cut", "12 34" + lewo + lewo + ctrl_k + home + ctrl_y, "3412 ", 2},
        {"what Ctrl-U cut", "12 34" + lewo + lewo + ctrl_u + end + ctrl_y, "3412 ", 5},
        {"what Ctrl-W cut", "1 22" + ctrl_w + home + ctrl_y, "221 ", 2},
        {"what Alt-D cut", "12 345 6" + home + alt_d + ctrl_y, "12 345 6", 2},
        {"what Alt-Backspace cut, as often as asked", "1 22" + alt_bs + ctrl_y + ctrl_y, "1 2222", 6},
        {"the last cut, not the one before", "1 22" + ctrl_w + "3" + ctrl_u + ctrl_y, "1 3", 3},
        {"kept past Enter", "12" + ctrl_u + "\r" + ctrl_y, "12", 2, {""}},
        {"nothing cut yet: Ctrl-Y does nothing", "12" + ctrl_y, "12", 2},
        {"Ctrl-Y past the limit rings, and the line is dropped",
         "22" + ctrl_w + razy("1", Edytor::najwiecej_bajtow - 1) + ctrl_y + "\r", "", 0, {"[dzwonek]", "[odrzucony]"}},
        {"Alt-D the word after the cursor", "12 345 6" + home + alt_d, " 345 6", 0},
        {"from inside a word, its rest", "12 345" + home + ctrl_f + alt_d, "1 345", 1},
        {"over blanks, then the word", "12 345 6" + home + alt_f + alt_d, "12 6", 2},
        {"at the end nothing", "12" + alt_d, "12", 2},
        {"Alt-Backspace as ESC DEL", "1 22 333" + alt_bs, "1 22 ", 5},
        {"and as ESC Ctrl-H", "1 22 333" + alt_ctrl_h + alt_ctrl_h, "1 ", 2},
        {"Ctrl-T swaps the character before the cursor with the one under it", "abc" + lewo + ctrl_t, "acb", 3},
        {"and again drags it on", "abcd" + home + ctrl_f + ctrl_t + ctrl_t, "bcad", 3},
        {"at the end, the two before it", "abc" + ctrl_t, "acb", 3},
        {"at the start nothing", "abc" + home + ctrl_t, "abc", 0},
        {"nor on one character", "a" + ctrl_t, "a", 1},
        {"kitty's CSI u keys are dropped whole", "1\x1b[97;5u\x1b[13u" "2", "12", 2},
        {"focus reports too", "1\x1b[I\x1b[O" "2", "12", 2},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

// Esc alone waits for the byte after it; with none within the terminal's time, it is
// dropped and the next byte is a key of its own.
TEST(Edytor, EscSam) {
    // One case of the wait after Esc: the keys before it, the expected wait state, whether the
    // timeout is simulated, and the keys fed afterwards.
    struct Esc {
        const char* opis;
        std::string przed;    // the keys before the wait
        bool czeka;           // whether the editor waits for the byte after an Esc
        // When true, the case calls po_esc_nic as the caller would when no byte came in time.
        bool minal_czas;      // whether the time went by, po_esc_nic
        std::string po;       // the keys after it
        std::string wiersz;
    };
    const Esc przypadki[] = {
        {"Esc, the time, then x: x is typed", "12\x1b", true, true, "x", "12x"},
        {"Esc then x at once: Alt-X, dropped", "12\x1b", true, false, "x", "12"},
        {"Esc then b at once: Alt-B", "12 3\x1b", true, false, "b", "12 3"},
        {"Esc, the time, then b: b is typed", "12 3\x1b", true, true, "b", "12 3b"},
        {"Esc, the time, then [D: typed, not Left", "1\x1b", true, true, "[D", "1[D"},
        {"after ESC [ the key's sequence goes on", "1\x1b[", false, false, "D" "2", "21"},
        {"no Esc, no wait", "12", false, true, "3", "123"},
        {"inside a paste, ESC waits for no time", "\x1b[200~1\x1b", false, true, "[201~2", "12"},
    };
    // The order a caller follows: feed the keys, ask czeka_po_esc, on a timeout call po_esc_nic,
    // then feed what comes next. In "Esc, the time, then [D", the timeout drops the Esc, so "[D"
    // becomes two typed characters instead of Left.
    for (const Esc& p : przypadki) {
        Edytor edytor;
        wpisz(edytor, p.przed);
        EXPECT_EQ(edytor.czeka_po_esc(), p.czeka) << p.opis;
        if (p.minal_czas) {
            // Even though a dropped Esc ends the wait, po_esc_nic is expected to report nic.
            EXPECT_EQ(edytor.po_esc_nic(), Edytor::Skutek::nic) << p.opis;
        }
        // After a timeout the editor must no longer be waiting; when no time passed the check
        // holds trivially.
        EXPECT_FALSE(p.minal_czas && edytor.czeka_po_esc()) << p.opis;
        wpisz(edytor, p.po);
        EXPECT_EQ(edytor.wiersz(), p.wiersz) << p.opis;
    }
}

// Ctrl-R: the history searched backwards as the text to find is typed.
TEST(Edytor, Szukanie) {
    // Every search case types these three lines first, so the history holds "1 2", "3 4" and "1
    // 5", newest last.
    const std::string historia = "1 2\r3 4\r1 5\r";
    const std::vector<std::string> wiersze = {"1 2", "3 4", "1 5"};
    // Builds the expected events as the three lines from the history plus whatever a case's own
    // keys finish.
    const auto i_potem = [&](std::vector<std::string> dalej) {
        std::vector<std::string> wszystkie = wiersze;
        wszystkie.insert(wszystkie.end(), dalej.begin(), dalej.end());
        return wszystkie;
    };
    const std::string esc_ctrl_e = "\x1b" + ctrl_e;  // Esc, then Ctrl-E to show the line is kept
    // Traced for "Esc keeps the line found": Ctrl-R and "3" find "3 4" with the cursor on the '3'
    // at 0, Esc ends the search keeping that line, Ctrl-E moves to 4, and "0" gives "3 40". A key
    // that ends the search also does its own work, as Ctrl-A and "x" show by giving "x3 4".
    // Repeating Ctrl-R skips an older line equal to the one already found.
    const Przypadek przypadki[] = {
        {"the newest line holding what is typed", historia + ctrl_r + "1", "1 5", 0, wiersze},
        {"Ctrl-R again: the next older", historia + ctrl_r + "1" + ctrl_r, "1 2", 0, wiersze},
        {"typing narrows", historia + ctrl_r + "1 2", "1 2", 0, wiersze},
        {"the cursor at the text found", historia + ctrl_r + "4", "3 4", 2, wiersze},
        {"no older one: the line found stays", historia + ctrl_r + "1" + ctrl_r + ctrl_r, "1 2", 0, wiersze},
        {"Enter takes the line found", historia + ctrl_r + "3\r", "", 0, i_potem({"3 4"})},
        {"and CR LF is one Enter there too", historia + ctrl_r + "3\r\n", "", 0, i_potem({"3 4"})},
        {"nothing found: Enter takes the line as it was", historia + "7" + ctrl_r + "x\r", "", 0, i_potem({"7"})},
        {"Ctrl-G gives the line back as it was", historia + "9 9" + lewo + ctrl_r + "3" + ctrl_g, "9 9", 2, wiersze},
        {"Esc keeps the line found for editing", historia + ctrl_r + "3" + esc_ctrl_e + "0", "3 40", 4, wiersze},
        {"any other key ends the search and acts", historia + ctrl_r + "4" + ctrl_a + "x", "x3 4", 1, wiersze},
        {"an arrow too", historia + ctrl_r + "4" + lewo, "3 4", 1, wiersze},
        {"Ctrl-L too", historia + ctrl_r + "3" + ctrl_l, "3 4", 0, i_potem({"[ekran]"})},
        {"Backspace takes a character off the text", historia + ctrl_r + "1 2" + bs, "1 5", 0, wiersze},
        {"all of it: the line as it was", historia + "7" + ctrl_r + "3" + bs, "7", 1, wiersze},
        {"Ctrl-R Ctrl-R looks for the last text again", historia + ctrl_r + "3" + ctrl_g + ctrl_r + ctrl_r, "3 4", 0,
         wiersze},
        {"Up goes on from the line kept", historia + ctrl_r + "3" + esc_ctrl_e + gora, "1 2", 3, wiersze},
        {"Down past the newest gives back what was typed", historia + "9" + ctrl_r + "3" + esc_ctrl_e + dol + dol,
         "9", 1, wiersze},
        {"a line equal to the one found is passed over", "1 2\rx\r1 2\r" + ctrl_r + "1" + ctrl_r, "1 2", 0,
         {"1 2", "x", "1 2"}},
        {"UTF-8 in the text", "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\r9\r" + ctrl_r + "\xc5\xbc",
         "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", 2, {"za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", "9"}},
        {"no history: nothing found", ctrl_r + "1", "", 0},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);

    // What the row shows while searching: the prefix, then the line found.
    const Pokazany rzedy[] = {
        {"the search begun", historia + "7" + ctrl_r, 80, 0, 0, "(szukaj wstecz)`': 7", 20},
        {"a line found, the cursor at the text", historia + ctrl_r + "4", 80, 0, 0, "(szukaj wstecz)`4': 3 4", 22},
        {"none older", historia + ctrl_r + "4" + ctrl_r, 80, 0, 0, "(nie znaleziono)`4': 3 4", 23},
        {"the search ended", historia + ctrl_r + "4" + ctrl_a, 80, 0, 0, "3 4", 0},
        {"a narrow row scrolls the prefix and the line as one", historia + ctrl_r + "4", 10, 0, 13, "z)`4': 3 ", 9},
    };
    for (const Pokazany& p : rzedy) sprawdz(p);
}

// The terminal's own erase, kill, word-erase and end-of-file characters as stty sets them.
TEST(Edytor, ZnakiTerminala) {
    // Fields in order are erase, kill, word-erase and end-of-file, as the stty settings beside
    // each value show; -1 turns one off.
    const ZnakiTerminala kratka{'#', 0x18, 0x17, 0x04};         // stty erase '#' kill ^X
    const ZnakiTerminala zamienione{0x7f, 0x17, 0x15, 0x04};    // kill ^W, werase ^U
    const ZnakiTerminala zadnych{-1, -1, -1, -1};               // all of them undef
    const ZnakiTerminala koniec_x{0x7f, 0x15, 0x17, 0x18};      // stty eof ^X
    const ZnakiTerminala na_del{0x08, 0x7f, 0x17, 0x04};        // stty erase ^H kill ^?
    // Traced for "kill in a search": Ctrl-R and "5" find "1 5" with the cursor at 2, and ^X ends
    // the search and kills back to the line's start, leaving "5" at 0. With na_del, DEL is kill,
    // so "12" followed by DEL empties the line instead of deleting one character.
    const Przypadek przypadki[] = {
        {"stty erase '#'", "12#", "1", 1, {}, kratka},
        {"the editor's Backspace stays", "12\x7f", "1", 1, {}, kratka},
        {"stty kill ^X", "12 34\x18", "", 0, {}, kratka},
        {"to the line's start", "12 34" + lewo + lewo + "\x18", "34", 0, {}, kratka},
        {"and Ctrl-Y puts it back", "12\x18" + ctrl_y, "12", 2, {}, kratka},
        {"the stty meaning wins: werase ^U", "12 34" + ctrl_u, "12 ", 3, {}, zamienione},
        {"and kill ^W", "12 34" + ctrl_w, "", 0, {}, zamienione},
        {"kill DEL over the editor's Backspace", "12\x7f", "", 0, {}, na_del},
        {"erase ^H", "12\x08", "1", 1, {}, na_del},
        {"disabled, '#' and ^X are no keys", "1#\x18", "1#", 2, {}, zadnych},
        {"the editor's own keys stay", "12 34" + ctrl_w + bs, "12", 2, {}, zadnych},
        {"stty eof ^X on an empty line: the end of input", "\x18", "", 0, {"[koniec]"}, koniec_x},
        {"on a line it deletes under the cursor", "12" + home + "\x18", "2", 0, {}, koniec_x},
        {"in a paste they are text", wklej("12#\x18"), "12#\x18", 4, {}, kratka},
        {"erase in a search takes a character off the text", "1 2\r1 5\r" + ctrl_r + "1 2#", "1 5", 0, {"1 2", "1 5"},
         kratka},
        {"kill in a search ends it and kills", "1 2\r1 5\r" + ctrl_r + "5\x18", "5", 0, {"1 2", "1 5"}, kratka},
    };
    for (const Przypadek& p : przypadki) sprawdz(p);
}

}  // namespace
