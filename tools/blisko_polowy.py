#!/usr/bin/env python3
"""Builds products and quotients whose real or imaginary part lies at a chosen distance
from a midpoint between two doubles, exact ties included, and writes each with its
exact parts, rounded to nearest with ties to even, as rows of the data file that
arytmetyka_test.cpp reads (tests/dane.h says the format). Integer arithmetic and
fractions only, so that it is an oracle of its own.

    blisko_polowy.py iloczyn|iloraz re|im UNITS FAST [COUNT] [SEED] >> tests/dane/iloczyny_ilorazy_blisko_polowy.txt

For a product, UNITS counts 2^-52 of a gap: a*c - b*d (or a*d + b*c) is solved exactly
for 53-bit integers with the extended Euclid. For a quotient, UNITS is added to the
numerator over a denominator near 2^106, about 2^-54 of a gap each. UNITS 0 gives an
exact tie; a quotient tie has a small divisor instead. Each row says how far its part
lies from the midpoint. FAST, 1 or 0, is written as the row's claim that the
arithmetic's first level must settle the part, or must give it up: the caller reads it
off the bound (arytmetyka.h) for that distance, and the test holds the code to it.
"""
import math
import random
import sys
from fractions import Fraction as F


def podwojna(q):
    """The double nearest to the rational q, ties to even."""
    if q == 0:
        return 0.0
    znak, q = (-1.0 if q < 0 else 1.0), abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    e += 1 if F(2) ** (e + 1) <= q else -1 if F(2) ** e > q else 0
    ulp = F(2) ** (max(e, -1022) - 52)
    n, r = divmod(q / ulp, 1)
    if r > F(1, 2) or (r == F(1, 2) and n % 2):
        n += 1
    return znak * math.inf if n * ulp >= F(2) ** 1024 else znak * float(n * ulp)


def polowa_przy(x):
    """The midpoint between two doubles nearest the positive rational x, and their gap."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    e += 1 if F(2) ** (e + 1) <= x else -1 if F(2) ** e > x else 0
    luka = F(2) ** (e - 52)
    return (round(x / luka - F(1, 2)) + F(1, 2)) * luka, luka


def czesci(dzialanie, a, b, c, d):
    a, b, c, d = map(F, (a, b, c, d))
    if dzialanie == "iloczyn":
        return a * c - b * d, a * d + b * c
    m = c * c + d * d
    return (a * c + b * d) / m, (b * c - a * d) / m


def liczba53(los):
    return (1 << 52) | los.getrandbits(52)


def iloczyn(los, urojona, jednostki):
    """a*c - b*d (or a*d + b*c) at jednostki * 2^-52 of a gap from a midpoint."""
    while True:
        a, b, c_w_przyblizeniu = liczba53(los), liczba53(los), liczba53(los)
        if math.gcd(a, b) != 1:
            continue
        polowa, luka = polowa_przy(F(a * c_w_przyblizeniu, los.choice([2, 3, 4, 8, 16])))
        cel = polowa + jednostki * luka / 2 ** 52 * los.choice([1, -1])
        if cel.denominator != 1:
            continue
        cel = cel.numerator
        # real: a*c - b*d = cel, solved for c modulo b; imaginary: a*d + b*c = cel, for d.
        x = cel * pow(a, -1, b) % b
        x += (c_w_przyblizeniu - x) // b * b
        y = (a * x - cel) // b if not urojona else (cel - a * x) // b
        if 0 < x < 1 << 53 and 0 < y < 1 << 53 and (a * x - cel) % b == 0:
            s = -los.randint(50, 54)
            a, b = math.ldexp(a, s), math.ldexp(b, s)
            x, y = math.ldexp(x, -52), math.ldexp(y, -52)
            return (a, b, x, y) if not urojona else (a, b, y, x)


def iloraz(los, urojona, jednostki):
    """(a*c + b*d) / (c^2 + d^2) (or (b*c - a*d) / ...) near a midpoint."""
    while True:
        if jednostki == 0:  # a tie needs a small divisor to divide the numerator exactly
            c, d = los.choice([(1, -2), (1, 2), (2, 1), (3, 4), (1, 3)])
        else:
            c, d = liczba53(los) >> los.randint(0, 30), liczba53(los)
        if math.gcd(c, d) != 1:
            continue
        mianownik = c * c + d * d
        polowa, _ = polowa_przy(F(liczba53(los), 1 << 52) * F(2) ** los.randint(-3, 40 if jednostki == 0 else 3))
        licznik = polowa * mianownik
        if jednostki == 0:
            if not urojona:  # a*c + b*d = licznik, b taking what a cannot
                a = F(podwojna(licznik / 2 / c))
                b = (licznik - a * c) / d
            else:            # b*c - a*d = licznik
                b = F(podwojna(licznik / 2 / c))
                a = (b * c - licznik) / d
            if F(podwojna(a)) == a and F(podwojna(b)) == b:
                return float(a), float(b), float(c), float(d)
            continue
        licznik = round(licznik) + jednostki * los.choice([1, -1])
        g, x, y = rozszerzony_euklides(c, d)  # c*x + d*y = 1
        for k in range(-1, 2):
            if not urojona:  # a*c + b*d = licznik
                k0 = (licznik // (2 * c) - licznik * x) // d
                a, b = licznik * x + (k0 + k) * d, licznik * y - (k0 + k) * c
            else:            # b*c - a*d = licznik
                k0 = (licznik // (2 * c) - licznik * x) // d
                b, a = licznik * x + (k0 + k) * d, -licznik * y + (k0 + k) * c
            if 0 < abs(a) < 1 << 53 and 0 < abs(b) < 1 << 53:
                return float(a), float(b), float(c), float(d)


def rozszerzony_euklides(a, b):
    if b == 0:
        return a, 1, 0
    g, x, y = rozszerzony_euklides(b, a % b)
    return g, y, x - (a // b) * y


def hex_(x):
    if x == 0:
        return "0.0" if math.copysign(1, x) > 0 else "-0.0"
    mantysa, wykladnik = x.hex().split("p")
    return (mantysa.rstrip("0").rstrip(".") if "." in mantysa else mantysa) + "p" + wykladnik


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("iloczyn", "iloraz") or sys.argv[2] not in ("re", "im") \
            or sys.argv[4] not in ("0", "1"):
        sys.exit(__doc__)
    dzialanie, czesc, jednostki, szybko = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    ile = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    los = random.Random(int(sys.argv[6]) if len(sys.argv) > 6 else 20261216)
    for _ in range(ile):
        budowa = iloczyn if dzialanie == "iloczyn" else iloraz
        a, b, c, d = budowa(los, czesc == "im", jednostki)
        dokladne = czesci(dzialanie, a, b, c, d)
        v = abs(dokladne[czesc == "im"])
        polowa, luka = polowa_przy(v)
        odleglosc = abs(v - polowa) / luka
        opis = "an exact tie" if odleglosc == 0 else (
            f"2^{math.log2(odleglosc):.1f} of a gap from a midpoint, {'above' if v > polowa else 'below'}")
        wynik = [podwojna(x) for x in dokladne]
        print(f"# {'real' if czesc == 're' else 'imaginary'} part, {opis}\n"
              f"{'*' if dzialanie == 'iloczyn' else '/'} {czesc} {szybko} "
              f"{' '.join(hex_(x) for x in (a, b, c, d, *wynik))}")


if __name__ == "__main__":
    main()
