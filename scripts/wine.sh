#!/usr/bin/env bash
# The Windows program under Wine: cross-builds it with MinGW-w64 (one static .exe) with
# its tests, checks the .zip, and runs the whole suite on the .exe (the mingw preset),
# the comparison with the Linux build last; that build is brought up to date first.
# Installs MinGW-w64, Wine and GoogleTest's sources with apt-get where they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak g++ g++
brak python3 python3
brak x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64
command -v wine >/dev/null || missing+=(wine wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
brak unzip unzip
doinstaluj --no-install-recommends

[ -f build/default/CMakeCache.txt ] ||
    cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default --target zespolone
cmake --preset mingw
cmake --build --preset mingw

# The .zip as a user gets it: unzipped, and its .exe run under Wine, in the tests' prefix.
export WINEPREFIX="$PWD/build/mingw/wine" WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml="
python3 tests/pakiety.py cpack build/mingw build/mingw/pakiety
python3 tests/pakiety.py zip build/mingw build/mingw/pakiety

ctest --preset mingw
