"""The calculator's own texts, each a line without its line end, written once for the
tests that work out what it must print (transkrypcje.py, model_dialogu.py)."""

MENU = ["1. Wprowadzanie liczb", "2. Dodawanie liczb", "3. Odejmowanie liczb", "4. Mnozenie liczb",
        "5. Dzielenie liczb", "6. Wynik w postaci wykladniczej", "7. Koniec"]

# The questions of entry 1, one before each read.
DO_MIEJSCA, RZECZYWISTA, UROJONA = "Podaj miejsce do wpisania", "Podaj czesc rzeczywista", "Podaj czesc urojona"

# The slot questions of each entry, in the order asked (entry 1 asks for its parts after).
PYTANIA = {
    1: [DO_MIEJSCA],
    2: ["Ktora liczbe dodac:", "Do ktorej liczby dodac:", "Gdzie zapisac wynik:"],
    3: ["Od ktorej liczby odjac:", "Ktora liczbe odjac:", "Gdzie zapisac wynik:"],
    4: ["Ktora liczbe pomnozyc:", "Przez ktora liczbe pomnozyc:", "Gdzie zapisac wynik:"],
    5: ["Ktora liczbe podzielic:", "Przez ktora liczbe podzielic:", "Gdzie zapisac wynik:"],
    6: ["Ktora liczbe wypisac:"],
}

BLAD, ZLY_NUMER, NIE_LICZBA = "Blad", "Blad: numer miejsca musi byc od 0 do 9", "Blad: to nie jest liczba"
ZA_DUZA, PRZEZ_ZERO = "Blad: liczba jest za duza", "Blad: dzielenie przez zero"
BLAD_WYJSCIA = "Blad: nie mozna pisac na standardowe wyjscie"  # on standard error
