#!/usr/bin/env bash
# Builds the 64-bit Windows game into build-windows/: grostan.exe,
# grostan-data.exe and the data (share\Data, share\Music) in
# build-windows/grostan/, the zip grostan-VERSION-windows-x64.zip, the
# installer setup.exe, and grostan-tests.exe.
#   scripts/build-windows.sh [NATIVE_BUILD]   (default: build)
# The data and the icon come from a native build's generator (built here if
# missing); the libraries are built once by scripts/ports/build-libs.sh into
# the Windows prefix beside the one source cache (build/ports/windows/prefix,
# build/ports/src) and rebuilt only when their Debian version changes.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
native="$(cd "$repo" && mkdir -p "${1:-build}" && cd "${1:-build}" && pwd)"
out="$repo/build-windows"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo}"
start=$SECONDS

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The native generator and the data it draws, before the port's environment
# narrows pkg-config to the Windows prefix (the generator needs the build
# machine's cairo).
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$native" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
cmake --build "$native" -j2 --target grostan-gen game_data >/dev/null

bash "$repo/scripts/ports/build-libs.sh" windows
ports="${PORTS_DIR:-$repo/build/ports}"
source "$repo/scripts/ports/port-env.sh" windows

# Release at -O2, no debug information, only the targets the port ships and
# tests (scripts/bench-windows.sh builds the benchmark when asked).
cmake -S "$repo" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DGROSTAN_PORT_PREFIX="$prefix" \
  -DGROSTAN_NATIVE_GEN="$native/src/tools/grostan-gen" "${launcher[@]}" >/dev/null
cmake --build "$out/cmake" -j2 --target grostan grostan-data grostan-tests

version="$(sed -n 's/^project(grostan VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
game="$out/grostan"
rm -rf "$game" && mkdir -p "$game/share"
cp "$out/cmake/game/grostan.exe" "$out/cmake/game/grostan-data.exe" "$game/"
cp -r "$native/game/Data" "$native/game/Music" "$game/share/"
x86_64-w64-mingw32-strip "$game"/*.exe
cp "$out/cmake/game/grostan.exe" "$out/cmake/game/grostan-data.exe" "$out/cmake/tests/grostan-tests.exe" "$out/"
# The unit suite reads the data from the cross build's game folder, and the
# benchmark plays there keeping its files beside it, as a portable game.
rm -rf "$out/cmake/game/Data" "$out/cmake/game/Music"
cp -r "$native/game/Data" "$native/game/Music" "$out/cmake/game/"
: >"$out/cmake/game/portable.txt"

zip="$out/grostan-$version-windows-x64.zip"
rm -f "$zip"
(cd "$out" && python3 - "$zip" grostan <<'PY'
import os, sys, zipfile
# Fixed times and order: the same files give the same zip.
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk(sys.argv[2]):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            info = zipfile.ZipInfo(path.replace(os.sep, "/"), (2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(path, "rb") as f:
                z.writestr(info, f.read())
PY
)
cp "$out/cmake/src/run/grostan.ico" "$out/grostan.ico"
# The installer's welcome and finish picture: ours, drawn here (164 x 314, the
# size its pages show): the game's night olive darkening downwards, with
# the icon's red band across.
python3 - "$out/installer-wizard.bmp" <<'PY'
import struct, sys
w, h = 164, 314
row = (w * 3 + 3) & ~3
pixels = bytearray()
for y in range(h):  # bottom row first
    t = y / (h - 1)
    line = bytearray()
    for x in range(w):
        band = 150 <= h - 1 - y < 162
        r, g, b = (170, 40, 30) if band else (int(20 + 50 * t), int(26 + 60 * t), int(14 + 30 * t))
        line += bytes((b, g, r))
    pixels += line + bytes(row - len(line))
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PY
makensis -V2 -DVERSION="$version" -DGAME="$game" -DICON="$out/grostan.ico" -DWIZARD="$out/installer-wizard.bmp" \
  -DOUTFILE="$out/setup.exe" "$repo/desktop/windows/grostan.nsi"
echo "build-windows: $zip and $out/setup.exe in $((SECONDS - start))s"
