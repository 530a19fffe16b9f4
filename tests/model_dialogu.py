"""The calculator's dialogue worked out in Python, independently of the program: what it
must write for a given input, line by line, from the rules of reading as the README and
docs/reading.md tell them, IEEE 754's sums and differences (Python's own floats),
products and quotients rounded exactly from fractions, and Python's own correctly
rounded reading of decimals and formatting of rows.

Two kinds of line it does not work out: the exponential form of entry 6 (its values have
tests of their own) and a row whose slot came from a product or quotient with an
infinite or NaN operand (Annex G's rules, tested by AnnexG.*); for those it gives a
pattern instead, which the caller matches.
"""
import math
import re
from fractions import Fraction

from teksty import BLAD, MENU, NIE_LICZBA, PRZEZ_ZERO, PYTANIA, RZECZYWISTA, UROJONA, ZA_DUZA, ZLY_NUMER

LICZBA = r"-?(?:\d+\.\d{3}|inf|nan)"
WIERSZ = re.compile(rf" *{LICZBA} *[+-](?:\d+\.\d{{3}}|inf|nan)j")
WYKLADNICZA = re.compile(rf" *{LICZBA}\*e\^\([+-](?:\d+\.\d{{3}}|inf|nan)j\)")

BIALE = " \t\n\v\f\r"
INT_MAX = 2 ** 31 - 1
NIEZNANA = None  # a slot whose value the model does not work out


class Wejscie:
    """Standard input as the program reads it: characters one by one, then its end."""

    def __init__(self, tekst):
        self.tekst, self.i = tekst, 0

    def znak(self):
        return self.tekst[self.i] if self.i < len(self.tekst) else None

    def dalej(self):
        self.i += 1
        return self.znak()

    def pomin_biale(self):
        while self.znak() is not None and self.znak() in BIALE:
            self.i += 1
        return self.znak()

    def pomin_reszte_linii(self):
        """Drops the rest of the line, its line end included."""
        koniec = self.tekst.find("\n", self.i)
        self.i = len(self.tekst) if koniec < 0 else koniec + 1


def cyfra(c):
    return c is not None and "0" <= c <= "9"


def bez_liczby(c):
    return "koniec" if c is None else "nie_liczba"


def po_liczbie(c):
    """How a number that stopped before c ends: whole where white space or the end follows."""
    return c is None or c in BIALE


def czytaj_calkowita(we):
    """A slot number or menu choice: ("liczba", n), ("poza_zakresem",), ("sklejona",),
    ("nie_liczba",) or ("koniec",)."""
    c = we.pomin_biale()
    ujemna = c == "-"
    if c in ("-", "+"):
        c = we.dalej()
    if not cyfra(c):
        return (bez_liczby(c),)
    cyfry = ""
    while cyfra(c):
        cyfry += c
        c = we.dalej()
    if not po_liczbie(c):
        return ("sklejona",)
    n = -int(cyfry) if ujemna else int(cyfry)
    if not -INT_MAX - 1 <= n <= INT_MAX:
        return ("poza_zakresem",)
    return ("liczba", n)


def czytaj_rzeczywista(we):
    """A real or imaginary part: ("liczba", x), ("poza_zakresem",), ("sklejona",),
    ("nie_liczba",) or ("koniec",)."""
    c = we.pomin_biale()
    tekst = ""
    if c in ("-", "+"):
        tekst, c = c, we.dalej()
    jest_cyfra = po_kropce = False
    while True:
        if cyfra(c):
            jest_cyfra = True
            tekst += c
        elif c in (".", ",") and not po_kropce:
            po_kropce = True
            tekst += "."
        else:
            break
        c = we.dalej()
    if not jest_cyfra:
        return (bez_liczby(c),)
    if c in ("e", "E"):
        tekst += "e"
        c = we.dalej()
        if c in ("-", "+"):
            tekst, c = tekst + c, we.dalej()
        if not cyfra(c):
            return (bez_liczby(c),)
        while cyfra(c):
            tekst += c
            c = we.dalej()
    if not po_liczbie(c):
        return ("sklejona",)
    x = float(tekst)  # Python reads decimals correctly rounded, ties to even
    return ("poza_zakresem",) if math.isinf(x) else ("liczba", x)


def zaokraglij(q):
    """The double nearest the exact rational q, ties to even; infinite past the largest."""
    try:
        return q.numerator / q.denominator  # Python divides integers correctly rounded
    except OverflowError:
        return math.inf if q > 0 else -math.inf


def czesc(x1, y1, x2, y2, mianownik):
    """(x1 y1 + x2 y2) / mianownik correctly rounded; an exact zero takes the sign that
    plain arithmetic gives the sum of the two products."""
    licznik = Fraction(x1) * Fraction(y1) + Fraction(x2) * Fraction(y2)
    if licznik == 0:
        zwykla = x1 * y1 + x2 * y2
        return zwykla if zwykla == 0 else 0.0
    return zaokraglij(licznik / mianownik)


def skonczona(z):
    return z is not NIEZNANA and all(math.isfinite(v) for v in z)


def iloczyn(z, w):
    (a, b), (c, d) = z, w
    return czesc(a, c, -b, d, 1), czesc(a, d, b, c, 1)


def iloraz(z, w):
    (a, b), (c, d) = z, w
    m = Fraction(c) ** 2 + Fraction(d) ** 2
    return czesc(a, c, b, d, m), czesc(b, c, -a, d, m)


def wiersz(z):
    """A row of the table, or its pattern where the model does not know the slot."""
    return WIERSZ if z is NIEZNANA else "%7.3f%+7.3fj" % z


def dialog(tekst):
    """What the program writes for the input tekst, as a list of lines, each a string or
    a compiled pattern, and how the run ends: "siodemka" by the end entry, "koniec" at the
    end of input, or "dalej nieznane" where a division by a slot the model does not know
    makes the rest unknown (whether it is zero decides the message); the lines are then
    the beginning of the output only."""
    we, tab, linie = Wejscie(tekst), [(0.0, 0.0)] * 10, []

    def miejsce(pytanie):
        linie.append(pytanie)
        odczyt = czytaj_calkowita(we)
        if odczyt[0] == "liczba":
            return odczyt[1] if 0 <= odczyt[1] <= 9 else ZLY_NUMER
        return {"poza_zakresem": ZLY_NUMER, "sklejona": ZLY_NUMER, "nie_liczba": NIE_LICZBA}.get(odczyt[0], "koniec")

    def czesc_liczby(pytanie):
        linie.append(pytanie)
        odczyt = czytaj_rzeczywista(we)
        if odczyt[0] == "liczba":
            return odczyt[1]
        return {"poza_zakresem": ZA_DUZA, "sklejona": NIE_LICZBA, "nie_liczba": NIE_LICZBA}.get(odczyt[0], "koniec")

    def zle(*wartosci):
        return next((w for w in wartosci if isinstance(w, str)), None)

    while True:
        linie += [wiersz(z) for z in tab] + MENU
        odczyt = czytaj_calkowita(we)
        if odczyt[0] == "koniec":
            return linie, "koniec"
        if odczyt[0] in ("nie_liczba", "sklejona"):
            linie.append(BLAD)
            we.pomin_reszte_linii()
            continue
        wybor = odczyt[1] if odczyt[0] == "liczba" else 0
        if wybor == 7:
            return linie, "siodemka"
        if wybor not in PYTANIA:
            linie.append(BLAD)
            continue
        wynik = None
        if wybor == 1:
            k = miejsce(PYTANIA[1][0])
            re_ = im = None
            if not zle(k):
                re_ = czesc_liczby(RZECZYWISTA)
            if not zle(k, re_):
                im = czesc_liczby(UROJONA)
            wynik = zle(k, re_, im)
            if not wynik:
                tab[k] = (re_, im)
        elif wybor == 6:
            k = miejsce(PYTANIA[6][0])
            wynik = zle(k)
            if not wynik:
                linie.append(WYKLADNICZA)
        else:
            x = miejsce(PYTANIA[wybor][0])
            y = miejsce(PYTANIA[wybor][1]) if not zle(x) else None
            gdzie = miejsce(PYTANIA[wybor][2]) if not zle(x, y) else None
            wynik = zle(x, y, gdzie)
            if not wynik:
                z, w = tab[x], tab[y]
                if wybor == 5 and w is NIEZNANA:
                    return linie, "dalej nieznane"
                if wybor == 5 and w[0] == 0 and w[1] == 0:
                    wynik = PRZEZ_ZERO
                elif wybor in (2, 3):
                    if z is NIEZNANA or w is NIEZNANA:
                        tab[gdzie] = NIEZNANA
                    else:
                        znak = 1 if wybor == 2 else -1
                        tab[gdzie] = (z[0] + znak * w[0], z[1] + znak * w[1])
                elif skonczona(z) and skonczona(w):
                    tab[gdzie] = iloczyn(z, w) if wybor == 4 else iloraz(z, w)
                else:
                    tab[gdzie] = NIEZNANA
        if wynik == "koniec":
            return linie, "koniec"
        if wynik:
            linie.append(wynik)
            if wynik != PRZEZ_ZERO:
                we.pomin_reszte_linii()


def porownaj(oczekiwane, koniec, wyjscie):
    """Where the output differs from the model's lines, the run having ended as koniec
    says; None where they agree."""
    linie = wyjscie.split("\n")
    if linie[-1] != "":
        return "output does not end with a line end"
    linie.pop()
    if koniec == "dalej nieznane":
        linie = linie[:len(oczekiwane)]
    for n, (o, w) in enumerate(zip(oczekiwane, linie)):
        if not (o.fullmatch(w) if isinstance(o, re.Pattern) else o == w):
            return f"line {n + 1}: {w!r}, where the model has {o if isinstance(o, str) else o.pattern!r}"
    if len(linie) != len(oczekiwane):
        return f"{len(linie)} lines, where the model has {len(oczekiwane)}"
    return None
