#!/usr/bin/env bash
# Puts the browser driver (puppeteer-core, exactly as package-lock.json names
# it, from the npm registry) and our test scripts into build/web-test. Never a
# browser: the tests drive Debian's Chromium.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
dest="$repo/build/web-test"
mkdir -p "$dest"
if ! cmp -s "$repo/tests/web/package-lock.json" "$dest/package-lock.json" || [ ! -d "$dest/node_modules" ]; then
  cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$dest/"
  (cd "$dest" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
cp "$repo"/tests/web/*.mjs "$dest/"
