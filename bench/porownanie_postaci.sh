#!/usr/bin/env bash
# The modulus and the argument of this tree beside those of an earlier commit, glibc's
# hypot and atan2, and, given a checkout of CORE-MATH, its correctly rounded cr_hypot
# and cr_atan2: each built twice, with the release build's flags and with
# -march=native added, all run in turn, pinned to one core.
#   bench/porownanie_postaci.sh [-n RUNS] [-r COMMIT] [-c CPU] [-m CORE_MATH_DIR]
# RUNS rounds (21 by default, at least 11); in each every build runs once
# (bench/porownanie_postaci.cpp: the best of 15 rounds of 100 passes over 4096 pairs), the
# builds in turn. COMMIT (c82582b by default) is the tree to compare with: its src/
# taken by git archive. CPU (default 2) is the core taskset pins every run to.
# CORE_MATH_DIR is a checkout of CORE-MATH's public repository: its
# src/binary64/atan2/atan2.c and src/binary64/hypot/hypot.c are built with the same
# flags (as C, by cc) and timed in the same processes; without it they are left out,
# and the script says so. It prints, per set of numbers and function, the median time
# per call with the smallest and largest over the runs, and the ratios taken run by run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=21 commit=c82582b cpu=2 core_math=
while getopts "n:r:c:m:" opt; do
    case $opt in
    n) runs=$OPTARG ;;
    r) commit=$OPTARG ;;
    c) cpu=$OPTARG ;;
    m) core_math=$OPTARG ;;
    *) exit 2 ;;
    esac
done
[ "$runs" -ge 11 ] || { echo "at least 11 runs" >&2; exit 2; }
command -v taskset >/dev/null || { echo "taskset (util-linux) is needed" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/base"
git archive "$commit" src | tar -x -C "$dir/base"

# The release preset's flags for these files (CMAKE_BUILD_TYPE=Release and the
# arithmetic's -ffp-contract=off), and the same with -march=native, as the echo below
# says. CORE-MATH's files get the same but -ffp-contract=off, which is this arithmetic's need.
release="-O3 -DNDEBUG -ffp-contract=off"
if [ -n "$core_math" ]; then
    for f in atan2/atan2.c hypot/hypot.c; do
        [ -f "$core_math/src/binary64/$f" ] || { echo "no $core_math/src/binary64/$f" >&2; exit 2; }
    done
    core_math=$(realpath "$core_math")
else
    echo "CORE-MATH: no checkout given (-m DIR), so cr_atan2 and cr_hypot are left out"
fi

# Built by CMake in build/porownanie (the porownanie_* targets of CMakeLists.txt), the
# trees with the project's warnings, CORE-MATH's files in targets of their own.
cmake --preset porownanie -DZESPOLONE_POROWNANIE_BAZA="$dir/base/src" -DZESPOLONE_CORE_MATH="$core_math" >/dev/null
builds=(tree_release base_release tree_native base_native)
cmake --build --preset porownanie --target "${builds[@]/#/porownanie_}"
kompilator=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/porownanie/CMakeCache.txt)

echo "flags: release = $release; native = $release -march=native ($(basename "$kompilator") $("$kompilator" -dumpversion) for both" \
    "trees${core_math:+; cc $(cc -dumpversion) for CORE-MATH, the same without -ffp-contract=off});" \
    "glibc $(ldd --version | head -1 | sed 's/.* //')'s libm as installed, built by its packager"
echo "this tree: $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src || echo ' with changes to src/');" \
    "base: $(git rev-parse --short "$commit"); $runs runs pinned to CPU $cpu, the builds in turn"

for ((r = 0; r < runs; ++r)); do
    for b in "${builds[@]}"; do
        taskset -c "$cpu" "build/porownanie/porownanie_$b" 2>/dev/null | sed "s/^/$r $b /" >>"$dir/wyniki"
    done
done

python3 - "$dir/wyniki" <<'EOF'
import statistics, sys
from collections import defaultdict
t = defaultdict(dict)  # (build, set, function) -> {run: ns}
for line in open(sys.argv[1]):
    run, build, zbior, f, ns = line.split()
    t[build, zbior, f][int(run)] = float(ns)
def opis(xs):
    return f"{statistics.median(xs):6.2f} ({min(xs):.2f} to {max(xs):.2f})"
def ilorazy(a, b):
    return [t[a][r] / t[b][r] for r in t[a] if r in t[b]]
builds = sorted({k[0] for k in t})
funkcje = [f for f in ("modul", "hypot", "cr_hypot", "argument", "atan2", "cr_atan2") if any(k[2] == f for k in t)]
for zbior in ("ordinary", "any"):
    for rodzaj in ("release", "native"):
        print(f"\n{zbior} numbers, {rodzaj} flags: ns per call, median (smallest to largest) over the runs")
        for f in funkcje:
            wiersz = f"  {f:9}"
            for drzewo in ("tree", "base"):
                k = (f"{drzewo}_{rodzaj}", zbior, f)
                if k in t:
                    wiersz += f"  {drzewo}: {opis(list(t[k].values()))}"
            print(wiersz)
        print("  ratios, run by run: median (smallest to largest)")
        for nasza, cudze in (("modul", ("hypot", "cr_hypot")), ("argument", ("atan2", "cr_atan2"))):
            for drzewo in ("tree", "base"):
                for c in cudze:
                    a, b = (f"{drzewo}_{rodzaj}", zbior, nasza), (f"{drzewo}_{rodzaj}", zbior, c)
                    if a in t and b in t:
                        print(f"    {drzewo} {nasza} / {c}: {opis(ilorazy(a, b))}")
            a, b = (f"base_{rodzaj}", zbior, nasza), (f"tree_{rodzaj}", zbior, nasza)
            print(f"    speed-up of {nasza}, base / tree: {opis(ilorazy(a, b))}")
EOF
