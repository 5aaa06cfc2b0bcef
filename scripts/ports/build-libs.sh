#!/usr/bin/env bash
# Builds static SDL2, FreeType, SDL2_ttf, libxmp and libjpeg-turbo from their
# Debian sources for one port:  build-libs.sh web|windows
# Result: build/ports/TARGET/prefix/{include,lib,lib/pkgconfig,lib/cmake}, one
# prefix per target beside the one source cache, build/ports/src, that every
# port shares. (The web game itself compiles its two libraries inside its own
# build; its prefix serves scripts/ports/smoke.sh web.)
# Each library is rebuilt only when its source version, what it is built on,
# the compiler or the recipe below changes (a stamp per library).
set -euo pipefail
target="${1:-}"
case "$target" in
  web|windows) ;;
  *) echo "usage: build-libs.sh web|windows" >&2; exit 2 ;;
esac
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
ports="${PORTS_DIR:-$repo/build/ports}"
jobs="${JOBS:-2}"
# A library's recipe version: bump it when its build_* function changes.
declare -A recipe=([freetype]=1 [libjpeg-turbo]=4 [libxmp]=2 [libsdl2]=2 [libsdl2-ttf]=2)

bash "$here/install-port-deps.sh" "$target"
bash "$here/fetch-sources.sh"
mkdir -p "$ports" && ports="$(cd "$ports" && pwd)"
src="$ports/src"
out="$ports/$target"
prefix="$out/prefix"
work="$out/work"
mkdir -p "$prefix" "$work" "$out/stamps"
source "$here/port-env.sh" "$target"

# Target-only choices, part of every stamp of that target.
tuning=""
case "$target" in
  windows)
    compiler="$(x86_64-w64-mingw32-gcc-posix -dumpversion)"
    # -O2 without debug information: a fresh CI machine builds all of this
    # on two cores, and -O3 buys the game nothing measurable.
    cmake_cmd=(cmake -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-x86_64.cmake"
               -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG")
    configure_cmd=(./configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix
                   AR=x86_64-w64-mingw32-gcc-ar-posix RANLIB=x86_64-w64-mingw32-gcc-ranlib-posix
                   CFLAGS=-O2)
    make_cmd=(make)
    tuning="O2 slim=1" ;;
  web)
    compiler="$(emcc -dumpversion)"
    cmake_cmd=(emcmake cmake -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/emscripten.cmake")
    configure_cmd=(emconfigure ./configure --host=none)
    make_cmd=(emmake make) ;;
esac

# Configures, builds and installs a CMake project from src/$1 into the prefix.
cmake_lib() {
  local lib="$1"; shift
  rm -rf "$work/$lib"
  "${cmake_cmd[@]}" -S "$src/$lib" -B "$work/$lib" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DGROSTAN_PORT_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/$lib" -j"$jobs"
  cmake --install "$work/$lib"
}

build_freetype() {
  # Its own gzip and no other formats: the game only loads plain TTF fonts.
  cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libjpeg-turbo() {
  local simd=ON b="$work/libjpeg-turbo"
  [ "$target" = web ] && simd=OFF   # no wasm SIMD code in this version
  rm -rf "$b"
  "${cmake_cmd[@]}" -S "$src/libjpeg-turbo" -B "$b" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD="$simd" -DCMAKE_ASM_NASM_COMPILER=nasm
  # Only the library: linking its command-line tools costs more than the
  # library itself, most of all with emscripten. So install by hand.
  cmake --build "$b" -j"$jobs" --target jpeg-static
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$b/libjpeg.a" "$prefix/lib/"
  cp "$src"/libjpeg-turbo/{jpeglib.h,jerror.h,jmorecfg.h} "$b/jconfig.h" "$prefix/include/"
  cp "$b/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/"
}

build_libsdl2() {
  local extra=()
  # The browser build is single-threaded: no pthreads, no SharedArrayBuffer.
  [ "$target" = web ] && extra=(-DSDL_THREADS=OFF -DSDL_PTHREADS=OFF)
  # Windows: only what the game asks of SDL (window, renderer, events,
  # timers, audio); no game controllers, force feedback, sensors, battery,
  # locale or URL opening.
  [ "$target" = windows ] && extra=(-DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF
                                    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF)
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
     --disable-depackers --disable-prowizard &&
   "${make_cmd[@]}" -j"$jobs" && "${make_cmd[@]}" install)
  case "$target" in
    # Static on Windows: users must not see xmp.h's dllimport declarations.
    windows) sed -i 's|^Cflags: .*|& -DBUILDING_STATIC|' "$prefix/lib/pkgconfig/libxmp.pc" ;;
    # xmp.h includes emscripten.h inside its extern "C", which breaks the C++
    # templates in it; included first, the include guard keeps it out.
    web) sed -i 's|^#define XMP_H$|&\n#ifdef __EMSCRIPTEN__\n#include <emscripten.h>\n#endif|' \
           "$prefix/include/xmp.h" ;;
  esac
}

# Order matters: SDL2_ttf is built on SDL2 and FreeType.
declare -A needs=([libsdl2-ttf]="libsdl2 freetype")
for lib in freetype libjpeg-turbo libxmp libsdl2 libsdl2-ttf; do
  want="$lib $(cat "$src/$lib.version") recipe=${recipe[$lib]} $target compiler=$compiler${tuning:+ $tuning}"
  for dep in ${needs[$lib]:-}; do want+=" $(cat "$out/stamps/$dep")"; done
  stamp="$out/stamps/$lib"
  [ "$(cat "$stamp" 2>/dev/null)" = "$want" ] && continue
  echo "build-libs: $target $lib $(cat "$src/$lib.version")"
  start=$SECONDS
  # The compilers' chatter goes to a log; a failure shows its end.
  log="$work/$lib.log"
  # (Not inside an if or ||: there bash would ignore set -e in the recipe.)
  set +e; ( set -e; "build_$lib" ) >"$log" 2>&1; status=$?; set -e
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "build-libs: $target $lib failed, whole log in $log" >&2
    exit 1
  fi
  echo "$want" > "$stamp"
  echo "build-libs: $lib done in $((SECONDS - start))s"
done
