#!/usr/bin/env python3
"""The calculator driven by a script through a pipe: how fast, how many instructions a
turn, how much memory, and how long until the first menu. Run by bench/potok.sh, which
builds what it needs; run on purpose, never as a test.

    potok.py BUILD_DIR
"""
import os
import random
import re
import statistics
import subprocess
import sys
import time

BUILD = sys.argv[1]
ZESPOLONE = os.path.join(BUILD, "zespolone")
ZWYKLY = os.path.join(BUILD, "zespolone_zwykly")
MENU_C = os.path.join(BUILD, "bench", "menu")
MENU_C_STATYCZNY = os.path.join(BUILD, "bench", "menu-static")
KATALOG = os.path.join(BUILD, "bench")


def tury(n, wpisy, ziarno=20261215):
    """The first n turns of one deterministic session: entries 1 to 6 (wpisy "1-6") or
    1 to 3 only ("1-3"), bad choices, several turns typed ahead on one line now and then."""
    los = random.Random(ziarno)
    liczba = lambda: los.choice([str(los.randint(-99, 99)), "%.3f" % los.uniform(-1000, 1000), "0.5", "-2"])
    miejsce = lambda: str(los.randint(0, 9))
    dwuargumentowe = "2345" if wpisy == "1-6" else "23"
    linia = []
    for _ in range(n):
        r = los.random()
        if r < 0.25:
            tura = ["1", miejsce(), liczba(), liczba()]
        elif r < 0.95:
            tura = [los.choice(dwuargumentowe), miejsce(), miejsce(), miejsce()] \
                if r < 0.85 or wpisy == "1-3" else ["6", miejsce()]
        else:
            tura = [los.choice(["0", "8", "-1"])]
        linia += tura
        if los.random() < 0.7:  # otherwise the next turn is typed ahead on the same line
            yield " ".join(linia) + "\n"
            linia = []
    if linia:
        yield " ".join(linia) + "\n"


def sesja(n, wpisy="1-6"):
    """A file with a session of n turns (see tury), ending with entry 7."""
    sciezka = os.path.join(KATALOG, f"sesja-{wpisy}-{n}.txt")
    if not os.path.exists(sciezka):
        with open(sciezka, "w") as plik:
            plik.writelines(tury(n, wpisy))
            plik.write("7\n")
    return sciezka


def dluga_liczba(nazwa, poczatek, powtorzenie, koniec):
    """A file entering into slot 0 one real part written as poczatek, then a digit
    repeated (powtorzenie = (digit, count)), then koniec; the imaginary part is 0."""
    sciezka = os.path.join(KATALOG, f"liczba-{nazwa}.txt")
    if not os.path.exists(sciezka):
        cyfra, ile = powtorzenie
        with open(sciezka, "w") as plik:
            plik.write("1 0 " + poczatek)
            for _ in range(ile // 1_000_000):
                plik.write(cyfra * 1_000_000)
            plik.write(cyfra * (ile % 1_000_000) + koniec + " 0\n7\n")
    return sciezka


def czas(polecenie):
    """Wall seconds of one shell pipeline."""
    poczatek = time.perf_counter()
    subprocess.run(["sh", "-c", polecenie], check=True)
    return time.perf_counter() - poczatek


def mediana_i_rozrzut(wartosci):
    return statistics.median(wartosci), min(wartosci), max(wartosci)


def szczyt_pamieci_kib(program, wejscie):
    """Peak resident memory of one run, from /usr/bin/time -v."""
    with open(wejscie) as stdin, open(os.devnull, "w") as stdout:
        wynik = subprocess.run(["/usr/bin/time", "-v", program], stdin=stdin, stdout=stdout,
                               stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", wynik.stderr).group(1))


def instrukcje(program, wejscie):
    """Instructions of one run, counted by callgrind."""
    with open(wejscie) as stdin, open(os.devnull, "w") as stdout:
        wynik = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program],
                               stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", wynik.stderr).group(1).replace(",", ""))


def linkowanie(program):
    """How a program is linked, as ldd tells."""
    wynik = subprocess.run(["ldd", program], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if "not a dynamic executable" in wynik.stdout:
        return "static"
    biblioteki = re.findall(r"^\s*(lib[\w+.-]+?)\.so", wynik.stdout, re.M)
    return "dynamic: " + ", ".join(biblioteki)


def przez_potok(wejscie, wyjscie, n):
    """Runs the calculator on a session of n turns through a pipe, 9 times, beside cat
    writing the same output through the same kind of pipe; prints the figures."""
    nasz, podloga, ilorazy = [], [], []
    for _ in range(9):
        a = czas(f"{ZESPOLONE} < {wejscie} | cat > /dev/null")
        b = czas(f"cat {wyjscie} | cat > /dev/null")
        nasz.append(a), podloga.append(b), ilorazy.append(a / b)
    m, lo, hi = mediana_i_rozrzut(nasz)
    print(f"calculator through a pipe: median {m:.3f} s (min {lo:.3f}, max {hi:.3f}) over 9 runs, "
          f"{n / m:,.0f} turns/s")
    m, lo, hi = mediana_i_rozrzut(podloga)
    print(f"floor, cat through the same pipe: median {m:.3f} s (min {lo:.3f}, max {hi:.3f})")
    m, lo, hi = mediana_i_rozrzut(ilorazy)
    print(f"ratio to the floor: median {m:.2f} (min {lo:.2f}, max {hi:.2f}), pair by pair")


def instrukcje_na_ture(wpisy):
    """Instructions per turn: the difference of two session lengths, so start-up does not count."""
    krotka, dluga = 10_000, 20_000
    roznica = instrukcje(ZESPOLONE, sesja(dluga, wpisy)) - instrukcje(ZESPOLONE, sesja(krotka, wpisy))
    print(f"instructions per turn (callgrind, {dluga} minus {krotka} turns): {roznica / (dluga - krotka):,.0f}")


def main():
    os.makedirs(KATALOG, exist_ok=True)
    n = 100_000
    wejscie = sesja(n)
    wyjscie = os.path.join(KATALOG, f"wyjscie-{n}.txt")
    subprocess.run(["sh", "-c", f"{ZESPOLONE} < {wejscie} > {wyjscie}"], check=True)
    subprocess.run(["sh", "-c", f"{ZWYKLY} < {wejscie} > {wyjscie}.zwykly"], check=True)
    if open(wyjscie, "rb").read() != open(wyjscie + ".zwykly", "rb").read():
        sys.exit("the baseline wrote other output than the calculator: no comparison")
    rozmiar = os.path.getsize(wyjscie)
    print(f"session: {n} turns, {os.path.getsize(wejscie)} bytes in, {rozmiar} bytes out")
    przez_potok(wejscie, wyjscie, n)

    # The plain way: std::endl after every line, std::cin tied to std::cout.
    zwykly, ilorazy = [], []
    for _ in range(3):
        z = czas(f"{ZWYKLY} < {wejscie} | cat > /dev/null")
        a = czas(f"{ZESPOLONE} < {wejscie} | cat > /dev/null")
        zwykly.append(z), ilorazy.append(z / a)
    m, lo, hi = mediana_i_rozrzut(zwykly)
    print(f"plain way through a pipe: median {m:.3f} s (min {lo:.3f}, max {hi:.3f}) over 3 runs")
    m, lo, hi = mediana_i_rozrzut(ilorazy)
    print(f"speed-up over the plain way: median {m:.1f}x (min {lo:.1f}, max {hi:.1f}), pair by pair")

    instrukcje_na_ture("1-6")

    # Entries 1 to 3 and bad choices only: the dialogue's own cost, the arithmetic's aside.
    wejscie = sesja(n, "1-3")
    wyjscie = os.path.join(KATALOG, f"wyjscie-1-3-{n}.txt")
    subprocess.run(["sh", "-c", f"{ZESPOLONE} < {wejscie} > {wyjscie}"], check=True)
    print(f"session of entries 1 to 3 and bad choices: {n} turns, {os.path.getsize(wejscie)} bytes in, "
          f"{os.path.getsize(wyjscie)} bytes out")
    przez_potok(wejscie, wyjscie, n)
    instrukcje_na_ture("1-3")

    # Peak memory: it must not grow with the length of the session. What is resident
    # varies a little from run to run, so the largest of three runs counts.
    for turns in (1_000, n, 1_000_000):
        szczyty = [szczyt_pamieci_kib(ZESPOLONE, sesja(turns)) for _ in range(3)]
        print(f"peak resident memory at {turns:>9,} turns: {max(szczyty)} KiB (largest of 3 runs; "
              f"smallest {min(szczyty)} KiB)")

    # One huge number instead: memory must not grow with its length either.
    for opis, plik, oczekiwany in (
            ("a part of 200 million digits", dluga_liczba("200m", "0.", ("3", 200_000_000), ""), "  0.333"),
            ("0. + 100 million zeros + 1e100000005", dluga_liczba("100m", "0.", ("0", 100_000_000), "1e100000005"),
             "10000.000")):
        szczyty = [szczyt_pamieci_kib(ZESPOLONE, plik) for _ in range(3)]
        with open(plik) as stdin:
            wynik = subprocess.run([ZESPOLONE], stdin=stdin, stdout=subprocess.PIPE, text=True, check=True)
        wiersz = wynik.stdout.split("Podaj czesc urojona\n")[1].splitlines()[0]
        print(f"peak resident memory reading {opis}: {max(szczyty)} KiB (largest of 3 runs; smallest "
              f"{min(szczyty)} KiB); slot 0 then reads {wiersz!r}"
              + ("" if wiersz.startswith(oczekiwany) else f", NOT {oczekiwany!r}..."))

    # Start-up to the first menu: input ends at once, so the run is the first screen.
    for nazwa, program in (("calculator", ZESPOLONE), ("C program printing the same", MENU_C),
                           ("the same C program", MENU_C_STATYCZNY)):
        czasy = []
        for _ in range(200):
            poczatek = time.perf_counter()
            subprocess.run([program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
            czasy.append(time.perf_counter() - poczatek)
        m, lo, hi = mediana_i_rozrzut(czasy)
        print(f"start-up to the first menu, {nazwa} ({linkowanie(program)}): "
              f"median {m * 1000:.2f} ms (min {lo * 1000:.2f}, max {hi * 1000:.2f}) over 200 runs")


if __name__ == "__main__":
    main()
