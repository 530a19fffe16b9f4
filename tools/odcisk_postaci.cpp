// A fingerprint of the modulus and the argument: FNV-1a over the bits of both for 300,000
// pairs of every kind (any bits, parts of nearby exponents, parts of nearly equal
// magnitude) and the near-midpoint rows that postac_test.cpp reads from tests/dane/, so
// that builds for other processors, systems, compilers and flags can be compared bit for
// bit by hand. Built by CMake as odcisk_postaci (not a test); by hand, from the top of
// the tree (which it reads tests/dane/ from), for example:
//   g++ -std=c++17 -O2 -Isrc -Itests tools/odcisk_postaci.cpp -o /tmp/o && /tmp/o
//   clang++ -std=c++17 -O3 -mfma -ffp-contract=fast -Isrc -Itests tools/odcisk_postaci.cpp -o /tmp/o && /tmp/o
//   s390x-linux-gnu-g++ -std=c++17 -O2 -static -Isrc -Itests tools/odcisk_postaci.cpp -o /tmp/o && qemu-s390x-static /tmp/o
//   x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -static -Isrc -Itests tools/odcisk_postaci.cpp -o /tmp/o.exe && wine /tmp/o.exe
#include "dane.h"
#include "postac.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// xorshift64: the same sequence everywhere, with no library in between.
struct Los {
    std::uint64_t s = 88172645463325252u;
    std::uint64_t operator()() {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        return s;
    }
};

}  // namespace

int main() {
    Los g;
    std::uint64_t h = 1469598103934665603u;
    long ile = 0;
    const auto dodaj = [&](double x) {
        const std::uint64_t b = bity(x);
        for (int i = 0; i < 8; ++i) h = (h ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211u;
    };
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t a = g(), b = g();
        if (i % 3 == 1) {  // exponents within 20 of 2^0
            a = (a & 0x800FFFFFFFFFFFFFu) | ((1013 + a % 21) << 52);
            b = (b & 0x800FFFFFFFFFFFFFu) | ((1013 + b % 21) << 52);
        } else if (i % 3 == 2) {  // b's exponent within 64 of a's, often equal
            b = ((a & 0xFFF0000000000000u) | (b & 0xFFFFFFFFFFFFFu)) ^ ((g() % 64) << 52);
        }
        const Zespolona z = {z_bitow(a), z_bitow(b)};
        dodaj(modul(z)), dodaj(argument(z)), ++ile;
    }
    for (const char* nazwa : {"argument_blisko_polowy.txt", "argument_za_pierwszym_poziomem.txt",
                              "modul_blisko_polowy.txt"}) {
        const dane::Plik plik = dane::czytaj(nazwa, 4);
        if (!plik.blad.empty()) {
            std::fprintf(stderr, "%s\n", plik.blad.c_str());
            return 1;
        }
        for (const dane::Przypadek& w : plik.przypadki) {
            Zespolona z;
            if (!dane::liczba(w.pola[0], z.re) || !dane::liczba(w.pola[1], z.im)) {
                std::fprintf(stderr, "%s: not a row of re im result fast\n", w.gdzie.c_str());
                return 1;
            }
            dodaj(modul(z)), dodaj(argument(z)), ++ile;
        }
    }
    std::printf("%ld pairs, fingerprint %016llx\n", ile, static_cast<unsigned long long>(h));
}
