#!/bin/bash
# rank_service.sh: the rank service under load on this machine, on SQLite and on a PostgreSQL
# cluster started here in a temporary folder: PLAYERS stored players, then `inkworm-rank bench`
# posts and reads for SECONDS each over loopback: first as fast as the service answers (the
# peak), then offered at 80% of that peak at a fixed rate, each request timed from when it was
# due (so a stall counts for every request it holds up). Ends with both stores side by side.
# Usage: bench/rank_service.sh [players] [seconds] [path/to/inkworm-rank]   (not a ctest)
# RANK_SERVER_CPUS, RANK_CLIENT_CPUS, RANK_DB_CPUS (taskset lists, e.g. 0-3) pin the parts.
# RANK_STANDBY=1 adds a run on PostgreSQL with a synchronous standby (pg_basebackup), the
# server given both hosts: what replication costs each commit.
set -euo pipefail
players=${1:-1000000}
seconds=${2:-10}
bin=${3:-build/release/bin/inkworm-rank}
threads=${RANK_THREADS:-8}
connections=${RANK_CONNECTIONS:-128}
work=$(mktemp -d /tmp/inkworm-rank-bench-XXXXXX)
# The words that put a command on CPUS (nothing when CPUS is empty); taskset execs the command,
# so $! of a background job is the command's own process.
pin() { if [ -n "$1" ]; then echo "taskset -c $1"; fi; }
server=""
pg=""
standby=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  [ -n "$standby" ] && kill -QUIT "$standby" 2>/dev/null && wait "$standby" 2>/dev/null || true
  [ -n "$pg" ] && kill -QUIT "$pg" 2>/dev/null && wait "$pg" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Serves DB, waits for its address, runs both phases (their lines also into $work/NAME.txt),
# stops it.
run() {
  local db=$1 name=$2 started=$SECONDS
  $(pin "${RANK_SERVER_CPUS:-}") "$bin" serve --listen 127.0.0.1:0 --db "$db" --threads "$threads" \
    --address-limit off --player-limit off --max-connections-per-address 100000 \
    >"$work/serve.out" 2>"$work/serve.err" &
  server=$!
  # Generous: on a loaded machine a server on a freshly seeded 1M-player PostgreSQL database
  # once took over a minute to listen.
  for _ in $(seq 3000); do grep -q listening "$work/serve.out" 2>/dev/null && break; sleep 0.1; done
  local url sampler=""
  url=$(sed -n 's/^inkworm-rank: listening on //p' "$work/serve.out")
  echo "($name: the server listened $((SECONDS - started)) s after it was started)"
  if [ -z "$url" ]; then
    echo "== the server on $name did not start:" >&2
    cat "$work/serve.err" >&2
    return 1
  fi
  if [ "${db#sqlite:}" != "$db" ]; then
    # The WAL's size every 100 ms while the runs last: its largest is printed at the end.
    (while kill -0 "$server" 2>/dev/null; do
      stat -c %s "${db#sqlite:}-wal" 2>/dev/null || true
      sleep 0.1
    done | sort -n | tail -n 1 >"$work/wal.max") &
    sampler=$!
  fi
  $(pin "${RANK_CLIENT_CPUS:-}") "$bin" bench --url "$url" --players "$players" \
    --seconds "$seconds" --connections "$connections" --threads 4 | tee "$work/$name.txt"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
  [ -n "$sampler" ] && wait "$sampler" 2>/dev/null || true
}

echo "== SQLite ($players players)"
"$bin" seed --db "sqlite:$work/ranks.db" --players "$players"
run "sqlite:$work/ranks.db" sqlite

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
# Both stores side by side: answers per second, then p50 / p99 / max in ms.
summary() {
  local names=("$@")
  printf '\n== side by side (%s players, %s s a run, %s connections)\n' "$players" "$seconds" \
    "$connections"
  printf '%-22s' "run"
  for n in "${names[@]}"; do printf '%-40s' "$n: ok/s, p50/p99/max ms"; done
  printf '\n'
  for kind in posts reads; do
    for load in peak offered; do
      printf '%-22s' "$kind $load"
      for n in "${names[@]}"; do
        awk -v k="$kind" -v l="$load" '$1 == k && $2 == l {
          for (i = 1; i <= NF; i++) {
            if ($(i + 1) == "ok/s") ok = $i
            if ($i == "p50") p50 = $(i + 1)
            if ($i == "p99") p99 = $(i + 1)
            if ($i == "max") mx = $(i + 1)
            if ($i == "offered") at = "@" $(i + 1)
          }
          printf "%-40s", ok " " at "  " p50 "/" p99 "/" mx
        }' "$work/$n.txt"
      done
      printf '\n'
    done
  done
  if [ -s "$work/wal.max" ]; then
    printf 'largest SQLite WAL during the runs: %s MB\n' "$(($(cat "$work/wal.max") / 1048576))"
  fi
}

if [ -z "$pgbin" ]; then
  echo "== PostgreSQL: not installed (scripts/deps installs postgresql); skipped"
  summary sqlite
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
$(pin "${RANK_DB_CPUS:-}") "${as[@]}" "$pgbin/postgres" -D "$work/pg" -k "$work" -c listen_addresses= \
  -c max_connections=200 -c shared_buffers=512MB >"$work/pg.log" 2>&1 &
pg=$!
url="postgresql:///postgres?host=$work&user=inkworm"
for _ in $(seq 600); do "$pgbin/pg_isready" -q -h "$work" && break; sleep 0.1; done
"$bin" seed --db "$url" --players "$players"
run "$url" postgresql
if [ -z "${RANK_STANDBY:-}" ]; then
  summary sqlite postgresql
  exit 0
fi

echo "== PostgreSQL with a synchronous standby ($players players)"
mkdir "$work/sb"
[ "$(id -u)" -eq 0 ] && chown nobody "$work/sb"
"${as[@]}" "$pgbin/pg_basebackup" -D "$work/sb/data" -h "$work" -U inkworm -X stream -R -c fast \
  --no-sync
$(pin "${RANK_DB_CPUS:-}") "${as[@]}" "$pgbin/postgres" -D "$work/sb/data" -k "$work/sb" \
  -c listen_addresses= -c cluster_name=standby -c max_connections=200 -c shared_buffers=512MB \
  >"$work/sb.log" 2>&1 &
standby=$!
psql=("$pgbin/psql" -X -q -t -A -h "$work" -U inkworm -d postgres)
"${psql[@]}" -c "ALTER SYSTEM SET synchronous_standby_names = 'standby'" -c "SELECT pg_reload_conf()" \
  >/dev/null
for _ in $(seq 600); do
  [ "$("${psql[@]}" -c "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'sync'")" = 1 ] &&
    break
  sleep 0.1
done
"${psql[@]}" -c "CREATE DATABASE replicated"
url="postgresql:///replicated?host=$work,$work/sb&user=inkworm&target_session_attrs=read-write"
"$bin" seed --db "$url" --players "$players"
run "$url" postgresql-standby
summary sqlite postgresql postgresql-standby
