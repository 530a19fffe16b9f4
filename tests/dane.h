// The hard cases kept as plain data files in tests/dane/, read by every test and
// harness that takes them: one case a line, its fields apart by white space, doubles
// written as C's hexadecimal floating literals (printf's %a), and '#' with the rest of
// its line a comment. Each file says in its first lines what its fields are.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The folder of the data files: CMake gives the tests and tools it builds its full
// path; a harness compiled by hand reads it from the top of the source tree.
#ifndef ZESPOLONE_DANE
#define ZESPOLONE_DANE "tests/dane"
#endif

namespace dane {

// One case: its fields, and where it stands, "path:line", for the messages.
struct Przypadek {
    std::vector<std::string> pola;
    std::string gdzie;
};

// The cases of a data file. blad is empty where the file was read and holds at least
// one case, every one of pol fields; otherwise it says what is wrong, so that a missing
// or empty file fails the test that reads it instead of passing with nothing checked.
struct Plik {
    std::vector<Przypadek> przypadki;
    std::string blad;
};

// The cases of the file nazwa in the folder of the data files (or in katalog).
inline Plik czytaj(const std::string& nazwa, std::size_t pol, const std::string& katalog = ZESPOLONE_DANE) {
    Plik plik;
    const std::string sciezka = katalog + "/" + nazwa;
    std::ifstream wejscie(sciezka);
    if (!wejscie) {
        plik.blad = "cannot open " + sciezka;
        return plik;
    }
    std::string linia;
    for (int numer = 1; std::getline(wejscie, linia); ++numer) {
        std::istringstream pola(linia.substr(0, linia.find('#')));
        Przypadek w;
        w.gdzie = sciezka + ":" + std::to_string(numer);
        for (std::string pole; pola >> pole;) w.pola.push_back(pole);
        if (w.pola.empty()) continue;
        if (w.pola.size() != pol) {
            plik.blad = w.gdzie + ": " + std::to_string(w.pola.size()) + " fields, not " + std::to_string(pol);
            return plik;
        }
        plik.przypadki.push_back(w);
    }
    if (wejscie.bad()) plik.blad = "cannot read " + sciezka;
    else if (plik.przypadki.empty()) plik.blad = "no cases in " + sciezka;
    return plik;
}

// The double a field writes (a hexadecimal floating literal, or a decimal one); false
// where the field is anything else or has more after it.
inline bool liczba(const std::string& pole, double& x) {
    char* koniec = nullptr;
    x = std::strtod(pole.c_str(), &koniec);
    return !pole.empty() && koniec == pole.c_str() + pole.size();
}

// A field that is 0 or 1.
inline bool flaga(const std::string& pole, bool& b) {
    b = pole == "1";
    return pole == "0" || pole == "1";
}

}  // namespace dane
