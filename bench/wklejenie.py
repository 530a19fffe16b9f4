#!/usr/bin/env python3
"""The paste benchmark: 2,000 lines (500 entries of entry 1) written at once into a
pseudo-terminal where the line editor reads them, against the same lines through a
pipe. Each run starts the calculator, waits for its first menu, then writes the whole
block and times until the last table and the menu after it have been read. Run by
bench/wklejenie.sh, which builds what it needs; run on purpose, never as a test.

    wklejenie.py BUILD_DIR [RUNS]

The pipe is taken twice: with the output going to the same pseudo-terminal, which
leaves the editor's own cost, and with the output through a pipe too. The same paste
is also timed with TERM=dumb, where the terminal's own line discipline reads and
echoes, and the program's output alone is copied through a pseudo-terminal: the floor
of every run whose output goes to a terminal. Last, it counts what the program wrote
to the terminal and how many times it drew a line (ESC [ K), which pasting must not
make grow with the keys.
"""
import os
import random
import select
import statistics
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import pseudoterminal  # noqa: E402

BUILD = sys.argv[1]
ZESPOLONE = os.path.join(BUILD, "zespolone")
PRZEBIEGI = int(sys.argv[2]) if len(sys.argv) > 2 else 21

MENU = (b"1. Wprowadzanie liczb\n2. Dodawanie liczb\n3. Odejmowanie liczb\n4. Mnozenie liczb\n"
        b"5. Dzielenie liczb\n6. Wynik w postaci wykladniczej\n7. Koniec\n")


def wpisy(n, ziarno=20261217):
    """n entries of entry 1, four lines each: the choice, a slot, a real and an imaginary
    part such as people type them, some with a decimal comma."""
    los = random.Random(ziarno)
    liczba = lambda: los.choice([str(los.randint(-99, 99)), "%.3f" % los.uniform(-1000, 1000),
                                 ("%.2f" % los.uniform(-10, 10)).replace(".", ",")])
    wiersze = []
    for _ in range(n):
        wiersze += ["1", str(los.randint(0, 9)), liczba(), liczba()]
    return "".join(w + "\n" for w in wiersze).encode()


def przez_potok(wejscie):
    """Prints the whole pipe run's output, which ends with the last table and the menu."""
    return subprocess.run([ZESPOLONE], input=wejscie, stdout=subprocess.PIPE, check=True).stdout


def przebieg(wejscie, koniec_wyjscia, tryb):
    """One run: seconds from writing the block to reading the last table and menu, and
    everything the program wrote after its first menu. tryb: "pipe" (both standard
    streams pipes), "pipe to terminal" (input a pipe, output a pseudo-terminal), "editor"
    (both the pseudo-terminal, TERM=xterm), "dumb" (the same with TERM=dumb)."""
    if tryb == "pipe":
        proces = subprocess.Popen([ZESPOLONE], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        czytaj, pisz = proces.stdout.fileno(), proces.stdin.fileno()
    else:
        glowny, podlegly = pseudoterminal.otworz(80, 40)
        wejscie_programu = subprocess.PIPE if tryb == "pipe to terminal" else podlegly
        proces = pseudoterminal.uruchom([ZESPOLONE], podlegly, wejscie=wejscie_programu, sterujacy=False,
                                        env=dict(os.environ, TERM="dumb" if tryb == "dumb" else "xterm"))
        os.close(podlegly)
        czytaj = glowny
        pisz = proces.stdin.fileno() if proces.stdin else glowny
        koniec_wyjscia = koniec_wyjscia.replace(b"\n", b"\r\n")
    wyjscie = bytearray()
    pierwsze_menu = MENU if tryb == "pipe" else MENU.replace(b"\n", b"\r\n")
    while not wyjscie.endswith(pierwsze_menu):
        wyjscie += os.read(czytaj, 65536)
    wyjscie.clear()
    do_napisania = memoryview(wejscie)
    poczatek = time.perf_counter()
    while True:
        czytelne, zapisywalne, _ = select.select([czytaj], [pisz] if do_napisania else [], [], 30)
        if not czytelne and not zapisywalne:
            raise SystemExit("no output for 30 s: the run is stuck")
        if zapisywalne:
            do_napisania = do_napisania[os.write(pisz, do_napisania):]
        if czytelne:
            wyjscie += os.read(czytaj, 65536)
            if not do_napisania and wyjscie.endswith(koniec_wyjscia):
                break
    czas = time.perf_counter() - poczatek
    os.write(pisz, b"7\n")
    if proces.stdin:
        proces.stdin.close()
    if proces.wait(timeout=30) != 0:
        raise SystemExit("the calculator did not end with status 0")
    if tryb != "pipe":
        os.close(czytaj)
    return czas, bytes(wyjscie)


def kopia_przez_terminal(wyjscie):
    """Seconds to copy the program's output alone through a pseudo-terminal, as the
    terminal turns each line end into CR-LF: the floor of any run whose output goes to
    a terminal. The copy is made by a child that has read the bytes before it is timed."""
    glowny, podlegly = pseudoterminal.otworz()
    ustawienia = termios.tcgetattr(podlegly)
    ustawienia[3] &= ~termios.ECHO
    termios.tcsetattr(podlegly, termios.TCSANOW, ustawienia)
    kopia = ("import os, sys\n"
             "dane = open(sys.argv[1], 'rb').read()\n"
             "os.write(1, b'+')\n"
             "os.read(0, 1)\n"
             "while dane:\n"
             "    dane = dane[os.write(1, dane):]\n")
    plik = os.path.join(BUILD, "bench", "wklejenie-wyjscie.txt")
    os.makedirs(os.path.dirname(plik), exist_ok=True)
    with open(plik, "wb") as f:
        f.write(wyjscie)
    proces = pseudoterminal.uruchom([sys.executable, "-c", kopia, plik], podlegly, sterujacy=False)
    os.close(podlegly)
    while os.read(glowny, 1) != b"+":
        pass
    oczekiwane = len(wyjscie) + wyjscie.count(b"\n")
    przeczytane = 0
    poczatek = time.perf_counter()
    os.write(glowny, b"\n")  # canonical mode hands it over at its line end
    while przeczytane < oczekiwane:
        przeczytane += len(os.read(glowny, 65536))
    czas = time.perf_counter() - poczatek
    proces.wait(timeout=30)
    os.close(glowny)
    return czas


def main():
    wejscie = wpisy(500)
    wzor = przez_potok(wejscie)
    # The last table and the menu: what the program writes after the last line is read.
    koniec_wyjscia = wzor[wzor.rindex(b"Podaj czesc urojona\n") + len(b"Podaj czesc urojona\n"):]
    print(f"input: {len(wejscie.splitlines())} lines, {len(wejscie)} bytes; through a pipe the program "
          f"writes {len(wzor)} bytes")

    tryby = {"pipe": "through pipes, input and output",
             "pipe to terminal": "input through a pipe, output to the terminal",
             "editor": "pasted at the terminal, TERM=xterm: the editor reads",
             "dumb": "pasted at the terminal, TERM=dumb: the terminal's line discipline reads"}
    czasy = {tryb: [] for tryb in tryby}
    ilorazy = {"pipe to terminal": [], "pipe": [], "floor": []}
    # What the program writes after its first menu, the part every run times.
    po_menu = wzor[wzor.index(MENU) + len(MENU):]
    czasy["floor"] = []
    for _ in range(PRZEBIEGI):
        czasy["floor"].append(kopia_przez_terminal(po_menu))
        for tryb in tryby:  # in turn, so that a change of the machine's load touches all alike
            czas, wyjscie = przebieg(wejscie, koniec_wyjscia, tryb)
            czasy[tryb].append(czas)
            if wyjscie.count(b"Podaj czesc urojona") != 500:
                raise SystemExit(f"{tryb}: not every pasted line was used")
            if tryb == "editor":
                wyjscie_edytora = wyjscie
        for wzgledem in ilorazy:
            ilorazy[wzgledem].append(czasy["editor"][-1] / czasy[wzgledem][-1])

    tryby["floor"] = f"the floor: those {len(po_menu)} bytes copied through the terminal alone"
    for tryb, opis in tryby.items():
        print(f"{opis}: median {statistics.median(czasy[tryb]) * 1000:.1f} ms "
              f"(min {min(czasy[tryb]) * 1000:.1f}, max {max(czasy[tryb]) * 1000:.1f}) over {PRZEBIEGI} runs")
    for wzgledem, wartosci in ilorazy.items():
        print(f"editor / {wzgledem}, run by run: median {statistics.median(wartosci):.2f} "
              f"(min {min(wartosci):.2f}, max {max(wartosci):.2f})")
    rysowania = wyjscie_edytora.count(b"\x1b[K")
    print(f"the editor's last run wrote {len(wyjscie_edytora)} bytes to the terminal and drew a line "
          f"{rysowania} times")


if __name__ == "__main__":
    main()
