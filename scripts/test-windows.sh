#!/usr/bin/env bash
# Builds the Windows game, zip and installer and tests them under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
bash scripts/build-windows.sh build
bash tests/windows/test_windows.sh build-windows
echo "test-windows: done in $((SECONDS - start))s"
