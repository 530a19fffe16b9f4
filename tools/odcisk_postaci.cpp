// A fingerprint of the modulus and the argument: FNV-1a over the bits of both for 300,000
// pairs of every kind (any bits, parts of nearby exponents, parts of nearly equal
// magnitude) and the near-midpoint rows of postac_test.cpp, so that builds for other
// processors, systems, compilers and flags can be compared bit for bit by hand. Built by
// CMake as odcisk_postaci (not a test); by hand, for example:
//   g++ -std=c++17 -O2 -Isrc tools/odcisk_postaci.cpp -o /tmp/o && /tmp/o
//   clang++ -std=c++17 -O3 -mfma -ffp-contract=fast -Isrc tools/odcisk_postaci.cpp -o /tmp/o && /tmp/o
//   s390x-linux-gnu-g++ -std=c++17 -O2 -static -Isrc tools/odcisk_postaci.cpp -o /tmp/o && qemu-s390x-static /tmp/o
//   x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -static -Isrc tools/odcisk_postaci.cpp -o /tmp/o.exe && wine /tmp/o.exe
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
    const Zespolona wiersze[] = {
        {0x1.6e6b600b5c50fp+75, 0x1.df243b4faf877p+74},
        {0x1.17b947bd0673ep+66, -0x1.171efa460c8cp+66},
        {0x1.bb251f155b054p+39, -0x1.7d0ac571c97abp+36},
        {0x1.4d93f55e40f0fp+25, -0x1.2524f6b5bdf9ap+33},
        {0x1.e7d27473b1dbdp+24, 0x1.92227d1019668p+26},
        {0x1.133aec98504c9p+66, 0x1.7c1f9b7aba854p+72},
        {-0x1.8806d8752db2bp+33, -0x1.dc2643d2837dep+35},
        {-0x1.2dd27d9521251p+24, -0x1.03c571ecfc3c2p+26},
        {-0x1.7904506087839p+61, 0x1.377d7f1ef9d9dp+66},
        {-0x1.714f446838196p+46, 0x1.4f4fd0e91e235p+44},
        {-0x1.b5259844e9ca4p+49, -0x1.a309ff04a400ep+45},
        {-0x1.02ae5db676d67p+57, -0x1.dfc66f79d99ddp+56},
        {0x1.e2216c3d0b2d6p+81, -0x1.73793ab413d92p+61},
        {0x1.3b77b29bcd2ccp+53, 0x1.0c62afc02417cp+28},
        {0x1.060c1ea1c92bap+7, 0x1.07409abdf85e4p+27},
        {0x1.901a84f935d14p+26, 0x1.3357b60aa041dp+47},
        {-0x1.933b2c7821b08p+29, 0x1.dfc8a5aa934b8p+54},
        {-0x1.8d592c1f1c41cp+25, -0x1.211a2224c4e04p+47},
        {-0x1.8754c48e70d74p+79, -0x1.4e91fdddd0d28p+58},
        {-0x1.5d7361e9ded96p+29, -0x1.a8663f6c19ad4p+4},
        {0x1.40b8a6ce9de77p+27, -0x1.40b8ba2df974p+27},
        {0x1.230df6f2fffep+56, -0x1.d9147d5b08dfp+57},
        {0x1.d6129b4ea3bp+32, 0x1.1b621cb93ac8p+34},
        {0x1.41109fbc5a9p+33, 0x1.b2ca76247b6p+33},
        {0x1.23a85d0ee8ep+29, 0x1.b043ad4ab2cp+30},
        {0x1.a923ebf22b2p+31, 0x1.6e832907e0cp+31},
        {-0x1.ec03707b8p+22, -0x1.57d47b1e8p+22},
        {0x1.015c65464p+53, -0x1.578329944p+52},
        {-0x1.5b1dc66ep+37, 0x1.26b0790ep+38},
        {0x1.8ac210bdp+19, -0x1.c11b55994p+17},
        {0x1.737638043e16dp-219, 0x1.76f061fa683fcp-219},
        {0x1.9dba27c599863p-262, 0x1.8cedca262199p-262},
        {0x1.7e5a7eb8d17d9p-49, 0x1.d438a0a8fbb3p-49},
        {0x1.6c48eea7c279bp+77, 0x1.c57a86104d5a8p+77},
        {0x1.aa0837daebd3bp+101, 0x1.4a3fac39ad9aap+75},
        {0x1.64b9c3ff09a03p-88, 0x1.05b55e68490aep-113},
        {0x1.4c46661f104a5p-260, 0x1.f9291aceb97f8p-286},
        {0x1.7a2c10e8f8908p-253, 0x1.750d285df2c19p-277},
        {0x1.cc6607a5708ffp+263, 0x1.0508d1f523182p+240},
        {0x1.06f452ad466dep-278, 0x1.d8369536f7173p-302},
        {0x1.459253e95d765p-307, 0x1.c1aab8f8a1e62p-327},
        {0x1.d1bab3d9ac95fp-178, 0x1.40ac72de54e33p-197},
        {0x1.c7ed8d1156e61p-181, 0x1.2ee662601c91ep-200},
    };
    for (const Zespolona& z : wiersze) dodaj(modul(z)), dodaj(argument(z)), ++ile;
    std::printf("%ld pairs, fingerprint %016llx\n", ile, static_cast<unsigned long long>(h));
}
