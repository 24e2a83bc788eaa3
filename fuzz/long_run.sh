#!/usr/bin/env bash
# The long fuzz run outside CI: the front end and the converters, ten million executions each by
# default, side by side at the lowest priority so that the machine's other work keeps its pace.
# The build is the CI's (coverage, AddressSanitizer, UndefinedBehaviorSanitizer); each target starts
# from its seed corpus and the corpus earlier runs grew in <build-dir>/fuzz-corpus/<target>, and
# leaves its log in <build-dir>/fuzz-logs/ and any reproducer in <build-dir>/fuzz-artifacts/.
# Afterwards, bash fuzz/refresh_corpus.sh <build-dir> folds what the runs found into the seeds.
# On a busy machine the converters' run may use the faster build without AddressSanitizer instead:
#   FUZZ_SANITIZERS=undefined bash fuzz/long_run.sh build-fuzz-ubsan fuzz_convert
# Usage: bash fuzz/long_run.sh [build-dir] [target ...]   (default build-fuzz fuzz_frontend fuzz_convert)
#   FUZZ_RUNS     executions per target (default 10000000)
#   FUZZ_OPTIONS  further libFuzzer options
#   ASAN_OPTIONS  default quarantine_size_mb=64: freed memory is still poisoned until a further
#                 64 MB has been freed (many executions' worth), while the run is not spent faulting
#                 in fresh pages for the default 256 MB
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_frontend fuzz_convert)
[ -x "$build/fuzz/${targets[0]}" ] || bash fuzz/build.sh "$build"
export FUZZ_RUNS="${FUZZ_RUNS:-10000000}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
pids=()
for name in "${targets[@]}"; do
  nice -n 19 bash fuzz/run_targets.sh "$build" "$name" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
