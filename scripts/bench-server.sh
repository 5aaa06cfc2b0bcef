#!/usr/bin/env bash
# Load figures of the score server: 50 clients, 5000 submissions, on SQLite
# and on a throw-away PostgreSQL cluster (fsync on), one server and two; then
# the front on its own: pages_per_s over 1,000 keep-alive connections and
# slow_clients_ratio beside 1,000 trickling and 1,000 idle sockets.
# Run after a build: bash scripts/bench-server.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="$(realpath "${1:-build}")/bench/grostan-server-bench"
# Some 3,000 sockets on each side of loopback: raise the open file limit as far as allowed.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
if [ "$(ulimit -n)" != unlimited ] && [ "$(ulimit -n)" -lt 8192 ]; then
  echo "bench-server.sh: the open file limit is $(ulimit -n); the front figures want 8192 (raise the hard limit)" >&2
fi
"$bench" --servers 1
"$bench" --servers 2
bash tests/server/with_postgres.sh --durable "$bench" --servers 1
bash tests/server/with_postgres.sh --durable "$bench" --servers 2
"$bench" --front
