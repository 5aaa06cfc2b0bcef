#!/usr/bin/env bash
# Installs every Debian package the game, its data tools and its tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libxmp-dev libjpeg62-turbo-dev libcurl4-openssl-dev
  libcairo2-dev espeak-ng
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils libx11-dev openbox lintian
  clang libclang-rt-14-dev llvm
  libcpp-httplib-dev libmicrohttpd-dev libsqlite3-dev libpqxx-dev libpq-dev postgresql chromium
  xfonts-base  # a core font for SDL's message box under Xvfb
  desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Cross compilers, Wine and NSIS for the Windows and web builds.
bash "$(dirname "$0")/ports/install-port-deps.sh"
