#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program (optionally only those matching $1).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release -DKELP_BUILD_TESTS=OFF
cmake --build --preset release
for program in build/release/bench/*/bench_*; do
  # The glob also matches the bench_*_autogen folders of the build.
  [ -f "$program" ] && [ -x "$program" ] || continue
  if [ -n "${1:-}" ] && [[ "$program" != *"$1"* ]]; then continue; fi
  echo "== $program"
  "$program" --benchmark_counters_tabular=true
done
