#!/usr/bin/env bash
# Configures and builds the fuzz targets with clang: every library with coverage and
# AddressSanitizer + UndefinedBehaviorSanitizer, the harnesses with libFuzzer's main.
# Usage: bash fuzz/build.sh [build-dir]   (default build-fuzz)
#   FUZZ_SANITIZERS  sanitizers besides the fuzzer's coverage (default address,undefined, as in CI);
#                    "undefined" gives a build twice as fast for long runs, which sees memory errors
#                    only where the standard library's assertions (then on) catch them
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_UI=OFF \
  -DVANTOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_FUZZ_SANITIZERS="${FUZZ_SANITIZERS:-address,undefined}"
cmake --build "$build" --target fuzzers
