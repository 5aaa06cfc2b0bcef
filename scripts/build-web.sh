#!/usr/bin/env bash
# Builds the game for web pages into build/web/: index.html, grostan.js,
# grostan.wasm, grostan.data (the pictures, sounds, music and font) with its
# list grostan-files.json, each beside a gzip copy the server sends to
# browsers that accept it (the page fetches grostan.data.gz itself).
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

# The native build generates the data and builds the server that hosts the page.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs" --target game_data grostan-server >/dev/null

# libxmp and libjpeg-turbo are compiled from their Debian sources inside the
# web build itself (cmake/web_libraries.cmake); the rest is the browser's.
bash scripts/ports/fetch-sources.sh libxmp libjpeg-turbo
ports="$repo/build/ports"
source scripts/ports/port-env.sh web

out=build/web-build
if [ ! -f "$out/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/emscripten.cmake" \
    -DGROSTAN_GAME_DIR="$repo/build/game" -DGROSTAN_WEB_SOURCES="$ports/src" "${launcher[@]}" >/dev/null
fi
cmake --build "$out" -j"$jobs" --target grostan >/dev/null

# What the server publishes, and nothing else of the build.
rm -rf build/web.new && mkdir -p build/web.new
cp "$out/web/index.html" "$out/web/grostan-page.js" "$out/web/grostan.js" "$out/web/grostan.wasm" "$out/web/grostan.data" \
  "$out/web/grostan-files.json" "$out/web/grostan-data-worker.js" "$out/web/grostan-font.ttf" build/web.new/
for f in build/web.new/*; do gzip -9 -n -k "$f"; done
rm -rf build/web && mv build/web.new build/web
echo "build-web: $(du -sb build/web | cut -f1) bytes in build/web"
