#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, each from its seed corpus with its
# dictionary. A crash, a leak, undefined behaviour, a timeout or running out of memory in any
# target makes the script fail; the input that caused it is left in <build-dir>/fuzz-artifacts/.
# The corpus each run grows is kept in <build-dir>/fuzz-corpus/<target>, where the next run and
# fuzz/refresh_corpus.sh pick it up.
# Usage: bash fuzz/run_targets.sh [build-dir] [target ...]
#   FUZZ_SECONDS  time per target (default 60)
#   FUZZ_RUNS     stop a target after this many executions instead (default: no limit)
#   FUZZ_TIMEOUT  seconds one input may run before it counts as a hang (default 25: a hundred
#                 bytes can stand for a program of 100,000 checked lines, which takes seconds
#                 under the sanitizers on a busy machine)
#   FUZZ_OPTIONS  further libFuzzer options
# The fuzzer picks inputs to mutate with less weight on slow ones (-entropic_scale_per_exec_time):
# the few inputs whose patterns run into the 100,000-statement limit take a second each, and
# without it they held the front end to a twentieth of its executions. They are still mutated.
# For the long run outside CI see fuzz/long_run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/targets.sh
build="${1:-build-fuzz}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for path in "$build"/fuzz/fuzz_*; do
    [ -x "$path" ] && targets+=("$(basename "$path")")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

failed=()
for name in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  log="$build/fuzz-logs/$name.log"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  seeds=$(fuzz_seeds "$name")
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  options=(-timeout="${FUZZ_TIMEOUT:-25}" -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1
           -entropic_scale_per_exec_time=1)
  if [ -n "${FUZZ_RUNS:-}" ]; then
    options+=(-runs="$FUZZ_RUNS")
  else
    options+=(-max_total_time="${FUZZ_SECONDS:-60}")
  fi
  # shellcheck disable=SC2206 # split on purpose: one option a word
  options+=(${FUZZ_OPTIONS:-})
  dict=$(fuzz_dict "$name")
  [ -n "$dict" ] && options+=(-dict="$dict")
  echo "-- $name"
  status=0
  UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/$name" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  grep -E 'Loaded [0-9]+ modules|INITED|DONE|stat::(number_of_executed_units|average_exec_per_sec)' "$log" || true
  if [ "$status" -ne 0 ]; then
    # The fault's report, without the progress lines before it.
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$log" | tail -n 60
    echo "!! $name failed (exit $status); reproducer: $(ls "$artifacts" | sed "s|^|$artifacts/|" | tr '\n' ' ')"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
