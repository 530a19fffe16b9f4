#!/usr/bin/env bash
# The calculator built with each flag that lets the compiler break IEEE 754 arithmetic,
# with GCC and with clang on x86-64: each build must either stop at the headers' #error,
# which names the flag, or write the same bytes as the plain build. A build let through
# runs the session of tests/dane/flagi.txt (the long pairs whose modulus such a build
# got wrong or never ended), with a time limit, and then the comparison of builds
# (tests/porownanie_kompilacji.py, 55,001 turns), both against build/default/zespolone,
# which is brought up to date first. Every build is tried, and the failed ones named.
#   scripts/flagi.sh                                  every compiler and flag
#   scripts/flagi.sh clang++ -funsafe-math-optimizations   one of them
# Installs clang with apt-get where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The session, refused as tests/dane.h refuses a data file, before anything is built: a
# missing, unreadable or empty one would let every build through having checked nothing.
dane=tests/dane/flagi.txt
odmowa() { echo "scripts/flagi.sh: $1 $dane" >&2; exit 1; }
[ -e "$dane" ] || odmowa "cannot open"
[ -r "$dane" ] && sesja=$(grep -v "^#" "$dane" 2>/dev/null || [ $? = 1 ]) || odmowa "cannot read"
[ -n "${sesja//[[:space:]]/}" ] || odmowa "no cases in"

kompilatory=(g++ clang++)
flagi=(-fassociative-math "-fassociative-math -fno-signed-zeros -fno-trapping-math"
       -funsafe-math-optimizations -fno-signed-zeros -ffinite-math-only -ffast-math)
if [ $# -gt 0 ]; then
    kompilatory=("$1")
    shift
    [ $# -eq 0 ] || flagi=("$*")
fi

. scripts/doinstaluj.sh
brak cmake cmake
brak ninja ninja-build
brak g++ g++
brak clang++ clang
brak python3 python3
doinstaluj --no-install-recommends

[ -f build/default/CMakeCache.txt ] || cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default --target zespolone
wzorzec=build/default/zespolone
oczekiwane=$(printf '%s\n' "$sesja" | "$wzorzec")

failed=()
for kompilator in "${kompilatory[@]}"; do
    for flaga in "${flagi[@]}"; do
        nazwa="$kompilator $flaga"
        katalog=build/flagi/$kompilator${flaga// /}
        echo "=== $nazwa"
        # Not -Werror: GCC warns that -fassociative-math alone is overridden.
        cmake -S . -B "$katalog" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DCMAKE_CXX_COMPILER="$kompilator" -DCMAKE_CXX_FLAGS="$flaga" >/dev/null
        if ! cmake --build "$katalog" --target zespolone >"$katalog/budowanie.log" 2>&1; then
            if grep -q 'needs IEEE 754 arithmetic: build it without' "$katalog/budowanie.log"; then
                grep -o '"the arithmetic needs[^"]*"' "$katalog/budowanie.log" | sort -u
                echo "refused"
            else
                cat "$katalog/budowanie.log"
                failed+=("$nazwa (build)")
            fi
            continue
        fi
        # The session first: a build that never ends its modulus is stopped after 60 s.
        if ! wynik=$(printf '%s\n' "$sesja" | timeout 60 "$katalog/zespolone"); then
            echo "the session of tests/dane/flagi.txt did not end within 60 s, or failed"
            failed+=("$nazwa (session)")
        elif [ "$wynik" != "$oczekiwane" ]; then
            { diff <(printf '%s\n' "$oczekiwane") <(printf '%s\n' "$wynik") || true; } | head -20
            failed+=("$nazwa (session)")
        elif ! python3 tests/porownanie_kompilacji.py "$wzorzec" "$katalog/zespolone"; then
            failed+=("$nazwa")
        fi
    done
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'scripts/flagi.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
