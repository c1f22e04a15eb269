#!/bin/sh
# idle_cpu.sh: processor time the desktop game uses while it rests on a level (no input, nothing
# moving), from the process's own CPU counters over a window of wall time, after start-up has
# settled. Runs itself under xvfb-run when no display is there.
# Usage: bench/idle_cpu.sh [path/to/inkworm] [seconds] [level]
set -eu
bin=${1:-build/release/bin/inkworm}
seconds=${2:-10}
level=${3:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin" "$seconds" "$level"
fi
data=$(mktemp -d)
"$bin" --level "$level" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$data"' EXIT
# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks. The command name
# (field 2) has no spaces here.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep 3  # start-up, the first frames and the sounds made ahead of need
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
hz=$(getconf CLK_TCK)
echo "$before $after $start $end $hz" | awk -v level="$level" '{
  cpu = ($2 - $1) / $5; wall = $4 - $3
  printf "idle on level %d: %.3f s of CPU in %.1f s = %.2f%% of one core\n", level, cpu, wall, 100 * cpu / wall }'
