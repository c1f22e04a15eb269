#!/bin/bash
# rank_service.sh: the rank service under load on this machine, on SQLite and on a PostgreSQL
# cluster started here in a temporary folder: PLAYERS stored players, then `inkworm-rank bench`
# posts and reads for SECONDS each over loopback and prints requests per second and p50/p99.
# Usage: bench/rank_service.sh [players] [seconds] [path/to/inkworm-rank]   (not a ctest)
set -euo pipefail
players=${1:-1000000}
seconds=${2:-10}
bin=${3:-build/release/bin/inkworm-rank}
threads=${RANK_THREADS:-8}
connections=${RANK_CONNECTIONS:-128}
work=$(mktemp -d /tmp/inkworm-rank-bench-XXXXXX)
server=""
pg=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  [ -n "$pg" ] && kill -QUIT "$pg" 2>/dev/null && wait "$pg" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Serves DB, waits for its address, runs both phases, stops it.
run() {
  local db=$1
  "$bin" serve --listen 127.0.0.1:0 --db "$db" --threads "$threads" \
    --address-limit off --player-limit off >"$work/serve.out" 2>"$work/serve.err" &
  server=$!
  for _ in $(seq 600); do grep -q listening "$work/serve.out" 2>/dev/null && break; sleep 0.1; done
  local url
  url=$(sed -n 's/^inkworm-rank: listening on //p' "$work/serve.out")
  "$bin" bench --url "$url" --players "$players" --seconds "$seconds" \
    --connections "$connections" --threads 4
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
}

echo "== SQLite ($players players)"
"$bin" seed --db "sqlite:$work/ranks.db" --players "$players"
run "sqlite:$work/ranks.db"

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$pgbin" ]; then
  echo "== PostgreSQL: not installed (scripts/deps installs postgresql); skipped"
  exit 0
fi
echo "== PostgreSQL $("$pgbin/postgres" --version | awk '{print $3}') ($players players)"
as=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL will not run as root.
  chown nobody "$work"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
"${as[@]}" "$pgbin/initdb" -D "$work/pg" -U inkworm --auth=trust -E UTF8 --no-sync >/dev/null
"${as[@]}" "$pgbin/postgres" -D "$work/pg" -k "$work" -c listen_addresses= \
  -c max_connections=200 -c shared_buffers=512MB >"$work/pg.log" 2>&1 &
pg=$!
url="postgresql:///postgres?host=$work&user=inkworm"
for _ in $(seq 600); do "$pgbin/pg_isready" -q -h "$work" && break; sleep 0.1; done
"$bin" seed --db "$url" --players "$players"
run "$url"
