#!/usr/bin/env python3
"""./start.sh as a user first runs it, on a fresh copy of the tree with the real CMake,
Ninja and compiler, and again on the tree it built: its standard output must be the
calculator's bytes alone, so that `./start.sh < in > out` writes what
`build/start/zespolone < in > out` writes. The build's progress goes to standard error,
and a build with nothing to do says nothing at all.

    pierwszy_start.py SOURCES    # the repository's top

The session is the README's, from the transcripts, whose bytes it must write.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

TUTAJ = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(TUTAJ))
import transkrypcje  # noqa: E402  (the README's session and its bytes)

SESJA = "sesja z README"
WEJSCIE, OCZEKIWANE = next((p[1], p[2]) for p in transkrypcje.PRZYPADKI if p[0] == SESJA)


def uruchom(polecenie, katalog):
    """Runs a command on the session's input; returns its status, output and standard error."""
    proces = subprocess.run(polecenie, cwd=katalog, input=WEJSCIE.encode(), capture_output=True, timeout=240)
    return proces.returncode, proces.stdout.decode("latin-1"), proces.stderr.decode("latin-1")


def main():
    zrodla = pathlib.Path(sys.argv[1]).resolve()
    nieudane = 0

    def zglos(nazwa, problem):
        nonlocal nieudane
        nieudane += bool(problem)
        print(f"{'FAIL' if problem else 'ok  '} {nazwa}" + (f": {problem}" if problem else ""))

    with tempfile.TemporaryDirectory() as tmp:
        kopia = pathlib.Path(tmp) / "zespolone"
        # The tree as a user has it: without the builds already made in it.
        shutil.copytree(zrodla, kopia, symlinks=True,
                        ignore=lambda katalog, _: ["build", ".git"] if pathlib.Path(katalog) == zrodla else [])
        program = kopia / "build/start/zespolone"
        # (case, what is done to the tree first, what standard error must show)
        przypadki = [
            # A fresh tree: configured and built, the build's lines on standard error.
            ("a fresh tree", None, "Linking CXX executable zespolone"),
            # Built: nothing to build, and not a word said.
            ("a built tree", None, ""),
            # A CMakeLists.txt changed: Ninja runs CMake again, whose lines go to standard error too.
            ("CMakeLists.txt touched", lambda: (kopia / "CMakeLists.txt").touch(), "-- Build files have been written"),
        ]
        for nazwa, zmiana, na_bledach in przypadki:
            if zmiana:
                zmiana()
            status, wyjscie, bledy = uruchom(["./start.sh"], kopia)
            if status != 0:
                zglos(nazwa, f"exit status {status}: {bledy[-2000:]!r}")
            elif wyjscie != OCZEKIWANE:
                zglos(nazwa, f"standard output is not the session's bytes: {wyjscie[:300]!r}")
            elif (na_bledach not in bledy) if na_bledach else bledy:
                zglos(nazwa, f"standard error {bledy[-500:]!r}, expected " + (repr(na_bledach) if na_bledach else "nothing"))
            else:
                _, sam, _ = uruchom([str(program)], kopia)
                zglos(nazwa, None if sam == wyjscie else f"build/start/zespolone writes {sam[:300]!r}")
    print(f"{len(przypadki) - nieudane} passed, {nieudane} failed")
    return 1 if nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
