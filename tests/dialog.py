#!/usr/bin/env python3
"""Drives the real calculator turn by turn, waiting for each prompt before it answers,
the way a program over pipes or a person at a terminal does.

    dialog.py potoki PROGRAM     # standard input and output are pipes
    dialog.py terminal PROGRAM   # both are one pseudo-terminal; what is typed is echoed
    dialog.py potoki --wine PROGRAM.exe   # the Windows build over pipes, under Wine

At the pseudo-terminal the conversation runs with TERM=dumb and with TERM unset, where
the program reads as it reads a pipe and the terminal's own line discipline echoes
and hands over each line; Ctrl-D is tried there and with TERM=xterm, where the
program's own line editor reads the line (tests/edycja.py has the rest of it).

A prompt that never arrives means output was not flushed before the program waited;
the timeout is generous so that only that can reach it.
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

import pod_wine
import pseudoterminal
from edycja import Przebieg, rozmowa
from transkrypcje import DODAJ, MENU, T0, T34, WPISZ, tabela

T354 = tabela("  3.500 +4.000j")

CZEKANIE = 20.0  # seconds to wait for one prompt

# (what the calculator must have written, what is then typed), turn by turn; the real
# part with a decimal comma, as a Polish user types it.
ROZMOWA = [
    (T0 + MENU, "1\n"),
    (WPISZ.splitlines(True)[0], "0\n"),
    (WPISZ.splitlines(True)[1], "3,5\n"),
    (WPISZ.splitlines(True)[2], "4\n"),
    (T354 + MENU, "2\n"),
    (DODAJ.splitlines(True)[0], "0\n"),
    (DODAJ.splitlines(True)[1], "0\n"),
    (DODAJ.splitlines(True)[2], "1\n"),
    (tabela("  3.500 +4.000j", "  7.000 +8.000j") + MENU, "9\n"),
    ("Blad\n" + tabela("  3.500 +4.000j", "  7.000 +8.000j") + MENU, "7\n"),
]


def czytaj_do(fd, bufor, oczekiwane, crlf):
    """Reads from fd until the output so far is exactly the expected text."""
    koniec = time.monotonic() + CZEKANIE
    wypisane = lambda: bufor[0].replace("\r\n", "\n") if crlf else bufor[0]
    while wypisane() != oczekiwane:
        zostalo = koniec - time.monotonic()
        if zostalo <= 0 or not oczekiwane.startswith(wypisane().rstrip("\r")):
            raise AssertionError(f"expected {oczekiwane!r}\n  got {wypisane()!r}")
        gotowe, _, _ = select.select([fd], [], [], zostalo)
        if gotowe:
            try:
                kawalek = os.read(fd, 4096)
            except OSError:  # the terminal closes with the program
                kawalek = b""
            if not kawalek:
                raise AssertionError(f"output ended; expected {oczekiwane!r}\n  got {wypisane()!r}")
            bufor[0] += kawalek.decode("ascii")


def srodowisko_z(term):
    """The environment with TERM set to term, or without TERM where term is None."""
    srodowisko = {k: v for k, v in os.environ.items() if k != "TERM"}
    if term is not None:
        srodowisko["TERM"] = term
    return srodowisko


def rozmawiaj(polecenie, terminal, wine, term=None):
    """The whole conversation, at a terminal with TERM as given; returns the program's
    exit status, its standard error, and what went wrong, or None."""
    with tempfile.TemporaryFile() as bledy:
        if terminal:
            glowny, podlegly = pseudoterminal.otworz()
            proces = pseudoterminal.uruchom(polecenie, podlegly, sterujacy=False, stderr=bledy,
                                            env=srodowisko_z(term))
            os.close(podlegly)
            czytaj, pisz = glowny, glowny
        else:
            proces = subprocess.Popen(polecenie, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=bledy)
            czytaj, pisz = proces.stdout.fileno(), proces.stdin.fileno()
        try:
            przebieg_rozmowy(proces, czytaj, pisz, terminal, wine)
            blad = None
        except AssertionError as wyjatek:
            blad = str(wyjatek)
            if not terminal:
                proces.stdin.close()  # a program still asking ends at the end of input
        try:
            status = proces.wait(timeout=CZEKANIE)
        except subprocess.TimeoutExpired:
            proces.kill()
            status = proces.wait()
        bledy.seek(0)
        return status, bledy.read().decode("latin-1"), blad


def przebieg_rozmowy(proces, czytaj, pisz, terminal, wine):
    """Types each turn's answer once its prompt has arrived, then checks the end: nothing
    more written after the end entry, and exit status 0."""
    crlf = terminal or wine  # a terminal and Windows both end lines with CR-LF
    bufor = [""]
    oczekiwane = ""
    for wypisane, wpisane in ROZMOWA:
        oczekiwane += wypisane
        czytaj_do(czytaj, bufor, oczekiwane, crlf)
        for znak in wpisane:  # one key at a time, as a person types
            os.write(pisz, znak.encode("ascii"))
            if terminal:
                time.sleep(0.01)
        if terminal:
            oczekiwane += wpisane  # the terminal echoes what is typed
    if wine:  # entry 7 runs PAUSE, which waits for a key: the end of input is one
        proces.stdin.close()
    status = proces.wait(timeout=CZEKANIE)
    # After the end entry nothing more is written.
    reszta = b""
    try:
        while select.select([czytaj], [], [], 0.5)[0]:
            kawalek = os.read(czytaj, 4096)
            if not kawalek:
                break
            reszta += kawalek
    except OSError:
        pass
    wszystko = bufor[0] + reszta.decode("ascii")
    if crlf:
        wszystko = wszystko.replace("\r\n", "\n")
    # PAUSE writes its prompt in the command interpreter's own words.
    if wine and wszystko.startswith(oczekiwane) and re.fullmatch(r"[^\n]*\n?", wszystko[len(oczekiwane):]):
        wszystko = oczekiwane
    if wszystko != oczekiwane:
        raise AssertionError(f"after the end entry: expected {oczekiwane!r}\n  got {wszystko!r}")
    if status != 0:
        raise AssertionError("the run did not end with status 0")


def koniec_procesu(proces, jesli_trwa):
    """The exit status of a run that must end by itself now; it is killed, and the test
    fails with jesli_trwa, where it does not."""
    try:
        return proces.wait(timeout=CZEKANIE)
    except subprocess.TimeoutExpired:
        proces.kill()
        raise AssertionError(jesli_trwa)


def ctrl_d_jak_w_potoku(polecenie):
    """TERM=dumb: the terminal's own line discipline reads the line. Ctrl-D on a line
    already begun only hands over what was typed, without a line end: the program takes
    the numbers on it and asks its questions, but waits, since the last number might go
    on. A second Ctrl-D, now on an empty line, is the end of input: the last number is
    used, and the program ends at once."""
    glowny, podlegly = pseudoterminal.otworz()
    proces = pseudoterminal.uruchom(polecenie, podlegly, sterujacy=False, env=srodowisko_z("dumb"))
    os.close(podlegly)
    bufor = [""]
    czytaj_do(glowny, bufor, T0 + MENU, True)
    for znak in "1 0 3 4\x04":  # the first Ctrl-D hands over the line, without a line end
        os.write(glowny, znak.encode("ascii"))
        time.sleep(0.01)
    czytaj_do(glowny, bufor, T0 + MENU + "1 0 3 4" + WPISZ, True)
    os.write(glowny, b"\x04")  # the second, on an empty line, is the end of input
    czytaj_do(glowny, bufor, T0 + MENU + "1 0 3 4" + WPISZ + T34 + MENU, True)
    try:
        status = koniec_procesu(proces, "still waiting for input after Ctrl-D")
    finally:
        os.close(glowny)
    if status != 0:
        raise AssertionError(f"exit status {status} after Ctrl-D")


def ctrl_d_w_edytorze(polecenie):
    """TERM=xterm: the program's own editor reads the line. Ctrl-D on a line already
    begun deletes the character under the cursor, as line editors do, and hands nothing
    over; at the line's end it does nothing. Enter hands the line over. Ctrl-D on the
    empty line is the end of input: the program ends at once, writing nothing more."""
    p = Przebieg(polecenie[0], term="xterm")
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1 0 3 45\x1b[D\x04")
        p.czekaj_na_wiersz("1 0 3 4", 7)
        p.wpisz("\x04\r")
        oczekiwany = rozmowa((T0 + MENU, "1 0 3 4")) + WPISZ + T34 + MENU
        p.czekaj_na_ekran(oczekiwany)
        p.wpisz("\x04")
        status = p.koniec()
        if status != 0 or p.ekran.tekst() != oczekiwany:
            raise AssertionError(f"after Ctrl-D on the empty line: status {status}, the screen\n"
                                 f"{p.ekran.tekst()[-600:]}")
    finally:
        p.zamknij()


def ctrl_c_w_terminalu(polecenie):
    """TERM=dumb: at a terminal, Ctrl-C ends a run at once, in the middle of an entry
    too: the terminal sends the interrupt, and the program ends by it, as any program
    does. (The editor's own Ctrl-C is edycja.py's.)"""
    glowny, podlegly = pseudoterminal.otworz()
    # The terminal must be the program's own, as a shell's is, for Ctrl-C to reach it.
    proces = pseudoterminal.uruchom(polecenie, podlegly, env=srodowisko_z("dumb"))
    os.close(podlegly)
    bufor = [""]
    try:
        czytaj_do(glowny, bufor, T0 + MENU, True)
        for znak in "1\n":
            os.write(glowny, znak.encode("ascii"))
            time.sleep(0.01)
        czytaj_do(glowny, bufor, T0 + MENU + "1\n" + WPISZ.splitlines(True)[0], True)
        os.write(glowny, b"\x03")
        status = koniec_procesu(proces, "still running after Ctrl-C")
    finally:
        os.close(glowny)
    if status != -signal.SIGINT:
        raise AssertionError(f"exit status {status} after Ctrl-C, not the interrupt's")


def main():
    tryb, wine = sys.argv[1], sys.argv[2] == "--wine"
    polecenie = pod_wine.polecenie(sys.argv[3]) if wine else [sys.argv[2]]
    rozmow, nieudane = 0, 0
    for term in ("dumb", None) if tryb == "terminal" else (None,):
        rozmow += 1
        # Under Wine the conversation is held again where Wine itself failed (tests/pod_wine.py).
        status, bledy, blad, ponowione = pod_wine.ponawiaj(
            lambda: rozmawiaj(polecenie, tryb == "terminal", wine, term), wine)
        pod_wine.zglos_ponowienia(tryb, ponowione)
        if blad:
            print(f"FAIL {tryb} (TERM={term}): {blad}\n  {pod_wine.opis_statusu(status, bledy)}")
            nieudane += 1
    if tryb == "terminal":
        for przypadek in (ctrl_d_jak_w_potoku, ctrl_d_w_edytorze, ctrl_c_w_terminalu):
            rozmow += 1
            try:
                przypadek(polecenie)
            except AssertionError as blad_przypadku:
                print(f"FAIL {tryb} {przypadek.__name__}: {blad_przypadku}")
                nieudane += 1
    print(f"{rozmow - nieudane} passed, {nieudane} failed")
    return 1 if nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
