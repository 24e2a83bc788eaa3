#!/usr/bin/env bash
# Builds Vantor and starts the operator window on the simulated machine with a sample program.
# Where there is no display it says so and drills the sample on the command line instead.
# Usage: scripts/run.sh [program.cnc]
# The machine's data live in build/demo-data unless VANTOR_DATA_ROOT names another folder; a new
# one gets the simulated workshop machine's parameter files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja
program="$(realpath "${1:-examples/panel.cnc}")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); drilling the sample on the command line instead"
  cmake --build build --target vantor-cli
  ./build/cli/vantor-cli check "$program"
  exec ./build/cli/vantor-cli run "$program"
fi

cmake --build build --target vantor vantor-scribe
export VANTOR_DATA_ROOT="${VANTOR_DATA_ROOT:-$PWD/build/demo-data}"
product="$VANTOR_DATA_ROOT/Brackwell Shared/Vantor"
if [ ! -e "$product/SysData.ini" ]; then
  mkdir -p "$product"
  cp examples/machine/SysData.ini examples/machine/HighData.ini "$product/"
fi
echo "run.sh: the simulated machine's panel is under 查看 > 模拟机床; F4 starts the run"
exec ./build/ui/vantor --card sim "$program"
