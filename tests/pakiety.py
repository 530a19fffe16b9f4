#!/usr/bin/env python3
"""The packages and the manual page, checked as a user gets them.

    pakiety.py man BUILD            the page renders without warnings, with every text
                                    of the program whole and in ASCII
    pakiety.py cpack BUILD DIR      empties DIR and has CPack make BUILD's package there
    pakiety.py deb BUILD DIR        the .deb that CPack made in DIR: its fields, its
                                    files, and its program, unpacked with dpkg -x
    pakiety.py lintian BUILD DIR    lintian finds no error in that .deb; prints the rest
    pakiety.py zip BUILD DIR        the .zip in DIR: its files, and its .exe under Wine

BUILD is the CMake build folder the package comes from: it gives the project's
version and its source folder.
"""
import gzip
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

TUTAJ = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(TUTAJ))
import transkrypcje  # noqa: E402  (the program's texts and the sessions)

# The installed program must run this session of the transcripts: the README's own.
SESJA = "sesja z README"
NAZWA = "zespolone"
OPIEKUN = "zespolone maintainers <maintainers@zespolone.example>"


def z_pamieci_podrecznej(build, klucz):
    """The value of one entry of the build folder's CMakeCache.txt."""
    tekst = (pathlib.Path(build) / "CMakeCache.txt").read_text()
    return re.search(rf"^{klucz}:\w+=(.*)$", tekst, re.M).group(1)


def sprawdz(warunek, opis):
    """Counts a failed check and says which; returns the condition."""
    if not warunek:
        sprawdz.nieudane += 1
        print("FAIL", opis)
    return warunek


sprawdz.nieudane = 0


def uruchom(*polecenie, **opcje):
    """Runs a tool to its end; returns its completed process, output as text."""
    return subprocess.run(polecenie, capture_output=True, text=True, timeout=300, **opcje)


def tresc(plik):
    """The bytes of a file, or None where there is no such file."""
    return plik.read_bytes() if plik.is_file() else None


def jeden_pakiet(katalog, wzor):
    """The one file in katalog whose name matches wzor (the version is in it)."""
    pakiety = sorted(pathlib.Path(katalog).glob(wzor))
    if len(pakiety) != 1:
        sys.exit(f"expected one {wzor} in {katalog}, found {[p.name for p in pakiety]}")
    return pakiety[0]


def sesja_transkrypcji(*program):
    """Runs the README's session on the program through the transcripts."""
    wynik = uruchom(sys.executable, str(TUTAJ / "transkrypcje.py"), "--przypadek", SESJA, *program)
    print(wynik.stdout, end="")
    sprawdz(wynik.returncode == 0, f"session {SESJA!r} on {program[-1]}")


def teksty_programu():
    """Every line the program writes on its own: menu, questions and messages."""
    t = transkrypcje
    return [w for blok in (t.MENU, t.WPISZ, t.DODAJ, t.ODEJMIJ, t.POMNOZ, t.PODZIEL, t.WYPISZ,
                           t.BLAD, t.PRZEZ_ZERO, t.ZLY_NUMER, t.NIE_LICZBA, t.ZA_DUZA)
            for w in blok.splitlines()]


def strona_man(build):
    """zespolone.1 renders without warnings, in ASCII, with every text of the program."""
    strona = pathlib.Path(z_pamieci_podrecznej(build, "CMAKE_HOME_DIRECTORY")) / "zespolone.1"
    wersja = z_pamieci_podrecznej(build, "CMAKE_PROJECT_VERSION")
    groff = uruchom("groff", "-man", "-ww", "-z", str(strona))
    sprawdz(groff.returncode == 0 and not groff.stdout + groff.stderr,
            f"groff warns: {groff.stderr.strip()}")
    # A UTF-8 terminal 80 columns wide: a hyphenated word or a typographic dash or quote
    # shows there as a character that is not ASCII, and a broken line splits a text.
    otoczenie = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    man = uruchom("man", "--warnings", "-l", str(strona), env=otoczenie)
    sprawdz(man.returncode == 0 and not man.stderr, f"man warns: {man.stderr.strip()}")
    wiersze = [w.strip() for w in man.stdout.splitlines()]
    for tekst in teksty_programu():
        sprawdz(any(tekst in w for w in wiersze), f"the page lacks, whole on a line: {tekst!r}")
    sprawdz(man.stdout.isascii(), "the rendered page is not plain ASCII: "
            + repr(sorted({z for z in man.stdout if not z.isascii()})))
    sprawdz(f"{NAZWA} {wersja}" in wiersze[-1], f"the page's footer does not say version {wersja}")


def cpack(build, katalog):
    """Makes the build's package afresh in katalog, so that no older one is checked."""
    shutil.rmtree(katalog, ignore_errors=True)
    wynik = uruchom("cpack", "--config", str(pathlib.Path(build) / "CPackConfig.cmake"), "-B", katalog)
    print(wynik.stdout + wynik.stderr, end="")
    sprawdz(wynik.returncode == 0, "cpack")


def pakiet_deb(build, katalog):
    """The .deb's fields and files are right, and its program runs the README's session."""
    wersja = z_pamieci_podrecznej(build, "CMAKE_PROJECT_VERSION")
    zrodla = pathlib.Path(z_pamieci_podrecznej(build, "CMAKE_HOME_DIRECTORY"))
    deb = jeden_pakiet(katalog, f"{NAZWA}_{wersja}_*.deb")
    pola = {"Package": NAZWA, "Version": wersja, "Section": "math", "Maintainer": OPIEKUN}
    for pole, oczekiwane in pola.items():
        jest = uruchom("dpkg-deb", "-f", str(deb), pole).stdout.strip()
        sprawdz(jest == oczekiwane, f"field {pole}: {jest!r}, expected {oczekiwane!r}")
    # The program is linked statically: dpkg-shlibdeps finds nothing to depend on.
    for pole in ("Depends", "Pre-Depends"):
        jest = uruchom("dpkg-deb", "-f", str(deb), pole).stdout.strip()
        sprawdz(jest == "", f"field {pole} should be absent, is {jest!r}")
    opis = uruchom("dpkg-deb", "-f", str(deb), "Description").stdout.splitlines()
    sprawdz(len(opis) > 1 and opis[0].strip(), "a synopsis and a long description")
    # The address names the project alone, in a domain reserved for names that are no
    # one's (RFC 2606), in the package and in its changelog alike.
    sprawdz(re.fullmatch(rf"[^<>]*<[\w.-]+@{NAZWA}\.(example|invalid)>", OPIEKUN),
            f"the maintainer's address is the project's own, under .example or .invalid: {OPIEKUN!r}")
    # The address is no mailbox, and the package must not pose as having one.
    sprawdz("placeholder" in " ".join(opis), "the description says the maintainer address is a placeholder")
    sprawdz(uruchom("dpkg-deb", "-f", str(deb), "Homepage").stdout.strip() == "",
            "no Homepage field: the project has none")

    with tempfile.TemporaryDirectory() as korzen:
        rozpakuj = uruchom("dpkg-deb", "-x", str(deb), korzen)
        sprawdz(rozpakuj.returncode == 0, f"dpkg -x: {rozpakuj.stderr.strip()}")
        korzen = pathlib.Path(korzen)
        doc = korzen / "usr/share/doc" / NAZWA
        program = korzen / "usr/bin" / NAZWA
        if sprawdz(os.access(program, os.X_OK), "usr/bin/zespolone is there, executable"):
            sesja_transkrypcji(str(program))
        strona = tresc(korzen / "usr/share/man/man1/zespolone.1.gz")
        sprawdz(strona and gzip.decompress(strona) == tresc(zrodla / "zespolone.1"),
                "the manual page, compressed, is zespolone.1")
        sprawdz(tresc(doc / "README.md") == tresc(zrodla / "README.md"), "the README")
        sprawdz(tresc(doc / "copyright") == tresc(zrodla / "LICENSE"),
                "the licence as usr/share/doc/zespolone/copyright")
        dziennik = tresc(doc / "changelog.gz")
        dziennik = gzip.decompress(dziennik).decode() if dziennik else ""
        sprawdz(dziennik.startswith(f"{NAZWA} ({wersja}) "),
                f"the changelog's latest entry is for {wersja}: {dziennik[:40]!r}")
        podpisy = re.findall(r"^ -- (.*?)  ", dziennik, re.M)
        sprawdz(podpisy and all(p == OPIEKUN for p in podpisy),
                f"every changelog entry is signed {OPIEKUN!r}: {podpisy}")


def lintian(build, katalog):
    """lintian reports no error in the .deb; its other tags are printed."""
    wersja = z_pamieci_podrecznej(build, "CMAKE_PROJECT_VERSION")
    deb = jeden_pakiet(katalog, f"{NAZWA}_{wersja}_*.deb")
    wynik = uruchom("lintian", "--display-info", "--fail-on", "error", str(deb))
    print(wynik.stdout.rstrip() or "lintian: no tags")
    bledy = [w for w in wynik.stdout.splitlines() if w.startswith("E:")]
    sprawdz(wynik.returncode == 0 and not bledy, f"lintian errors (exit {wynik.returncode})")


def pakiet_zip(build, katalog):
    """The .zip holds the .exe and the two texts, and the .exe runs the README's session."""
    wersja = z_pamieci_podrecznej(build, "CMAKE_PROJECT_VERSION")
    zrodla = pathlib.Path(z_pamieci_podrecznej(build, "CMAKE_HOME_DIRECTORY"))
    archiwum = jeden_pakiet(katalog, f"{NAZWA}-{wersja}-win64.zip")
    folder = f"{NAZWA}-{wersja}-win64/bin/"
    with zipfile.ZipFile(archiwum) as z:
        nazwy = sorted(n for n in z.namelist() if not n.endswith("/"))
    sprawdz(nazwy == [folder + n for n in ("LICENSE.txt", "README.txt", "zespolone.exe")],
            f"the .zip holds the .exe, README.txt and LICENSE.txt: {nazwy}")
    with tempfile.TemporaryDirectory() as korzen:
        rozpakuj = uruchom("unzip", "-q", str(archiwum), "-d", korzen)
        sprawdz(rozpakuj.returncode == 0, f"unzip: {rozpakuj.stderr.strip()}")
        bin_ = pathlib.Path(korzen) / folder
        for txt, zrodlo in (("README.txt", "README.md"), ("LICENSE.txt", "LICENSE")):
            oczekiwany = (zrodla / zrodlo).read_bytes().replace(b"\n", b"\r\n")
            sprawdz(tresc(bin_ / txt) == oczekiwany, f"{txt} is {zrodlo} with CR-LF line ends")
        sesja_transkrypcji("--wine", str(bin_ / "zespolone.exe"))


def main():
    """Runs the checks the first argument names; fails if any of them failed."""
    rodzaj, *argumenty = sys.argv[1:]
    sprawdzenia = {"man": strona_man, "cpack": cpack, "deb": pakiet_deb, "lintian": lintian,
                   "zip": pakiet_zip}
    sprawdzenia[rodzaj](*argumenty)
    print(f"{rodzaj}: {'FAILED' if sprawdz.nieudane else 'all checks passed'}")
    return 1 if sprawdz.nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
