#!/usr/bin/env bash
# Regenerates resources/Icons/<Name>.png, the twelve app icon choices, from one SVG design
# (resources/Icons/source/icon.svg) in the colourways of resources/Icons/source/colourways.txt.
# Needs g++, pkg-config and Qt 6 with its SVG module (scripts/install-deps.sh installs them).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$root/resources/Icons/source"
out_dir="$root/resources/Icons"
size="${ICON_SIZE:-512}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O1 -fPIC -o "$work/rendericon" "$source_dir/rendericon.cpp" \
    $(pkg-config --cflags --libs Qt6Svg Qt6Gui)

while read -r name top bottom ink; do
  case "$name" in ''|'#'*) continue ;; esac
  sed -e "s/@TOP@/$top/g" -e "s/@BOTTOM@/$bottom/g" -e "s/@INK@/$ink/g" \
      "$source_dir/icon.svg" > "$work/$name.svg"
  QT_QPA_PLATFORM=offscreen "$work/rendericon" "$work/$name.svg" "$out_dir/$name.png" "$size"
  echo "$out_dir/$name.png"
done < "$source_dir/colourways.txt"
