#!/usr/bin/env python3
"""Thousands of generated sessions, from a fixed seed, through the real calculator:
well-formed turns mixed with junk tokens, bad slot numbers, huge and tiny numbers,
CR-LF line ends, and input cut off at a random byte. For every session:

- it ends by itself, with exit status 0;
- it writes exactly what the independent model of the dialogue (model_dialogu.py) says,
  line by line: every prompt and message, and every value of every table.

    losowe_dialogi.py PROGRAM [SESSIONS]            # 3000 sessions by default
    losowe_dialogi.py --wine PROGRAM.exe [SESSIONS]  # the Windows build: 600 by default
    losowe_dialogi.py ... --czesc K/N                # part K of N of those sessions

The parts, which CTest runs side by side, split the same sessions: part K runs those
numbered from K * SESSIONS / N up to the next part's first.

Under Wine a run costs about 0.07 s to start, and 0.16 s when entry 7 starts the
command interpreter, so the Windows build gets the first 600 of the same sessions. Its
line ends are CR-LF, a session that reaches entry 7 ends with the command interpreter's
PAUSE prompt, in its own words, and its input, read in the console's text mode, ends at
the first Ctrl-Z.

A session that ends with another status than 0 is reported with its standard error
(where Wine's error channel is on, as WINEDEBUG=-all,err+all turns it on, that names a
failure of Wine's own) and with the outcome of running it once more at once. One that
Wine itself failed is run again first, a bounded number of times (tests/pod_wine.py),
and each such run is reported as RETRIED.
"""
import concurrent.futures
import os
import random
import subprocess
import sys

import model_dialogu
import pod_wine

CZESCI = ["0", "1", "-1", "2.5", "-3.75", "3,5", "-0,25e2", ",5", "3,", "1e308", "-1e308", "1.7976931348623157e308", "1e-400",
          "4e-320", "1e400", "-1e400", "134217729", "0.1", "+5", "-0", "1e-310", "12345.678"]
SMIECI = ["abc", "-", "+", ".", ",", "1e", "3e+", "inf", "nan", "0x5", "1.5.3", "\x00", "\x1a", "\xff",
          "99999999999", "--1", "e5", ";", "\t", "1,2,3", "3,5+4j", "3x", "1e5e3", "7x"]


def token(los, rodzaj):
    """One token: mostly what the question asks for, sometimes anything at all."""
    r = los.random()
    if r < 0.08:
        return los.choice(SMIECI)
    if rodzaj == "miejsce":
        return str(los.randint(0, 9)) if r < 0.9 else los.choice(["10", "-1", "99999999999", "3.5"])
    return los.choice(CZESCI) if r < 0.9 else repr(los.uniform(-1e6, 1e6))


def sesja(los):
    """A generated input: turns, each on a line or typed ahead, maybe cut off."""
    linie = []
    for _ in range(los.randint(1, 25)):
        wybor = los.choice([1, 1, 2, 3, 4, 5, 5, 6, 0, 8, -1, 99999999999])
        pytania = {1: ["miejsce", "czesc", "czesc"], 2: ["miejsce"] * 3, 3: ["miejsce"] * 3,
                   4: ["miejsce"] * 3, 5: ["miejsce"] * 3, 6: ["miejsce"]}.get(wybor, [])
        tokeny = [str(wybor) if los.random() > 0.05 else los.choice(SMIECI)]
        tokeny += [token(los, p) for p in pytania]
        linie.append(" ".join(tokeny))
    if los.random() < 0.5:
        linie.append("7")
    koniec_linii = "\r\n" if los.random() < 0.3 else "\n"
    tekst = koniec_linii.join(linie) + koniec_linii
    if los.random() < 0.4:
        tekst = tekst[:los.randint(0, len(tekst))]
    return tekst


def sprawdz(wejscie, wyjscie, wine):
    """Checks one session's output against the model; returns what is wrong, or None."""
    if wine:  # the console's text mode: Ctrl-Z ends the input
        wejscie = wejscie.split("\x1a")[0]
    linie, koniec = model_dialogu.dialog(wejscie)
    return model_dialogu.porownaj(linie, koniec, wyjscie)


def zacheta_pauzy():
    """What PAUSE writes under Wine, asked of the command interpreter itself."""
    def raz():
        proces = subprocess.run(pod_wine.polecenie("cmd", "/c", "pause"), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return proces.returncode, proces.stderr.decode("latin-1"), proces.stdout
    status, bledy, wyjscie, ponowione = pod_wine.ponawiaj(raz)
    pod_wine.zglos_ponowienia("PAUSE", ponowione)
    if status != 0:
        sys.exit("PAUSE under Wine: " + pod_wine.opis_statusu(status, bledy))
    return wyjscie.decode("latin-1").replace("\r\n", "\n")


def po_windowsowemu(wyjscie, zacheta):
    """The Windows build's output with LF line ends and without PAUSE's prompt at its end."""
    wyjscie = wyjscie.replace("\r\n", "\n")
    return wyjscie[:-len(zacheta)] if zacheta and wyjscie.endswith(zacheta) else wyjscie


def uruchom(polecenie, wejscie):
    """Runs one session; returns its exit status (None if it did not end once input had
    ended), standard error and output."""
    try:
        proces = subprocess.run(polecenie, input=wejscie.encode("latin-1"),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    except subprocess.TimeoutExpired:
        return None, "", b""
    return proces.returncode, proces.stderr.decode("latin-1"), proces.stdout


def przebieg(polecenie, wejscie, zacheta):
    """Runs one session, again where Wine itself failed; returns what is wrong with it,
    or None, and what Wine said of each run retried."""
    status, bledy, wyjscie, ponowione = pod_wine.ponawiaj(lambda: uruchom(polecenie, wejscie),
                                                          zacheta is not None)
    if status is None:
        return "did not end once input had ended", ponowione
    if status != 0:
        # Once more at once: a failure that does not come back is one of timing or of
        # chance, not of the program's arithmetic; the session fails either way.
        ponownie, bledy_ponownie, _ = uruchom(polecenie, wejscie)
        ponownie = ("it did not end" if ponownie is None else "exit status 0" if ponownie == 0
                    else pod_wine.opis_statusu(ponownie, bledy_ponownie))
        return (f"{pod_wine.opis_statusu(status, bledy)}\n  after {len(wyjscie)} bytes of output; "
                f"run again at once: {ponownie}"), ponowione
    try:
        wyjscie = wyjscie.decode("ascii")
    except UnicodeDecodeError:
        return "wrote bytes outside plain ASCII", ponowione
    if zacheta is not None:
        return sprawdz(wejscie, po_windowsowemu(wyjscie, zacheta), True), ponowione
    return sprawdz(wejscie, wyjscie, False), ponowione


def czesc(argumenty):
    """Takes --czesc K/N out of the arguments; returns (K, N), (0, 1) where it is not there."""
    if "--czesc" not in argumenty:
        return 0, 1
    i = argumenty.index("--czesc")
    k, n = map(int, argumenty[i + 1].split("/"))
    if not 0 <= k < n:
        sys.exit(f"--czesc {argumenty[i + 1]}: K/N with 0 <= K < N")
    del argumenty[i:i + 2]
    return k, n


def main():
    argumenty = sys.argv[1:]
    k, n = czesc(argumenty)
    wine = argumenty[0] == "--wine"
    argumenty = argumenty[1:] if wine else argumenty
    polecenie = pod_wine.polecenie(argumenty[0]) if wine else [argumenty[0]]
    sesji = int(argumenty[1]) if len(argumenty) > 1 else 600 if wine else 3000
    zacheta = zacheta_pauzy() if wine else None
    los = random.Random(20261215)
    wejscia = [sesja(los) for _ in range(sesji)]  # all of them, so that each is the same in every part
    numery = range(k * sesji // n, (k + 1) * sesji // n)
    if not numery:
        sys.exit(f"part {k} of {n} of {sesji} sessions has none")
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pula:
        wyniki = dict(zip(numery, pula.map(lambda i: przebieg(polecenie, wejscia[i], zacheta), numery)))
    for i, (_, ponowione) in wyniki.items():
        pod_wine.zglos_ponowienia(f"session {i}", ponowione)
    nieudane = [(i, p) for i, (p, _) in wyniki.items() if p]
    for i, problem in nieudane[:5]:
        print(f"FAIL session {i}: {problem}\n  input: {wejscia[i]!r}")
    ponowionych = sum(1 for _, ponowione in wyniki.values() if ponowione)
    if ponowionych:
        print(f"{ponowionych} of the sessions run again after a failure of Wine's own (RETRIED above)")
    print(f"sessions {numery.start} to {numery.stop - 1}: {len(numery) - len(nieudane)} passed, {len(nieudane)} failed")
    return 1 if nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
