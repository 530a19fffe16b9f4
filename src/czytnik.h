// The program's own reading of numbers from standard input's buffer: the same rules and
// the same values on every standard library, and memory bounded whatever the length of
// a number (a part keeps 800 significant digits and whether more followed).
//
// Each read skips white space (space, tab, line ends, vertical tab, form feed), then
// takes the longest prefix of the number's grammar:
//   whole number:  [+-] digits
//   part:          [+-] digits with at most one decimal separator, '.' or ',' (3,5 is
//                  3.5), then, only after a digit, e or E, [+-], digits
// What a read took is a number only if it is whole: "1e", "1e+", ".", "," and "-" are
// not. A number ends at white space or the end of input: a word whose number stops at
// any other character is not that number ("3.5" as a whole number, "1,2,3", "3,5+4j"),
// and the read stops at that character, taking nothing more of the word.
#pragma once

#include <streambuf>

// How one read of a number ended.
enum class Odczyt {
    liczba,          // read, and stored
    poza_zakresem,   // read whole, but too large for its type
    nie_liczba,      // no number here; what was taken of it is gone
    sklejona,        // a number glued to what cannot follow one: the word is not a number
    koniec_wejscia,  // input ended before a number, or in the middle of one
};

// Reads a slot number or menu choice into wartosc, stored only when it fits an int.
Odczyt czytaj_calkowita(std::streambuf& wejscie, int& wartosc);

// Reads a real or imaginary part into wartosc: the double nearest the decimal number,
// ties to even, by the program's own conversion (dziesietne.h), so the same bits on
// every processor and standard library; a tiny one is zero or subnormal, one that
// rounds to infinity is out of range (even at the end of input).
Odczyt czytaj_rzeczywista(std::streambuf& wejscie, double& wartosc);

// Drops the rest of the current line, its line end included.
void pomin_reszte_linii(std::streambuf& wejscie);
