// Standard input's one buffer and standard output's functions, below both konsola.cpp
// and terminal.cpp: each reads and writes through here, and neither calls the other.
#pragma once

#include <cstddef>
#include <string>

// Standard input's bytes read ahead: what the last read brought, and how many of them
// the reader has taken. konsola.cpp takes them in blocks, the editor key by key.
struct Wczytane {
    char bajty[1 << 16];
    std::size_t ile = 0;     // bytes the last read brought
    std::size_t wziete = 0;  // of them, taken by the reader
};
extern Wczytane wczytane;

// Reads what standard input has next into wczytane, after the bytes not yet taken, and
// returns how many came: 0 at its end, on an error (a terminal that hung up gives EIO)
// or where the buffer is full. A read a signal interrupts is made again. On Windows
// _read keeps the console's text mode: CR-LF arrives as LF, Ctrl-Z ends input.
std::size_t dolej_wejscie();

// The same, every byte of wczytane taken: what comes fills it from its start.
std::size_t wczytaj_wejscie();

// Whether every write to standard output so far has succeeded. On POSIX a closed pipe
// ends the program by SIGPIPE before the write can fail, unless SIGPIPE came ignored
// from the parent: then the write fails with EPIPE, as on Windows, like a full disk.
bool wyjscie_dziala();

// Flushes standard output; whether that and every write before it succeeded.
bool oproznij_wyjscie();

// Puts the bytes into standard output's buffer, after everything written before them.
void na_wyjscie(const std::string& tekst);
