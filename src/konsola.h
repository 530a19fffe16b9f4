// The little of the console that differs between Windows and POSIX.
#pragma once

// Makes std::cin read standard input through a buffer of its own that flushes
// standard output right before each read that may have to wait for the user. Once
// input has ended, or output has failed, that buffer reads nothing more. At a POSIX
// terminal that can edit, lines are typed in the program's own line editor.
void przygotuj_konsole();

// Whether every write to standard output so far has succeeded (POSIX: a closed pipe
// ends the program by SIGPIPE before it can fail; Windows: it fails like a full disk).
bool wyjscie_dziala();

// Flushes standard output; whether that and every write before it succeeded.
bool oproznij_wyjscie();

// Says in one line on standard error that standard output could not be written.
void zglos_blad_wyjscia();

// Ends a run that the user closed with the end entry: on Windows, hands "PAUSE" to the
// command interpreter so the window stays open; at a POSIX terminal, gives the
// terminal back its settings.
void pauza_na_koniec();
