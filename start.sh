#!/usr/bin/env bash
# Builds the calculator (the release build, without the tests) and starts it. First
# installs with apt-get what the build needs and the machine lacks: CMake, a C++
# compiler, and Ninja, the build tool of the presets (Debian's cmake package does not
# bring one). Elsewhere, without apt-get, it names what to install.
set -euo pipefail
cd "$(dirname "$0")"

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v c++ >/dev/null || missing+=(g++)
if [ ${#missing[@]} -gt 0 ]; then
    if ! command -v apt-get >/dev/null; then
        echo "start.sh: install ${missing[*]} (the Debian names), then run it again" >&2
        exit 1
    fi
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default --target zespolone
exec build/default/zespolone
