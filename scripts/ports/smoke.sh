#!/usr/bin/env bash
# Builds tests/ports against a port's library prefix and runs it on the
# target: under Wine for windows, under node for web.  smoke.sh web|windows
set -euo pipefail
target="${1:?usage: smoke.sh web|windows}"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
bash "$here/build-libs.sh" "$target"
ports="$(cd "${PORTS_DIR:-$repo/build/ports}" && pwd)"
source "$here/port-env.sh" "$target"
build="$ports/$target/smoke"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

case "$target" in
  windows)
    cmake -S "$repo/tests/ports" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-x86_64.cmake" >/dev/null
    cmake --build "$build" -j2 >/dev/null
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      # The first start of a Wine prefix builds its registry and C: drive.
      start=$SECONDS
      wineboot --init >/dev/null 2>&1
      wineserver --wait
      echo "smoke: new Wine prefix ready in $((SECONDS - start))s"
    fi
    # Z: is the Unix root in every Wine prefix.
    wine "$build/ports-smoke.exe" "Z:$font" ;;
  web)
    emcmake cmake -S "$repo/tests/ports" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/emscripten.cmake" >/dev/null
    cmake --build "$build" -j2 >/dev/null
    # Emscripten 3.1.6 loads its .wasm with fetch() whenever fetch exists,
    # which node 18+ has but cannot use on a file path.
    node --no-experimental-fetch "$build/ports-smoke.js" /font.ttf ;;
  *) echo "smoke: unknown target '$target' (web or windows)" >&2; exit 2 ;;
esac
