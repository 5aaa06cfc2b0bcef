#!/usr/bin/env bash
# Load figures of the score server: 50 clients, 5000 submissions, on SQLite
# and on a throw-away PostgreSQL cluster (fsync on), one server and two.
# Run after a build: bash scripts/bench-server.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="$(realpath "${1:-build}")/bench/grostan-server-bench"
"$bench" --servers 1
"$bench" --servers 2
bash tests/server/with_postgres.sh --durable "$bench" --servers 1
bash tests/server/with_postgres.sh --durable "$bench" --servers 2
