#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL cluster: initdb in a new
# temporary folder, run as an unprivileged user (postgres, when we are root),
# listening on 127.0.0.1 at a free port with its socket in that folder.
# The command sees GROSTAN_TEST_PG_URL=postgresql://grostan@127.0.0.1:PORT/
# (append a database name). The cluster and its folder go when it ends.
#
#   with_postgres.sh [--durable] COMMAND [ARGS...]
#
# --durable keeps PostgreSQL's fsync on (for load figures); tests run without.
# Exits 77, the skip code, when PostgreSQL's server programs are missing.
set -euo pipefail

durable=0
if [ "${1:-}" = "--durable" ]; then durable=1; shift; fi

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
  echo "SKIPPED: no PostgreSQL server programs in /usr/lib/postgresql/*/bin (install the postgresql package)"
  exit 77
fi

run_as=()
if [ "$(id -u)" = 0 ]; then
  # The server refuses to run as root.
  if ! id postgres >/dev/null 2>&1; then
    echo "SKIPPED: running as root and there is no unprivileged 'postgres' user to run PostgreSQL"
    exit 77
  fi
  run_as=(runuser -u postgres --)
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/grostan-pg-XXXXXX")
[ ${#run_as[@]} -eq 0 ] || chown postgres: "$dir"
chmod 700 "$dir"

stop_cluster() {
  "${run_as[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop_cluster EXIT

if ! "${run_as[@]}" "$bindir/initdb" -D "$dir/data" -U grostan -A trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log"
  echo "with_postgres.sh: initdb failed"
  exit 1
fi

settings="-c listen_addresses=127.0.0.1 -k $dir -c max_connections=60"
if [ "$durable" = 0 ]; then
  settings="$settings -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
fi

# A port nobody holds: try a few at random; a taken one makes the start fail.
port=""
for _ in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 40000))
  if "${run_as[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
       -o "$settings -p $candidate" start >/dev/null 2>&1; then
    port=$candidate
    break
  fi
done
if [ -z "$port" ]; then
  cat "$dir/server.log" 2>/dev/null || true
  echo "with_postgres.sh: PostgreSQL did not start"
  exit 1
fi

export GROSTAN_TEST_PG_URL="postgresql://grostan@127.0.0.1:$port/"
status=0
"$@" || status=$?
exit "$status"
