#!/usr/bin/env python3
"""The constant tables of src/, computed afresh with Python's exact decimal arithmetic:
atan(k / 128) for k = 0 .. 128, pi and pi/2 as double-doubles (postac.h: hi the double
nearest the value, lo the double nearest the rest), from 130 significant digits (over
430 bits), and the powers of ten 10^0 .. 10^22, each exactly a double (dziesietne.h).

    tablice.py                prints the tables as C++, to paste into the headers
    tablice.py --sprawdz SRC  compares every entry of the headers in the folder SRC with
                              its value computed here, and fails on any difference
"""
import argparse
import re
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

CYFRY = 130  # 2^-430 > 10^-130: far past the 2^-106 or so that a double-double keeps


def atan(x):
    """atan(x) for a Decimal 0 <= x <= 1 to about 10^-CYFRY: halved twice by
    atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))), to below tan(pi/16) < 0.2, then the series
    x - x^3/3 + x^5/5 - ..., alternating and decreasing, stopped below 10^-(CYFRY+10)."""
    with localcontext() as k:
        k.prec = CYFRY + 20
        x = Decimal(x)
        for _ in range(2):
            x = x / (1 + (1 + x * x).sqrt())
        suma, wyraz, kwadrat, j = Decimal(0), x, x * x, 0
        granica = Decimal(10) ** -(CYFRY + 10)
        while abs(wyraz) > granica:
            suma += wyraz / (2 * j + 1) if j % 2 == 0 else -wyraz / (2 * j + 1)
            wyraz *= kwadrat
            j += 1
        return 4 * suma


def podwojna(v):
    """The double-double of v: hi the double nearest v, lo the double nearest v - hi.
    float() of a Decimal rounds correctly (it reads the decimal string), and Decimal(hi)
    is exact."""
    hi = float(v)
    with localcontext() as k:
        k.prec = CYFRY + 20
        lo = float(v - Decimal(hi))
    return hi, lo


def tablice():
    """Every table, by its name in the headers: a list of doubles, entry by entry."""
    with localcontext() as k:
        k.prec = CYFRY + 20
        pi = 4 * atan(Decimal(1))
        atany = [podwojna(atan(Decimal(j) / 128)) for j in range(129)]
        return {
            "atan_k_przez_128": [x for para in atany for x in para],
            "pi": list(podwojna(pi)),
            "pi_przez_2": list(podwojna(pi / 2)),
            "potegi_dziesieciu": [potega_dziesieciu(j) for j in range(23)],
        }


def potega_dziesieciu(j):
    """10^j as a double, checked to be exact (5^j < 2^53 up to j = 22)."""
    x = float(10 ** j)
    assert Fraction(x) == 10 ** j, j
    return x


def jako_cpp(t):
    """The tables as the headers write them."""
    a = t["atan_k_przez_128"]
    pary = ["{%s, %s}" % (a[i].hex(), a[i + 1].hex()) for i in range(0, len(a), 2)]
    linie = ["inline constexpr double atan_k_przez_128[129][2] = {"]
    linie += ["    " + ", ".join(pary[i:i + 2]) + "," for i in range(0, len(pary), 2)]
    linie += ["};", ""]
    for nazwa in ("pi", "pi_przez_2"):
        linie.append("inline constexpr Podwojna %s = {%s, %s};" % (nazwa, t[nazwa][0].hex(), t[nazwa][1].hex()))
    linie += ["", "constexpr double potegi_dziesieciu[] = {%s};" % ", ".join("1e%d" % j for j in range(23))]
    return "\n".join(linie)


LICZBA = r"-?0x[0-9a-fA-F]+(?:\.[0-9a-fA-F]*)?p[+-]?\d+|\d+(?:\.\d*)?(?:e[+-]?\d+)?"


def z_naglowka(tekst, nazwa):
    """The entries of the table nazwa as a header defines it: the numbers between the
    braces that follow its name, up to the semicolon."""
    m = re.search(r"\b%s\b[^=]*=\s*\{(.*?)\};" % re.escape(nazwa), tekst, re.S)
    if not m:
        return None
    liczby = re.findall(LICZBA, m.group(1))
    return [float.fromhex(x) if "x" in x else float(x) for x in liczby]


def sprawdz(katalog):
    """Compares every table with its header; returns the number of differences."""
    gdzie = {"atan_k_przez_128": "postac.h", "pi": "postac.h", "pi_przez_2": "postac.h",
             "potegi_dziesieciu": "dziesietne.h"}
    bledy = 0
    for nazwa, wartosci in tablice().items():
        with open(f"{katalog}/{gdzie[nazwa]}") as f:
            w_naglowku = z_naglowka(f.read(), nazwa)
        if w_naglowku is None:
            print(f"{gdzie[nazwa]}: no table {nazwa}")
            bledy += 1
            continue
        if len(w_naglowku) != len(wartosci):
            print(f"{gdzie[nazwa]}: {nazwa} has {len(w_naglowku)} entries, {len(wartosci)} computed")
            bledy += 1
            continue
        rozne = [(i, a, b) for i, (a, b) in enumerate(zip(w_naglowku, wartosci)) if a.hex() != b.hex()]
        for i, a, b in rozne:
            print(f"{gdzie[nazwa]}: {nazwa} entry {i} is {a.hex()}, computed {b.hex()}")
        bledy += len(rozne)
        print(f"{gdzie[nazwa]}: {nazwa}: {len(wartosci)} entries, {len(rozne)} differ")
    return bledy


def main():
    argumenty = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    argumenty.add_argument("--sprawdz", metavar="SRC", help="the folder of the headers to compare")
    a = argumenty.parse_args()
    if a.sprawdz is None:
        print(jako_cpp(tablice()))
        return 0
    return 1 if sprawdz(a.sprawdz) else 0


if __name__ == "__main__":
    sys.exit(main())
