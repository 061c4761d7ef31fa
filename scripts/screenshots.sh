#!/usr/bin/env bash
# Builds the screenshot programs and runs them on a virtual X server, writing PNGs to
# docs/screenshots/ (or to the folder given as the first argument). Each program seeds its own
# notes in a temporary home, so the user's notes are never read.
#   scripts/screenshots.sh [output folder]
# Environment: KELP_SCREENSHOT_BUILD (build folder, default build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-docs/screenshots}"
build="${KELP_SCREENSHOT_BUILD:-build/dev}"
# One program per window; each writes its own file names (main-*.png, settings-*.png).
programs=(tests/gui/main/kelp_screenshots)
if [ -f tests/gui/settings/CMakeLists.txt ] && grep -q kelp_settings_screenshots tests/gui/settings/CMakeLists.txt; then
  programs+=(tests/gui/settings/kelp_settings_screenshots)
fi

command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset dev
fi
for program in "${programs[@]}"; do
  cmake --build "$build" --target "$(basename "$program")"
done

mkdir -p "$out"
for program in "${programs[@]}"; do
  # A real X server (not the offscreen platform), so popups, fonts and antialiasing are as on a desktop.
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1440x900x24" "$build/$program" "$out"
done
echo "Screenshots in $out"
