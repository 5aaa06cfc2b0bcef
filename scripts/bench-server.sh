#!/usr/bin/env bash
# Load figures of the score server: 50 clients, 5000 submissions, on SQLite
# and on a throw-away PostgreSQL cluster (fsync on), one server and two; then
# the front on its own: pages_per_s (the table) and index_pages_per_s over
# 1,000 keep-alive connections and slow_clients_ratio beside 1,000 trickling
# and 1,000 idle sockets; then downloads: slow_readers_tcp_mb (200 readers
# sitting on 26 MB each), a steady reader of 64 kB every 0.25 s, and, where
# the kernel's token bucket is there (root, a network namespace of our own,
# nothing else touched), 26 MB over 4 Mbit/s, 6.5 MB over a 1 Mbit/s link with a
# deep queue and 1 MB over a 256 kbit/s phone link, each downloading to the end.
# Run after a build: bash scripts/bench-server.sh [build folder]
# (GROSTAN_SERVER_BINARY=path runs the same figures against another build of the server.)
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
"$bench" --downloads

# A link: the loopback of a new network namespace shaped to RATE, with a
# queue of LATENCY (rate x latency bytes), and one download of BYTES over it.
link() {
  local rate=$1 latency=$2 label=$3 bytes=$4
  if ! unshare -n sh -c "ip link set lo mtu 1500 up && tc qdisc add dev lo root tbf rate $rate burst 32kbit latency $latency" \
       >/dev/null 2>&1; then
    echo "bench-server.sh: $label skipped (needs root, unshare -n and the tbf queue discipline)"
    return 0
  fi
  unshare -n sh -c "ip link set lo mtu 1500 up && tc qdisc add dev lo root tbf rate $rate burst 32kbit latency $latency && \
                    exec '$bench' --link $label $bytes"
}
link 4mbit 4000ms link_4mbit $((26 << 20))
link 1mbit 4000ms link_1mbit 6500000
link 256kbit 1000ms link_256kbit $((1 << 20))
