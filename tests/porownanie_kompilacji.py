#!/usr/bin/env python3
"""The x86-64 Linux build and another build, given the same long sessions, must write
the same bytes: every table, every prompt, every exponential form, every NaN and
infinity as spelt. The other build runs by the command given, through an emulator
(qemu-user for another processor, Wine for Windows). Only what Windows does its own way
is set aside, and only with --wine: CR-LF line ends and the PAUSE prompt after entry 7.

    porownanie_kompilacji.py PROGRAM qemu-s390x-static OTHER_PROGRAM
    porownanie_kompilacji.py --wine PROGRAM wine PROGRAM.exe

The sessions come from a fixed seed and use all six entries, with parts drawn over the
whole range of doubles: random bit patterns, huge and tiny exponents, subnormals,
products and quotients that cancel, decimal numbers close to the midpoint between two
doubles, short decimals as a person types them, moduli from 2^43 up (where an ulp is
more than 0.001 and every one shows), arguments close to a midpoint of three decimals
and of two doubles at once, and infinities and NaNs, made by operations that overflow,
with every operation on them. A table shows only three decimals, so a part that would
not show all its bits is then viewed: multiplied, by entries 1 and 4, by a power of two
that brings it between 2^52 and 2^53, where it prints as an integer. Each session is
thousands of turns: under an emulator, starting a program costs the most. A difference
is counted at the turn where it first shows (a slot that differs differs in every table
after).
"""
import argparse
import math
import os
import random
import re
import struct
import subprocess
import sys
from decimal import Context, Decimal
from fractions import Fraction

import pod_wine
from losowe_dialogi import po_windowsowemu, zacheta_pauzy
from model_dialogu import iloczyn, iloraz, zaokraglij
from transkrypcje import MENU

SESJE = 4
PRZYPADKOW_W_SESJI = 2000  # 250 of each of the eight kinds, on average
ZIARNO = 20261216

DBL_MAX = sys.float_info.max
NAJMNIEJSZA = 5e-324  # the least subnormal
WIDOCZNA = 2.0 ** 43  # from here on %.3f tells apart every two doubles
MIEJSCE_SKALI, MIEJSCE_PODGLADU = 8, 9
NIESKONCZONE = range(4, 8)  # the slots where infinities and NaNs are made and used


def z_bitow(bity):
    """The double with these 64 bits."""
    return struct.unpack("<d", struct.pack("<Q", bity))[0]


def skaluj(x, k):
    """x * 2^k, infinite where that overflows (the pair is then drawn again)."""
    try:
        return math.ldexp(x, k)
    except OverflowError:
        return math.copysign(math.inf, x)


def tekst(x):
    """A double as a person could type it: 17 significant digits read back exactly."""
    return "%.17g" % x


class Sesja:
    """A session being written: its turns, what kind of case each serves, and the slots
    as the calculator will hold them (correctly rounded), for choosing the views."""

    def __init__(self, los):
        self.los = los
        self.tury = []  # (the line typed, the kind of case)
        self.tab = [(0.0, 0.0)] * 10

    def tura(self, linia, rodzaj):
        """One turn, typed on a line of its own."""
        self.tury.append((linia, rodzaj))

    def wpisz(self, k, re_, im, rodzaj, teksty=None):
        """Entry 1 into slot k; teksty, when given, are the parts as typed."""
        teksty = teksty or (tekst(re_), tekst(im))
        self.tura(f"1 {k} {teksty[0]} {teksty[1]}", rodzaj)
        self.tab[k] = (re_, im)
        self.pokaz(k, rodzaj)

    def dzialanie(self, wybor, x, y, wynik, rodzaj):
        """Entries 2 to 5 on slots x and y into slot wynik."""
        self.tura(f"{wybor} {x} {y} {wynik}", rodzaj)
        a, b = self.tab[x], self.tab[y]
        self.tab[wynik] = {2: lambda: (a[0] + b[0], a[1] + b[1]),
                           3: lambda: (a[0] - b[0], a[1] - b[1]),
                           4: lambda: iloczyn(a, b), 5: lambda: iloraz(a, b)}[wybor]()
        self.pokaz(wynik, rodzaj)

    def pokaz(self, k, rodzaj):
        """Views each finite nonzero part of slot k that the table shows only in part."""
        for czesc in self.tab[k]:
            if czesc == 0 or not math.isfinite(czesc) or abs(czesc) >= WIDOCZNA:
                continue
            reszta = 52 - (math.frexp(czesc)[1] - 1)  # |czesc| * 2^reszta in [2^52, 2^53)
            zrodlo = k
            while reszta > 0:
                krok = min(reszta, 1000)
                self.tura(f"1 {MIEJSCE_SKALI} {tekst(2.0 ** krok)} 0", rodzaj + ", view")
                self.tura(f"4 {zrodlo} {MIEJSCE_SKALI} {MIEJSCE_PODGLADU}", rodzaj + ", view")
                zrodlo, reszta = MIEJSCE_PODGLADU, reszta - krok

    # ------------------------------------------------------------ the numbers

    def bity(self):
        """A finite double from a random bit pattern: every exponent equally likely."""
        while True:
            x = z_bitow(self.los.getrandbits(64))
            if math.isfinite(x):
                return x

    def liczba(self, od, do_):
        """Random sign and 53-bit significand, exponent in [od, do_]; subnormal below -1022."""
        x = math.ldexp(1 + self.los.getrandbits(52) / 2.0 ** 52, self.los.randint(od, do_))
        return -x if self.los.getrandbits(1) else x

    def czesc(self):
        """A part of any kind a person or a script could enter."""
        r = self.los.random()
        if r < 0.4:
            return self.bity()
        if r < 0.55:
            return self.liczba(900, 1023)  # huge
        if r < 0.7:
            return self.liczba(-1022, -900)  # tiny
        if r < 0.8:
            return z_bitow(self.los.getrandbits(52) | self.los.getrandbits(1) << 63)  # subnormal
        return self.liczba(-20, 20)

    def blisko_srodka(self):
        """A decimal of 40 digits close to the midpoint of two neighbouring doubles, where
        only a correctly rounded reading is sure to land on the right one."""
        x = abs(self.czesc()) or NAJMNIEJSZA
        if x == DBL_MAX:
            x = math.nextafter(x, 0)
        srodek = (Fraction(x) + Fraction(math.nextafter(x, math.inf))) / 2
        dziesietny = Context(prec=40).divide(Decimal(srodek.numerator), Decimal(srodek.denominator))
        return float(dziesietny), format(dziesietny, "e")

    def krotka(self):
        """A decimal as a person types it, and its value: w * 10^q with at most 16 digits
        in w and |q| at most 22, where a reader may take Clinger's shortcut, one product or
        quotient of two exact doubles. A quarter of them lie within half an ulp of 64 bits
        of the midpoint between two doubles: done in the x87's 64 bits, that one operation
        lands on the midpoint, and rounding again then goes the wrong way half the time
        (they are found by trial, one in 2048 or so, which costs the most)."""
        if self.los.random() < 0.75:
            w, q = self.los.randrange(1, 10 ** self.los.randint(1, 16)), self.los.randint(-22, 22)
        else:  # 16 digits, which leave room below 64 bits for a value near a midpoint
            while True:
                w, q = self.los.randrange(10 ** 15, 10 ** 16), self.los.randint(-22, 22)
                if blisko_srodka_64(w, q):
                    break
        cyfry = str(w)
        if q < 0 and self.los.getrandbits(1):  # 0.00123, 12,5
            cyfry = cyfry.rjust(1 - q, "0")
            zapis = cyfry[:q] + self.los.choice(".,") + cyfry[q:]
        else:
            zapis = f"{cyfry}e{q}"
        wartosc = zaokraglij(Fraction(w) * Fraction(10) ** q)
        return (-wartosc, "-" + zapis) if self.los.getrandbits(1) else (wartosc, zapis)

    # ------------------------------------------------------------ the cases

    def wprowadzanie(self):
        """Entry 1: parts from the whole range, some typed close to a midpoint."""
        if self.los.random() < 0.5:
            self.wpisz(0, self.czesc(), self.czesc(), "entry, 17 digits")
        else:
            (re_, re_t), (im, im_t) = self.blisko_srodka(), self.blisko_srodka()
            self.wpisz(0, re_, im, "entry, close to a midpoint", (re_t, im_t))

    def krotkie_zapisy(self):
        """Entry 1 with both parts typed short."""
        (re_, re_t), (im, im_t) = self.krotka(), self.krotka()
        self.wpisz(0, re_, im, "entry, short decimal", (re_t, im_t))

    def suma_roznica(self):
        """Entries 2 and 3 on parts from the whole range."""
        self.wpisz(0, self.czesc(), self.czesc(), "sum or difference, operand")
        self.wpisz(1, self.liczba(-60, 60), self.czesc(), "sum or difference, operand")
        wybor = self.los.choice([2, 3])
        self.dzialanie(wybor, 0, 1, 2, "sum" if wybor == 2 else "difference")

    def pary(self, rodzaj):
        """Operands of a product or quotient, and what the case is called."""
        if rodzaj == 0:
            return (self.bity(), self.bity()), (self.bity(), self.bity()), "any bits"
        if rodzaj == 1:
            liczby = [self.liczba(-510, 510) for _ in range(4)]
            return tuple(liczby[:2]), tuple(liczby[2:]), "in range"
        if rodzaj in (2, 3):  # a part that cancels: a*c = -+b*d to the last bit or so
            a, c, d = (self.liczba(-30, 30) for _ in range(3))
            b = a * c / d if rodzaj == 2 else -a * c / d
            s, t = self.los.randint(-1000, 1000), self.los.randint(-1000, 1000)
            x, y = (skaluj(a, s), skaluj(b, s)), (skaluj(c, t), skaluj(d, t))
            return x, y, "cancelling " + ("a*c - b*d" if rodzaj == 2 else "a*c + b*d")
        s = self.los.randint(-1074, 1023)  # results near the edges of the range
        t = max(-1074, min(1023, (1023 if self.los.getrandbits(1) else -1030) - s
                           + self.los.randint(-4, 4)))
        return ((self.liczba(s, s), self.liczba(s - 60, s)),
                (self.liczba(t, t), self.liczba(t - 60, t)), "near overflow or underflow")

    def iloczyn_iloraz(self):
        """Entry 4 or 5 on pairs of five kinds, cancelling ones among them."""
        wybor = self.los.choice([4, 5])
        while True:
            x, y, nazwa = self.pary(self.los.randrange(5))
            if all(math.isfinite(v) for v in (*x, *y)) and y != (0, 0):
                break
        nazwa = ("product, " if wybor == 4 else "quotient, ") + nazwa
        self.wpisz(0, *x, nazwa + ", operand")
        self.wpisz(1, *y, nazwa + ", operand")
        self.dzialanie(wybor, 0, 1, 2, nazwa)

    def nieskonczonosci(self):
        """Infinities and NaNs, made as a person can make them, by operations that
        overflow and then take infinities from each other, and every operation on them:
        C's Annex G rules, which a product fused into a sum can lead astray, and every
        NaN as written, with the sign it has."""
        for k in NIESKONCZONE:  # each slot huge, zero or ordinary
            r = self.los.random()
            losuj = lambda: (self.liczba(1000, 1023) if r < 0.6 else 0.0 if r < 0.8
                             else self.liczba(-20, 20))
            self.tura(f"1 {k} {tekst(losuj())} {tekst(losuj())}", "infinities and NaNs, operand")
        for _ in range(8):
            wybor = self.los.choice([2, 3, 4, 5])
            x, y, wynik = (self.los.choice(NIESKONCZONE) for _ in range(3))
            self.tura(f"{wybor} {x} {y} {wynik}", "infinities and NaNs, " + "  +-*/"[wybor])
        self.tura(f"6 {self.los.choice(NIESKONCZONE)}", "infinities and NaNs, exponential form")

    def postac_wykladnicza(self):
        """Entry 6: moduli from 2^43 up, where every ulp shows, and arguments where the
        last bit shows."""
        r = self.los.random()
        if r < 0.45:
            e = self.los.randint(43, 1023)
            z = (self.liczba(e, e), self.liczba(e - 60, e))
            z, nazwa = (z if self.los.getrandbits(1) else z[::-1]), "modulus from 2^43 up"
        elif r < 0.55:
            z, nazwa = (self.bity(), self.bity()), "exponential form, any bits"
        else:
            z, nazwa = self.argument_blisko_srodka(), "argument close to a midpoint"
        self.tura(f"1 3 {tekst(z[0])} {tekst(z[1])}", nazwa + ", operand")
        self.tab[3] = z
        self.tura("6 3", nazwa)

    def argument_blisko_srodka(self):
        """A z whose argument is within about 2^-100 of the midpoint of the two doubles on
        either side of (n + 1/2)/1000, for a random n: the lower one prints as n/1000, the
        upper one as (n + 1)/1000, and an argument that is not correctly rounded falls on
        either side about as often."""
        kat = Fraction(2 * self.los.randint(-3142, 3141) + 1, 2000)
        d = zaokraglij(kat)
        d2 = math.nextafter(d, math.inf if d < kat else -math.inf)
        srodek = (Fraction(d) + Fraction(d2)) / 2
        sinus, cosinus = sin_cos(Context(prec=80).divide(Decimal(srodek.numerator),
                                                         Decimal(srodek.denominator)))
        tangens = Fraction(abs(Context(prec=60).divide(sinus, cosinus)))
        if tangens <= 1:
            q = tangens.limit_denominator(2 ** 53)
            licznik, mianownik = q.numerator, q.denominator
        else:
            q = (1 / tangens).limit_denominator(2 ** 53)
            licznik, mianownik = q.denominator, q.numerator
        skala = self.los.randint(-900, 900)
        return (math.copysign(math.ldexp(mianownik, skala), cosinus),
                math.copysign(math.ldexp(licznik, skala), sinus))


def blisko_srodka_64(w, q):
    """Whether w * 10^q, for w > 0 and |q| <= 22, is within half an ulp of a 64-bit
    significand of the midpoint between two doubles; by integers, for speed."""
    if q >= 0:
        n = w * 5 ** q  # w * 10^q = n * 2^q: its significant bits are n's
    else:
        n = (w << (3 * -q + 90)) // 5 ** -q  # its leading bits, 90 of them at least
    nizsze = n.bit_length() - 53  # the bits below a double's significand
    if nizsze <= 12:
        return False  # 65 bits at most: near a midpoint only by being on it, exact in 64
    reszta = n & ((1 << nizsze) - 1)
    return 0 < abs(reszta - (1 << (nizsze - 1))) < 1 << (nizsze - 12)  # on it, it rounds once


def sin_cos(x):
    """sin x and cos x to about 50 digits, for |x| < 4, by their series."""
    kontekst = Context(prec=60)
    sinus, cosinus, wyraz, n = Decimal(0), Decimal(0), Decimal(1), 0
    while True:
        if n % 4 == 0:
            cosinus += wyraz
        elif n % 4 == 1:
            sinus += wyraz
        elif n % 4 == 2:
            cosinus -= wyraz
        else:
            sinus -= wyraz
        n += 1
        wyraz = kontekst.divide(kontekst.multiply(wyraz, x), n)
        if wyraz == 0 or abs(wyraz) < Decimal("1e-58"):
            return kontekst.plus(sinus), kontekst.plus(cosinus)


def sesja(los):
    """One long session: its turns and the kind of case of each (entry 7 comes after)."""
    s = Sesja(los)
    przypadki = [s.wprowadzanie, s.krotkie_zapisy, s.suma_roznica, s.iloczyn_iloraz,
                 s.iloczyn_iloraz, s.postac_wykladnicza, s.postac_wykladnicza, s.nieskonczonosci]
    for _ in range(PRZYPADKOW_W_SESJI):
        los.choice(przypadki)()
    return s.tury


def tury_wyjscia(wyjscie):
    """What each turn wrote, from its menu to the next one (the first table left out),
    as its own lines and the table after it."""
    tury = []
    for kawalek in wyjscie.split(MENU)[1:]:
        linie = kawalek.splitlines()
        tury.append((linie[:-10], linie[-10:]) if len(linie) >= 10 else (linie, []))
    return tury


def nowe_roznice(wzorzec, inny, poprzednie):
    """The lines where a turn's output first differs: its own lines, and the rows of
    its table that did not differ in just this way in the table before it."""
    (wlasne_l, tabela_l), (wlasne_w, tabela_w) = wzorzec, inny
    roznice = [(a, b) for a, b in zip(wlasne_l, wlasne_w) if a != b]
    if len(wlasne_l) != len(wlasne_w):
        roznice.append((f"({len(wlasne_l)} lines)", f"({len(wlasne_w)} lines)"))
    roznice += [(a, b) for a, b, p in zip(tabela_l, tabela_w, poprzednie) if a != b and (a, b) != p]
    return roznice


def uruchom(polecenie, wejscie):
    """Runs one session; returns its exit status, standard error and output."""
    proces = subprocess.run(polecenie, input=wejscie.encode("ascii"), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=600)
    return proces.returncode, proces.stderr.decode("latin-1"), proces.stdout.decode("ascii")


WYKLADNICZA = re.compile(r"(.*)\*e\^\((.*)j\)")


def co_rozne(linie):
    """Which of the printed numbers differ, line by line: the modulus and the argument of
    an exponential form, or the rows of the table."""
    co = set()
    for a, b in linie:
        wa, wb = WYKLADNICZA.fullmatch(a), WYKLADNICZA.fullmatch(b)
        if wa and wb:
            co |= {"modulus"} if wa[1] != wb[1] else set()
            co |= {"argument"} if wa[2] != wb[2] else set()
        else:
            co.add("table")
    return " and ".join(sorted(co))


def wycinek(a, b):
    """The two lines around their first difference."""
    i = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    od = max(0, i - 40)
    return (("..." if od else "") + a[od:i + 40], ("..." if od else "") + b[od:i + 40])


def main():
    """Runs every session on both builds; 0 where every turn wrote the same bytes."""
    argumenty = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    argumenty.add_argument("--wine", action="store_true",
                           help="the other build is a Windows program run under Wine")
    argumenty.add_argument("program", help="the x86-64 Linux build of the calculator")
    argumenty.add_argument("polecenie", nargs=argparse.REMAINDER,
                           help="the command that runs the other build: emulator and program")
    argumenty = argumenty.parse_args()
    if not os.access(argumenty.program, os.X_OK):
        print(f"FAIL: no x86-64 build at {argumenty.program} "
              "(cmake --build --preset default builds it)")
        return 1
    if not argumenty.polecenie:
        print("FAIL: no command to run the other build")
        return 1
    zacheta = zacheta_pauzy() if argumenty.wine else None
    los = random.Random(ZIARNO)
    porownane, rozne, przyklady, rodzaje_roznic = 0, 0, [], {}
    for n in range(SESJE):
        tury = sesja(los)
        wejscie = "".join(linia + "\n" for linia, _ in tury) + "7\n"
        status_l, bledy_l, wyjscie_l = uruchom([argumenty.program], wejscie)
        status_w, bledy_w, wyjscie_w, ponowione = pod_wine.ponawiaj(
            lambda: uruchom(argumenty.polecenie, wejscie), wine=argumenty.wine)
        pod_wine.zglos_ponowienia(f"session {n} on the other build", ponowione)
        if status_l != 0 or status_w != 0:
            print(f"FAIL session {n}: on x86-64 {pod_wine.opis_statusu(status_l, bledy_l)}; "
                  f"on the other build {pod_wine.opis_statusu(status_w, bledy_w)}")
            return 1
        if argumenty.wine:
            wyjscie_w = po_windowsowemu(wyjscie_w, zacheta)
        tury_l, tury_w = tury_wyjscia(wyjscie_l), tury_wyjscia(wyjscie_w)
        tury.append(("7", "end"))  # after it, nothing more
        if len(tury_l) != len(tury) or len(tury_w) != len(tury_l):
            print(f"FAIL session {n}: {len(tury_l)} turns on x86-64, {len(tury_w)} on the other "
                  f"build, {len(tury)} typed")
            return 1
        poprzednie = [None] * 10  # the rows of the table before, on x86-64 and the other build
        for i, ((linia, rodzaj), l, w) in enumerate(zip(tury, tury_l, tury_w)):
            porownane += 1
            linie = nowe_roznice(l, w, poprzednie)
            if l[1]:
                poprzednie = list(zip(l[1], w[1]))
            if not linie:
                continue
            rozne += 1
            klucz = f"{rodzaj}: {co_rozne(linie)}"
            rodzaje_roznic[klucz] = rodzaje_roznic.get(klucz, 0) + 1
            if sum(p[4] == klucz for p in przyklady) < 2:  # two examples of each kind
                przyklady.append((n, i, tury[i - 1][0] if i else "", linia, klucz, linie[:2]))
    for n, i, poprzednia, linia, klucz, linie in przyklady:
        print(f"DIFF session {n}, turn {i + 1} ({klucz}): typed {poprzednia!r}, then {linia!r}")
        for a, b in linie:
            a, b = wycinek(a, b)
            print(f"  x86-64: {a}\n  other:  {b}")
    for klucz, ile in sorted(rodzaje_roznic.items(), key=lambda p: -p[1]):
        print(f"{ile:6d} differing turns: {klucz}")
    print(f"{porownane} turns compared in {SESJE} sessions, {rozne} differ "
          "(counted where a difference first shows)")
    return 1 if rozne else 0


if __name__ == "__main__":
    sys.exit(main())
