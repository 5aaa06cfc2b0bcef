#!/usr/bin/env bash
# Figures of the game in a web page (headless Chromium, loopback), printed as
# name=value lines: web_transfer_mb, web_menu_ms, web_blank_ms, web_menu_ratio,
# web_slow_link_s, web_slow_link_download_s, web_second_visit_ms,
# web_offline_start_ms, web_busy_frame_ms, native_busy_frame_ms,
# web_busy_frame_ratio.
# Goals: transfer <= 8 MB, menu <= 3 x blank, busy frame <= 2.5 x native, the
# first frame over 1.6 Mbit/s and 150 ms <= 1.2 x what its bytes take on that
# link (and never a failure), a start with the network off <= 2 x the same
# visit online.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
bash scripts/build-web.sh >&2
cmake --build build -j"${JOBS:-2}" --target grostan-busy-frame >/dev/null
ports="$repo/build/ports"
source scripts/ports/port-env.sh web   # emscripten's JS tools need Debian's acorn
cmake --build build/web-build -j"${JOBS:-2}" --target grostan-busy-frame grostan-blank >/dev/null
bash scripts/web/node-deps.sh
native="$(cd build/game && ../bench/grostan-busy-frame | sed -n 's/^busy_frame_ms=//p')"

work="$(mktemp -d)"
source scripts/web/serve-web.sh
serve_web "$work"
game_url="$web_url"
# The blank page and the busy frame from plain servers of the same kind.
mkdir -p "$work/blank" "$work/busy"
cp build/web-build/web-blank/* "$work/blank/"
cp build/web-build/web-bench/* "$work/busy/"
for d in "$work/blank" "$work/busy"; do for f in "$d"/*; do gzip -9 -n -k "$f"; done; done
build/server/grostan-server --port 0 --db "$work/blank.sqlite" --web "$work/blank" 2>"$work/blank.log" &
blank_pid=$!
build/server/grostan-server --port 0 --db "$work/busy.sqlite" --web "$work/busy" 2>"$work/busy.log" &
busy_pid=$!
trap 'kill $web_server_pid $blank_pid $busy_pid 2>/dev/null; rm -rf "$work"' EXIT
url_of() { for _ in $(seq 100); do u="$(grep -o 'listening on http://[^ ]*' "$1" | cut -d' ' -f3 || true)"; [ -n "$u" ] && { echo "$u"; return; }; sleep 0.1; done; }
node build/web-test/bench.mjs "$game_url" "$(url_of "$work/blank.log")" "$(url_of "$work/busy.log")" "$native"
