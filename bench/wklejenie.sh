#!/usr/bin/env bash
# The paste benchmark: builds the release calculator, then times 2,000 lines pasted
# into a pseudo-terminal against the same lines through a pipe (bench/wklejenie.py).
# About a minute; give the number of runs of each kind to change it (21 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak python3 python3
doinstaluj

cmake --preset default >/dev/null
cmake --build --preset default --target zespolone
python3 bench/wklejenie.py build/default "$@"
