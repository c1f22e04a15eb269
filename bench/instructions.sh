#!/bin/sh
# instructions.sh: instructions per iteration of a benchmark, counted by callgrind, next to the
# time per iteration that the same benchmark measures natively. Instruction counts repeat run
# for run whatever else the machine does, so they carry the comparisons that times cannot. Work
# a benchmark does with its timer paused (a level reloaded between walks) is counted too,
# spread over the iterations.
# Usage: bench/instructions.sh BENCH_BINARY [FILTER] [ITERATIONS]
#   e.g. bench/instructions.sh build/release/bin/bench_engine_frame 'FrameStep/5000' 200
set -eu
bin=${1:?usage: bench/instructions.sh BENCH_BINARY [FILTER] [ITERATIONS]}
filter=${2:-.}
iters=${3:-100}
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/deps)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

names=$("$bin" --benchmark_list_tests --benchmark_filter="$filter")
[ -n "$names" ] || { echo "no benchmark matches '$filter'" >&2; exit 2; }

printf '%-44s %14s %14s\n' benchmark 'ns/iteration' 'instr/iter'
for name in $names; do
    # Anchor the name so FrameStep/500 does not also pick FrameStep/5000 (a fixed count
    # appends /iterations:N to the name).
    exact="^$(printf '%s' "$name" | sed 's/[][\\.*^$]/\\&/g')(/iterations:[0-9]+)?\$"
    ns=$("$bin" --benchmark_filter="$exact" --benchmark_format=csv 2>/dev/null |
        awk -F, 'NR > 1 && $1 != "" { t = $4; u = $5; gsub(/"/, "", u);
                 f = (u == "us") ? 1e3 : (u == "ms") ? 1e6 : (u == "s") ? 1e9 : 1;
                 printf "%.1f", t * f; exit }')
    # Two callgrind runs of exactly N and 2N iterations (benchmarks registered through
    # bench/fixed_iterations.hpp): the difference over N is one iteration, set-up cancelled.
    count() {
        INKWORM_BENCH_ITERATIONS=$1 valgrind --tool=callgrind --callgrind-out-file="$tmp/out" \
            "$bin" --benchmark_filter="$exact" >/dev/null 2>"$tmp/log"
        awk '/^summary:|^totals:/ { print $2; exit }' "$tmp/out"
    }
    a=$(count "$iters")
    b=$(count "$((iters * 2))")
    per=$(awk -v a="$a" -v b="$b" -v n="$iters" 'BEGIN { printf "%.0f", (b - a) / n }')
    printf '%-44s %14s %14s\n' "$name" "$ns" "$per"
done
