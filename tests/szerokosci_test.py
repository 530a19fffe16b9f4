#!/usr/bin/env python3
"""The width table against its generator, for every code point.

  szerokosci_test.py KOLUMNY_WSZYSTKIE SOURCE_DIR

src/szerokosci.h must be what tools/szerokosci.py writes today, and the program's lookup
of it (kolumny.h, through the KOLUMNY_WSZYSTKIE program, one digit per code point) must
give every code point the columns the generator's rule gives it. A Python whose Unicode
data is of another version than the header's cannot judge the table: the test is then
skipped (status 77), and says so.
"""
import importlib.util
import pathlib
import re
import subprocess
import sys
import unicodedata


def main():
    program, zrodla = sys.argv[1], pathlib.Path(sys.argv[2])
    zrodlo_generatora = importlib.util.spec_from_file_location("szerokosci", zrodla / "tools" / "szerokosci.py")
    generator = importlib.util.module_from_spec(zrodlo_generatora)
    zrodlo_generatora.loader.exec_module(generator)

    naglowek = (zrodla / "src" / "szerokosci.h").read_text()
    wersja = re.search(r'wersja_unicode\[\] = "([^"]*)"', naglowek).group(1)
    if wersja != unicodedata.unidata_version:
        print(f"skipped: the table is of Unicode {wersja}, this Python's data of {unicodedata.unidata_version}")
        return 77

    bledy = []
    if naglowek != generator.naglowek():
        nowe = generator.naglowek().splitlines()
        for numer, (byl, jest) in enumerate(zip(naglowek.splitlines() + [""] * len(nowe), nowe), 1):
            if byl != jest:
                bledy.append(f"src/szerokosci.h:{numer}: {byl!r}, the generator writes {jest!r}")
                break
        else:
            bledy.append("src/szerokosci.h is longer than the generator writes")

    kolumny = subprocess.run([program], check=True, stdout=subprocess.PIPE).stdout.decode("ascii")
    if len(kolumny) != generator.NAJWIEKSZY + 1:
        bledy.append(f"{len(kolumny)} code points written, not {generator.NAJWIEKSZY + 1}")
    zle = [kod for kod in range(min(len(kolumny), generator.NAJWIEKSZY + 1))
           if int(kolumny[kod]) != generator.kolumny(kod)]
    for kod in zle[:10]:
        bledy.append(f"U+{kod:04X}: the program gives {kolumny[kod]} columns, the generator {generator.kolumny(kod)}")
    if len(zle) > 10:
        bledy.append(f"... {len(zle)} code points in all")

    for blad in bledy:
        print(blad)
    if not bledy:
        print(f"every code point as Unicode {wersja} has it: {len(generator.przedzialy())} runs of 0 or 2 columns")
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main())
