// The terminal's part of the line editor (POSIX only; konsola.cpp alone uses it): the
// terminal's settings, the signals that must give them back, job control, the window's
// width, and drawing the line that edytor.h edits. Input comes through strumien.h's
// buffer, and output goes through standard output's.
#pragma once

#include <cstddef>

// Turns the editor on where it can work: standard input and standard output are both
// terminals, and TERM is set and is not "dumb". It then sets the terminal's settings
// for the whole run (no canonical mode, no echo, no CR to LF, signals still on), asks
// for bracketed paste, and gives both back on every way out: at exit, on every signal
// that would end the run, and before a stop, to set them again when the run goes on.
// Returns whether it did.
bool wlacz_edytor();

// Reads one line by the editor: its characters, then '\n', in a buffer of the editor's
// own that holds it until the next call. Returns its start and sets dlugosc; dlugosc
// is 0 at the end of input (Ctrl-D, a hang-up) or once output has failed. Standard
// output is flushed only before a wait for a key.
char* czytaj_linie(std::size_t& dlugosc);

// Gives the terminal back the settings it had before wlacz_edytor, for good.
void oddaj_terminal();
