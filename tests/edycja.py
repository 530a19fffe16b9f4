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
import fcntl
import os
import pty
import re
import resource
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unicodedata

from transkrypcje import MENU, NIE_LICZBA, T0, WPISZ, tabela

CZEKANIE = 20.0  # seconds to wait for the screen a case expects
ODSTEP = 0.01    # seconds between keys typed one by one

LEWO, PRAWO, GORA, DOL = "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B"
HOME, END, DELETE, BACKSPACE = "\x1b[H", "\x1b[F", "\x1b[3~", "\x7f"
F1, INSERT = "\x1bOP", "\x1b[2~"
CTRL = {litera: chr(ord(litera) - 64) for litera in "ABCDEFKUWZC\\"}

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


def ustaw_rozmiar(fd, szerokosc, wysokosc=40):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", wysokosc, szerokosc, 0, 0))


class Terminal:
    """A pseudo-terminal of its own and the screen it shows: the one set-up every case
    uses. uruchom starts a program on it as the controlling terminal of a session of the
    program's own, with the program in its foreground, so that Ctrl-C, Ctrl-\\ and
    Ctrl-Z send their signals. With osobne_wyjscie standard output is a second terminal,
    which is not the controlling one, so that closing it makes writes fail."""

    def __init__(self, szerokosc=80, osobne_wyjscie=False):
        self.glowny, self.podlegly = pty.openpty()
        ustaw_rozmiar(self.podlegly, szerokosc)
        self.ekran_fd, self.wyjscie = self.glowny, self.podlegly
        if osobne_wyjscie:
            self.ekran_fd, self.wyjscie = pty.openpty()
            ustaw_rozmiar(self.wyjscie, szerokosc)
        self.ekran = Ekran(szerokosc)
        self.proces = None

    def uruchom(self, argumenty, srodowisko, ignorowane=(), **inne):
        """Starts the program; the signals in ignorowane ignored, as nohup leaves them,
        and SIGQUIT and the crashes leaving no core file behind."""
        def w_dziecku():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            for sygnal in ignorowane:
                signal.signal(sygnal, signal.SIG_IGN)
        self.proces = subprocess.Popen(argumenty, stdin=self.podlegly, stdout=self.wyjscie, env=srodowisko,
                                       start_new_session=True, preexec_fn=w_dziecku, **inne)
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
        ustaw_rozmiar(self.glowny, szerokosc)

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
        self.uruchom([*przed_powloka, powloka, "-i"],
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
    """The typo of the issue: at "Podaj czesc rzeczywista", 3,4, Left twice, Backspace,
    2, Enter is 2,4. Then x5, Home, Delete, End, 0 is 50. The finished run looks on the
    screen as if each answer had been typed without a slip."""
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
    shown after that question. A block typed before the program started (echoed by the
    terminal then, as it was typed) is not lost when the program sets its settings."""
    przed = "1\n0\n3,5\n4\n"
    p = Przebieg(program, przed=przed.encode())
    try:
        tury = [(T0 + MENU, "1"), (PYTANIA_WPISU[0], "0"), (PYTANIA_WPISU[1], "3,5"), (PYTANIA_WPISU[2], "4")]
        t354 = tabela("  3.500 +4.000j")
        oczekiwany = przed + rozmowa(*tury) + t354 + MENU
        p.czekaj_na_ekran(oczekiwany)
        p.wklej("2\n0\n0\n1\n6\n1\n1 9 -1\n")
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
    leaves it. A window made narrower is honoured from the next key on."""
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
        ustaw_rozmiar(p.glowny, 80)
        p.ekran.szerokosc = 80
        p.wpisz("1\r0\r" + "1" * 50)
        p.czekaj_na_wiersz("1" * 50, 50)
        ustaw_rozmiar(p.glowny, 12)  # the kernel tells the program by SIGWINCH
        time.sleep(0.2)
        p.ekran.szerokosc = 12
        p.wpisz(LEWO)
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


def sygnaly(program):
    """Ctrl-C, Ctrl-\\, SIGTERM and SIGHUP during a question end the run by that signal,
    and the terminal has its settings back."""
    for opis, jak, sygnal in (("Ctrl-C", CTRL["C"], signal.SIGINT),
                              ("Ctrl-\\", CTRL["\\"], signal.SIGQUIT),
                              ("SIGTERM", signal.SIGTERM, signal.SIGTERM),
                              ("SIGHUP", signal.SIGHUP, signal.SIGHUP)):
        p = Przebieg(program)
        try:
            p.czekaj_na_ekran(T0 + MENU)
            p.wpisz("1\r0\r3,")
            p.czekaj_na_wiersz("3,", 2)
            sprawdz_edytor_wlaczony(p)
            if isinstance(jak, str):
                os.write(p.glowny, jak.encode())
            else:
                p.proces.send_signal(jak)
            status = p.koniec()
            if status != -sygnal:
                raise AssertionError(f"{opis}: status {status}, not the end by signal {sygnal}")
            sprawdz_ustawienia(p, opis)
        finally:
            p.zamknij()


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


PRZYPADKI = [poprawka_strzalkami, historia, klawisze_ctrl, znaki_i_sekwencje, wklejenie, wklejenie_2000,
             dlugi_wiersz, za_dlugi_wiersz, sygnaly, wyjscia, ctrl_z]


def main():
    program, wybrane = sys.argv[1], set(sys.argv[2:])
    udane = nieudane = 0
    for przypadek in PRZYPADKI:
        if wybrane and przypadek.__name__ not in wybrane:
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
