#!/usr/bin/env python3
"""The tests' way of running a Windows program under Wine (tests/pod_wine.py): which
failed runs it runs again and how often, and, under Wine, where Wine's heap then lies.

    pod_wine_test.py                     # the rules, on runs ended as Wine and the program end them
    pod_wine_test.py --wine PROGRAM.exe  # and the heap of Wine running the program

The ends of runs below are the ones seen under Wine: its start-up finding its heap on the
shared user data, ld.so finding its lists broken as Wine's process ends, the program's own
status 1 when it cannot write, and a crash of a Windows program.
"""
import subprocess
import sys

import pod_wine

POCZATEK_WINE = (1, "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018\n")
KONIEC_WINE = (127, "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion "
                    "`ns != LM_ID_BASE || i == nloaded' failed!\n")
# Here with Wine's complaint about the explorer it could not start, as when PAUSE runs.
BLAD_PROGRAMU = (1, "0044:err:winediag:nodrv_CreateWindow L\"The explorer process failed to start.\"\n"
                    "Blad: nie mozna pisac na standardowe wyjscie\r\n")
AWARIA_PROGRAMU = (5, "wine: Unhandled page fault on write access to 0000000000000000 at address "
                      "0000000140001542 (thread 0070), starting debugger...\n"
                      "029c:err:winediag:nodrv_CreateWindow Application tried to create a window, "
                      "but no driver could be loaded.\n")
BEZ_SLOWA = (1, "")
UDANY = (0, "")


def ponawiane(konce, pod):
    """Runs ponawiaj on runs that end one after another as konce says (the last one over
    and over), under Wine or not; returns how many runs it made, the last one's status,
    and how many it reported as retried."""
    zrobione = []

    def raz():
        status, bledy = konce[min(len(zrobione), len(konce) - 1)]
        zrobione.append(status)
        return status, bledy, None
    status, _, _, ponowione = pod_wine.ponawiaj(raz, pod)
    return len(zrobione), status, len(ponowione)


P = pod_wine.PROBY
ZASADY = [
    # (what, the runs' ends, under Wine, expected: runs made, last status, runs reported)
    ("a start-up failure of Wine's is run again, and reported", [POCZATEK_WINE, UDANY], True, (2, 0, 1)),
    ("ld.so's at the end of Wine's process too", [KONIEC_WINE, UDANY], True, (2, 0, 1)),
    ("a failure of Wine's every time stops at the bound, as a failure", [POCZATEK_WINE], True, (P, 1, P - 1)),
    ("the program's own status 1 is not run again", [BLAD_PROGRAMU, UDANY], True, (1, 1, 0)),
    ("nor a crash of the program", [AWARIA_PROGRAMU, UDANY], True, (1, 5, 0)),
    ("nor status 1 with nothing said", [BEZ_SLOWA, UDANY], True, (1, 1, 0)),
    ("nor ld.so's words with another status", [(1, KONIEC_WINE[1]), UDANY], True, (1, 1, 0)),
    ("nor Wine's words with status 127", [(127, POCZATEK_WINE[1]), UDANY], True, (1, 127, 0)),
    ("nor anything but under Wine", [POCZATEK_WINE, UDANY], False, (1, 1, 0)),
    ("a run that succeeds is run once", [UDANY], True, (1, 0, 0)),
]


def sterta_wine(program):
    """Where the heap of Wine running the program begins, as an offset from the end of
    Wine's loader, read while the program waits for input."""
    proces = subprocess.Popen(pod_wine.polecenie(program), stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        proces.stdout.read(1)  # the first row: Wine has started, and the program waits
        # setarch, the wine script and Wine's loader each exec the next: one process id.
        with open(f"/proc/{proces.pid}/maps") as mapy:
            obszary = [linia.split() for linia in mapy]
    finally:
        proces.kill()
        proces.wait()
    koniec_ladowacza = max(int(o[0].split("-")[1], 16) for o in obszary if o[-1].endswith("/wine64"))
    sterta = min(int(o[0].split("-")[0], 16) for o in obszary if o[-1] == "[heap]")
    return sterta - koniec_ladowacza


def main():
    nieudane = 0
    for co, konce, pod, oczekiwane in ZASADY:
        wynik = ponawiane(konce, pod)
        if wynik != oczekiwane:
            nieudane += 1
            print(f"FAIL {co}: runs, last status, retries reported {wynik}, expected {oczekiwane}")
    sprawdzen = len(ZASADY)
    if sys.argv[1:2] == ["--wine"]:
        # With addresses randomized the heap begins anywhere in the 1 GiB above the loader,
        # the shared user data's page among them; the same offset three times is no chance.
        odstepy = [sterta_wine(sys.argv[2]) for _ in range(3)]
        sprawdzen += 1
        if odstepy != [0] * 3:
            nieudane += 1
            print(f"FAIL Wine's heap begins {[hex(o) for o in odstepy]} after its loader, not right after it")
    print(f"{sprawdzen - nieudane} passed, {nieudane} failed")
    return 1 if nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
