#!/usr/bin/env python3
"""The scripts that install what they need: scripts/doinstaluj.sh, which every one of them
sources, and ./start.sh, run with stand-ins for apt-get, sudo, id, cmake and the
compilers on a PATH that holds nothing else but the shell and the few tools the scripts
use, so that no package is installed and nothing is built.

    skrypty.py SOURCES    # the repository's top

Where packages are missing, a script installs them with apt-get, as root or through
sudo, with -y (no one may be there to answer), and goes on; with nothing missing it runs
no apt-get at all. Where it cannot install them (not root and no sudo, sudo refused,
apt-get failing, no apt-get) it names the packages and the command that installs them as
root, and stops with status 1: never a bare "command not found".
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

# The real tools the scripts use besides the stand-ins.
NARZEDZIA = ["bash", "sh", "env", "dirname", "cat", "cp", "mkdir", "chmod", "grep"]

# The packages the harness lists as missing, and the argument it hands doinstaluj.
BRAKUJACE = ["cmake", "ninja-build"]
ARGUMENTY = ["--no-install-recommends"]
URUCHOM_DOINSTALUJ = ('set -euo pipefail; . "$1"; shift; missing=("$@"); '
                      'doinstaluj --no-install-recommends; echo "the script goes on"')


WYNIKI = []  # (case, what is wrong or None), in the order run


def zglos(nazwa, problem):
    """Records and prints the outcome of one case."""
    WYNIKI.append((nazwa, problem))
    print(f"{'FAIL' if problem else 'ok  '} {nazwa}" + (f": {problem}" if problem else ""))


def polecenie_roota(argumenty, pakiety):
    """The line of the message that says how to install the packages as root."""
    return "    apt-get update && apt-get install " + " ".join(argumenty + pakiety)


class Maszyna:
    """A folder of stand-ins: bin/ is the whole PATH, and dziennik is where each stand-in
    writes the command it was given (apt-get and cmake say whether sudo ran them, and
    from which folder)."""

    def __init__(self, katalog, uid=0, sudo="dziala", apt="dziala", polecenia=()):
        self.katalog = pathlib.Path(katalog)
        self.bin = self.katalog / "bin"
        self.dziennik = self.katalog / "dziennik"
        self.bin.mkdir()
        self.dziennik.write_text("")
        for narzedzie in NARZEDZIA:
            os.symlink(shutil.which(narzedzie), self.bin / narzedzie)
        self.skrypt("id", f'[ "$1" = -u ] && echo {uid} || echo "uid={uid}"')
        if sudo == "dziala":  # sudo runs the command as root, and says who asked
            self.skrypt("sudo", f'echo "sudo $*" >>{self.dziennik}; SUDO_USER=tester exec "$@"')
        elif sudo == "odmawia":
            self.skrypt("sudo", f'echo "sudo $*" >>{self.dziennik}; '
                                'echo "Sorry, user tester may not run sudo on this machine." >&2; exit 1')
        if apt is not None:
            self.apt_get(uid, apt)
        for nazwa in polecenia:
            self.polecenie(nazwa, self.bin)

    def skrypt(self, nazwa, tresc, katalog=None):
        """A stand-in: a shell script of the given body."""
        plik = (katalog or self.bin) / nazwa
        plik.write_text("#!/bin/sh\n" + tresc + "\n")
        plik.chmod(0o755)

    def polecenie(self, nazwa, katalog):
        """A compiler or build tool that only says it was run; cmake builds a stand-in
        calculator: configuring writes build.ninja into the preset's folder, and building
        writes the program, which says it started."""
        if nazwa != "cmake":
            self.skrypt(nazwa, f'echo "{nazwa} $*" >>{self.dziennik}', katalog)
            return
        self.skrypt("cmake", f'''echo "cmake $* (in $PWD)" >>{self.dziennik}
case "$1" in
--preset) mkdir -p "build/$2" && echo "# stand-in" >"build/$2/build.ninja" ;;
--build)
    mkdir -p "build/$3"
    printf '#!/bin/sh\\necho "the calculator started"\\n' >"build/$3/zespolone"
    chmod +x "build/$3/zespolone" ;;
esac''', katalog)

    def apt_get(self, uid, tryb):
        """apt-get: needs root (or sudo), asks a question that no one answers without -y,
        fails where told to, and installs a package by putting its commands on the PATH."""
        paczki = self.katalog / "paczki"
        for pakiet, polecenia in {"cmake": ["cmake"], "ninja-build": ["ninja"], "g++": ["c++", "g++"]}.items():
            (paczki / pakiet).mkdir(parents=True)
            for nazwa in polecenia:
                self.polecenie(nazwa, paczki / pakiet)
        zawiedzie = {"dziala": "", "update": "update", "install": "install"}[tryb]
        self.skrypt("apt-get", f'''echo "apt-get $*${{SUDO_USER:+ (through sudo)}}" >>{self.dziennik}
if [ {uid} != 0 ] && [ -z "$SUDO_USER" ]; then
    echo "E: Could not open lock file /var/lib/dpkg/lock-frontend - open (13: Permission denied)" >&2
    exit 100
fi
if [ "$1" = "{zawiedzie}" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1234 (apt-get)" >&2
    exit 100
fi
[ "$1" = install ] || exit 0
shift
case " $* " in *" -y "*) ;; *) echo "Do you want to continue? [Y/n] Abort."; exit 1 ;; esac
for pakiet in "$@"; do
    [ -d "{paczki}/$pakiet" ] && cp "{paczki}/$pakiet"/* "{self.bin}"/
done
exit 0''')

    def uruchom(self, polecenie, katalog):
        """Runs a command with only the stand-ins on the PATH; returns its status, output
        and standard error, and the lines of the log."""
        proces = subprocess.run(polecenie, cwd=katalog, env={"PATH": str(self.bin), "HOME": str(self.katalog)},
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        return proces.returncode, proces.stdout, proces.stderr, self.dziennik.read_text().splitlines()


def instaluje(przez_sudo):
    """The log of an install of BRAKUJACE as doinstaluj runs it, through sudo or as root."""
    if not przez_sudo:
        return ["apt-get update -q",
                "apt-get install -y -q " + " ".join(ARGUMENTY + BRAKUJACE)]
    instalacja = " ".join(ARGUMENTY + BRAKUJACE)
    return ["sudo apt-get update -q", "apt-get update -q (through sudo)",
            f"sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q {instalacja}",
            f"apt-get install -y -q {instalacja} (through sudo)"]


# doinstaluj on its own, run by a harness that lists BRAKUJACE as missing (or nothing):
# (case, the machine, the packages missing, whether it installs, the log expected).
DOINSTALUJ = [
    # Root installs with apt-get itself, -y among its arguments, and the script goes on.
    ("root installs", dict(uid=0), BRAKUJACE, True, instaluje(przez_sudo=False)),
    # Anyone else through sudo.
    ("a user installs through sudo", dict(uid=1000), BRAKUJACE, True, instaluje(przez_sudo=True)),
    # Nothing missing: no apt-get, no sudo.
    ("root, nothing missing", dict(uid=0), [], True, []),
    ("a user, nothing missing", dict(uid=1000), [], True, []),
    # A user without sudo: the packages and the root command, and apt-get is not tried.
    ("a user without sudo", dict(uid=1000, sudo=None), BRAKUJACE, False, []),
    # sudo refusing the user: the same.
    ("sudo refused", dict(uid=1000, sudo="odmawia"), BRAKUJACE, False, ["sudo apt-get update -q"]),
    # apt-get failing (another install holds its lock, no network): the same.
    ("apt-get update fails", dict(uid=0, apt="update"), BRAKUJACE, False, ["apt-get update -q"]),
    ("apt-get install fails", dict(uid=0, apt="install"), BRAKUJACE, False, instaluje(przez_sudo=False)),
    ("apt-get fails through sudo", dict(uid=1000, apt="install"), BRAKUJACE, False, instaluje(przez_sudo=True)),
    # No apt-get at all: not Debian, or a system without it.
    ("no apt-get", dict(uid=0, apt=None), BRAKUJACE, False, []),
]


def sprawdz_odmowe(status, wyjscie, bledy, pakiety, argumenty, skrypt):
    """What a script that cannot install must do: stop with status 1, name the packages
    and the root command; returns what is wrong, or None."""
    if status != 1:
        return f"exit status {status}, expected 1"
    if "goes on" in wyjscie or "the calculator started" in wyjscie:
        return "the script went on"
    if "command not found" in bledy or "No such file" in bledy:
        return f"a bare error: {bledy.strip()!r}"
    linie = bledy.splitlines()
    if f"Missing (Debian packages): {' '.join(pakiety)}" not in linie:
        return f"the packages are not named: {bledy!r}"
    if polecenie_roota(argumenty, pakiety) not in linie:
        return f"no root command {polecenie_roota(argumenty, pakiety).strip()!r} in {bledy!r}"
    if f"then run {skrypt} again:" not in bledy:
        return f"it does not say to run {skrypt} again: {bledy!r}"
    return None


def sprawdz_doinstaluj(zrodla, tmp):
    """Every case of DOINSTALUJ."""
    for nazwa, maszyna, brakujace, instaluje_sie, dziennik in DOINSTALUJ:
        with tempfile.TemporaryDirectory(dir=tmp) as katalog:
            m = Maszyna(katalog, **maszyna)
            status, wyjscie, bledy, jest = m.uruchom(
                ["bash", "-c", URUCHOM_DOINSTALUJ, "harness", str(zrodla / "scripts/doinstaluj.sh"), *brakujace],
                katalog)
        if instaluje_sie:
            problem = (f"exit status {status}: {bledy.strip()!r}" if status != 0 or "goes on" not in wyjscie
                       else None)
        else:
            problem = sprawdz_odmowe(status, wyjscie, bledy, brakujace, ARGUMENTY, "harness")
        if problem is None and jest != dziennik:
            problem = f"ran {jest}, expected {dziennik}"
        zglos(f"doinstaluj: {nazwa}", problem)


def kopia_start(zrodla, katalog):
    """A copy of start.sh with the file it sources, where the stand-in cmake may build."""
    kopia = pathlib.Path(katalog) / "zespolone"
    (kopia / "scripts").mkdir(parents=True)
    shutil.copy2(zrodla / "start.sh", kopia / "start.sh")
    shutil.copy2(zrodla / "scripts/doinstaluj.sh", kopia / "scripts/doinstaluj.sh")
    return kopia


def sprawdz_start(zrodla, tmp):
    """./start.sh from another folder, twice, and where it must install."""
    wynik = lambda nazwa, problem: zglos(f"start.sh: {nazwa}", problem)

    narzedzia = ["cmake", "ninja", "c++"]
    with tempfile.TemporaryDirectory(dir=tmp) as katalog:
        m = Maszyna(katalog, uid=1000, polecenia=narzedzia)
        kopia = kopia_start(zrodla, katalog)
        # Started from another folder (here its parent): it builds in its own folder and
        # starts the calculator, configuring the start preset first.
        status, wyjscie, bledy, jest = m.uruchom([str(kopia / "start.sh")], katalog)
        oczekiwane = [f"cmake --preset start (in {kopia})", f"cmake --build --preset start (in {kopia})"]
        wynik("from another folder", f"exit status {status}: {bledy.strip()!r}" if status != 0
              else "the calculator did not start" if wyjscie != "the calculator started\n"
              else f"ran {jest}, expected {oczekiwane}" if jest != oczekiwane else None)
        # Started again: no configuring, only the build (which has nothing to do).
        m.dziennik.write_text("")
        status, wyjscie, bledy, jest = m.uruchom(["./start.sh"], kopia)
        oczekiwane = [f"cmake --build --preset start (in {kopia})"]
        wynik("a second time", f"exit status {status}: {bledy.strip()!r}" if status != 0
              else "the calculator did not start" if wyjscie != "the calculator started\n"
              else f"ran {jest}, expected {oczekiwane}" if jest != oczekiwane else None)

    # A user with sudo on a bare machine: installs the three packages, then builds.
    with tempfile.TemporaryDirectory(dir=tmp) as katalog:
        m = Maszyna(katalog, uid=1000)
        kopia = kopia_start(zrodla, katalog)
        status, wyjscie, bledy, jest = m.uruchom(["./start.sh"], kopia)
        instalacja = "apt-get install -y -q cmake ninja-build g++ (through sudo)"
        wynik("installs through sudo, then builds", f"exit status {status}: {bledy.strip()!r}" if status != 0
              else "the calculator did not start" if wyjscie != "the calculator started\n"
              else f"ran {jest}" if instalacja not in jest or jest[-1] != f"cmake --build --preset start (in {kopia})"
              else None)

    # A user without sudo, or whom sudo refuses, on a bare machine: the message.
    for nazwa, sudo in (("a user without sudo", None), ("sudo refused", "odmawia")):
        with tempfile.TemporaryDirectory(dir=tmp) as katalog:
            m = Maszyna(katalog, uid=1000, sudo=sudo)
            kopia = kopia_start(zrodla, katalog)
            status, wyjscie, bledy, jest = m.uruchom(["./start.sh"], kopia)
            wynik(nazwa, sprawdz_odmowe(status, wyjscie, bledy, ["cmake", "ninja-build", "g++"], [], "./start.sh")
                  or (f"ran {jest}" if any(not w.startswith("sudo apt-get update") for w in jest) else None))


# The other scripts that install what they need, each run by a user without sudo on a
# machine that lacks every command they look for: (the script and its arguments, the
# packages it must name at least, the arguments it hands apt-get install).
INNE_SKRYPTY = [
    # The .deb's tools among them: dpkg-dev, and file, which CPack runs on the package's files.
    (["run-tests.sh"], ["cmake", "ninja-build", "g++", "python3", "dpkg-dev", "file", "lintian", "man-db",
                        "groff-base", "dash", "tmux", "gdb", "util-linux"], []),
    (["run-tests.sh", "libcxx"], ["cmake", "clang"], []),
    (["scripts/wine.sh"], ["cmake", "g++-mingw-w64-x86-64", "wine", "wine64", "unzip"], ["--no-install-recommends"]),
    (["scripts/qemu.sh", "aarch64"], ["cmake", "qemu-user-static", "g++-aarch64-linux-gnu"], ["--no-install-recommends"]),
    (["scripts/fuzz.sh"], ["clang"], []),
    (["scripts/flagi.sh"], ["cmake", "clang", "qemu-user-static", "g++-aarch64-linux-gnu"],
     ["--no-install-recommends"]),
    (["bench/potok.sh"], ["valgrind", "gcc"], []),
    (["bench/czas_arytmetyki.sh"], ["g++"], []),
    (["bench/wklejenie.sh"], ["cmake", "ninja-build", "python3"], []),
]


def sprawdz_inne(zrodla, tmp):
    """Each of INNE_SKRYPTY names its packages and the root command, and stops. They stop
    before anything is built, so they run in the repository itself."""
    for skrypt, pakiety, argumenty in INNE_SKRYPTY:
        nazwa = " ".join(skrypt)
        with tempfile.TemporaryDirectory(dir=tmp) as katalog:
            m = Maszyna(katalog, uid=1000, sudo=None)
            status, wyjscie, bledy, _ = m.uruchom([str(zrodla / skrypt[0]), *skrypt[1:]], katalog)
        # The message names these packages, and others this machine may lack as well.
        linie = bledy.splitlines()
        brakujace = next((w.split(": ", 1)[1].split() for w in linie if w.startswith("Missing (Debian packages): ")),
                         [])
        problem = sprawdz_odmowe(status, wyjscie, bledy, brakujace, argumenty, str(zrodla / skrypt[0]))
        if problem is None and not set(pakiety) <= set(brakujace):
            problem = f"names {brakujace}, not all of {pakiety}"
        zglos(nazwa, problem)


# scripts/flagi.sh's session, tests/dane/flagi.txt, refused as tests/dane.h refuses a
# data file, before anything is installed or built: (case, what stands in the file's
# place, the message's words before the file's name).
DANE_FLAG = [
    ("missing", None, "cannot open"),
    ("a folder in its place", "folder", "cannot read"),
    ("empty", "", "no cases in"),
    ("comments and blank lines alone", "# the session\n\n  \n# none\n", "no cases in"),
]


def sprawdz_dane_flag(zrodla, tmp):
    """Each case of DANE_FLAG, in a copy of the script, by a user on a machine that lacks
    every package (where it went on, it would name them instead); then the file made
    unreadable, where this user's permissions bind."""
    przypadki = list(DANE_FLAG)
    if os.geteuid() != 0:
        przypadki.append(("unreadable", "bez praw", "cannot read"))
    for nazwa, tresc_pliku, slowa in przypadki:
        with tempfile.TemporaryDirectory(dir=tmp) as katalog:
            m = Maszyna(katalog, uid=1000, sudo=None)
            kopia = pathlib.Path(katalog) / "zespolone"
            (kopia / "tests/dane").mkdir(parents=True)
            shutil.copytree(zrodla / "scripts", kopia / "scripts")
            plik = kopia / "tests/dane/flagi.txt"
            if tresc_pliku == "folder":
                plik.mkdir()
            elif tresc_pliku == "bez praw":
                shutil.copy2(zrodla / "tests/dane/flagi.txt", plik)
                plik.chmod(0)
            elif tresc_pliku is not None:
                plik.write_text(tresc_pliku)
            status, wyjscie, bledy, jest = m.uruchom(["scripts/flagi.sh"], kopia)
        oczekiwane = f"scripts/flagi.sh: {slowa} tests/dane/flagi.txt\n"
        zglos(f"scripts/flagi.sh, its data file {nazwa}",
              f"exit status {status}, expected 1" if status != 1
              else f"standard error {bledy!r}, expected {oczekiwane!r}" if bledy != oczekiwane
              else f"ran {jest} first" if jest else None)


def main():
    zrodla = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        sprawdz_doinstaluj(zrodla, tmp)
        sprawdz_start(zrodla, tmp)
        sprawdz_inne(zrodla, tmp)
        sprawdz_dane_flag(zrodla, tmp)
    nieudane = sum(1 for _, problem in WYNIKI if problem)
    print(f"{len(WYNIKI) - nieudane} passed, {nieudane} failed")
    return 1 if nieudane else 0


if __name__ == "__main__":
    sys.exit(main())
