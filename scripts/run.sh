#!/usr/bin/env bash
# Installs what is missing, builds Kelp (release) and starts it; arguments are passed on to kelp.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release -DKELP_BUILD_TESTS=OFF
# Only the application and the notes host it runs beside: the benchmarks are scripts/bench.sh's.
cmake --build --preset release --target kelp kelp-notes-host
exec build/release/src/gui/app/kelp "$@"
