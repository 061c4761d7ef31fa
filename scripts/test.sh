#!/usr/bin/env bash
# Installs what is missing, builds everything (strict warnings) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset="${KELP_TEST_PRESET:-dev}"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
