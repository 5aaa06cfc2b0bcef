#!/usr/bin/env bash
# The Debian packages of the web build and its browser tests: emscripten (with
# the libraries' own ports packages), Debian's Chromium, and node with npm for
# the test driver. A node that is already there (any vendor) is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/../ports/install-port-deps.sh"

packages=(emscripten chromium fonts-dejavu-core gzip)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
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
