#!/usr/bin/env bash
# The game built for web pages, played in headless Chromium against the real
# grostan-server --web: menu, start, a shot, the pause, an option and a high
# score kept over a reload, a result on the server's table; a whole game on a
# touch-emulated phone; the page in English and in Russian; the page on a bad
# network (installable, a start without the network, a stalled or dead
# download, a slow link); and pages whose data download fails. Screenshots go
# to build/web-test/screenshots.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$repo"
bash scripts/build-web.sh
bash scripts/web/node-deps.sh
work="$(mktemp -d)"
source scripts/web/serve-web.sh
serve_web "$work"
shots=build/web-test/screenshots
rm -rf "$shots" && mkdir -p "$shots"
status=0
node build/web-test/game_test.mjs "$web_url" "$shots" || status=$?
# A phone held sideways, by touch alone: a whole game, its pause and leave,
# the hint to turn an upright phone, a name confirmed without an Enter key.
node build/web-test/touch_test.mjs "$web_url" "$shots" || status=$?
[ $status -eq 0 ] || { echo "test-web: server log:"; tail -20 "$work/server.log"; }
node build/web-test/language_test.mjs "$web_url" "$shots" || { status=1; echo "test-web: server log:"; tail -20 "$work/server.log"; }
node build/web-test/network_test.mjs "$web_url" "$shots" build/server/grostan-server build/web || { status=1; echo "test-web: server log:"; tail -20 "$work/server.log"; }

# Pages whose data is missing, cut off or longer than its list, each in a
# folder of its own beside the real page's files.
bad="$work/bad"
for case in no-data cut-data long-data no-list; do
  mkdir -p "$bad/$case"
  cp build/web/index.html build/web/grostan-page.js build/web/grostan-data-worker.js build/web/grostan.js \
    build/web/grostan.wasm build/web/grostan-font.ttf build/web/grostan-files.json "$bad/$case/"
done
head -c 1000 build/web/grostan.data >"$bad/cut-data/grostan.data"
head -c 2000 build/web/grostan.data >"$bad/long-data/grostan.data"
echo '{"size": 10, "align": 64, "files": []}' >"$bad/long-data/grostan-files.json"
head -c 1000 build/web/grostan.data >"$bad/no-list/grostan.data"
rm "$bad/no-list/grostan-files.json"
build/server/grostan-server --port 0 --db "$work/bad.sqlite" --web "$bad" 2>"$work/bad.log" &
bad_pid=$!
bad_url=""
for _ in $(seq 200); do
  bad_url="$(grep -o 'listening on http://[^ ]*' "$work/bad.log" | cut -d' ' -f3 || true)"
  [ -n "$bad_url" ] && break
  sleep 0.1
done
if [ -z "$bad_url" ]; then
  echo "test-web: the server of the bad pages did not start: $(cat "$work/bad.log")"
  kill "$bad_pid" 2>/dev/null || true
  exit 1
fi
node build/web-test/bad_downloads.mjs \
  "${bad_url}no-data/index.html" "grostan.data: ответ сервера HTTP 404" \
  "${bad_url}cut-data/index.html" "grostan.data — 1000 байт вместо" \
  "${bad_url}long-data/index.html" "grostan.data больше, чем сказано в grostan-files.json" \
  "${bad_url}no-list/index.html" "grostan-files.json: ответ сервера HTTP 404" || status=$?
kill "$bad_pid" 2>/dev/null || true
wait "$bad_pid" 2>/dev/null || true
rm -rf "$work"
exit $status
