#!/usr/bin/env bash
# The calculator built with each flag that lets the compiler break IEEE 754 arithmetic,
# with GCC and clang on x86-64 and with clang for aarch64 (where clang ignores
# float_control), each build under qemu: each must either be refused, at configure by
# the probe of cmake/proba_ieee.cmake or at the headers' #error, with a message that
# names the flag, or write the same bytes as the plain build. A build let through runs
# the session of tests/dane/flagi.txt (the long pairs whose modulus such a build got
# wrong or never ended), with a time limit, and then the comparison of builds
# (tests/porownanie_kompilacji.py, 55,001 turns), both against build/default/zespolone,
# which is brought up to date first. Every build is tried, and the failed ones named.
#   scripts/flagi.sh                                       every compiler and flag
#   scripts/flagi.sh clang++ -funsafe-math-optimizations   one of them
#   scripts/flagi.sh aarch64-clang -fno-signed-zeros       a toolchain of cmake/, under qemu
#   scripts/flagi.sh clang++@riscv64-linux-gnu -O2 -fno-signed-zeros
#                                          clang or g++ for any of Debian's cross targets
# An -O in the flags wins over the build type's -O3; -ffp-contract= sets the whole build's.
# Installs clang, and for a cross build qemu-user-static and the GCC cross compiler
# (whose sysroot clang uses), with apt-get where they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The session, refused as tests/dane.h refuses a data file, before anything is built: a
# missing, unreadable or empty one would let every build through having checked nothing.
dane=tests/dane/flagi.txt
odmowa() { echo "scripts/flagi.sh: $1 $dane" >&2; exit 1; }
[ -e "$dane" ] || odmowa "cannot open"
[ -r "$dane" ] && sesja=$(grep -v "^#" "$dane" 2>/dev/null || [ $? = 1 ]) || odmowa "cannot read"
[ -n "${sesja//[[:space:]]/}" ] || odmowa "no cases in"

kompilatory=(g++ clang++ aarch64-clang)
flagi=(-fassociative-math "-fassociative-math -fno-signed-zeros -fno-trapping-math"
       -funsafe-math-optimizations -fno-signed-zeros -ffinite-math-only -ffast-math -Ofast)
flagi_clang=(-fno-honor-nans -fno-honor-infinities -ffp-model=fast)  # spellings GCC lacks
# These let the compiler assume there are no NaNs or no infinities, which no pragma
# undoes: a build with one of them let through fails, whatever it writes.
odrzucane=" -ffinite-math-only -ffast-math -Ofast -fno-honor-nans -fno-honor-infinities -ffp-model=fast "
if [ $# -gt 0 ]; then
    kompilatory=("$1")
    shift
    [ $# -eq 0 ] || { flagi=("$*"); flagi_clang=(); }
fi

# The processor's GNU triplet of a cross build ("" on x86-64): the part after @, or the
# toolchain file's zespolone_cel.
cel() {
    case $1 in
    g++ | clang++) echo "" ;;
    *@*) echo "${1#*@}" ;;
    *) [[ $(<"cmake/$1.cmake") =~ set\(zespolone_cel\ ([^\)]+)\) ]] && echo "${BASH_REMATCH[1]}" ;;
    esac
}

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak g++ g++
brak python3 python3
for kompilator in "${kompilatory[@]}"; do
    case $kompilator in
    g++ | g++@*) ;;
    *) brak clang++ clang ;;
    esac
    if [[ $kompilator != *@* && $kompilator != g++ && $kompilator != clang++ && ! -f cmake/$kompilator.cmake ]]; then
        echo "scripts/flagi.sh: no such compiler or toolchain: $kompilator" >&2
        exit 2
    fi
    cel=$(cel "$kompilator")
    if [ -n "$cel" ]; then
        brak "qemu-${cel%%-*}-static" qemu-user-static
        brak "$cel-g++" "g++-$cel"
    fi
done
doinstaluj --no-install-recommends

[ -f build/default/CMakeCache.txt ] || cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default --target zespolone
wzorzec=build/default/zespolone
oczekiwane=$(printf '%s\n' "$sesja" | "$wzorzec")

failed=()
for kompilator in "${kompilatory[@]}"; do
    cel=$(cel "$kompilator")
    case $kompilator in
    g++ | clang++) jak=(-DCMAKE_CXX_COMPILER="$kompilator") ;;
    g++@*) jak=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/qemu-linux.cmake" -Dzespolone_cel="$cel") ;;
    clang++@*) jak=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/qemu-clang.cmake" -Dzespolone_cel="$cel") ;;
    *) jak=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$kompilator.cmake") ;;
    esac
    uruchom=()
    [ -z "$cel" ] || uruchom=("qemu-${cel%%-*}-static")
    case $kompilator in
    g++*) wlasne=(); pragmy=-Werror=unknown-pragmas ;;
    *) wlasne=("${flagi_clang[@]}"); pragmy=-Werror=ignored-pragmas ;;
    esac
    for flaga in "${flagi[@]}" "${wlasne[@]}"; do
        nazwa="$kompilator $flaga"
        katalog=build/flagi/$kompilator${flaga// /}
        echo "=== $nazwa"
        # After the build type's -O3, so that an -O given wins. Not -Werror, whatever the
        # environment's ZESPOLONE_WERROR: GCC warns that -fassociative-math alone is
        # overridden; but a pragma ignored is an error.
        kontrakcja=off
        [[ ! $flaga =~ -ffp-contract=([a-z]+) ]] || kontrakcja=${BASH_REMATCH[1]}
        mkdir -p "$katalog"
        rm -f "$katalog"/*.log
        if ! ZESPOLONE_WERROR=OFF cmake -S . -B "$katalog" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${jak[@]}" \
                -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG $flaga $pragmy" -DZESPOLONE_KONTRAKCJA="$kontrakcja" \
                >"$katalog/konfiguracja.log" 2>&1 ||
           ! ZESPOLONE_WERROR=OFF cmake --build "$katalog" --target zespolone >"$katalog/budowanie.log" 2>&1; then
            if grep -q 'the arithmetic needs' "$katalog"/*.log; then
                # The headers' #error, or the lines of the probe, each naming what and why.
                { grep -ho '"the arithmetic needs[^"]*"' "$katalog"/*.log | sort -u || true
                  grep -h '^    the arithmetic needs' "$katalog"/*.log || true; }
                echo "refused"
            else
                cat "$katalog"/*.log
                failed+=("$nazwa (build)")
            fi
            continue
        fi
        for slowo in $flaga; do
            [[ $odrzucane != *" $slowo "* ]] || { echo "not refused"; failed+=("$nazwa (not refused)"); continue 2; }
        done
        # The session first: a build that never ends its modulus is stopped after 60 s.
        if ! wynik=$(printf '%s\n' "$sesja" | timeout 60 "${uruchom[@]}" "$katalog/zespolone"); then
            echo "the session of tests/dane/flagi.txt did not end within 60 s, or failed"
            failed+=("$nazwa (session)")
        elif [ "$wynik" != "$oczekiwane" ]; then
            { diff <(printf '%s\n' "$oczekiwane") <(printf '%s\n' "$wynik") || true; } | head -20
            failed+=("$nazwa (session)")
        elif ! python3 tests/porownanie_kompilacji.py "$wzorzec" "${uruchom[@]}" "$katalog/zespolone"; then
            failed+=("$nazwa")
        fi
    done
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'scripts/flagi.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
