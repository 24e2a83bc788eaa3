#!/usr/bin/env bash
# Builds Vantor and runs it on a sample program. Usage: scripts/run.sh [program.cnc]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja
cmake --build build --target vantor-cli
./build/cli/vantor-cli check "${1:-examples/flange.cnc}"
