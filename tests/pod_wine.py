"""How the tests run a Windows program under Wine, and how they tell a failure of Wine
from a failure of the program.

Debian's 64-bit Wine 8 has no preloader: nothing holds Windows' fixed addresses before
Linux places the loader's heap, at random, anywhere in the 1 GiB above the loader at
0x7d000000 (measured on kernel 6.18). About one start in several thousand the heap lies
on the page of the shared user data, 0x7ffe0000; Wine then ends with status 1 before
the program runs, and says why only on its error channel ("failed to map the shared
user data: c0000018"). setarch -R turns address randomization off for Wine and for
every process it starts, so the heap begins right after the loader, every time.

Rarer still, Linux's loader finds its own lists broken as Wine's process ends, after
the program has written all it had to ("Inconsistency detected by ld.so", status 127).
No setting of ours is known to prevent that, so a run that Wine itself failed, by its
own words on standard error, is run again, a bounded number of times, and every such
run is reported. A run that the program got wrong fails as before.
"""
import re

WINE = ["setarch", "-R", "wine"]

PROBY = 3  # runs of one thing at most: Wine's own failures come once in thousands of runs

# How Wine's own failures end a run: by exit status, and by Wine's own words on standard
# error. Its start-up ends with status 1 and says why on its error channel ("err:virtual:
# ...", with a thread id before it once the thread has one) or as a lost link to the wine
# server; Linux's loader under Wine ends with status 127 when it finds its lists broken.
# A crash of the program ends otherwise (status 5 for a page fault, with "wine: Unhandled
# page fault..." and Wine's complaints about the window it could not open for it).
WLASNE_BLEDY_WINE = {1: re.compile(r"(?:[0-9a-f]+:)*err:|wine client error"),
                     127: re.compile(r"Inconsistency detected by ld\.so")}

# The one message with which the program itself ends with status 1.
BLAD_WYJSCIA_PROGRAMU = "Blad: nie mozna pisac na standardowe wyjscie"


def polecenie(program, *argumenty):
    """The command that runs a Windows program, or one of Wine's own such as cmd, under Wine."""
    return [*WINE, program, *argumenty]


def blad_wine(status, bledy):
    """Wine's own words on the standard error of a run that ended as a failure of Wine's
    ends, the program silent, joined; None for any other run."""
    wzor = WLASNE_BLEDY_WINE.get(status)
    if wzor is None or BLAD_WYJSCIA_PROGRAMU in bledy:
        return None
    linie = [linia for linia in bledy.splitlines() if wzor.match(linia)]
    return "\n    ".join(linie) or None


def opis_statusu(status, bledy):
    """A failed run's exit status and standard error, saying whose failure it was when
    Wine named its own."""
    wine = blad_wine(status, bledy)
    if wine:
        return (f"exit status {status} from Wine, not from the program, which wrote no message "
                f"of its own; Wine says:\n    {wine}")
    return f"exit status {status}, standard error {bledy!r}"


def ponawiaj(raz, wine=True):
    """Calls raz(), one run that returns its exit status, standard error and whatever
    else, again while a run ends in a failure of Wine's own, PROBY runs at most (once
    only when not under Wine). Returns the last run's three values and, for each run
    that was retried, what Wine said."""
    ponowione = []
    while True:
        status, bledy, wynik = raz()
        if not wine or len(ponowione) + 1 == PROBY or not blad_wine(status, bledy):
            return status, bledy, wynik, ponowione
        ponowione.append(opis_statusu(status, bledy))


def zglos_ponowienia(co, ponowione):
    """Prints one line for each run of co retried after a failure of Wine's own."""
    for n, opis in enumerate(ponowione, 1):
        print(f"RETRIED {co}, run {n} of at most {PROBY}: {opis}")
