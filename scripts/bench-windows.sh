#!/usr/bin/env bash
# grostan-bench.exe under Wine, after scripts/build-windows.sh: built in the
# same cross build, run from its game folder (grostan.exe beside Data and
# Music) in the test Wine prefix. Prints the Linux benchmark's name=value lines.
#   bench-windows.sh [BUILD_WINDOWS_DIR]   (default: build-windows)
set -euo pipefail
out="$(cd "${1:-build-windows}" && pwd)"
repo="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo}"
ports="${PORTS_DIR:-$repo/build/ports}"
source "$repo/scripts/ports/port-env.sh" windows
cmake --build "$out/cmake" -j2 --target grostan-bench >/dev/null
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
fi
cd "$out/cmake/game"
wine "$out/cmake/bench/grostan-bench.exe" | tr -d '\r'
