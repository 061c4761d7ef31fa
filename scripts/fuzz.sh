#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs each
# for a given time, starting from the saved corpus and the golden cases.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Targets: frommarkdown tomarkdown plainkey quadratic (all by default). The growing corpus and any
# findings stay under build/fuzz/; copy a finding into tests/fuzz/corpus/<target>/ once it is fixed,
# so the normal test run replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(frommarkdown tomarkdown plainkey quadratic)

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELP_BUILD_FUZZERS=ON -DKELP_BUILD_GUI=OFF -DKELP_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  work="$build/work/$target"
  mkdir -p "$work/corpus" "$work/findings"
  seeds=(tests/fuzz/corpus/"$target")
  case "$target" in
    frommarkdown) seeds+=(tests/data/noteshtml/md2html) ;;
    tomarkdown) seeds+=(tests/data/noteshtml/html2md) ;;
    plainkey) seeds+=(tests/data/noteshtml) ;;
  esac
  options=(-max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1
           -artifact_prefix="$work/findings/")
  if [ "$target" = quadratic ]; then
    # Every run converts 512 KiB: a linear pass takes well under a second even with the sanitizers.
    options+=(-max_len=256 -timeout=20)
  else
    options+=(-max_len=4096 -timeout=10)
  fi
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$work/corpus" "${seeds[@]}" 2>"$work/log.txt"; then
    status=1
    echo "   finding: see $work/log.txt and $work/findings/"
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$work/log.txt" || true
done
exit $status
