#!/usr/bin/env bash
# Fuzzes the dialogue with libFuzzer for a bounded time; fails on any crash, sanitizer
# report or hang (an input that runs over a second). Installs clang and its fuzzer
# runtime with apt-get where they are missing.
#   scripts/fuzz.sh            about two minutes, as CI runs it
#   scripts/fuzz.sh 3600       an hour
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

. scripts/doinstaluj.sh
brak clang++ clang
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-dev)
doinstaluj

cmake --preset fuzz
cmake --build --preset fuzz

# New inputs go to a working corpus in the build tree; the seed corpus stays as it is.
work=build/fuzz/korpus
mkdir -p "$work" build/fuzz/znalezione
cd build/fuzz/znalezione
status=0
../dialog_fuzz -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=4096 \
    -dict=../../../tests/fuzz/slownik.txt -print_final_stats=1 \
    ../korpus ../../../tests/fuzz/korpus >../fuzz.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 60 ../fuzz.log
    echo "fuzzing failed (status $status): the input is in build/fuzz/znalezione, the log in build/fuzz/fuzz.log"
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)' ../fuzz.log
