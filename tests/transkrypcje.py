#!/usr/bin/env python3
"""Transcripts: runs the real calculator on a whole input and compares, byte for byte,
everything it writes and its exit status.

    transkrypcje.py PROGRAM
    transkrypcje.py --wine PROGRAM.exe   # the Windows build, under Wine
    transkrypcje.py --przypadek NAME ...  # that case alone, e.g. "typowy przebieg"

Under Wine, Windows conventions stand: line ends are compared as LF, and a run ended
by entry 7 may end with the command interpreter's own PAUSE prompt. Every other byte,
the spelling of infinities and NaNs included, is the same as on Linux.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile

import pod_wine
import teksty


def linie(*teksty_):
    """The texts, each with its line end."""
    return "".join(t + "\n" for t in teksty_)


MENU = linie(*teksty.MENU)
ZERO = "  0.000 +0.000j"

DO_MIEJSCA = linie(teksty.DO_MIEJSCA)
DO_RZECZYWISTEJ = DO_MIEJSCA + linie(teksty.RZECZYWISTA)
WPISZ = DO_RZECZYWISTEJ + linie(teksty.UROJONA)
DODAJ, ODEJMIJ, POMNOZ, PODZIEL, WYPISZ = (linie(*teksty.PYTANIA[wpis]) for wpis in range(2, 7))
BLAD, PRZEZ_ZERO, ZLY_NUMER = linie(teksty.BLAD), linie(teksty.PRZEZ_ZERO), linie(teksty.ZLY_NUMER)
NIE_LICZBA, ZA_DUZA = linie(teksty.NIE_LICZBA), linie(teksty.ZA_DUZA)


def pierwsze(pytania, n):
    """The first n of an operation's questions."""
    return "".join(pytania.splitlines(True)[:n])


def tabela(*wiersze):
    """The ten rows: the given ones for slots 0, 1, ..., zero for the rest."""
    wiersze = list(wiersze) + [ZERO] * (10 - len(wiersze))
    return "".join(w + "\n" for w in wiersze)


def tura(tab, *po_menu):
    """One turn's output: the table, the menu, then what the chosen entry wrote."""
    return tab + MENU + "".join(po_menu)


T0 = tabela()
T34 = tabela("  3.000 +4.000j")


def szerokosci(nazwa, wpisy):
    """A case that enters each (parts, row) of wpisy into slots 0, 1, ... in turn."""
    wejscie = "".join(f"1 {n} {czesci}\n" for n, (czesci, _) in enumerate(wpisy)) + "7\n"
    wiersze = [w for _, w in wpisy]
    wyjscie = "".join(tura(tabela(*wiersze[:n]), WPISZ) for n in range(len(wpisy))) + tura(tabela(*wiersze))
    return nazwa, wejscie, wyjscie


def sklejone(slowo, gdzie):
    """A case of a glued word typed where the program asks for a number: after slot 0
    holds 3 + 4j, the word at the menu, as a slot number, or as the real or imaginary
    part, followed on its line by a 5, which would open entry 5. Then entry 1 puts 2 + 2j
    into slot 1: one message, nothing stored, nothing of the line left behind."""
    wejscia = {"menu": f"{slowo} 5", "slot": f"1 {slowo} 5 5", "re": f"1 0 {slowo} 5",
               "im": f"1 0 1 {slowo} 5"}
    po_menu = {"menu": [BLAD], "slot": [DO_MIEJSCA, ZLY_NUMER], "re": [DO_RZECZYWISTEJ, NIE_LICZBA],
               "im": [WPISZ, NIE_LICZBA]}
    return (f"sklejone {slowo} ({gdzie})", f"1 0 3 4\n{wejscia[gdzie]}\n1 1 2 2\n7\n",
            tura(T0, WPISZ) + tura(T34, *po_menu[gdzie]) + tura(T34, WPISZ)
            + tura(tabela("  3.000 +4.000j", "  2.000 +2.000j")))


# (name, standard input, expected standard output); every run exits with status 0.
PRZYPADKI = [
    # The typical run: enter 3+4j in slot 0, add it to itself into slot 1, end.
    ("typowy przebieg", "1\n0\n3\n4\n2\n0\n0\n1\n7\n",
     tura(T0, WPISZ) + tura(T34, DODAJ) + tura(tabela("  3.000 +4.000j", "  6.000 +8.000j"))),
    # The README's session: 3,5 + 4j typed with a decimal comma into slot 0, shown in
    # exponential form, end.
    ("sesja z README", "1\n0\n3,5\n4\n6\n0\n7\n",
     tura(T0, WPISZ) + tura(tabela("  3.500 +4.000j"), WYPISZ, "  5.315*e^(+0.852j)\n")
     + tura(tabela("  3.500 +4.000j"))),
    # The first output is the zero table and the menu; then input ends.
    ("puste wejscie", "", tura(T0)),
    # Choosing the end entry first writes nothing more.
    ("koniec od razu", "7\n", tura(T0)),
    # Choices naming no entry: the message, then the unchanged table again; what follows
    # on the line is kept, so the addition after -1 runs.
    ("zle wybory", "1 0 3 4\n0 8\n-1 2 0 0 1\n7\n",
     tura(T0, WPISZ) + tura(T34, BLAD) + tura(T34, BLAD) + tura(T34, BLAD) + tura(T34, DODAJ)
     + tura(tabela("  3.000 +4.000j", "  6.000 +8.000j"))),
    # Too large for an int is still a number above 7, read whole: one message each, and
    # nothing is dropped, so the entry after them runs.
    ("wybor za duzy dla int", "99999999999 -99999999999 1 0 3 4\n7\n",
     tura(T0, BLAD) + tura(T0, BLAD) + tura(T0, WPISZ) + tura(T34)),
    # Not a number at the menu: the rest of the line goes too (its 7 is never read).
    ("wybor nie liczba", "abc 7\n- 7\n+ 7\n7\n",
     tura(T0, BLAD) + tura(T0, BLAD) + tura(T0, BLAD) + tura(T0)),
    # A signed choice is a number.
    ("wybor ze znakiem", "+1 0 3 4\n+7\n", tura(T0, WPISZ) + tura(T34)),
    # Entry, with the rows of the printed forms of several values.
    ("wprowadzanie i wiersze", "1 0 1.5 -2.25\n1 1 -3 0.5\n1 2 1234.5678 0\n"
     "1 3 -100 -100\n1 4 0 100\n1 5 -0.0004 -0.0004\n7\n",
     tura(T0, WPISZ)
     + tura(tabela("  1.500 -2.250j"), WPISZ)
     + tura(tabela("  1.500 -2.250j", " -3.000 +0.500j"), WPISZ)
     + tura(tabela("  1.500 -2.250j", " -3.000 +0.500j", "1234.568 +0.000j"), WPISZ)
     + tura(tabela("  1.500 -2.250j", " -3.000 +0.500j", "1234.568 +0.000j",
                   "-100.000-100.000j"), WPISZ)
     + tura(tabela("  1.500 -2.250j", " -3.000 +0.500j", "1234.568 +0.000j",
                   "-100.000-100.000j", "  0.000+100.000j"), WPISZ)
     + tura(tabela("  1.500 -2.250j", " -3.000 +0.500j", "1234.568 +0.000j",
                   "-100.000-100.000j", "  0.000+100.000j", " -0.000 -0.000j"))),
    # Each part at the edges of its seven places, as the README gives them: the real part
    # fills them from 100 and from -10 down, the imaginary part, its sign always written,
    # from 10 and from -10 down; each widens the row from 1000 (the real part), 100 (the
    # imaginary) and -100 down, as printed to three decimals (999.9995 shows as 1000.000).
    szerokosci("szerokosci czesci", [
        ("99.999 9.999", " 99.999 +9.999j"),    # both below: a blank before each
        ("100 10", "100.000+10.000j"),          # both fill their places
        ("-10 -10", "-10.000-10.000j"),
        ("-9.999 -9.999", " -9.999 -9.999j"),
        ("999.999 99.999", "999.999+99.999j"),  # the largest that fill them
        ("1000 100", "1000.000+100.000j"),      # both widen the row
        ("-100 -100", "-100.000-100.000j"),
        ("3,5 10", "  3.500+10.000j"),          # the README's examples
        ("3,5 100", "  3.500+100.000j"),
        ("999.9995 0", "1000.000 +0.000j"),     # rounded up to 1000.000: wider
    ]),
    # Slot 9 is the last row; a new entry overwrites the old one.
    ("ostatnie miejsce i nadpisanie", "1 9 1 1\n1 9 2 -2\n7\n",
     tura(T0, WPISZ) + tura(tabela(*[ZERO] * 9, "  1.000 +1.000j"), WPISZ)
     + tura(tabela(*[ZERO] * 9, "  2.000 -2.000j"))),
    # Addition into itself, into the first slot, into the second slot.
    ("dodawanie", "1 0 1 2\n1 1 10 20\n2 0 0 0\n2 0 1 0\n2 0 1 1\n7\n",
     tura(T0, WPISZ) + tura(tabela("  1.000 +2.000j"), WPISZ)
     + tura(tabela("  1.000 +2.000j", " 10.000+20.000j"), DODAJ)
     + tura(tabela("  2.000 +4.000j", " 10.000+20.000j"), DODAJ)
     + tura(tabela(" 12.000+24.000j", " 10.000+20.000j"), DODAJ)
     + tura(tabela(" 12.000+24.000j", " 22.000+44.000j"))),
    # Subtraction takes the second slot from the first; a slot minus itself is zero.
    ("odejmowanie", "1 0 5 1\n1 1 2 3\n3 0 1 2\n3 1 0 3\n3 0 0 4\n7\n",
     tura(T0, WPISZ) + tura(tabela("  5.000 +1.000j"), WPISZ)
     + tura(tabela("  5.000 +1.000j", "  2.000 +3.000j"), ODEJMIJ)
     + tura(tabela("  5.000 +1.000j", "  2.000 +3.000j", "  3.000 -2.000j"), ODEJMIJ)
     + tura(tabela("  5.000 +1.000j", "  2.000 +3.000j", "  3.000 -2.000j",
                   " -3.000 +2.000j"), ODEJMIJ)
     + tura(tabela("  5.000 +1.000j", "  2.000 +3.000j", "  3.000 -2.000j",
                   " -3.000 +2.000j", ZERO))),
    # A bad slot number is refused as soon as it is read; the rest of its line goes.
    ("zly numer miejsca", "1 10 5 5\n1 -1 5 5\n1 99999999999 5\n2 0 12 1\n3 0 1 x\n7\n",
     tura(T0, DO_MIEJSCA, ZLY_NUMER)
     + tura(T0, DO_MIEJSCA, ZLY_NUMER)
     + tura(T0, DO_MIEJSCA, ZLY_NUMER)
     + tura(T0, pierwsze(DODAJ, 2), ZLY_NUMER)
     + tura(T0, ODEJMIJ, NIE_LICZBA) + tura(T0)),
    # Parts that are not numbers: words, a dangling exponent, a lone separator.
    ("czesc nie liczba", "1 0 3 4\n1 0 abc 1\n1 0 inf 1\n1 0 nan 1\n1 0 3e 1\n1 0 . 1\n"
     "1 0 , 1\n1 0 1e+ 1\n1 0 -inf 1\n7\n",
     tura(T0, WPISZ) + "".join(tura(T34, DO_RZECZYWISTEJ,
                                    NIE_LICZBA) for _ in range(8)) + tura(T34)),
    # A part that rounds to infinity, of either sign, as either part: its own message,
    # the rest of the line dropped (its 7 too), the slot unchanged; the next line is read.
    ("czesc za duza", "1 0 3 4\n1 0 1e400 1 7\n1 0 -1e400 1 7\n1 0 1 1e400 7\n1 0 1 -1e400 7\n"
     "1 0 1e999999999999999999999 7\n1 1 5 6\n7\n",
     tura(T0, WPISZ) + "".join(tura(T34, DO_RZECZYWISTEJ, ZA_DUZA) for _ in range(2))
     + "".join(tura(T34, WPISZ, ZA_DUZA) for _ in range(2)) + tura(T34, DO_RZECZYWISTEJ, ZA_DUZA)
     + tura(T34, WPISZ) + tura(tabela("  3.000 +4.000j", "  5.000 +6.000j"))),
    # The decimal comma, as a Polish user writes it: 3,5 is 3.5 as either part, -0,25e2
    # is -25, 3, is 3 (so "3, 4" gives two parts), ,5 is 0.5. A part has one separator
    # at most, and a number ends at a blank: 1,2,3 is no part, and 3,5 is no slot number;
    # each drops the rest of its line (its -2 and its 7), and slot 3 stays zero.
    ("przecinek dziesietny", "1\n0\n3,5\n2,25\n1 1 -0,25e2 3,5\n1 2 3, 4\n1 3 1,2,3 7\n"
     "1 4 ,5 -,5\n1 3,5 -2 7\n7\n",
     tura(T0, WPISZ) + tura(tabela("  3.500 +2.250j"), WPISZ)
     + tura(tabela("  3.500 +2.250j", "-25.000 +3.500j"), WPISZ)
     + tura(tabela("  3.500 +2.250j", "-25.000 +3.500j", "  3.000 +4.000j"), DO_RZECZYWISTEJ, NIE_LICZBA)
     + tura(tabela("  3.500 +2.250j", "-25.000 +3.500j", "  3.000 +4.000j"), WPISZ)
     + tura(tabela("  3.500 +2.250j", "-25.000 +3.500j", "  3.000 +4.000j", ZERO,
                   "  0.500 -0.500j"), DO_MIEJSCA, ZLY_NUMER)
     + tura(tabela("  3.500 +2.250j", "-25.000 +3.500j", "  3.000 +4.000j", ZERO,
                   "  0.500 -0.500j"))),
    # Entry is all or nothing: a bad imaginary part leaves the old value.
    ("wprowadzanie wszystko albo nic", "1 0 3 4\n1 0 5 x\n1 0 5 1e999\n1 0 5 3,\n7\n",
     tura(T0, WPISZ) + tura(T34, WPISZ, NIE_LICZBA) + tura(T34, WPISZ, ZA_DUZA)
     + tura(T34, WPISZ) + tura(tabela("  5.000 +3.000j"))),
    # Tiny parts read as zero; the largest double reads whole.
    ("male i najwieksze", "1 0 1e-400 -1e-400\n1 1 1.7976931348623157e308 0\n3 1 1 2\n7\n",
     tura(T0, WPISZ) + tura(tabela("  0.000 -0.000j"), WPISZ)
     + tura(tabela("  0.000 -0.000j", "%7.3f%+7.3fj" % (1.7976931348623157e308, 0)), ODEJMIJ)
     + tura(tabela("  0.000 -0.000j", "%7.3f%+7.3fj" % (1.7976931348623157e308, 0), ZERO))),
    # Words are not split into numbers: 0x5, 3abc and 3.5 are no slot numbers, 1.5.3 is
    # no part; each is one message, nothing stored, the rest of its line dropped. +5 is.
    ("podzial na liczby", "1 0x5 1\n1 0 1.5.3 1\n1 3abc 1\n1 3.5 -2 1\n1 1 +5 +6\n7\n",
     tura(T0, DO_MIEJSCA, ZLY_NUMER)
     + tura(T0, DO_RZECZYWISTEJ, NIE_LICZBA)
     + tura(T0, DO_MIEJSCA, ZLY_NUMER)
     + tura(T0, DO_MIEJSCA, ZLY_NUMER)
     + tura(T0, WPISZ)
     + tura(tabela(ZERO, "  5.000 +6.000j"))),
    # The double nearest the decimal number, ties to even, whatever its length: 2^53 + 1
    # is a tie and goes down to 2^53; a 1 a thousand places later puts it above the tie.
    ("najblizsza liczba", "1 0 9007199254740993 9007199254740993." + "0" * 1000 + "1\n7\n",
     tura(T0, WPISZ) + tura(tabela("9007199254740992.000+9007199254740994.000j"))),
    # Numbers of millions of digits are read whole, in bounded memory.
    ("liczby o milionach cyfr", "1 0 0." + "0" * 3_000_000 + "1e3000005 -1" + "0" * 2_000_000
     + "e-2000000 2 0 0 1\n7\n",
     tura(T0, WPISZ) + tura(tabela("10000.000 -1.000j"), DODAJ)
     + tura(tabela("10000.000 -1.000j", "20000.000 -2.000j"))),
    # The README's answers typed ahead, separated by blanks: 3,5 is a whole part.
    ("na zapas z przecinkiem", "1 0 3,5 4\n7\n", tura(T0, WPISZ) + tura(tabela("  3.500 +4.000j"))),
    # Typed ahead on one line, each turn still prints its table, menu and prompts.
    ("na zapas w jednej linii", "1 0 3 4 2 0 0 1 7\n",
     tura(T0, WPISZ) + tura(T34, DODAJ) + tura(tabela("  3.000 +4.000j", "  6.000 +8.000j"))),
    # CR-LF line ends, as a Windows editor writes them.
    ("konce linii CR-LF", "1\r\n0\r\n3\r\n4\r\nx\r\n7\r\n",
     tura(T0, WPISZ) + tura(T34, BLAD) + tura(T34)),
    # Input ending inside an operation ends the run at once, with nothing more written.
    ("koniec wejscia w operacji", "1 0 3", tura(T0, WPISZ)),
    ("koniec wejscia po znaku", "1 0 3 -", tura(T0, WPISZ)),
    ("koniec wejscia po wykladniku", "1 0 3 1e", tura(T0, WPISZ)),
    ("koniec wejscia po znaku wykladnika", "1 0 3 1e+", tura(T0, WPISZ)),
    ("koniec wejscia po kropce", "1 0 .", tura(T0, DO_RZECZYWISTEJ)),
    ("koniec wejscia w miejscu", "2 0", tura(T0, pierwsze(DODAJ, 2))),
    ("koniec wejscia w wyborze", "1 0 3 4\n-", tura(T0, WPISZ) + tura(T34)),
    # A number read right up to the end is used; the next read then finds the end.
    ("liczba tuz przed koncem", "1 0 3 4", tura(T0, WPISZ) + tura(T34)),
    ("wybor tuz przed koncem", "8", tura(T0, BLAD) + tura(T0)),
    # Out of range stays a bad number even when input ends right after it.
    ("zla liczba tuz przed koncem", "1 0 1e400", tura(T0, DO_RZECZYWISTEJ, ZA_DUZA) + tura(T0)),
    ("zly numer tuz przed koncem", "1 12", tura(T0, DO_MIEJSCA, ZLY_NUMER) + tura(T0)),
    # Multiplication and division; quotients exactly representable, every slot aliased.
    ("mnozenie i dzielenie", "1 0 3 4\n1 1 1 2\n4 0 1 2\n5 2 1 3\n4 1 1 1\n5 1 1 1\n7\n",
     tura(T0, WPISZ) + tura(T34, WPISZ) + tura(tabela("  3.000 +4.000j", "  1.000 +2.000j"), POMNOZ)
     + tura(tabela("  3.000 +4.000j", "  1.000 +2.000j", " -5.000+10.000j"), PODZIEL)
     + tura(tabela("  3.000 +4.000j", "  1.000 +2.000j", " -5.000+10.000j", "  3.000 +4.000j"), POMNOZ)
     + tura(tabela("  3.000 +4.000j", " -3.000 +4.000j", " -5.000+10.000j", "  3.000 +4.000j"), PODZIEL)
     + tura(tabela("  3.000 +4.000j", "  1.000 +0.000j", " -5.000+10.000j", "  3.000 +4.000j"))),
    # The products cancel to exactly 1; a plain a*c - b*d prints 0.000.
    ("mnozenie bez utraty cyfr", "1 0 134217729 134217728\n1 1 134217729 134217730\n4 0 1 2\n7\n",
     tura(T0, WPISZ) + tura(tabela("134217729.000+134217728.000j"), WPISZ)
     + tura(tabela("134217729.000+134217728.000j", "134217729.000+134217730.000j"), POMNOZ)
     + tura(tabela("134217729.000+134217728.000j", "134217729.000+134217730.000j",
                   "  1.000+36028797555834880.000j"))),
    # (2^1023 + 2^1023 j) / (1 + 1j) is 2^1023, printed to every digit, not infinity.
    ("dzielenie bez przepelnienia", "1 0 8.9884656743115795e307 8.9884656743115795e307\n"
     "1 1 1 1\n5 0 1 2\n7\n",
     tura(T0, WPISZ) + tura(tabela("%7.3f%+7.3fj" % (2.0**1023, 2.0**1023)), WPISZ)
     + tura(tabela("%7.3f%+7.3fj" % (2.0**1023, 2.0**1023), "  1.000 +1.000j"), PODZIEL)
     + tura(tabela("%7.3f%+7.3fj" % (2.0**1023, 2.0**1023), "  1.000 +1.000j",
                   "%7.3f%+7.3fj" % (2.0**1023, 0)))),
    # Subnormal parts are kept: a subnormal divided by itself is 1.
    ("podnormalne zachowane", "1 0 4e-320 4e-320\n1 1 4e-320 0\n5 0 1 2\n7\n",
     tura(T0, WPISZ) + tura(tabela(ZERO), WPISZ) + tura(T0, PODZIEL)
     + tura(tabela(ZERO, ZERO, "  1.000 +1.000j"))),
    # A zero divisor, of either sign, is refused after all three questions; the rest of
    # the line is kept, so its 7 ends the run.
    ("dzielenie przez zero", "1 0 3 4\n1 1 -0 -0\n5 0 1 0\n5 0 2 0 7\n",
     tura(T0, WPISZ) + tura(T34, WPISZ)
     + tura(tabela("  3.000 +4.000j", " -0.000 -0.000j"), PODZIEL, PRZEZ_ZERO)
     + tura(tabela("  3.000 +4.000j", " -0.000 -0.000j"), PODZIEL, PRZEZ_ZERO)
     + tura(tabela("  3.000 +4.000j", " -0.000 -0.000j"))),
    # A divisor whose real part alone is zero is no zero divisor: (3 + 4j) / j = 4 - 3j;
    # nor is one whose imaginary part alone is zero.
    ("dzielnik z zerowa czescia", "1 0 3 4\n1 1 0 1\n5 0 1 2\n1 3 0.5 0\n5 0 3 4\n7\n",
     tura(T0, WPISZ) + tura(T34, WPISZ)
     + tura(tabela("  3.000 +4.000j", "  0.000 +1.000j"), PODZIEL)
     + tura(tabela("  3.000 +4.000j", "  0.000 +1.000j", "  4.000 -3.000j"), WPISZ)
     + tura(tabela("  3.000 +4.000j", "  0.000 +1.000j", "  4.000 -3.000j", "  0.500 +0.000j"), PODZIEL)
     + tura(tabela("  3.000 +4.000j", "  0.000 +1.000j", "  4.000 -3.000j", "  0.500 +0.000j",
                   "  6.000 +8.000j"))),
    # Bad slot numbers in the dialogues of entries 4, 5 and 6.
    ("zle numery w mnozeniu, dzieleniu i wydruku", "4 0 10 1\n5 -1 0 0\n6 10 0\n6 x\n7\n",
     tura(T0, pierwsze(POMNOZ, 2), ZLY_NUMER) + tura(T0, pierwsze(PODZIEL, 1), ZLY_NUMER)
     + tura(T0, WYPISZ, ZLY_NUMER) + tura(T0, WYPISZ, NIE_LICZBA) + tura(T0)),
    # Exponential form: modulus, then the argument as atan2 gives it.
    ("postac wykladnicza", "1 0 3 4\n6 0\n1 1 -1 0\n6 1\n6 2\n1 3 -0 -0\n6 3\n1 4 0 -2\n6 4\n7\n",
     tura(T0, WPISZ) + tura(T34, WYPISZ, "  5.000*e^(+0.927j)\n")
     + tura(T34, WPISZ) + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j"), WYPISZ, "  1.000*e^(+3.142j)\n")
     + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j"), WYPISZ, "  0.000*e^(+0.000j)\n")
     + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j"), WPISZ)
     + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j", ZERO, " -0.000 -0.000j"), WYPISZ,
            "  0.000*e^(-3.142j)\n")
     + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j", ZERO, " -0.000 -0.000j"), WPISZ)
     + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j", ZERO, " -0.000 -0.000j", "  0.000 -2.000j"),
            WYPISZ, "  2.000*e^(-1.571j)\n")
     + tura(tabela("  3.000 +4.000j", " -1.000 +0.000j", ZERO, " -0.000 -0.000j", "  0.000 -2.000j"))),
    # Infinities made by adding 1e308 to itself follow C's Annex G: an infinity times j
    # is an infinity, a finite number over an infinity is zero.
    ("nieskonczonosci", "1 0 1e308 1e308\n2 0 0 0\n1 1 0 1\n4 0 1 2\n1 3 1 1\n5 3 0 4\n6 0\n7\n",
     tura(T0, WPISZ) + tura(tabela("%7.3f%+7.3fj" % (1e308, 1e308)), DODAJ)
     + tura(tabela("    inf   +infj"), WPISZ)
     + tura(tabela("    inf   +infj", "  0.000 +1.000j"), POMNOZ)
     + tura(tabela("    inf   +infj", "  0.000 +1.000j", "   -inf   +infj"), WPISZ)
     + tura(tabela("    inf   +infj", "  0.000 +1.000j", "   -inf   +infj", "  1.000 +1.000j"), PODZIEL)
     + tura(tabela("    inf   +infj", "  0.000 +1.000j", "   -inf   +infj", "  1.000 +1.000j",
                   ZERO), WYPISZ, "    inf*e^(+0.785j)\n")
     + tura(tabela("    inf   +infj", "  0.000 +1.000j", "   -inf   +infj", "  1.000 +1.000j", ZERO))),
    # Infinity minus infinity is the one NaN, whatever NaN the processor made (x86 sets
    # its sign bit, ARM does not), written as glibc writes a NaN without a sign, on
    # every platform; its products and quotients are NaN too.
    ("nan", "1 0 1e308 1e308\n2 0 0 0\n3 0 0 1\n6 1\n4 1 0 2\n5 0 1 3\n7\n",
     tura(T0, WPISZ) + tura(tabela("%7.3f%+7.3fj" % (1e308, 1e308)), DODAJ)
     + tura(tabela("    inf   +infj"), ODEJMIJ)
     + tura(tabela("    inf   +infj", "    nan   +nanj"), WYPISZ, "    nan*e^(+nanj)\n")
     + tura(tabela("    inf   +infj", "    nan   +nanj"), POMNOZ)
     + tura(tabela("    inf   +infj", "    nan   +nanj", "    nan   +nanj"), PODZIEL)
     + tura(tabela("    inf   +infj", "    nan   +nanj", "    nan   +nanj", "    nan   +nanj"))),
    # Bytes that are no text at all, then the end.
    ("smieci", "\x00\xff\x1a 7\n", tura(T0, BLAD) + tura(T0)),
    # The same without Ctrl-Z, which ends input on Windows: the line goes, the next stays.
    ("smieci, potem liczby", "\x00\xff 7\n1 0 3 4\n", tura(T0, BLAD) + tura(T0, WPISZ) + tura(T34)),
]

# A number ends at a blank or the end of input. Glued to anything else it is no number:
# these words are none anywhere (3,5+4j is a whole complex number typed as one part) ...
SKLEJONE_WSZEDZIE = ["3,5+4j", "3x", "1.5.3", "1,2,3"]
# ... and these are parts (3.5, or 1e400, too large), but no slot number or menu choice.
SKLEJONE_CALKOWITE = ["3.5", "3,5", "1e400", "123456789,123"]
PRZYPADKI += [sklejone(slowo, gdzie) for slowo in SKLEJONE_WSZEDZIE for gdzie in ("menu", "slot", "re", "im")]
PRZYPADKI += [sklejone(slowo, gdzie) for slowo in SKLEJONE_CALKOWITE for gdzie in ("menu", "slot")]


def uruchom(polecenie, wejscie):
    """Runs the program on the whole input; returns its exit status, standard error and output."""
    proces = subprocess.run(polecenie, input=wejscie.encode("latin-1"),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return proces.returncode, proces.stderr.decode("latin-1"), proces.stdout.decode("latin-1")


def jak_w_windows(wejscie, oczekiwane, wyjscie):
    """Both outputs as the Windows build may differ from the Linux one, and no more."""
    wyjscie = wyjscie.replace("\r\n", "\n")
    zakonczone_wyborem_7 = wejscie.split()[-1:] in (["7"], ["+7"])
    reszta = wyjscie[len(oczekiwane):]
    if zakonczone_wyborem_7 and wyjscie.startswith(oczekiwane) and re.fullmatch(r"[^\n]*\n?", reszta):
        wyjscie = oczekiwane  # the PAUSE prompt, in the interpreter's own words
    return oczekiwane, wyjscie


BLAD_WYJSCIA = linie(teksty.BLAD_WYJSCIA)

# Output that cannot be written: a megabyte of input, far more than one read takes.
DLUGIE_WEJSCIE = "1 0 3 4\n" * 131072 + "7\n"


def bez_wyjscia(polecenie, wyjscie, sigpipe_ignorowany=False):
    """Runs the program on DLUGIE_WEJSCIE, from a file, with standard output open on
    the file descriptor wyjscie (SIGPIPE ignored where sigpipe_ignorowany, as a parent
    may leave it); returns its status, its standard error, and how much of its input
    it read (the offset of the file it shares)."""
    with tempfile.TemporaryFile() as plik:
        plik.write(DLUGIE_WEJSCIE.encode())
        plik.seek(0)
        proces = subprocess.run(polecenie, stdin=plik, stdout=wyjscie, stderr=subprocess.PIPE, timeout=60,
                                restore_signals=not sigpipe_ignorowany)
        return proces.returncode, proces.stderr.decode("latin-1"), os.lseek(plik.fileno(), 0, os.SEEK_CUR)


def bledy_zapisu(polecenie, wine):
    """A full disk ends the run at once, with status 1 and one line on standard error;
    so does a closed pipe on Windows, while on POSIX it ends the program by SIGPIPE,
    or, where SIGPIPE came ignored, fails as a full disk does. Returns how many of
    these failed, and how many there were. (Python ignores SIGPIPE itself;
    restore_signals gives a child its default back.)"""
    czytajacy, piszacy = os.pipe()
    os.close(czytajacy)
    zamkniety_potok = (1, BLAD_WYJSCIA) if wine else (-signal.SIGPIPE, "")
    with open("/dev/full", "wb") as pelny:
        wyniki = [("pelny dysk", pod_wine.ponawiaj(lambda: bez_wyjscia(polecenie, pelny.fileno()), wine),
                   (1, BLAD_WYJSCIA)),
                  ("zamkniety potok", pod_wine.ponawiaj(lambda: bez_wyjscia(polecenie, piszacy), wine),
                   zamkniety_potok)]
        if not wine:
            wyniki.append(("zamkniety potok, SIGPIPE ignorowany",
                           pod_wine.ponawiaj(lambda: bez_wyjscia(polecenie, piszacy, True), wine),
                           (1, BLAD_WYJSCIA)))
    os.close(piszacy)
    nieudane = 0
    for nazwa, (status, bledy, przeczytane, ponowione), oczekiwane in wyniki:
        pod_wine.zglos_ponowienia(nazwa, ponowione)
        bledy = bledy.replace("\r\n", "\n") if wine else bledy
        if (status, bledy) != oczekiwane or przeczytane >= len(DLUGIE_WEJSCIE):
            nieudane += 1
            print(f"FAIL {nazwa}: {pod_wine.opis_statusu(status, bledy)}, expected {oczekiwane}; "
                  f"{przeczytane} of {len(DLUGIE_WEJSCIE)} bytes of input read")
    return nieudane, len(wyniki)


def main():
    argumenty = argparse.ArgumentParser(description="Whole sessions through the real program.")
    argumenty.add_argument("--wine", action="store_true", help="run a Windows .exe under Wine")
    argumenty.add_argument("--przypadek", help="run only the case of this name")
    argumenty.add_argument("program")
    argumenty = argumenty.parse_args()
    wine = argumenty.wine
    polecenie = pod_wine.polecenie(argumenty.program) if wine else [argumenty.program]
    przypadki = [p for p in PRZYPADKI if argumenty.przypadek in (None, p[0])]
    if not przypadki:
        sys.exit(f"no case named {argumenty.przypadek!r}")
    nieudane = 0
    for nazwa, wejscie, oczekiwane in przypadki:
        status, bledy, wyjscie, ponowione = pod_wine.ponawiaj(lambda: uruchom(polecenie, wejscie), wine)
        pod_wine.zglos_ponowienia(nazwa, ponowione)
        if wine:
            oczekiwane, wyjscie = jak_w_windows(wejscie, oczekiwane, wyjscie)
        if wyjscie != oczekiwane or status != 0:
            nieudane += 1
            print(f"FAIL {nazwa}: {pod_wine.opis_statusu(status, bledy)}")
            roznica = next((i for i, (a, b) in enumerate(zip(oczekiwane, wyjscie)) if a != b),
                           min(len(oczekiwane), len(wyjscie)))
            print(f"  output differs from byte {roznica} on:")
            print("  expected:", repr(oczekiwane[max(0, roznica - 80):roznica + 120]))
            print("  got:     ", repr(wyjscie[max(0, roznica - 80):roznica + 120]))
    zapisow = 0
    if argumenty.przypadek is None:
        nieudane_zapisy, zapisow = bledy_zapisu(polecenie, wine)
        nieudane += nieudane_zapisy
    print(f"{len(przypadki) + zapisow - nieudane} passed, {nieudane} failed")
    return 1 if nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
