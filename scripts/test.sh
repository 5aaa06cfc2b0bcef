#!/usr/bin/env bash
# Builds everything on a fresh Debian 12 machine and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/web/install-web-deps.sh
bash scripts/ports/install-port-deps.sh windows
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
# The unit tests and the fuzz corpora again, under ASan and UBSan.
bash scripts/sanitized_tests.sh
# The game built for web pages, played in headless Chromium against grostan-server --web.
bash scripts/web/test-web.sh
# The 64-bit Windows build: cross-compiled, then its tests under Wine.
bash scripts/test-windows.sh
