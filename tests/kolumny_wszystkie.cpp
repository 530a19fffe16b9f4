// Writes the columns the editor gives every code point, U+0000 to U+10FFFF, one digit
// each, for tests/szerokosci_test.py to compare with the generator of the table.
#include <cstdio>
#include <string>

#include "kolumny.h"

int main() {
    std::string kolumny;
    for (char32_t kod = 0; kod <= 0x10FFFF; ++kod) kolumny += static_cast<char>('0' + kolumny_kodu(kod));
    return std::fwrite(kolumny.data(), 1, kolumny.size(), stdout) == kolumny.size() ? 0 : 1;
}
