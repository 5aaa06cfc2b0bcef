#!/usr/bin/env bash
# Builds the game for web pages into build/web/: index.html, the page's
# script grostan-page.js and its data worker, grostan.js, grostan.wasm,
# grostan.data (the pictures, sounds and music) with its list
# grostan-files.json, grostan-en.data and its list (the English pictures),
# the font, the sound's player grostan-audio.js, the manifest with its icons
# and the service worker grostan-sw.js, each beside a gzip copy the server sends
# to browsers that accept it (the browser unpacks it as it arrives). A file
# is copied and compressed again only when it changed.
# The data and the server come from the native build in build/.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo}"
jobs="${JOBS:-2}"
launcher=()
command -v ccache >/dev/null 2>&1 &&
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

bash scripts/web/install-web-deps.sh
# Emscripten's own libraries (libc, libc++ with WebAssembly exceptions) come
# prebuilt with Debian's package: its read-only cache is used as it is.

# The native build generates the data and the icons and builds the server
# that hosts the page.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs" --target game_data web_icons grostan-server >/dev/null

# libxmp and libjpeg-turbo are compiled from their Debian sources inside the
# web build itself (cmake/web_libraries.cmake); the rest is the browser's.
bash scripts/ports/fetch-sources.sh libxmp libjpeg-turbo
ports="${PORTS_DIR:-$repo/build/ports}"
source scripts/ports/port-env.sh web

out=build/web-build
if [ ! -f "$out/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/emscripten.cmake" \
    -DGROSTAN_GAME_DIR="$repo/build/game" -DGROSTAN_WEB_SOURCES="$ports/src" "${launcher[@]}" >/dev/null
fi
cmake --build "$out" -j"$jobs" --target grostan grostan_web_offline >/dev/null

# What the server publishes, and nothing else of the build. Compressing the
# data takes longest of all, so a file that has not changed keeps its copy.
# The gzip copy goes in before the file it is made from: a run cut short in
# between leaves a file that differs, which the next run compresses again.
published=(index.html grostan-page.js grostan-data-worker.js grostan.js grostan.wasm grostan.data
           grostan-files.json grostan-font.ttf grostan-audio.js grostan.webmanifest grostan-sw.js
           grostan-icon-32.png grostan-icon-192.png grostan-icon-512.png grostan-icon-maskable-512.png)
# Each other language's pictures and texts, fetched only in that language.
for f in "$out"/web/grostan-??.data; do
  [ -e "$f" ] || continue
  name="$(basename "$f" .data)"
  published+=("$name.data" "$name-files.json")
done
mkdir -p build/web
for f in "${published[@]}"; do
  from="$out/web/$f" to="build/web/$f"
  cmp -s "$from" "$to" && [ -f "$to.gz" ] && continue
  gzip -9 -n -c "$from" >"$to.gz.new" && mv "$to.gz.new" "$to.gz"
  cp "$from" "$to.new" && mv "$to.new" "$to"
done
for f in build/web/*; do
  name="$(basename "$f")"
  [[ " ${published[*]} " == *" ${name%.gz} "* ]] || rm -rf "$f"
done
echo "build-web: $(du -sb build/web | cut -f1) bytes in build/web"
