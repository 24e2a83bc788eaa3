#!/usr/bin/env bash
# Checks that every object of the libraries the fuzz targets link was built with libFuzzer's
# coverage and AddressSanitizer: an uninstrumented library is invisible to the fuzzer, and a
# memory error inside it goes unseen.
# Usage: bash fuzz/check_instrumented.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
archives=$(find "$build" -name 'libvantor_*.a' | sort)
[ -n "$archives" ] || { echo "no libraries in $build" >&2; exit 1; }
bad=0
for archive in $archives; do
  # Per member: does it define code, and does it register coverage counters and ASan?
  report=$(nm -A "$archive" 2>/dev/null | awk '
    { split($1, where, ":"); member = where[2] }
    $(NF-1) ~ /^[TtWw]$/ { code[member] = 1 }
    $NF == "__sanitizer_cov_8bit_counters_init" { cov[member] = 1 }
    $NF ~ /^__asan_(init|version_mismatch_check)/ { asan[member] = 1 }
    END { for (m in code) if (!cov[m] || !asan[m]) print m }')
  count=$(ar t "$archive" | wc -l)
  if [ -n "$report" ]; then
    echo "not instrumented in $(basename "$archive"): $(echo $report)"
    bad=1
  else
    echo "$(basename "$archive"): $count objects instrumented"
  fi
done
exit $bad
