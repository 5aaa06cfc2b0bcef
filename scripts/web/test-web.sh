#!/usr/bin/env bash
# The game built for web pages, played in headless Chromium against the real
# grostan-server --web: menu, start, a shot, the pause, an option and a high
# score kept over a reload, a result on the server's table. Screenshots go to
# build/web-test/screenshots.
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
[ $status -eq 0 ] || { echo "test-web: server log:"; tail -20 "$work/server.log"; }
rm -rf "$work"
exit $status
