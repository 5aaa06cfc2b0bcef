#!/usr/bin/env bash
# The headless game driven by seeded random input for FRAMES frames
# (default 1,000,000) under ASan and UBSan; prints the resident memory at
# the start and every 100,000 frames. Builds the sanitized tree as
# scripts/sanitized_tests.sh does (the normal build in build/ must exist).
#   scripts/soak.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
export CC=clang CXX=clang++
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_C_FLAGS_RELEASE=-O1 \
      -DGROSTAN_SANITIZE=ON -DGROSTAN_BENCH=OFF -DGROSTAN_GAME_DIR="$PWD/build/game" >/dev/null
cmake --build build-asan -j"$(nproc)" --target grostan-tests
source scripts/sanitizer_options.sh
GROSTAN_SOAK_FRAMES=$frames build-asan/tests/grostan-tests --gtest_filter='Soak.*'
