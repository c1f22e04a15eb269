#!/bin/sh
# idle_cpu.sh: processor time the desktop game uses while it rests on a level (no input, nothing
# moving), from the process's own CPU counters over a window of wall time, after start-up has
# settled. Runs itself under xvfb-run when no display is there. With "hidden" the game's window
# is unmapped once it is up (what a window manager does to a minimised window; xdotool).
# Usage: bench/idle_cpu.sh [path/to/inkworm] [seconds] [level] [shown|hidden]
set -eu
bin=${1:-build/release/bin/inkworm}
seconds=${2:-10}
level=${3:-5}
window=${4:-shown}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin" "$seconds" "$level" "$window"
fi
data=$(mktemp -d)
"$bin" --level "$level" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$data"' EXIT
# Nanoseconds on a processor, summed over every thread of the process (the sound mixer's
# included): the first field of each thread's schedstat. A thread that ends inside the window
# takes its time with it; at rest no thread starts or ends.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }'; }
sleep 3  # start-up, the first frames and the sounds made ahead of need
if [ "$window" = hidden ]; then
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do xdotool windowunmap "$w"; done
  sleep 1
fi
before=$(cpu_ns)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ns)
end=$(date +%s.%N)
echo "$before $after $start $end" | awk -v level="$level" -v window="$window" '{
  cpu = ($2 - $1) / 1e9; wall = $4 - $3
  printf "idle on level %d (%s): %.4f s of CPU in %.1f s = %.3f%% of one core\n", level, window, cpu, wall, 100 * cpu / wall }'
