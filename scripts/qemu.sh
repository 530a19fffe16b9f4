#!/usr/bin/env bash
# The program on other processors, under qemu-user: cross-builds it, statically and with
# its tests, for 64-bit ARM, big-endian IBM Z, 32-bit x86 and 64-bit MIPS (whose quiet
# NaN is not x86's) with GCC, and for 64-bit POWER with clang and contraction into fused
# multiply-adds turned on everywhere, and runs each one's suite under qemu, the
# byte-for-byte comparison with the x86-64 build among it; that build is brought up to
# date first. PA-RISC (its quiet NaN not x86's either) is built without its tests, which
# find no 113-bit oracle there, and runs the comparison alone. The 32-bit Windows build
# is only compiled: nothing here can run it. Every build is tried, and the failed ones
# named.
#   scripts/qemu.sh                  every build
#   scripts/qemu.sh aarch64 s390x    the presets named
# Installs qemu-user-static, the cross compilers, clang and GoogleTest's sources with
# apt-get where they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(aarch64 s390x i686 ppc64le-clang mips64el hppa mingw-i686)

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak g++ g++
brak python3 python3
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
# qemu-user-static and the compiler of each preset; the ppc64le-clang build takes its
# sysroot, libraries and linker from GCC's cross compiler.
for preset in "${presets[@]}"; do
    case $preset in
    aarch64) brak qemu-aarch64-static qemu-user-static; brak aarch64-linux-gnu-g++ g++-aarch64-linux-gnu ;;
    s390x) brak qemu-s390x-static qemu-user-static; brak s390x-linux-gnu-g++ g++-s390x-linux-gnu ;;
    i686) brak qemu-i386-static qemu-user-static; brak i686-linux-gnu-g++ g++-i686-linux-gnu ;;
    ppc64le-clang)
        brak qemu-ppc64le-static qemu-user-static; brak clang++ clang
        brak powerpc64le-linux-gnu-g++ g++-powerpc64le-linux-gnu ;;
    mips64el)
        brak qemu-mips64el-static qemu-user-static
        brak mips64el-linux-gnuabi64-g++ g++-mips64el-linux-gnuabi64 ;;
    hppa) brak qemu-hppa-static qemu-user-static; brak hppa-linux-gnu-g++ g++-hppa-linux-gnu ;;
    mingw-i686) brak i686-w64-mingw32-g++-posix g++-mingw-w64-i686 ;;
    *) echo "scripts/qemu.sh: no such build: $preset" >&2; exit 2 ;;
    esac
done
doinstaluj --no-install-recommends

[ -f build/default/CMakeCache.txt ] ||
    cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default --target zespolone

failed=()
for preset in "${presets[@]}"; do
    echo "=== $preset"
    if ! { cmake --preset "$preset" &&
           cmake --build --preset "$preset"; }; then
        failed+=("$preset (build)")
    elif [ "$preset" = hppa ]; then
        python3 tests/porownanie_kompilacji.py build/default/zespolone qemu-hppa-static build/hppa/zespolone ||
            failed+=("$preset")
    elif [ "$preset" != mingw-i686 ] && ! ctest --preset "$preset"; then
        failed+=("$preset")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'scripts/qemu.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
