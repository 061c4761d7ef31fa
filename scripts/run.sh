#!/usr/bin/env bash
# Installs what is missing, builds Kelp (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release -DKELP_BUILD_TESTS=OFF -DKELP_BUILD_BENCHMARKS=OFF
cmake --build --preset release
if [ -x build/release/src/gui/app/kelp ]; then
  exec build/release/src/gui/app/kelp "$@"
fi
echo "Kelp's core library is built; the window arrives in a later step, so there is nothing to start yet."
