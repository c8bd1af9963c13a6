#!/bin/bash
# Instructions per iteration of benchmarks, counted by callgrind: a figure that, unlike wall time,
# does not move with the machine's load. Each benchmark runs twice under callgrind with a fixed
# iteration count (FEW, then MANY); the difference of the two totals is the cost of MANY - FEW
# iterations alone, without the scene's set-up and warm-up.
#
#     scripts/bench-instructions.sh BENCH_BINARY NAME... [-- FEW MANY]
#
# NAME is a benchmark's full name (BM_MatchStep/8). FEW and MANY default to 20 and 120. Only the
# benchmarks that apply iterationsFromEnvironment (bench/BenchIterations.h) take the fixed count.
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
binary=$1
shift
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    names+=("$1")
    shift
done
few=20
many=120
if [ $# -gt 0 ]; then
    few=${2:?FEW MANY after --}
    many=${3:?FEW MANY after --}
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

total() {
    local name=$1 iterations=$2 out="$scratch/callgrind.out"
    KNOCKABOUT_BENCH_ITERATIONS=$iterations valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$binary" --benchmark_filter="^${name}(/iterations:[0-9]+)?\$" >/dev/null 2>"$scratch/log"
    awk '/^summary:/ { print $2 }' "$out"
}

printf '%-32s %16s\n' benchmark instructions
for name in "${names[@]}"; do
    low=$(total "$name" "$few")
    high=$(total "$name" "$many")
    printf '%-32s %16.0f\n' "$name" "$(echo "($high - $low) / ($many - $few)" | bc -l)"
done
