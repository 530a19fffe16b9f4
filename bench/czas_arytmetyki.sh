#!/usr/bin/env bash
# The arithmetic benchmark: builds bench/czas_arytmetyki.cpp with g++ -O2 and the project's
# warnings, with GNU MPC where libmpc-dev is there (installed with apt-get where
# missing; without it the benchmark runs and reports MPC absent), then runs it.
#   bench/czas_arytmetyki.sh              check against MPC, then the tables (a few minutes)
#   bench/czas_arytmetyki.sh --sprawdz    the check alone
#   bench/czas_arytmetyki.sh 1000000      the tables from fewer operations a run
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/mpc.h ] || missing+=(libmpc-dev)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q || true
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" ||
        echo "arytmetyka.sh: could not install ${missing[*]}; going on without what is missing" >&2
fi
command -v g++ >/dev/null || { echo "czas_arytmetyki.sh: no g++" >&2; exit 1; }

# The flags of the project's zespolone_ostrzezenia and zespolone_ieee targets, at plain
# -O2; warnings are errors where ZESPOLONE_WERROR is ON, as CI has it.
flags=(-std=c++17 -O2 -Wall -Wextra -Wpedantic -ffp-contract=off -Isrc)
[ "${ZESPOLONE_WERROR:-OFF}" = ON ] && flags+=(-Werror)
libs=()
if [ -f /usr/include/mpc.h ] && [ -f /usr/include/mpfr.h ]; then
    flags+=(-DZESPOLONE_MPC)
    libs=(-lmpc -lmpfr -lgmp)
fi
mkdir -p build/bench
g++ "${flags[@]}" -o build/bench/czas_arytmetyki bench/czas_arytmetyki.cpp "${libs[@]}"

# Other work on the machine shows in the figures: the load goes with them.
echo "$(g++ --version | head -n 1), -O2; $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores;" \
     "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
build/bench/czas_arytmetyki "$@"
