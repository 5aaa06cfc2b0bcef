#!/usr/bin/env bash
# Builds static SDL2, FreeType, SDL2_ttf, libxmp and libjpeg-turbo from their
# Debian sources for one port:  build-libs.sh web|windows
# Result: build/ports/TARGET/prefix/{include,lib,lib/pkgconfig,lib/cmake}.
# Each library is rebuilt only when its source version, what it is built on,
# the compiler or the recipe below changes (a stamp per library).
set -euo pipefail
target="${1:?usage: build-libs.sh web|windows}"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
ports="${PORTS_DIR:-$repo/build/ports}"
jobs="${JOBS:-2}"
# A library's recipe version: bump it when its build_* function changes.
declare -A recipe=([freetype]=1 [libjpeg-turbo]=2 [libxmp]=1 [libsdl2]=2 [libsdl2-ttf]=2)

bash "$here/install-port-deps.sh"
bash "$here/fetch-sources.sh"
mkdir -p "$ports" && ports="$(cd "$ports" && pwd)"
src="$ports/src"
out="$ports/$target"
prefix="$out/prefix"
work="$out/work"
mkdir -p "$prefix" "$work" "$out/stamps"
source "$here/port-env.sh" "$target"

case "$target" in
  windows)
    compiler="$(x86_64-w64-mingw32-gcc-posix -dumpversion)"
    cmake_cmd=(cmake -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-x86_64.cmake")
    configure_cmd=(./configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix
                   AR=x86_64-w64-mingw32-gcc-ar-posix RANLIB=x86_64-w64-mingw32-gcc-ranlib-posix)
    make_cmd=(make) ;;
  web)
    compiler="$(emcc -dumpversion)"
    cmake_cmd=(emcmake cmake -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/emscripten.cmake")
    configure_cmd=(emconfigure ./configure --host=none)
    make_cmd=(emmake make) ;;
  *) echo "build-libs: unknown target '$target' (web or windows)" >&2; exit 2 ;;
esac

# Configures, builds and installs a CMake project from src/$1 into the prefix.
cmake_lib() {
  local lib="$1"; shift
  rm -rf "$work/$lib"
  "${cmake_cmd[@]}" -S "$src/$lib" -B "$work/$lib" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DGROSTAN_PORT_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$lib.log"
  cmake --build "$work/$lib" -j"$jobs" >>"$work/$lib.log"
  cmake --install "$work/$lib" >>"$work/$lib.log"
}

build_freetype() {
  # Its own gzip and no other formats: the game only loads plain TTF fonts.
  cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libjpeg-turbo() {
  local simd=ON
  [ "$target" = web ] && simd=OFF   # no wasm SIMD code in this version
  cmake_lib libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD="$simd" -DCMAKE_ASM_NASM_COMPILER=nasm
}

build_libsdl2() {
  local extra=()
  # The browser build is single-threaded: no pthreads, no SharedArrayBuffer.
  [ "$target" = web ] && extra=(-DSDL_THREADS=OFF -DSDL_PTHREADS=OFF)
  # Default video, audio, events and render drivers; no USB HID or Vulkan.
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_HIDAPI=OFF -DSDL_VULKAN=OFF "${extra[@]}"
}

build_libsdl2-ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  # Its CMake writes a .pc only for a shared build; pkg-config --static then
  # follows Requires.private to our FreeType.
  local version; version="$(cat "$src/libsdl2-ttf.version")"
  sed -e "s|@prefix@|$prefix|; s|@exec_prefix@|\${prefix}|" \
      -e "s|@libdir@|\${exec_prefix}/lib|; s|@includedir@|\${prefix}/include|" \
      -e "s|@VERSION@|${version%%+*}|; s|@SDL_VERSION@|2.0.10|" \
      -e "s|@PC_REQUIRES@|freetype2|; s|@PC_LIBS@||" \
      "$src/libsdl2-ttf/SDL2_ttf.pc.in" >"$prefix/lib/pkgconfig/SDL2_ttf.pc"
}

build_libxmp() {
  # Autotools only; its Makefile builds in the source folder, so use a copy.
  rm -rf "$work/libxmp" && cp -a "$src/libxmp" "$work/libxmp"
  (cd "$work/libxmp" &&
   "${configure_cmd[@]}" --prefix="$prefix" --enable-static --disable-shared \
     --disable-depackers --disable-prowizard >"$work/libxmp.log" &&
   "${make_cmd[@]}" -j"$jobs" >>"$work/libxmp.log" &&
   "${make_cmd[@]}" install >>"$work/libxmp.log")
  # Static on Windows: users must not see xmp.h's dllimport declarations.
  [ "$target" = windows ] &&
    sed -i 's|^Cflags: .*|& -DBUILDING_STATIC|' "$prefix/lib/pkgconfig/libxmp.pc"
  return 0
}

# Order matters: SDL2_ttf is built on SDL2 and FreeType.
declare -A needs=([libsdl2-ttf]="libsdl2 freetype")
for lib in freetype libjpeg-turbo libxmp libsdl2 libsdl2-ttf; do
  want="$lib $(cat "$src/$lib.version") recipe=${recipe[$lib]} $target compiler=$compiler"
  for dep in ${needs[$lib]:-}; do want+=" $(cat "$out/stamps/$dep")"; done
  stamp="$out/stamps/$lib"
  [ "$(cat "$stamp" 2>/dev/null)" = "$want" ] && continue
  echo "build-libs: $target $lib $(cat "$src/$lib.version")"
  start=$SECONDS
  "build_$lib" || { echo "build-libs: $lib failed, see $work/$lib.log" >&2; exit 1; }
  echo "$want" > "$stamp"
  echo "build-libs: $lib done in $((SECONDS - start))s"
done
