// The columns a terminal gives a code point, from the table that tools/szerokosci.py
// generates (szerokosci.h): compiled in, so that no locale and no environment variable
// is read. The terminal is taken as UTF-8.
#pragma once

#include <algorithm>
#include <iterator>

#include "szerokosci.h"

// The columns of code point kod: 0 (a mark, a format character), 2 (East Asian Wide
// and Fullwidth) or 1.
inline int kolumny_kodu(char32_t kod) {
    const auto za = std::upper_bound(std::begin(szerokosci::przedzialy), std::end(szerokosci::przedzialy), kod,
                                     [](char32_t k, const szerokosci::Przedzial& p) { return k < p.pierwszy; });
    if (za == std::begin(szerokosci::przedzialy)) return 1;
    const szerokosci::Przedzial& p = *std::prev(za);
    return kod <= p.ostatni ? p.kolumny : 1;
}
