#!/usr/bin/env bash
# The arithmetic benchmark: builds bench/czas_arytmetyki.cpp with g++ -O2 and the project's
# warnings, with GNU MPC where libmpc-dev is there (installed with apt-get where
# missing; where it cannot be, the benchmark runs and reports MPC absent), then runs it.
#   bench/czas_arytmetyki.sh              check against MPC, then the tables (a few minutes)
#   bench/czas_arytmetyki.sh --sprawdz    the check alone
#   bench/czas_arytmetyki.sh 1000000      the tables from fewer operations a run
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/doinstaluj.sh
brak g++ g++
doinstaluj
# GNU MPC where it can be had: without it the benchmark runs, and says MPC is absent.
missing=()
[ -f /usr/include/mpc.h ] || missing+=(libmpc-dev)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
(doinstaluj) || echo "czas_arytmetyki.sh: going on without GNU MPC" >&2

# The flags of the project's zespolone_ostrzezenia and zespolone_ieee targets, at plain
# -O2; warnings are errors where ZESPOLONE_WERROR is ON, as CI has it.
flags=(-std=c++17 -O2 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast -ffp-contract=off -Isrc)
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
