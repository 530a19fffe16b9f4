#!/usr/bin/env bash
# The pipe benchmark: builds the release calculator, the plain-way baseline and the C
# start-up yardstick, then prints every figure (bench/potok.py). Installs /usr/bin/time
# and valgrind with apt-get where they are missing. Takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/doinstaluj.sh
[ -x /usr/bin/time ] || missing+=(time)
brak valgrind valgrind
brak cc gcc
doinstaluj

cmake --preset default >/dev/null
cmake --build --preset default --target zespolone zespolone_zwykly
mkdir -p build/default/bench
cc -O2 -o build/default/bench/menu bench/menu.c
cc -O2 -static -o build/default/bench/menu-static bench/menu.c
python3 bench/potok.py build/default
