#!/usr/bin/env bash
# The Debian packages of the web build and its browser tests: emscripten and
# what unpacks the libraries' Debian sources (the web port's share of
# scripts/ports/install-port-deps.sh; nothing of the Windows port's), Debian's
# Chromium, and node with npm for the test driver. A node that is already
# there (any vendor) is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/../ports/install-port-deps.sh" web

packages=(emscripten chromium fonts-dejavu-core gzip)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
source "$here/../apt-packages.sh"
install_missing "${packages[@]}"
