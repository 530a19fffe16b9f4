// The little of the console that differs between Windows and POSIX.
#pragma once

// Makes std::cin read standard input through a buffer of its own that flushes
// standard output right before each read that may have to wait for the user.
void przygotuj_konsole();

// Ends a run that the user closed with the end entry: flushes standard output and,
// on Windows, hands "PAUSE" to the command interpreter so the window stays open.
void pauza_na_koniec();
