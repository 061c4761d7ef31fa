#!/usr/bin/env bash
# Launches the real Kelp on generated note libraries under a virtual X server and prints, per run, the
# time from exec until its window is mapped, the CPU it spent until then, and its peak resident memory.
# Each library size gets a fresh library. Sync is off, so only start-up is measured. Everything lives in
# a temporary home; the user's notes are never read.
#   scripts/startup-e2e.sh [sizes...]          default: 10000 100000
# Environment: KELP_E2E_BUILD (build folder, default build/release), KELP_E2E_RUNS (runs per size,
# default 4), KELP_E2E_SETTLE (seconds Kelp keeps running after its window appears, default 3).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${KELP_E2E_BUILD:-build/release}"
runs="${KELP_E2E_RUNS:-4}"
settle="${KELP_E2E_SETTLE:-3}"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)

if [ -z "${KELP_E2E_INNER:-}" ]; then
  for tool in xvfb-run xdotool /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb, xdotool, time)" >&2; exit 1; }
  done
  [ -f "$build/CMakeCache.txt" ] || cmake --preset "$(basename "$build")"
  cmake --build "$build" --target kelp library_probe
  exec env KELP_E2E_INNER=1 xvfb-run -a -s "-screen 0 1440x900x24" "$0" "${sizes[@]}"
fi

kelp="$build/src/gui/app/kelp"
[ -x "$kelp" ] || kelp="$(find "$build" -type f -name kelp -perm -u+x | head -n 1)"
probe="$(find "$build" -type f -name library_probe -perm -u+x | head -n 1)"
work="$(mktemp -d /tmp/kelp-e2e-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Nanoseconds since the epoch; clock ticks of a process's user + system time.
now_ns() { date +%s%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
ticks_per_second="$(getconf CLK_TCK)"

printf '%-8s %-5s %12s %12s %14s\n' notes run "window ms" "cpu ms" "peak MiB"
for size in "${sizes[@]}"; do
  home="$work/home-$size"
  mkdir -p "$home/data/Kelp" "$home/config/Kelp" "$home/runtime" "$home/host"
  chmod 700 "$home/runtime"
  "$probe" make "$home/data/Kelp" "$size" >/dev/null
  echo '{"syncEnabled": false}' >"$home/config/Kelp/preferences.json"
  for run in $(seq 1 "$runs"); do
    start=$(now_ns)
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
      XDG_RUNTIME_DIR="$home/runtime" KELP_NOTES_HOST_DIR="$home/host" QT_QPA_PLATFORM=xcb \
      /usr/bin/time -f '%M' -o "$work/rss" "$kelp" >"$work/log" 2>&1 &
    timer=$!
    pid=""
    window_ms=""
    deadline=$(( start + 30000000000 ))
    while kill -0 "$timer" 2>/dev/null && [ "$(now_ns)" -lt "$deadline" ]; do
      [ -n "$pid" ] || pid="$(pgrep -P "$timer" -x kelp || true)"
      if [ -n "$pid" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
        window_ms=$(( ($(now_ns) - start) / 1000000 ))
        cpu_ms=$(( $(cpu_ticks "$pid") * 1000 / ticks_per_second ))
        break
      fi
      sleep 0.005
    done
    sleep "$settle"
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
    wait "$timer" || true
    peak_mib=$(awk '{ printf "%.0f", $1 / 1024 }' "$work/rss")
    if [ -z "$window_ms" ]; then
      echo "Kelp showed no window within 30 s (or quit first); its output:" >&2
      cat "$work/log" >&2
      exit 1
    fi
    printf '%-8s %-5s %12s %12s %14s\n' "$size" "$run" "$window_ms" "$cpu_ms" "$peak_mib"
  done
  rm -rf "$home"
done
