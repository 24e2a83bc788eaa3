#!/usr/bin/env bash
# vantor-cli estimate on every sample against vantor-cli run --fast: the first line is the total in
# seconds, the breakdown follows as item and value, and the total is within 2 % of the machining
# time the run reports. The machine is the simulated workshop machine, whose files the samples ship.
# Usage: estimate_command_test.sh VANTOR_CLI MACHINE_FILES_DIR SAMPLE...
set -euo pipefail
cli="$1"
machine_files="$2"
shift 2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/Brackwell Shared/Vantor"
cp "$machine_files"/SysData.ini "$machine_files"/HighData.ini "$root/Brackwell Shared/Vantor/"
export VANTOR_DATA_ROOT="$root"

fail() { echo "FAIL: $*" >&2; exit 1; }
tab=$'\t'

for sample in "$@"; do
  out=$("$cli" estimate "$sample") || fail "estimate $sample exited $?"
  first=$(head -n1 <<<"$out")
  [[ "$first" =~ ^total$tab[0-9]+\.[0-9]{3}$ ]] || fail "first line of $sample is '$first'"
  for item in moves drilling clamps repositioning dwells other holes "operator stops"; do
    grep -q "^$item$tab[0-9.]*\$" <<<"$out" || fail "$sample: no '$item' line"
  done
  estimate=${first#total$tab}
  run=$("$cli" run --fast "$sample" | sed -n 's/^machining time: \([0-9.]*\) s$/\1/p')
  [ -n "$run" ] || fail "run of $sample gave no machining time"
  awk -v e="$estimate" -v r="$run" 'BEGIN { d = e - r; if (d < 0) d = -d; exit !(d <= 0.02 * r) }' ||
    fail "$sample: estimate $estimate s, run $run s"
  echo "$(basename "$sample"): estimate $estimate s, run $run s"
done

# The breakdown adds up to the total.
out=$("$cli" estimate "$1")
awk -F"$tab" '$1 == "total" { t = $2 } $1 ~ /^(moves|drilling|clamps|repositioning|dwells|other)$/ { s += $2 }
  END { d = t - s; if (d < 0) d = -d; exit !(d < 0.01) }' <<<"$out" || fail "the parts do not add up: $out"

# A program the load refuses is not estimated; a missing file is a usage error.
printf '坏程序\n%%X0Y0\nG00X10Y10Q5\n' > "$root/bad.cnc"
status=0; "$cli" estimate "$root/bad.cnc" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a refused program exited $status"
status=0; "$cli" estimate "$root/missing.cnc" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a missing file exited $status"
echo "estimate: all good"
