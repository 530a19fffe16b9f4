/*
 * Standard input's read-ahead buffer is filled straight from file descriptor 0, while standard
 * output goes through stdio's stdout buffer and its error flag.
 */
#include "strumien.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

Wczytane wczytane;

std::size_t dolej_wejscie() {
    char* wolne = wczytane.bajty + wczytane.ile;
    const std::size_t miejsca = sizeof wczytane.bajty - wczytane.ile;
    if (miejsca == 0) return 0;
#ifdef _WIN32
    const int przeczytane = _read(0, wolne, static_cast<unsigned>(miejsca));
    const std::size_t ile = przeczytane > 0 ? static_cast<std::size_t>(przeczytane) : 0;
#else
    ssize_t przeczytane;
    do przeczytane = ::read(0, wolne, miejsca);
    while (przeczytane < 0 && errno == EINTR);
    // A failed read counts as zero bytes, so wczytane.ile only grows.
    const std::size_t ile = przeczytane > 0 ? static_cast<std::size_t>(przeczytane) : 0;
#endif
    wczytane.ile += ile;
    return ile;
}

std::size_t wczytaj_wejscie() {
    // Bytes not yet taken are dropped, not moved.
    wczytane.ile = wczytane.wziete = 0;
    return dolej_wejscie();
}

bool wyjscie_dziala() { return !std::ferror(stdout); }

// ferror also reports a write that failed before this flush.
bool oproznij_wyjscie() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void na_wyjscie(const std::string& tekst) { std::fwrite(tekst.data(), 1, tekst.size(), stdout); }
