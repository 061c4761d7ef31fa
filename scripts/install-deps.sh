#!/usr/bin/env bash
# Installs the Debian 12 packages Kelp needs to build, test and benchmark, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config file ccache git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools libgl-dev libx11-dev libxcb1-dev
  libicu-dev libsqlite3-dev libhunspell-dev hunspell-en-us
  libgtest-dev libgmock-dev libbenchmark-dev libcmark-dev libgumbo-dev
  clang libclang-rt-14-dev nodejs
  xvfb xauth xdotool time imagemagick fonts-dejavu-core fonts-noto-color-emoji desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
