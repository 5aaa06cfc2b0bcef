#!/usr/bin/env bash
# Every sanitizer run short of fuzzing: the unit tests and corpus replay
# under ASan and UBSan (as CI runs them), then the whole unit suite,
# shuffled, under ThreadSanitizer (the mixer and its audio thread, the music
# library, the advertising library's workers, the score requests and the
# server's pool all run there). About 15 minutes on two cores, so CI leaves
# it out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/sanitized_tests.sh

export CC=clang CXX=clang++
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_C_FLAGS_RELEASE=-O1 \
      -DGROSTAN_TSAN=ON -DGROSTAN_BENCH=OFF -DGROSTAN_GAME_DIR="$PWD/build/game" >/dev/null
cmake --build build-tsan -j"$(nproc)" --target grostan-tests
source scripts/sanitizer_options.sh
build-tsan/tests/grostan-tests --gtest_brief=1 --gtest_shuffle
echo "thread sanitizer: clean"
