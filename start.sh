#!/usr/bin/env bash
# Builds the calculator (the release build, without the tests) and starts it. First
# installs with apt-get what the build needs and the machine lacks: CMake, a C++
# compiler, and Ninja, the build tool of the presets (Debian's cmake package does not
# bring one). Elsewhere, without apt-get, it names what to install.
set -euo pipefail
cd "$(dirname "$0")"

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak c++ g++
doinstaluj

cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default --target zespolone
exec build/default/zespolone
