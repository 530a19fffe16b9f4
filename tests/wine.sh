#!/usr/bin/env bash
# The Windows program: cross-builds it with MinGW-w64 (one static .exe) and runs the
# transcripts and the dialogue over pipes on it under Wine, where PAUSE reaches a real
# command interpreter. Installs MinGW-w64 and Wine with apt-get where they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v x86_64-w64-mingw32-g++ >/dev/null || missing+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || missing+=(wine wine64)
command -v unzip >/dev/null || missing+=(unzip)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

werror=OFF; [ "${CI:-}" = true ] && werror=ON
cmake -S . -B build/mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror
cmake --build build/mingw

# A prefix of our own, no prompts to install Mono or Gecko, no debug chatter, and one
# wine server kept alive for all the runs.
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k || true' EXIT
wine cmd /c exit >/dev/null 2>&1 || true  # the first start creates the prefix

python3 tests/transkrypcje.py --wine build/mingw/zespolone.exe
python3 tests/dialog.py potoki --wine build/mingw/zespolone.exe

# The .zip as a user gets it: unzipped, and its .exe run under Wine.
python3 tests/pakiety.py cpack build/mingw build/mingw/pakiety
python3 tests/pakiety.py zip build/mingw build/mingw/pakiety
