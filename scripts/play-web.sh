#!/usr/bin/env bash
# Builds the game for web pages and serves it with its online table on this
# machine: open the printed address in a browser. Ctrl+C stops the server.
#   bash scripts/play-web.sh [PORT]    (default 8080)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
bash scripts/build-web.sh
port="${1:-8080}"
echo "play-web: the game is at http://127.0.0.1:$port/ and its table at http://127.0.0.1:$port/cgi/version.pl?prg=Brimlak&show&type=0"
exec build/server/grostan-server --port "$port" --db build/web-scores.sqlite --web build/web
