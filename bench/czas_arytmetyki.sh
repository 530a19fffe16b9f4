#!/usr/bin/env bash
# The arithmetic benchmark: builds bench/czas_arytmetyki.cpp at -O2 with the project's
# warnings, with GNU MPC where libmpc-dev is there (installed with apt-get where
# missing; where it cannot be, the benchmark runs and reports MPC absent), then runs it.
#   bench/czas_arytmetyki.sh              check against MPC, then the tables (a few minutes)
#   bench/czas_arytmetyki.sh --sprawdz    the check alone
#   bench/czas_arytmetyki.sh 1000000      the tables from fewer operations a run
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak g++ g++
doinstaluj
# GNU MPC where it can be had: without it the benchmark runs, and says MPC is absent.
missing=()
[ -f /usr/include/mpc.h ] || missing+=(libmpc-dev)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
(doinstaluj) || echo "czas_arytmetyki.sh: going on without GNU MPC" >&2

# Built by CMake in the release preset's folder, with the project's warnings and IEEE
# flags at plain -O2 (the czas_arytmetyki target), measured against MPC where CMake finds
# it; warnings are errors where the environment's ZESPOLONE_WERROR is ON, as CI has it.
cmake --preset default >/dev/null
cmake --build --preset default --target czas_arytmetyki
kompilator=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/default/CMakeCache.txt)

# Other work on the machine shows in the figures: the load goes with them.
echo "$("$kompilator" --version | head -n 1), -O2; $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores;" \
     "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
build/default/czas_arytmetyki "$@"
