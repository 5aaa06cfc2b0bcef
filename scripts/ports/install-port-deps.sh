#!/usr/bin/env bash
# Installs the Debian packages a port needs, for the ports named (both when
# none is):  install-port-deps.sh [web] [windows]
# Every port: dpkg-dev and the unpackers, so apt-get source can unpack the
# libraries we build ourselves, and python3 for the build's own scripts. The
# web port adds emscripten; the Windows port the cross compilers, Wine to run
# its build here, NSIS for its installer and NASM for libjpeg-turbo.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  dpkg-dev                    # dpkg-source, needed by apt-get source
  xz-utils bzip2              # unpacking the upstream tarballs
  python3                     # the web data's packer; the Windows zip (build-windows.sh, its test)
)
web=(
  emscripten                  # clang/wasm-ld/binaryen/node, all offline
)
windows=(
  mingw-w64                   # headers, binutils, gcc/g++ for Windows
  g++-mingw-w64-x86-64-posix  # the POSIX-threads variant: std::thread works
  gcc-mingw-w64-x86-64-posix
  wine64 wine                 # wine64 runs 64-bit exes; wine gives the launcher
  nsis                        # makensis for the Windows installer
  nasm                        # libjpeg-turbo's SIMD code for Windows
)

ports=("$@")
[ ${#ports[@]} -gt 0 ] || ports=(web windows)
for port in "${ports[@]}"; do
  case "$port" in
    web) packages+=("${web[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *) echo "install-port-deps: unknown port '$port' (web or windows)" >&2; exit 2 ;;
  esac
done

source "$(dirname "$0")/../apt-packages.sh"
install_missing "${packages[@]}"
