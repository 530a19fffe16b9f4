// The terminal's part of the line editor (POSIX only; konsola.cpp alone uses it): the
// terminal's settings, the signals that must give them back, the window's width, and
// drawing the line that edytor.h edits.
#pragma once

// Turns the editor on where it can work: standard input and standard output are both
// terminals, and TERM is set and is not "dumb". It then sets the terminal's settings
// for the whole run (no canonical mode, no echo, signals still on) and gives them back
// on every way out: at exit, on SIGINT, SIGTERM, SIGHUP and SIGQUIT, and before a stop,
// to set them again when the run goes on. Returns whether it did.
bool wlacz_edytor();

// Reads one line by the editor into bufor, which holds n bytes, more than a line has:
// its characters, then '\n'. Returns its length, or 0 at the end of input or once
// output has failed. Standard output is flushed only before a wait for a key.
long czytaj_wiersz(char* bufor, unsigned long n);

// Gives the terminal back the settings it had before wlacz_edytor, for good.
void oddaj_terminal();
