#!/bin/sh
# first_frame.sh: how long the desktop game takes from exec to its first frame on screen, over
# several runs, and its resident memory after 1000 frames. Runs itself under xvfb-run when no
# display is there. Usage: bench/first_frame.sh [path/to/inkworm] [runs]
set -eu
bin=${1:-build/release/bin/inkworm}
runs=${2:-7}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin" "$runs"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s.%N)
  line=$("$bin" --first-frame-report --frames 1 --level 3000 --data-dir "$data" 2>/dev/null |
    grep '^first frame')
  shown=${line##* at }
  echo "$start $shown ${line#first frame: }" |
    awk '{ printf "run %d: %.1f ms from exec to the first frame (%s %s since load)\n", '"$i"' + 1, ($2 - $1) * 1000, $3, $4 }'
  i=$((i + 1))
done
"$bin" --first-frame-report --frames 1000 --level 3000 --data-dir "$data" 2>/dev/null | grep '^after'
