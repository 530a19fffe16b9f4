#!/usr/bin/env python3
"""Instructions of one read of a part, by kind: the program's reader against one built on
libstdc++'s from_chars (bench/czas_odczytu.cpp), counted by callgrind as the difference of
a run of 2,000 parts and one of 1,000, over 1,000. Run on purpose, never as a test:

    cmake --build --preset default --target czas_odczytu
    python3 bench/czas_odczytu.py build/default/czas_odczytu
"""
import random
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

PROGRAM = sys.argv[1]


def krotka(los):
    """A part as the pipe benchmark types them."""
    return los.choice([str(los.randint(-99, 99)), "%.3f" % los.uniform(-1000, 1000), "0.5", "-2"])


def siedemnascie(los):
    """A double of any size, written with 17 significant digits."""
    return "%.17g" % (los.uniform(1, 10) * 10.0 ** los.randint(-300, 300))


def z_wykladnikiem(los):
    """One to three digits and an exponent from -300 to 300."""
    return "%de%d" % (los.randint(1, 999), los.randint(-300, 300))


def polowa(los):
    """The exact midpoint above a double of any exponent, written out in full."""
    m, e = (1 << 52) + los.getrandbits(52), los.randint(-1074, 960)
    f = Fraction(2 * m + 1) * Fraction(2) ** (e - 1)
    calkowita, reszta = divmod(f.numerator, f.denominator)
    cyfry = ""
    while reszta:
        reszta *= 10
        cyfry += str(reszta // f.denominator)
        reszta %= f.denominator
    return f"{calkowita}.{cyfry}" if cyfry else str(calkowita)


def instrukcje(plik, czytnik):
    wynik = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", PROGRAM, plik, czytnik],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", wynik.stderr).group(1).replace(",", ""))


def main():
    print("| parts | from_chars | the program's reader |\n| --- | --- | --- |")
    for nazwa, czesc in [("short, as in the pipe benchmark", krotka), ("17 significant digits", siedemnascie),
                         ("1 to 3 digits, exponent -300 to 300", z_wykladnikiem),
                         ("exact midpoints, up to 768 digits", polowa)]:
        los = random.Random(1)
        czesci = [czesc(los) for _ in range(2000)]
        wiersz = []
        for czytnik in ["from_chars", "nasz"]:
            liczby = []
            for n in (1000, 2000):
                with tempfile.NamedTemporaryFile("w", suffix=".txt") as plik:
                    plik.write("".join(c + "\n" for c in czesci[:n]))
                    plik.flush()
                    liczby.append(instrukcje(plik.name, czytnik))
            wiersz.append(f"{(liczby[1] - liczby[0]) / 1000:,.0f}")
        print(f"| {nazwa} | {wiersz[0]} | {wiersz[1]} |")


main()
