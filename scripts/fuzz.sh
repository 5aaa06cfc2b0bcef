#!/usr/bin/env bash
# Runs every fuzz target (fuzz/targets) with libFuzzer under ASan and UBSan
# for SECONDS each (default 60), seeded with its corpus and the hostile
# inputs once found. New findings land in build-fuzz/findings/NAME; the
# executions per target are printed at the end.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing" >&2; exit 1; }

export CC=clang CXX=clang++
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1" -DCMAKE_C_FLAGS_RELEASE="-O1" \
      -DGROSTAN_FUZZ=ON -DGROSTAN_TESTS=OFF -DGROSTAN_BENCH=OFF -DGROSTAN_GAME_DIR="$PWD/build-fuzz/unused" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz-targets
source scripts/sanitizer_options.sh

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in fuzz/targets/*.cpp; do targets+=("$(basename "$t" .cpp)"); done
fi

failed=0
summary=""
for name in "${targets[@]}"; do
  # Absolute: the targets work in a folder of their own.
  work=$PWD/build-fuzz/corpus/$name findings=$PWD/build-fuzz/findings/$name
  mkdir -p "$work" "$findings"
  log=build-fuzz/$name.log
  # Single allocations above 512 MiB count as findings: no reader needs them.
  if ! build-fuzz/fuzz/fuzz-"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 \
        -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$work" "$PWD/fuzz/corpus/$name" "$PWD/fuzz/regressions/$name" >"$log" 2>&1; then
    failed=1
    echo "FINDING in $name: see $log and $findings" >&2
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  summary+=$(printf '%-20s %12s executions in %ss\n' "$name" "$runs" "$seconds")$'\n'
done
printf '%s' "$summary"
exit $failed
