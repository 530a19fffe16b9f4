#!/usr/bin/env python3
"""Builds decimals m * 10^e, m <= 2^53 and e <= 22 (in the range of an exact fast path
multiplying two exact doubles), whose double rounded once differs from the one reached
by rounding first to the x87's 64 bits and then to 53; writes each with its exact
double, as the data file that czytnik_test.cpp reads (tests/dane.h says the format).
Integer arithmetic only, so that it is an oracle of its own.

    podwojne_zaokraglenie.py [COUNT] [SEED] > tests/dane/podwojne_zaokraglenie.txt

N = m * 10^e = 2^e * 5^e * m. With L the bits of N and s = L - 53 those below a
double's significand, N lies just above or below a midpoint when N mod 2^s is
2^(s-1) + r or 2^(s-1) - r with 0 < r < 2^(s-12), half a unit of 64 bits: 64 bits then
round N onto the midpoint itself, and the tie goes to the even neighbour, which is the
wrong one when it lies on the far side. As N mod 2^s = 2^e (5^e m mod 2^(s-e)), m is
found modulo 2^(s-e) by the inverse of 5^e; the interval of m giving L bits is
2^(L-1) / 10^e long, 2^52 / 5^e >= 1 times that modulus for e <= 22.
"""
import random
import sys


def zaokraglij(n, bitow):
    """n > 0 rounded to its top `bitow` bits, ties to even: (significand, shift)."""
    s = max(n.bit_length() - bitow, 0)
    q, r = n >> s, n & ((1 << s) - 1)
    polowa = 1 << s >> 1
    if s and (r > polowa or (r == polowa and q & 1)):
        q += 1
    if q.bit_length() > bitow:
        q, s = q >> 1, s + 1
    return q, s


def raz(n):
    """The double nearest n (an integer below 2^1024), as (significand, shift)."""
    return zaokraglij(n, 53)


def dwa_razy(n):
    """n rounded to 64 bits, then to 53, as the x87 would."""
    q, s = zaokraglij(n, 64)
    q2, s2 = zaokraglij(q, 53)
    return q2, s + s2


def hex_(q, s):
    """q * 2^s as a C++ hexadecimal floating literal, the first digit 1."""
    b = q.bit_length() - 1
    ulamek = (q - (1 << b)) << (52 - b)
    cyfry = f"{ulamek:013x}".rstrip("0")
    return f"0x1{'.' + cyfry if cyfry else ''}p+{b + s}"


def przypadek(los):
    """One decimal m * 10^e whose two roundings differ: (m, e, above the midpoint)."""
    while True:
        e = los.randint(6, 22)  # from e = 6 the 53 + 12 bits fit above the e zero bits
        najwiecej = ((1 << 53) * 10**e).bit_length()
        L = los.randint(66 + e, najwiecej)
        s = L - 53
        nad = los.random() < 0.5
        r = los.randrange(1, 1 << (s - 12 - e)) << e  # a multiple of 2^e, under 2^(s-12)
        cel = (1 << (s - 1)) + (r if nad else -r)     # N mod 2^s
        modul = 1 << (s - e)
        reszta = (cel >> e) * pow(5**e, -1, modul) % modul
        od, do = -(-(1 << (L - 1)) // 10**e), min(((1 << L) - 1) // 10**e, 1 << 53)
        if od > do:
            continue
        m = reszta + (od - reszta + modul - 1) // modul * modul
        m += los.randrange(0, max(1, (do - m) // modul + 1)) * modul
        if not od <= m <= do:
            continue
        n = m * 10**e
        assert n.bit_length() == L and n % (1 << s) == cel
        if raz(n) != dwa_razy(n):  # the even neighbour on the wrong side: half of them
            return m, e, nad


# A decimal that libstdc++ on 32-bit x86 reads with two roundings: above a midpoint.
ZNANE = [(8088078957909758, 21, True)]


def main():
    ile = int(sys.argv[1]) if len(sys.argv) > 1 else 36
    los = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261217)
    widziane = set()
    print("# Decimals m * 10^e, m <= 2^53 and e <= 22, whose double rounded once differs from the")
    print("# one reached through the x87's 64 bits: written by tools/podwojne_zaokraglenie.py.")
    print("#   decimal double")
    for m, e, nad in ZNANE:
        n = m * 10**e
        assert m <= 1 << 53 and e <= 22 and raz(n) != dwa_razy(n)
    while len(widziane) < ile:
        m, e, nad = ZNANE[len(widziane)] if len(widziane) < len(ZNANE) else przypadek(los)
        if (m, e) in widziane:
            continue
        widziane.add((m, e))
        q, s = raz(m * 10**e)
        kierunek = "above a midpoint: up" if nad else "below a midpoint: down"
        print(f"{f'{m}e{e}':<22} {hex_(q, s):<24} # e = {e}, {kierunek}; twice, the other way")


if __name__ == "__main__":
    main()
