// One read of a part, by the program's reader or by one built on libstdc++'s
// std::from_chars, for bench/czas_odczytu.py, which counts the instructions of runs of
// different lengths under callgrind: reads the parts of a file, one a line, and prints
// the sum of their values so that no read is optimised away.
//   czas_odczytu FILE nasz|from_chars
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "czytnik.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream plik(argv[1], std::ios::binary);
    std::stringstream tresc;
    tresc << plik.rdbuf();
    const std::string tekst = tresc.str();
    double suma = 0;
    if (std::string(argv[2]) == "nasz") {
        std::stringbuf wejscie(tekst);
        double x = 0;
        while (czytaj_rzeczywista(wejscie, x) == Odczyt::liczba) suma += x;
    } else {
        const char* p = tekst.data();
        const char* const koniec = p + tekst.size();
        while (p < koniec) {
            double x = 0;
            const std::from_chars_result r = std::from_chars(p, koniec, x);
            if (r.ec != std::errc()) return 1;
            suma += x;
            p = r.ptr + 1;  // the line end
        }
    }
    std::printf("%g\n", suma);
    return 0;
}
