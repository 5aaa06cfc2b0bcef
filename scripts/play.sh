#!/usr/bin/env bash
# Builds the game on a fresh Debian 12 machine and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cd build/game
exec ./grostan
