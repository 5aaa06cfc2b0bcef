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

source "$(dirname "$0")/../apt-packages.sh"
install_missing "${packages[@]}"
