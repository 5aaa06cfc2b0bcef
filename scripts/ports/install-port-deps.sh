#!/usr/bin/env bash
# Installs the Debian packages the Windows and web ports need: the cross
# compilers, Wine to run the Windows build here, NSIS for its installer, and
# dpkg-dev so apt-get source can unpack the libraries we build ourselves.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  emscripten                  # clang/wasm-ld/binaryen/node, all offline
  mingw-w64                   # headers, binutils, gcc/g++ for Windows
  g++-mingw-w64-x86-64-posix  # the POSIX-threads variant: std::thread works
  gcc-mingw-w64-x86-64-posix
  wine64 wine                 # wine64 runs 64-bit exes; wine gives the launcher
  nsis                        # makensis for the Windows installer
  nasm                        # libjpeg-turbo's SIMD code for Windows
  dpkg-dev                    # dpkg-source, needed by apt-get source
  xz-utils bzip2              # unpacking the upstream tarballs
  python3                     # the Windows zip: written by build-windows.sh, unpacked by its test
)

# One dpkg-query for all: the port scripts run this on every call.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
             sed -n 's/ install ok installed$//p' || true)"
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
