// The little of the console that differs between Windows and POSIX.
#pragma once

#include "strumien.h"  // wyjscie_dziala, oproznij_wyjscie

// Makes std::cin read standard input through strumien.h's buffer, flushing
// standard output right before each read that may have to wait for the user. Once
// input has ended, or output has failed, that buffer reads nothing more. At a POSIX
// terminal that can edit, lines are typed in the program's own line editor.
void przygotuj_konsole();

// Says in one line on standard error that standard output could not be written.
void zglos_blad_wyjscia();

// Ends a run that the user closed with the end entry: on Windows, hands "PAUSE" to the
// command interpreter so the window stays open; at a POSIX terminal, gives the
// terminal back its settings.
void pauza_na_koniec();
