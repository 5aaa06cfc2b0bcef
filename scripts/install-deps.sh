#!/usr/bin/env bash
# Installs every Debian package the game, its data tools and its tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libxmp-dev libjpeg62-turbo-dev libcurl4-openssl-dev
  libcairo2-dev espeak-ng gettext  # gettext: msgfmt compiles po/ at build time
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils libx11-dev openbox lintian
  clang libclang-rt-14-dev llvm
  libcpp-httplib-dev libmicrohttpd-dev libsqlite3-dev libpqxx-dev libpq-dev postgresql chromium
  xfonts-base  # a core font for SDL's message box under Xvfb
  desktop-file-utils appstream dpkg-dev file
)

source "$(dirname "$0")/apt-packages.sh"
install_missing "${packages[@]}"
# The Windows and web ports' packages come from their own scripts
# (scripts/ports/install-port-deps.sh, scripts/web/install-web-deps.sh), which
# the test command runs: a player needs none of them.
