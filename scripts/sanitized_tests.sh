#!/usr/bin/env bash
# The unit tests and a replay of every fuzz corpus and hostile input, built
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer (halting
# at the first report). Uses the pictures, sounds and tools of the normal
# build in build/ (run scripts/test.sh or build it first).
#   scripts/sanitized_tests.sh [extra arguments for grostan-tests]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if ! command -v clang++ >/dev/null; then
  echo "sanitized tests skipped: clang++ is not installed" >&2
  exit 0
fi
if [ ! -f build/game/Data/Graphic.dxg ]; then
  echo "build/game has no game data: build the normal tree first" >&2
  exit 1
fi

export CC=clang CXX=clang++
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_C_FLAGS_RELEASE=-O1 \
      -DGROSTAN_SANITIZE=ON -DGROSTAN_BENCH=OFF -DGROSTAN_GAME_DIR="$root/build/game" >/dev/null
cmake --build build-asan -j"$(nproc)" --target grostan-tests fuzz-targets

source scripts/sanitizer_options.sh
# All tests share one process here, in a new order each run: state that one
# test leaves behind for another shows up as a failure.
build-asan/tests/grostan-tests --gtest_brief=1 --gtest_shuffle "$@"

# The short sanitized replay of the corpora and the hostile inputs.
for replayer in build-asan/fuzz/fuzz-*; do
  name=${replayer##*/fuzz-}
  "$replayer" fuzz/corpus/"$name" fuzz/regressions/"$name" >/dev/null
done
echo "sanitized tests and corpus replay: all clean"
