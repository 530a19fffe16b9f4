#!/usr/bin/env python3
"""The line editor at a real pseudo-terminal: the real calculator, keys typed as a person
types them or pasted in one write, and the screen read back through a small terminal of
our own (Ekran), which knows only the controls the editor writes and fails on any other.

    edycja.py PROGRAM            # every case
    edycja.py PROGRAM NAME ...   # those cases alone, e.g. ctrl_z

Each run has a terminal of its own, the program's controlling terminal with the program
in its foreground, so that Ctrl-C, Ctrl-\\ and Ctrl-Z send their signals; TERM=xterm
unless a case says otherwise. The terminal's settings (tcgetattr) are read before and
after every run: each way out must leave them as they were found.
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unicodedata

import pseudoterminal
from transkrypcje import MENU, NIE_LICZBA, T0, WPISZ, tabela

CZEKANIE = 20.0  # seconds to wait for the screen a case expects
ODSTEP = 0.01    # seconds between keys typed one by one

LEWO, PRAWO, GORA, DOL = "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B"
HOME, END, DELETE, BACKSPACE = "\x1b[H", "\x1b[F", "\x1b[3~", "\x7f"
F1, INSERT = "\x1bOP", "\x1b[2~"
CTRL = {litera: chr(ord(litera) - 64) for litera in "ABCDEFGKLRTUWYZC\\"}

PYTANIA_WPISU = WPISZ.splitlines(True)  # slot, real part, imaginary part


def kolumny(znak):
    """The columns a terminal gives a character: 0 for a mark that joins the one before
    it, 2 for an East Asian wide one, 1 for the rest."""
    kod = ord(znak)
    if unicodedata.category(znak) in ("Mn", "Me", "Cf") or 0x1160 <= kod <= 0x11ff:
        return 0
    return 2 if unicodedata.east_asian_width(znak) in ("W", "F") else 1


class Ekran:
    """What a terminal szerokosc columns wide shows of the bytes written to it: rows
    without end (nothing scrolls away), the cursor, wrapping at the last column as
    xterm does it, wide characters in two cells and marks joined to the cell before,
    and the bells rung. It knows CR, LF, BEL and ESC [ with K, J, n A, n C, H, 2 J,
    6 n (answered in odpowiedzi) and ? 2004 h / l (bracketed paste, in wklejanie), the
    controls the editor writes, and fails on any other. Made narrower, it cuts its
    rows, as xterm does, and does not rewrap them."""

    def __init__(self, szerokosc):
        self.szerokosc = szerokosc
        self.wiersze = [[]]
        self.w = self.k = 0
        self.zawin = False  # a character was put in the last column: the next one wraps
        self.dzwonki = 0
        self.rysowania = 0  # ESC [ K: the editor drew a line, or cleared one
        self.wklejanie = False  # the program asked for bracketed paste
        self.zapytania_o_wklejanie = 0  # ESC [ ? 2004 h or l written
        self.odpowiedzi = b""  # what the terminal answers, to be written back to the program
        self.reszta = b""  # an escape sequence or a UTF-8 character cut by a read

    def przyjmij(self, dane):
        dane, self.reszta = self.reszta + dane, b""
        i = 0
        while i < len(dane):
            b = dane[i]
            if b == 0x1b:
                m = re.match(rb"\x1b\[(\??)([0-9]*)([\x40-\x7e])", dane[i:])
                if not m:
                    if re.fullmatch(rb"\x1b(\[\??[0-9]*)?", dane[i:]):
                        self.reszta = dane[i:]
                        return
                    raise AssertionError(f"a control the editor does not write: {dane[i:i + 10]!r}")
                self.sterowanie(m.group(1) + m.group(2), m.group(3), m.group(0))
                i += m.end()
                continue
            if b == 0x0d:
                self.k, self.zawin = 0, False
            elif b == 0x0a:
                self.nowy_wiersz()
            elif b == 0x07:
                self.dzwonki += 1
            elif b < 0x20 or b == 0x7f:
                raise AssertionError(f"control {b:#04x} on the screen")
            else:
                dlugosc = 1 if b < 0x80 else 2 if b < 0xe0 else 3 if b < 0xf0 else 4
                if i + dlugosc > len(dane):
                    self.reszta = dane[i:]
                    return
                self.postaw(dane[i:i + dlugosc].decode("utf-8"))  # fails on bytes that are not UTF-8
                i += dlugosc
                continue
            i += 1

    def sterowanie(self, liczba, litera, calosc):
        if litera == b"K" and liczba in (b"", b"0"):
            del self.wiersze[self.w][self.k:]
            self.rysowania += 1
        elif litera == b"J" and liczba in (b"", b"0"):
            del self.wiersze[self.w][self.k:]
            del self.wiersze[self.w + 1:]
        elif litera == b"C":
            self.k = min(self.k + int(liczba or b"1"), self.szerokosc - 1)
            self.zawin = False
        elif litera == b"A":
            self.w = max(self.w - int(liczba or b"1"), 0)
            self.zawin = False
        elif litera == b"H" and liczba == b"":
            self.w = self.k = 0
            self.zawin = False
        elif litera == b"J" and liczba == b"2":
            self.wiersze = [[] for _ in self.wiersze[:self.w + 1]]
        elif litera == b"n" and liczba == b"6":
            self.odpowiedzi += b"\x1b[%d;%dR" % (self.w + 1, self.k + 1)
        elif litera in b"hl" and liczba == b"?2004":
            self.wklejanie = litera == b"h"
            self.zapytania_o_wklejanie += 1
        else:
            raise AssertionError(f"a control the editor does not write: {calosc!r}")

    def nowy_wiersz(self):
        self.w += 1
        self.zawin = False
        if self.w == len(self.wiersze):
            self.wiersze.append([])

    def postaw(self, znak):
        szerokosc = kolumny(znak)
        if szerokosc == 0:  # joins the character before it
            wiersz = self.wiersze[self.w]
            komorka = self.k if self.zawin else self.k - 1
            while komorka > 0 and komorka < len(wiersz) and wiersz[komorka] == "":
                komorka -= 1  # the second cell of a wide character
            if 0 <= komorka < len(wiersz):
                wiersz[komorka] += znak
            return
        if self.zawin or self.k + szerokosc > self.szerokosc:
            self.nowy_wiersz()
            self.k = 0
        wiersz = self.wiersze[self.w]
        wiersz.extend(" " * (self.k + szerokosc - len(wiersz)))
        wiersz[self.k:self.k + szerokosc] = [znak] + [""] * (szerokosc - 1)
        if self.k + szerokosc >= self.szerokosc:
            self.k = self.szerokosc - 1
            self.zawin = True
        else:
            self.k += szerokosc

    def zmien_szerokosc(self, szerokosc):
        """The window made narrower or wider, as xterm does it: rows cut, not rewrapped."""
        self.szerokosc = szerokosc
        self.wiersze = [w[:szerokosc] for w in self.wiersze]
        self.k = min(self.k, szerokosc - 1)
        self.zawin = False

    def tekst(self):
        return "\n".join("".join(w).rstrip() for w in self.wiersze)

    def biezacy(self):
        """The cursor's row."""
        return "".join(self.wiersze[self.w]).rstrip()


def zawiniety(tekst, szerokosc):
    """A transcript as a terminal szerokosc columns wide shows it: long lines wrapped."""
    wiersze = []
    for linia in tekst.split("\n"):
        wiersze += [linia[i:i + szerokosc] for i in range(0, max(len(linia), 1), szerokosc)]
    return "\n".join(w.rstrip() for w in wiersze)


def rozmowa(*tury):
    """What the screen of a terminal in its own line discipline shows of a conversation:
    each (what the program writes, the line then typed) in turn, the line echoed as
    typed."""
    return "".join(wypisane + wpisane + "\n" for wypisane, wpisane in tury)


class Terminal:
    """A pseudo-terminal of its own and the screen it shows: the one set-up every case
    uses. uruchom starts a program on it as the controlling terminal of a session of the
    program's own, with the program in its foreground, so that Ctrl-C, Ctrl-\\ and
    Ctrl-Z send their signals. With osobne_wyjscie standard output is a second terminal,
    which is not the controlling one, so that closing it makes writes fail."""

    def __init__(self, szerokosc=80, osobne_wyjscie=False):
        self.glowny, self.podlegly = pseudoterminal.otworz(szerokosc)
        self.ekran_fd, self.wyjscie = self.glowny, self.podlegly
        if osobne_wyjscie:
            self.ekran_fd, self.wyjscie = pseudoterminal.otworz(szerokosc)
        self.ekran = Ekran(szerokosc)
        self.proces = None

    def uruchom(self, argumenty, srodowisko, ignorowane=(), **inne):
        """Starts the program; the signals in ignorowane ignored, as nohup leaves them,
        and SIGQUIT and the crashes leaving no core file behind."""
        self.proces = pseudoterminal.uruchom(argumenty, self.podlegly, wyjscie=self.wyjscie, env=srodowisko,
                                             ignorowane=ignorowane, **inne)
        if self.wyjscie != self.podlegly:
            os.close(self.wyjscie)

    def czytaj(self, czekaj):
        """Feeds the screen what the program wrote within czekaj seconds, and gives the
        program the terminal's answers; False once nothing more can come."""
        if not select.select([self.ekran_fd], [], [], czekaj)[0]:
            return True
        try:
            kawalek = os.read(self.ekran_fd, 65536)
        except OSError:
            return False
        self.ekran.przyjmij(kawalek)
        if self.ekran.odpowiedzi:
            os.write(self.glowny, self.ekran.odpowiedzi)
            self.ekran.odpowiedzi = b""
        return bool(kawalek)

    def czekaj_na(self, warunek, opis):
        """Reads until the screen meets warunek (a function of the Ekran)."""
        koniec = time.monotonic() + CZEKANIE
        while not warunek(self.ekran):
            zostalo = koniec - time.monotonic()
            if zostalo <= 0 or not self.czytaj(min(zostalo, 0.5)) and not warunek(self.ekran):
                raise AssertionError(f"waited for {opis}; the screen shows:\n{self.ekran.tekst()[-1500:]}")

    def czekaj_na_ekran(self, oczekiwany):
        """Reads until the screen shows exactly the expected text."""
        self.czekaj_na(lambda e: e.tekst() == oczekiwany, f"the screen:\n{oczekiwany[-1500:]}")

    def czekaj_na_wiersz(self, oczekiwany, kolumna):
        """Reads until the cursor's row shows the expected text, the cursor in that column."""
        self.czekaj_na(lambda e: e.biezacy() == oczekiwany and e.k == kolumna,
                       f"the row {oczekiwany!r} with the cursor in column {kolumna}")

    def wpisz(self, klawisze):
        """Types the keys one by one, as a person does; each key is one write."""
        for klawisz in re.findall(r"\x1b\[[0-9;]*[~A-Za-z]|\x1bO.|\x1b.|.", klawisze, re.S):
            os.write(self.glowny, klawisz.encode("utf-8", "surrogateescape"))
            time.sleep(ODSTEP)

    def wklej(self, tekst):
        """Writes the whole text at once, as a terminal hands a paste on, between the
        markers of a bracketed paste where the program asked for it; what the program
        writes meanwhile is read, so that neither side waits for the other."""
        dane = tekst.encode("utf-8", "surrogateescape")
        if self.ekran.wklejanie:
            dane = b"\x1b[200~" + dane + b"\x1b[201~"
        while dane:
            czytelne, zapisywalne, _ = select.select([self.ekran_fd], [self.glowny], [], CZEKANIE)
            if czytelne:
                self.czytaj(0)
            if zapisywalne:
                dane = dane[os.write(self.glowny, dane):]

    def zmien_szerokosc(self, szerokosc):
        """Resizes the window (the kernel tells the program by SIGWINCH)."""
        self.ekran.zmien_szerokosc(szerokosc)
        pseudoterminal.ustaw_rozmiar(self.glowny, szerokosc)

    def ustawienia(self):
        return termios.tcgetattr(self.podlegly)

    def zamknij(self):
        if self.proces is not None and self.proces.poll() is None:
            self.proces.kill()
            self.proces.wait()
        for fd in {self.glowny, self.podlegly, self.ekran_fd}:
            try:
                os.close(fd)
            except OSError:
                pass


class Przebieg(Terminal):
    """One run of the program at a pseudo-terminal of its own. `stty` is handed to
    stty(1) and `przed` typed before the program starts."""

    def __init__(self, program, term="xterm", szerokosc=80, przed=b"", osobne_wyjscie=False, stty=(),
                 ignorowane=()):
        super().__init__(szerokosc, osobne_wyjscie)
        if stty:
            subprocess.run(["stty", *stty], stdin=self.podlegly, check=True)
        self.ustawienia_przed = termios.tcgetattr(self.podlegly)
        if przed:
            os.write(self.glowny, przed)
        self.bledy = tempfile.TemporaryFile()
        srodowisko = dict(os.environ, TERM=term)
        if term is None:
            del srodowisko["TERM"]
        self.uruchom([program], srodowisko, ignorowane, stderr=self.bledy)

    def koniec(self):
        """Waits for the end of the run; returns its status, negative for a signal."""
        try:
            status = self.proces.wait(timeout=CZEKANIE)
        except subprocess.TimeoutExpired:
            self.proces.kill()
            self.proces.wait()
            raise AssertionError("the program did not end")
        while select.select([self.ekran_fd], [], [], 0.2)[0] and self.czytaj(0):
            pass
        return status

    def bledy_programu(self):
        self.bledy.seek(0)
        return self.bledy.read().decode("latin-1")


class Powloka(Terminal):
    """An interactive shell at a pseudo-terminal of its own, 200 columns wide (stty -g
    on one row), its prompt "$ "; przed_powloka goes before the shell's command (taskset)."""

    def __init__(self, powloka, przed_powloka=()):
        super().__init__(200)
        bez_plikow = ["--norc", "--noprofile"] if powloka == "bash" else []
        self.uruchom([*przed_powloka, powloka, *bez_plikow, "-i"],
                     dict(os.environ, TERM="xterm", PS1="$ ", HISTFILE="/dev/null"),
                     stderr=self.podlegly)

    def polecenie(self, tekst):
        os.write(self.glowny, tekst.encode() + b"\n")

    def zachete(self):
        self.czekaj_na(lambda e: e.biezacy() == "$", "the shell's prompt")

    def stty(self):
        """The terminal's settings as stty -g gives them, asked of the shell."""
        self.polecenie("echo stty: $(stty -g)")
        przed = len(self.wszystkie_stty())
        self.czekaj_na(lambda e: len(self.wszystkie_stty()) > przed and e.biezacy() == "$", "stty -g")
        return self.wszystkie_stty()[-1]

    def wszystkie_stty(self):
        return re.findall(r"^stty: ([0-9a-f:]+)$", self.ekran.tekst(), re.M)

    def zakoncz(self):
        self.polecenie("exit")
        self.proces.wait(timeout=CZEKANIE)


def sprawdz_ustawienia(przebieg, opis, ekran=True):
    """The terminal's settings after the run must be those found before it, and
    bracketed paste off (where the screen is there to see it)."""
    if ekran and przebieg.ekran.wklejanie:
        raise AssertionError(f"{opis}: bracketed paste is still on")
    po = przebieg.ustawienia()
    if po != przebieg.ustawienia_przed:
        raise AssertionError(f"{opis}: the terminal's settings were not given back:\n"
                             f"  before {przebieg.ustawienia_przed}\n  after  {po}")


def sprawdz_edytor_wlaczony(przebieg):
    """While the program runs, the editor's settings hold: no canonical mode, no echo,
    signals on."""
    lflag = przebieg.ustawienia()[3]
    if lflag & (termios.ICANON | termios.ECHO) or not lflag & termios.ISIG:
        raise AssertionError(f"the editor's settings are not in force: lflag {lflag:#o}")


def wpis(miejsce, re_, im):
    """The turn of entry 1, as a terminal in its own line discipline shows it, from the
    menu on."""
    return [("1", miejsce), ("", re_), ("", im)]


# ---------------------------------------------------------------- the cases


def poprawka_strzalkami(program):
    """A slip mended with the arrows: at "Podaj czesc rzeczywista", 3,4, Left twice,
    Backspace, 2, Enter is 2,4. Then x5, Home, Delete, End, 0 is 50. The finished run
    looks on the screen as if each answer had been typed without a slip."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1\r0\r3,4" + LEWO + LEWO)
        p.czekaj_na_wiersz("3,4", 1)
        p.wpisz(BACKSPACE + "2")
        p.czekaj_na_wiersz("2,4", 1)
        p.wpisz("\r")
        p.czekaj_na_ekran(rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "2,4"))
                          + PYTANIA_WPISU[2])
        p.wpisz("x5" + HOME)
        p.czekaj_na_wiersz("x5", 0)
        p.wpisz(DELETE + END + "0")
        p.czekaj_na_wiersz("50", 2)
        p.wpisz("\r7\r")
        if p.koniec() != 0:
            raise AssertionError("status not 0")
        oczekiwany = rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "2,4"),
                             (PYTANIA_WPISU[2], "50"), (tabela("  2.400+50.000j") + MENU, "7"))
        if p.ekran.tekst() != oczekiwany:
            raise AssertionError(f"the screen at the end:\n{p.ekran.tekst()}")
        sprawdz_ustawienia(p, "entry 7")
    finally:
        p.zamknij()


def historia(program):
    """Up at the menu recalls the last line, Down goes back, and a recalled line edited
    is taken as a new one."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1 0 3,5 4\r")
        t1 = rozmowa((T0 + MENU, "1 0 3,5 4")) + WPISZ + tabela("  3.500 +4.000j") + MENU
        p.czekaj_na_ekran(t1)
        p.wpisz("1 1 2 2\r")
        t2 = t1 + rozmowa(("", "1 1 2 2")) + WPISZ + tabela("  3.500 +4.000j", "  2.000 +2.000j") + MENU
        p.czekaj_na_ekran(t2)
        p.wpisz("9" + GORA)
        p.czekaj_na_wiersz("1 1 2 2", 7)
        p.wpisz(GORA)
        p.czekaj_na_wiersz("1 0 3,5 4", 9)
        p.wpisz(GORA + DOL)  # Up at the oldest line stays there
        p.czekaj_na_wiersz("1 1 2 2", 7)
        p.wpisz(DOL)  # past the newest: what was being typed
        p.czekaj_na_wiersz("9", 1)
        p.wpisz(GORA + GORA + BACKSPACE + "7")
        p.czekaj_na_wiersz("1 0 3,5 7", 9)
        p.wpisz("\r")
        t3 = t2 + rozmowa(("", "1 0 3,5 7")) + WPISZ + tabela("  3.500 +7.000j", "  2.000 +2.000j") + MENU
        p.czekaj_na_ekran(t3)
        p.wpisz(GORA + GORA + GORA + "\r")  # the line edited is the newest; the one it came from is kept
        p.czekaj_na_ekran(t3 + rozmowa(("", "1 0 3,5 4")) + WPISZ + tabela("  3.500 +4.000j", "  2.000 +2.000j")
                          + MENU)
    finally:
        p.zamknij()


def klawisze_ctrl(program):
    """Ctrl-W, Ctrl-U, Ctrl-A, Ctrl-E, Ctrl-K and Ctrl-B, Ctrl-F at the real part."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1\r0\r9 12" + CTRL["W"])
        p.czekaj_na_wiersz("9", 2)
        p.wpisz(CTRL["U"] + "5" + CTRL["A"] + "1")
        p.czekaj_na_wiersz("15", 1)
        p.wpisz(CTRL["E"] + ",5 77" + CTRL["A"] + CTRL["F"] * 4 + CTRL["K"])
        p.czekaj_na_wiersz("15,5", 4)
        p.wpisz(CTRL["B"] + CTRL["B"] + "2" + "\r-2\r")
        p.czekaj_na_ekran(rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "152,5"),
                                  (PYTANIA_WPISU[2], "-2")) + tabela("152.500 -2.000j") + MENU)
    finally:
        p.zamknij()


def znaki_i_sekwencje(program):
    """A Polish letter is one character to move over and delete; a byte that is not
    UTF-8 shows as ?; F1 and Insert are dropped whole; Tab is a blank."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1\r0\r3ą5" + LEWO)
        p.czekaj_na_wiersz("3ą5", 2)
        p.wpisz(BACKSPACE + F1 + INSERT + "\t")
        p.czekaj_na_wiersz("3 5", 2)
        p.wpisz(CTRL["A"] + "\udcff")  # the byte 0xff
        p.czekaj_na_wiersz("?3 5", 1)
        p.wpisz("\r1\r")
        p.czekaj_na_ekran(rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "?3 5"))
                          + NIE_LICZBA + T0 + MENU + "1\n" + PYTANIA_WPISU[0])
    finally:
        p.zamknij()


def wklejenie(program):
    """A block pasted in one write: every line answers the question it reaches and is
    shown after that question, with no blank row where its line ends are CR LF. A block typed before the program started (echoed by the
    terminal then, as it was typed) is not lost when the program sets its settings."""
    przed = "1\n0\n3,5\n4\n"
    p = Przebieg(program, przed=przed.encode())
    try:
        tury = [(T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "3,5"), (PYTANIA_WPISU[2], "4")]
        t354 = tabela("  3.500 +4.000j")
        oczekiwany = przed + rozmowa(*tury) + t354 + MENU
        p.czekaj_na_ekran(oczekiwany)
        p.wklej("2\r\n0\r\n0\r1\n6\r\n1\r\n1 9 -1\r\n")  # CR LF, CR and LF: each one line end
        tury += [(t354 + MENU, "2"), ("Ktora liczbe dodac:\n", "0"), ("Do ktorej liczby dodac:\n", "0"),
                 ("Gdzie zapisac wynik:\n", "1"), (tabela("  3.500 +4.000j", "  7.000 +8.000j") + MENU, "6"),
                 ("Ktora liczbe wypisac:\n", "1"),
                 (" 10.630*e^(+0.852j)\n" + tabela("  3.500 +4.000j", "  7.000 +8.000j") + MENU, "1 9 -1")]
        p.czekaj_na_ekran(przed + rozmowa(*tury) + WPISZ)
    finally:
        p.zamknij()


def wklejenie_2000(program):
    """2,000 lines (500 entries) pasted in one write are all used, each shown after its
    question, and the editor does not draw while more input is waiting: it may run dry
    a few times as the terminal hands the paste on in blocks, but a line drawn for
    every key, or every line, is far more than one draw in 20 lines."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        sloty = ["  0.000 +0.000j"] * 10
        tury, wiersze = [], []
        for i in range(500):
            k, re_, im = i % 10, i, -(i % 7)
            wiersze += ["1", str(k), str(re_), str(im)]
            tury += [((tabela(*sloty) if i else T0) + MENU, "1"), (PYTANIA_WPISU[0], str(k)),
                     (PYTANIA_WPISU[1], str(re_)), (PYTANIA_WPISU[2], str(im))]
            sloty[k] = "%7.3f%+7.3fj" % (re_, im)
        p.wklej("".join(w + "\n" for w in wiersze))
        p.czekaj_na_ekran(rozmowa(*tury) + tabela(*sloty) + MENU)
        sprawdz_edytor_wlaczony(p)
        if p.ekran.rysowania > len(wiersze) // 20:
            raise AssertionError(f"{p.ekran.rysowania} lines drawn while 2,000 pasted lines were read")
    finally:
        p.zamknij()


def dlugi_wiersz(program):
    """At 20 columns a line of 37 characters scrolls within its row, the cursor where
    it belongs; after Enter it stays on the screen whole, wrapped, as the line discipline
    leaves it. A window made narrower is honoured at once, before any key."""
    p = Przebieg(program, szerokosc=20)
    liczba = "12345678901234567890123456789012345,5"
    try:
        p.czekaj_na_ekran(zawiniety(T0 + MENU, 20))
        p.wpisz("1\r0\r" + liczba)
        p.czekaj_na_wiersz(liczba[-19:], 19)
        p.wpisz(HOME)
        p.czekaj_na_wiersz(liczba[:19], 0)
        p.wpisz(PRAWO * 3 + DELETE)  # the 4 goes
        liczba = liczba[:3] + liczba[4:]
        p.czekaj_na_wiersz(liczba[:19], 3)
        p.wpisz(CTRL["E"] + LEWO * 20)
        p.czekaj_na_wiersz(liczba[-20:-1], 0)
        p.wpisz("\r0\r")
        wartosc = "%7.3f%+7.3fj" % (float(liczba.replace(",", ".")), 0)
        oczekiwany = rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], liczba),
                             (PYTANIA_WPISU[2], "0")) + tabela(wartosc) + MENU
        p.czekaj_na_ekran(zawiniety(oczekiwany, 20))

        # Narrower, at 80 columns: a 50-character line shown whole, then 12 columns.
        pseudoterminal.ustaw_rozmiar(p.glowny, 80)
        p.ekran.szerokosc = 80
        p.wpisz("1\r0\r" + "1" * 50)
        p.czekaj_na_wiersz("1" * 50, 50)
        p.zmien_szerokosc(12)  # drawn again at once, no key typed
        p.czekaj_na_wiersz("1" * 11, 11)
    finally:
        p.zamknij()


def za_dlugi_wiersz(program):
    """A line past 4,095 bytes rings the bell and is dropped whole at Enter: no part of
    it reaches the question, which is still asked; the next line answers it."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1\r0\r")
        p.czekaj_na_ekran(rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0")) + PYTANIA_WPISU[1])
        p.wklej("1" * 5000 + "\n")
        p.czekaj_na(lambda e: e.dzwonki == 2 and e.biezacy() == "" and e.k == 0,
                    "two bells and an empty row")
        p.wpisz("2\r3\r")
        p.czekaj_na_ekran(rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "2"),
                                  (PYTANIA_WPISU[2], "3")) + tabela("  2.000 +3.000j") + MENU)
    finally:
        p.zamknij()


# Every signal whose default action ends a run, sent from outside; SIGQUIT and the
# crashes would leave a core, which the runs here do not write.
KONCZACE = [signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV, signal.SIGABRT, signal.SIGBUS, signal.SIGFPE,
            signal.SIGILL, signal.SIGSYS, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE,
            signal.SIGXCPU, signal.SIGXFSZ, signal.SIGVTALRM, signal.SIGPROF, signal.SIGTRAP, signal.SIGINT,
            signal.SIGQUIT, signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX]

# Under qemu-user (the tests' CMake names the emulator) a signal reaches the program
# through the emulator, which keeps the host's first real-time signal for itself, and a
# debugger attaches to the emulator, not to the program: those two checks need the
# program's own processor.
EMULATOR = os.environ.get("ZESPOLONE_EMULATOR", "")
if EMULATOR:
    KONCZACE.remove(signal.SIGRTMIN)


def zaczety_wpis(program, **inne):
    """A run at the real part of entry 1 with 3, typed, the editor's settings in force."""
    p = Przebieg(program, **inne)
    p.czekaj_na_ekran(T0 + MENU)
    p.wpisz("1\r0\r3,")
    p.czekaj_na_wiersz("3,", 2)
    sprawdz_edytor_wlaczony(p)
    return p


def sprawdz_koniec_sygnalem(p, sygnal, opis):
    """The run ended by that signal, the terminal's settings given back."""
    status = p.koniec()
    if status != -sygnal:
        raise AssertionError(f"{opis}: status {status}, not the end by signal {sygnal}")
    sprawdz_ustawienia(p, opis)


def sygnaly(program):
    """Ctrl-C and Ctrl-\\ end the run by their signal, echoed as the terminal's own echo
    shows them (^C, ^\\ where the cursor is, no line end after), and every other signal
    that ends a run, sent from outside, ends it by that signal with nothing echoed; the
    terminal has its settings back and bracketed paste off every time."""
    for opis, klawisz, sygnal, echo in (("Ctrl-C", CTRL["C"], signal.SIGINT, "3,^C"),
                                        ("Ctrl-\\", CTRL["\\"], signal.SIGQUIT, "3,^\\")):
        p = zaczety_wpis(program)
        try:
            os.write(p.glowny, klawisz.encode())
            sprawdz_koniec_sygnalem(p, sygnal, opis)
            if p.ekran.biezacy() != echo or p.ekran.k != len(echo) or len(p.ekran.wiersze) != p.ekran.w + 1:
                raise AssertionError(f"{opis}: the last row is {p.ekran.biezacy()!r}, the cursor in column "
                                     f"{p.ekran.k}, not {echo!r} and the cursor after it")
        finally:
            p.zamknij()
    for sygnal in KONCZACE:
        p = zaczety_wpis(program)
        try:
            p.proces.send_signal(sygnal)
            sprawdz_koniec_sygnalem(p, sygnal, f"signal {sygnal}")
            if p.ekran.biezacy() != "3,":
                raise AssertionError(f"signal {sygnal} sent by kill: the row shows {p.ekran.biezacy()!r}")
        finally:
            p.zamknij()


def gdb(pid, *polecenia):
    """Runs gdb's commands in the running program, then lets it go on."""
    argumenty = ["gdb", "-p", str(pid), "-batch", "-nx"]
    for polecenie in polecenia:
        argumenty += ["-ex", polecenie]
    subprocess.run(argumenty, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=CZEKANIE)


def abort_z_wnetrza(program):
    """std::abort called inside the program (by a debugger, as the program's own loop
    caps would call it) ends the run by SIGABRT with the settings given back; so does
    the fault of a run left without a stack, as a stack overflow leaves it (the stack
    pointer set to 16 by the debugger, the fault at the next key): its handler runs on
    a stack of its own."""
    p = zaczety_wpis(program)
    try:
        gdb(p.proces.pid, "handle SIGABRT nostop noprint pass", "call (void) abort()")
        sprawdz_koniec_sygnalem(p, signal.SIGABRT, "std::abort")
    finally:
        p.zamknij()
    p = zaczety_wpis(program)
    try:
        gdb(p.proces.pid, "set $sp = 16", "detach")
        p.wpisz("5")
        sprawdz_koniec_sygnalem(p, signal.SIGSEGV, "a fault with no stack left")
    finally:
        p.zamknij()


def ignorowane(program):
    """A signal ignored when the run began (nohup) stays ignored: SIGHUP and SIGUSR1
    sent change nothing, and the run goes on to the end entry."""
    p = zaczety_wpis(program, ignorowane=(signal.SIGHUP, signal.SIGUSR1))
    try:
        for sygnal in (signal.SIGHUP, signal.SIGUSR1):
            p.proces.send_signal(sygnal)
        p.wpisz("5\r2\r7\r")
        if p.koniec() != 0:
            raise AssertionError("an ignored signal ended the run")
        sprawdz_ustawienia(p, "entry 7 after ignored signals")
    finally:
        p.zamknij()


def rozlaczenie(program):
    """A terminal that hangs up (its other side closed, SIGHUP ignored as under nohup):
    read gives EIO, and the run ends at once, neither spinning nor blocked."""
    p = zaczety_wpis(program, ignorowane=(signal.SIGHUP,))
    try:
        os.close(p.glowny)
        koniec = time.monotonic() + CZEKANIE
        while (wynik := os.wait4(p.proces.pid, os.WNOHANG))[0] == 0:
            if time.monotonic() > koniec:
                raise AssertionError(f"the run did not end after the terminal hung up (state "
                                     f"{stan_procesu(p.proces.pid)})")
            time.sleep(0.05)
        p.proces.returncode = os.waitstatus_to_exitcode(wynik[1])
        cpu = wynik[2].ru_utime + wynik[2].ru_stime
        if cpu > 1.0:
            raise AssertionError(f"the run spun: {cpu:.1f} s of processor time")
    finally:
        p.zamknij()


def sigstop_z_zewnatrz(program):
    """SIGSTOP from outside, which no handler sees; meanwhile the settings found are put
    back, as a shell does when a job stops; SIGCONT: the editor's settings are back and
    the line is drawn again at once, no key typed."""
    p = zaczety_wpis(program)
    try:
        p.proces.send_signal(signal.SIGSTOP)
        czekaj_na_stan(p.proces.pid, "T")
        termios.tcsetattr(p.podlegly, termios.TCSANOW, p.ustawienia_przed)
        p.ekran.wiersze[p.ekran.w] = []  # what was drawn is gone, as after a clear
        p.proces.send_signal(signal.SIGCONT)
        p.czekaj_na_wiersz("3,", 2)
        sprawdz_edytor_wlaczony(p)
        p.wpisz("5\r1\r")
        p.czekaj_na(lambda e: tabela("  3.500 +1.000j") + MENU in e.tekst(), "3,5 and 1 taken")
    finally:
        p.zamknij()


def stan_procesu(pid):
    """The state letter of /proc/PID/stat (R, S, T, ...), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as plik:
            return plik.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return None


def czekaj_na_stan(pid, stany):
    koniec = time.monotonic() + CZEKANIE
    while stan_procesu(pid) not in stany:
        if time.monotonic() > koniec:
            raise AssertionError(f"process {pid} is in state {stan_procesu(pid)}, not one of {stany}")
        time.sleep(0.02)


def wyjscia(program):
    """The other ways out give the settings back too: the end entry, Ctrl-D on an empty
    line (the end of input), and a failed write (standard output a terminal that is gone)."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        sprawdz_edytor_wlaczony(p)
        p.wpisz("7\r")
        if p.koniec() != 0:
            raise AssertionError("entry 7: status not 0")
        sprawdz_ustawienia(p, "entry 7")
    finally:
        p.zamknij()

    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1\r" + CTRL["D"])
        if p.koniec() != 0:
            raise AssertionError("Ctrl-D: status not 0")
        sprawdz_ustawienia(p, "Ctrl-D")
        if p.ekran.tekst() != rozmowa((T0 + MENU, "1")) + PYTANIA_WPISU[0]:
            raise AssertionError(f"Ctrl-D: the screen at the end:\n{p.ekran.tekst()}")
    finally:
        p.zamknij()

    p = Przebieg(program, osobne_wyjscie=True)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        sprawdz_edytor_wlaczony(p)
        os.close(p.ekran_fd)  # writes to standard output fail from now on
        p.ekran_fd = p.glowny
        p.wpisz("9\r")
        status = p.koniec()
        if status != 1 or "Blad: nie mozna pisac na standardowe wyjscie" not in p.bledy_programu():
            raise AssertionError(f"a failed write: status {status}, standard error {p.bledy_programu()!r}")
        sprawdz_ustawienia(p, "a failed write", ekran=False)
    finally:
        p.zamknij()


def ctrl_z(program):
    """Ctrl-Z under a shell with job control (dash, which leaves the terminal's settings
    as the program left them): the program stops with the settings given back and
    bracketed paste off, and after fg the line being typed is shown again and can be
    edited on, bracketed paste on again."""
    sh = Powloka("dash")
    try:
        sh.zachete()
        przed = sh.stty()
        sh.polecenie(program)
        sh.czekaj_na(lambda e: e.tekst().endswith(MENU), "the menu")
        sh.wpisz("1\r0\r3,4")
        sh.czekaj_na_wiersz("3,4", 3)
        if not sh.ekran.wklejanie:
            raise AssertionError("bracketed paste was not asked for")
        sh.wpisz(CTRL["Z"])
        sh.czekaj_na(lambda e: "Stopped" in e.tekst() and e.biezacy() == "$", "the program stopped")
        if sh.ekran.wklejanie:
            raise AssertionError("stopped, bracketed paste is still on")
        w_czasie = sh.stty()
        if przed != w_czasie:
            raise AssertionError(f"stopped, the terminal's settings are {w_czasie}, not {przed} as found")
        sh.polecenie("fg")
        sh.czekaj_na(lambda e: e.biezacy() == "3,4" and e.k == 3 and e.wklejanie,
                     "the line shown again after fg, bracketed paste on")
        sh.wpisz(LEWO + LEWO + BACKSPACE + "2\r5\r7\r")
        sh.zachete()
        if "2,4\nPodaj czesc urojona\n5\n" + tabela("  2.400 +5.000j") + MENU + "7\n$" not in sh.ekran.tekst():
            raise AssertionError(f"after fg the line was not edited on:\n{sh.ekran.tekst()[-1500:]}")
        if sh.stty() != przed:
            raise AssertionError(f"after the run the settings are {sh.wszystkie_stty()[-1]}, not {przed}")
        sh.zakoncz()
    finally:
        sh.zamknij()


def w_tle_kill_term(program):
    """Under bash: Ctrl-Z, bg, then SIGTERM ends the run in the background; it is not
    left stopped (by SIGTTOU, in a call to the terminal), nor does it touch the terminal,
    whose settings are the shell's now. First kill -TERM %1, the run
    stopped by SIGTTIN as it wants input; then SIGTTIN ignored (trap), so that the run
    waits in the background instead, and SIGTERM sent from outside, which its handler
    takes there."""
    for ttin, jak in (("", "kill -TERM %1"), ("trap '' TTIN; ", None)):
        sh = Powloka("bash")
        try:
            sh.zachete()
            sh.polecenie(f"{ttin}{program}")
            sh.czekaj_na(lambda e: e.tekst().endswith(MENU), "the menu")
            sh.wpisz("1\r0\r3,4")
            sh.czekaj_na_wiersz("3,4", 3)
            sh.wpisz(CTRL["Z"])
            sh.zachete()
            sh.polecenie("bg; echo pid: $(jobs -p %1)")
            sh.czekaj_na(lambda e: re.search(r"^pid: [0-9]+$", e.tekst(), re.M), "the job's pid")
            pid = int(re.search(r"^pid: ([0-9]+)$", sh.ekran.tekst(), re.M).group(1))
            sh.zachete()
            czekaj_na_stan(pid, "ST")  # it ran after bg: stopped by SIGTTIN, or waiting
            ustawienia_powloki, zapytania = sh.ustawienia(), sh.ekran.zapytania_o_wklejanie
            if jak:
                sh.polecenie(jak)
            else:
                os.kill(pid, signal.SIGTERM)
            try:
                czekaj_na_stan(pid, [None])
            except AssertionError:
                raise AssertionError(f"{ttin}SIGTERM in the background: the process is in state "
                                     f"{stan_procesu(pid)}, not ended")
            if sh.ustawienia() != ustawienia_powloki or sh.ekran.zapytania_o_wklejanie != zapytania:
                raise AssertionError(f"{ttin}SIGTERM in the background: the run set the terminal's settings or "
                                     f"wrote to it from the background")
            sh.polecenie("jobs")  # bash tells how the job ended
            sh.czekaj_na(lambda e: re.search(r"^\[1\]\+ +Terminated", e.tekst(), re.M), "the job Terminated")
            sh.zakoncz()
        finally:
            sh.zamknij()


def bg_fg(program):
    """Ctrl-Z, bg, fg under bash, again and again, bash and the program on one processor
    and the program at nice 19, so that the shell takes the keys first: after bg the
    program waits in the background (stopped by SIGTTIN as it wants input, or still
    running where bash reads fg first), and after fg it has its own settings back and
    the line drawn again at once, no key typed. Half the tries type bg and fg in one
    write, half wait after bg until the program has run."""
    sh = Powloka("bash", przed_powloka=("taskset", "-c", "0"))
    try:
        sh.zachete()
        sh.polecenie(f"nice -n 19 {program}")
        sh.czekaj_na(lambda e: e.tekst().endswith(MENU), "the menu")
        sh.wpisz("1\r0\r3,4")
        sh.czekaj_na_wiersz("3,4", 3)
        for proba in range(8):
            sh.wpisz(CTRL["Z"])
            sh.zachete()
            sh.ekran.wiersze[sh.ekran.w] = []
            if proba % 2:
                sh.polecenie("bg\nfg")
            else:
                sh.polecenie("bg; echo pid: $(jobs -p %1)")
                sh.czekaj_na(lambda e: re.search(r"^pid: [0-9]+$", e.tekst(), re.M), "the job's pid")
                pid = int(re.findall(r"^pid: ([0-9]+)$", sh.ekran.tekst(), re.M)[-1])
                czekaj_na_stan(pid, "ST")  # it ran after bg: stopped by SIGTTIN, or waiting
                sh.polecenie("fg")
            sh.czekaj_na(lambda e: e.biezacy().endswith("3,4") and e.k == 3 and e.wklejanie,
                         f"try {proba + 1}: the line drawn again after fg")
            lflag = sh.ustawienia()[3]
            if lflag & (termios.ICANON | termios.ECHO):
                raise AssertionError(f"try {proba + 1}: after fg the shell's settings are in force: lflag {lflag:#o}")
        sh.wpisz("5\r1\r7\r")
        sh.zachete()
        if tabela("  3.450 +1.000j") + MENU + "7\n$" not in sh.ekran.tekst():
            raise AssertionError(f"after the tries the line was not taken:\n{sh.ekran.tekst()[-1500:]}")
        sh.zakoncz()
    finally:
        sh.zamknij()


def zwezenie_w_tmux(program):
    """In tmux, which rewraps a row made narrower: a 70-character line at 80 columns,
    the window made 20 wide: one row holds the line (its last 19 characters, the cursor
    after them), and the question above it is still there, rewrapped by tmux."""
    gniazdo = f"edycja-{os.getpid()}"
    tmux = ["tmux", "-L", gniazdo, "-f", "/dev/null"]
    ekran = lambda: subprocess.run([*tmux, "capture-pane", "-p", "-t", "e"], capture_output=True,
                                   text=True, check=True).stdout.rstrip("\n").split("\n")
    kursor = lambda: subprocess.run([*tmux, "display-message", "-p", "-t", "e", "#{cursor_x}"],
                                    capture_output=True, text=True, check=True).stdout.strip()

    def czekaj_na(warunek, opis):
        koniec = time.monotonic() + CZEKANIE
        while not warunek(ekran()):
            if time.monotonic() > koniec:
                raise AssertionError(f"tmux: waited for {opis}; the pane shows:\n" + "\n".join(ekran()))
            time.sleep(0.1)

    liczba = "1234567890" * 7
    try:
        subprocess.run([*tmux, "new-session", "-d", "-s", "e", "-x", "80", "-y", "50",
                        f"env TERM=screen {program}; sleep 60"], check=True)
        subprocess.run([*tmux, "set-option", "-t", "e", "window-size", "manual"], check=True)
        czekaj_na(lambda w: "7. Koniec" in w, "the menu")
        subprocess.run([*tmux, "send-keys", "-t", "e", "1", "Enter", "0", "Enter"], check=True)
        subprocess.run([*tmux, "send-keys", "-t", "e", "-l", liczba], check=True)
        czekaj_na(lambda w: liczba in w, "the line typed")
        subprocess.run([*tmux, "resize-window", "-t", "e", "-x", "20"], check=True)
        pytanie = ["Podaj czesc rzeczywi", "sta"]  # rewrapped by tmux
        czekaj_na(lambda w: [r.rstrip() for r in w if r.strip()][-3:] == [*pytanie, liczba[-19:]] and
                  kursor() == "19", "the question, then one row with the line's end")
    finally:
        subprocess.run([*tmux, "kill-server"], stderr=subprocess.DEVNULL)


def kolumny_kursora(program):
    """The cursor's column counts columns, as the terminal does: 中中中 takes 6, two emoji
    4, e with U+0301 three times 3; Left steps over a letter with its accent whole, and
    Backspace deletes them together."""
    for opis, tekst, kolumna in (("wide", "中中中", 6), ("emoji", "\U0001F600\U0001F680", 4),
                                 ("combining", "e\u0301" * 3, 3)):
        p = zaczety_wpis(program)
        try:
            p.wpisz(CTRL["U"] + tekst)
            p.czekaj_na_wiersz(tekst, kolumna)
        finally:
            p.zamknij()
    p = zaczety_wpis(program)
    try:
        p.wpisz(CTRL["U"] + "ae\u0301b" + LEWO + LEWO)
        p.czekaj_na_wiersz("ae\u0301b", 1)
        p.wpisz(PRAWO + BACKSPACE)
        p.czekaj_na_wiersz("ab", 1)
    finally:
        p.zamknij()


def nie_utf8(program):
    """Bytes that are not UTF-8 (C3 C3, the overlong E0 80 80) are each one character:
    shown as ?, stepped over and deleted one at a time."""
    for bajty, ile in (("\udcc3\udcc3", 2), ("\udce0\udc80\udc80", 3)):
        p = zaczety_wpis(program)
        try:
            p.wpisz(CTRL["U"] + bajty + "5")
            p.czekaj_na_wiersz("?" * ile + "5", ile + 1)
            p.wpisz(LEWO + LEWO)
            p.czekaj_na_wiersz("?" * ile + "5", ile - 1)
            p.wpisz(BACKSPACE)
            p.czekaj_na_wiersz("?" * (ile - 1) + "5", ile - 2)
        finally:
            p.zamknij()


def potokiem(program, dane):
    """What the program writes for these bytes through a pipe, entry 7 after them."""
    return subprocess.run([program], input=dane + b"\n7\n", stdout=subprocess.PIPE, check=True).stdout.decode()


def wklejenie_sterujace(program):
    """A bracketed paste with control bytes in it (Backspace, Ctrl-U, ESC b, Ctrl-A, a
    CR LF line end) gives the values the same bytes give through a pipe: the bytes go
    into the line as they are, not acting as keys, and each line end answers a question."""
    wklejone = "1 0 33\x7f 4\r\n1 1 5\x15 6\n1 2 7\x1bb 8\n1 3 \x01 9 2\n1 4 2,5 3\r\n"
    przez_potok = potokiem(program, wklejone.encode())
    ostatnia = "\n".join(przez_potok.rstrip("\n").split("\n")[-17:])  # the last table and menu
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wklej(wklejone)
        p.czekaj_na(lambda e: e.tekst().endswith(ostatnia + "\n") and e.tekst().count(MENU) == przez_potok.count(MENU),
                    f"every turn the pipe gives, then:\n{ostatnia}")
    finally:
        p.zamknij()


def nowe_klawisze(program):
    """Ctrl-R searches the history (Enter takes, Esc keeps to edit, Ctrl-G gives back),
    Ctrl-L clears the screen and draws the line in the top row, Ctrl-Y puts back what
    Ctrl-K, Ctrl-U, Ctrl-W, Alt-D and Alt-Backspace deleted, Ctrl-T swaps, and Esc alone
    is dropped after its wait, the key after it taken as itself."""
    p = Przebieg(program)
    try:
        p.czekaj_na_ekran(T0 + MENU)
        p.wpisz("1 0 3,5 4\r")
        p.czekaj_na(lambda e: e.tekst().endswith(tabela("  3.500 +4.000j") + MENU), "3,5 + 4j")
        p.wpisz("9" + CTRL["R"] + "3,")
        p.czekaj_na_wiersz("(szukaj wstecz)`3,': 1 0 3,5 4", 25)
        p.wpisz(CTRL["G"])  # the line as it was
        p.czekaj_na_wiersz("9", 1)
        p.wpisz(CTRL["U"] + CTRL["R"] + "0 3" + "\x1b")
        p.wpisz(CTRL["E"])  # Esc keeps the line found, the next key edits it
        p.czekaj_na_wiersz("1 0 3,5 4", 9)
        p.wpisz(BACKSPACE + "7")
        p.czekaj_na_wiersz("1 0 3,5 7", 9)
        p.wpisz(CTRL["L"])
        p.czekaj_na(lambda e: e.tekst() == "1 0 3,5 7" and e.k == 9, "the screen cleared, the line in its top row")
        p.wpisz(CTRL["A"] + "\x1bd")  # Alt-D: the word after the cursor
        p.czekaj_na_wiersz(" 0 3,5 7", 0)
        p.wpisz(CTRL["Y"])
        p.czekaj_na_wiersz("1 0 3,5 7", 1)
        p.wpisz(CTRL["E"] + "\x1b\x7f")  # Alt-Backspace: the word before
        p.czekaj_na_wiersz("1 0 3,5", 8)  # the row's blanks at its end aside
        p.wpisz(CTRL["Y"] + CTRL["T"])  # 7 back, then the two before the end swapped
        p.czekaj_na_wiersz("1 0 3,57", 9)
        p.wpisz(BACKSPACE + BACKSPACE + " 6")
        p.czekaj_na_wiersz("1 0 3,5 6", 9)
        p.wpisz("\x1b")
        time.sleep(1.0)  # past the wait: the Esc is dropped, the x is a key of its own
        p.wpisz("x" + BACKSPACE + "\r")
        p.czekaj_na(lambda e: e.tekst().endswith(tabela("  3.500 +6.000j") + MENU), "3,5 + 6j")
    finally:
        p.zamknij()


def znaki_stty(program):
    """The terminal's own characters as stty set them: erase '#' deletes the character
    before the cursor, kill ^X the line, and a werase stty disabled leaves Ctrl-W a
    byte that does nothing."""
    p = zaczety_wpis(program, stty=("erase", "#", "kill", "^X", "werase", "undef"))
    try:
        p.wpisz("45#")
        p.czekaj_na_wiersz("3,4", 3)
        p.wpisz(CTRL["W"])
        p.czekaj_na_wiersz("3,4", 3)
        p.wpisz("\x18")
        p.czekaj_na_wiersz("", 0)
        p.wpisz("2,5\r1\r")
        p.czekaj_na(lambda e: e.tekst().endswith(tabela("  2.500 +1.000j") + MENU), "2,5 + 1j")
        p.wpisz("7\r")
        p.koniec()
        sprawdz_ustawienia(p, "entry 7 after stty")
    finally:
        p.zamknij()


def waskie_okna(program):
    """Windows 1, 2 and 3 columns wide: a number typed, edited and taken, the cursor
    never past the last column."""
    for szerokosc in (1, 2, 3):
        p = Przebieg(program, szerokosc=szerokosc)
        try:
            p.czekaj_na_ekran(zawiniety(T0 + MENU, szerokosc))
            p.wpisz("1\r0\r12345" + LEWO + BACKSPACE + "\r6\r")
            oczekiwany = rozmowa((T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "1235"),
                                 (PYTANIA_WPISU[2], "6")) + tabela("1235.000 +6.000j") + MENU
            p.czekaj_na_ekran(zawiniety(oczekiwany, szerokosc))
        finally:
            p.zamknij()


PRZYPADKI = [poprawka_strzalkami, historia, klawisze_ctrl, znaki_i_sekwencje, wklejenie, wklejenie_2000,
             dlugi_wiersz, za_dlugi_wiersz, sygnaly, abort_z_wnetrza, ignorowane, rozlaczenie, sigstop_z_zewnatrz,
             wyjscia, ctrl_z, w_tle_kill_term, bg_fg, zwezenie_w_tmux, kolumny_kursora, nie_utf8,
             wklejenie_sterujace, nowe_klawisze, znaki_stty, waskie_okna]



def main():
    program, wybrane = sys.argv[1], set(sys.argv[2:])
    udane = nieudane = 0
    for przypadek in PRZYPADKI:
        if wybrane and przypadek.__name__ not in wybrane:
            continue
        if EMULATOR and przypadek is abort_z_wnetrza:
            print(f"skipped {przypadek.__name__}: a debugger would attach to {EMULATOR}, not to the program")
            continue
        try:
            przypadek(program)
            udane += 1
        except AssertionError as blad:
            print(f"FAIL {przypadek.__name__}: {blad}")
            nieudane += 1
    print(f"{udane} passed, {nieudane} failed")
    return 1 if nieudane or not udane else 0


if __name__ == "__main__":
    sys.exit(main())
