#!/usr/bin/env bash
# Builds Vantor and runs every test. Usage: scripts/test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
build="${1:-build}"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build" -G Ninja -DVANTOR_WERROR=$werror
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
