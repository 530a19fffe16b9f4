#!/usr/bin/env bash
# Builds the calculator and runs every test, first installing with apt-get whatever
# the tests need that this machine lacks.
#   ./run-tests.sh            the normal (release) build
#   ./run-tests.sh sanitize   the same tests under AddressSanitizer and UBSan
#   ./run-tests.sh libcxx     the same tests built with clang and LLVM's libc++
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak g++ g++
brak python3 python3
brak dash dash  # the shell with job control under which the editor's test stops the program
# The editor's other terminal tests (bash's job control too, bash being what runs this):
# tmux's rewrapping of a window made narrower, a debugger to call std::abort inside the
# program, taskset.
brak tmux tmux
brak gdb gdb
brak taskset util-linux
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
# The package tests: CPack's .deb (dpkg-shlibdeps, and file, with which CPack finds the
# programs it gives dpkg-shlibdeps), lintian, and the manual page.
brak dpkg-shlibdeps dpkg-dev
brak file file
brak lintian lintian
brak man man-db
brak groff groff-base
if [ "$preset" = libcxx ]; then
    brak clang++ clang
    [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
    ls /usr/lib/llvm-*/include/c++/v1/iostream >/dev/null 2>&1 || missing+=(libc++-dev)
    ls /usr/lib/llvm-*/lib/libc++abi.a >/dev/null 2>&1 || missing+=(libc++abi-dev)
fi
doinstaluj

cmake --preset "$preset" -DBUILD_TESTING=ON
cmake --build --preset "$preset"
# On every core this process may use (nproc), or on CTEST_PARALLEL_LEVEL's number: the
# long tests come in parts (tests/CMakeLists.txt), so that more cores finish sooner.
ctest --preset "$preset" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
