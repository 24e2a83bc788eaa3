#!/usr/bin/env bash
# Builds Vantor, checks a sample program and drills it on the simulated machine in real time.
# Usage: scripts/run.sh [program.cnc]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja
cmake --build build --target vantor-cli
program="${1:-examples/flange.cnc}"
./build/cli/vantor-cli check "$program"
./build/cli/vantor-cli run "$program"
