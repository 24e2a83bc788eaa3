#!/usr/bin/env bash
# Builds the Debian package of Vantor into the build folder: build/vantor_<version>_<arch>.deb.
# Install it with: apt install ./build/vantor_*.deb
# Usage: scripts/package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
build="${1:-build}"
cmake -S . -B "$build" -G Ninja
cmake --build "$build"
rm -f "$build"/vantor_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake)
ls "$build"/vantor_*.deb
