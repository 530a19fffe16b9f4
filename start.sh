#!/usr/bin/env bash
# Builds the calculator (the release build, without the tests, in a folder of its own,
# build/start) and starts it. First installs with apt-get what the build needs and the
# machine lacks: CMake, a C++ compiler, and Ninja, the build tool of the presets
# (Debian's cmake package does not bring one); where it cannot, it names them and the
# command that installs them. Standard output is the calculator's alone, so that
# `./start.sh < in > out` writes what the program writes: the installing and the build
# report on standard error, and a build with nothing to do says nothing.
set -euo pipefail
cd "$(dirname "$0")"

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak c++ g++
doinstaluj >&2

# Configured once; after that the build has nothing to do until a source changes, and
# Ninja runs CMake again by itself when a CMakeLists.txt does.
[ -f build/start/build.ninja ] || cmake --preset start >/dev/null
cmake --build --preset start | { grep --line-buffered -vx 'ninja: no work to do\.' || true; } >&2
exec build/start/zespolone
