#!/usr/bin/env bash
# grostan-bench.exe under Wine, after scripts/build-windows.sh: run from the
# cross build's game folder (grostan.exe beside Data and Music), in the test
# Wine prefix. Prints the same name=value lines as the Linux benchmark.
#   bench-windows.sh [BUILD_WINDOWS_DIR]   (default: build-windows)
set -euo pipefail
out="$(cd "${1:-build-windows}" && pwd)"
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
fi
cd "$out/cmake/game"
wine "$out/grostan-bench.exe" | tr -d '\r'
