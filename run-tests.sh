#!/usr/bin/env bash
# Builds the calculator and runs every test, first installing with apt-get whatever
# the tests need that this machine lacks.
#   ./run-tests.sh            the normal (release) build
#   ./run-tests.sh sanitize   the same tests under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v g++ >/dev/null || missing+=(g++)
command -v python3 >/dev/null || missing+=(python3)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# CI treats every warning as an error; a user's newer compiler need not.
werror=OFF; [ "${CI:-}" = true ] && werror=ON
cmake --preset "$preset" -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror
cmake --build --preset "$preset"
ctest --preset "$preset"
