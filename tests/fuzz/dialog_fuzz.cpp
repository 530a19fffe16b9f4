// Coverage-guided fuzzing of the whole dialogue with libFuzzer: each input is what a
// user types. main.cpp is built with its main renamed to dialog_zespolone, and this
// file stands in for the console: standard input is the fuzzer's bytes, and output
// goes to /dev/null. Crashes, sanitizer reports and hangs are the fuzzer's to find.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "zespolona.h"
#include "konsola.h"

extern Zespolona Tab[10];
int dialog_zespolone();

namespace {
std::stringbuf wejscie;
}

void przygotuj_konsole() {
    std::cin.rdbuf(&wejscie);
    std::cin.tie(nullptr);
}

bool wyjscie_dziala() { return !std::ferror(stdout); }

bool oproznij_wyjscie() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void zglos_blad_wyjscia() { std::fputs("standard output failed\n", stderr); }

void pauza_na_koniec() {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t ile) {
    for (Zespolona& z : Tab) z = {0, 0};  // each input is a run of its own
    wejscie.str(std::string(reinterpret_cast<const char*>(dane), ile));
    std::cin.clear();
    dialog_zespolone();
    return 0;
}
