#!/bin/sh
# desktop_start.sh: the game's own work before its first frame: the desktop game's first frame
# (level 3000, --first-frame-report) against a bare window that opens GL and the sound output
# and presents one frame with a single quad, run in turns so drift hits both; medians of the runs.
# Goal: the game's first frame at most 20 ms after the bare window's. Runs itself under
# xvfb-run when no display is there.
# Usage: bench/desktop_start.sh [build/release/bin] [runs]
set -eu
bin=${1:-build/release/bin}
runs=${2:-9}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin" "$runs"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
first() { sed -n 's/^first frame: \([0-9.]*\) ms.*/\1/p'; }
game="" bare=""
i=0
while [ "$i" -lt "$runs" ]; do
    bare="$bare $("$bin/bench_bare_window" 2>/dev/null | first)"
    game="$game $("$bin/inkworm" --first-frame-report --frames 1 --level 3000 --data-dir "$data" \
        2>/dev/null | first)"
    i=$((i + 1))
done
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
b=$(median "$bare")
g=$(median "$game")
awk -v b="$b" -v g="$g" -v n="$runs" 'BEGIN {
    printf "bare window (GL + sound, one quad)       : median %.1f ms over %d runs\n", b, n
    printf "game (level 3000):                        median %.1f ms\n", g
    printf "the game'"'"'s own work before its first frame: %.1f ms (goal: at most 20 ms)\n", g - b
}'
