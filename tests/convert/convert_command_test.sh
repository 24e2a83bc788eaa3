#!/usr/bin/env bash
# vantor-cli convert on every fixture: each is written beside a scratch copy and its path printed.
# Usage: convert_command_test.sh VANTOR_CLI FIXTURE_DIR
set -euo pipefail
cli="$1"
fixtures="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$fixtures"/* "$scratch"/

fail() { echo "FAIL: $*" >&2; exit 1; }

for input in "$scratch"/*.dxf "$scratch"/*.txt; do
  case "$input" in *.dxf) kind=dxf ;; *) kind=procam ;; esac
  printed=$("$cli" convert "$kind" "$input") || fail "convert $kind $(basename "$input") exited $?"
  [ "$printed" = "$input.cnc" ] || fail "printed '$printed' for $(basename "$input")"
  [ -s "$input.cnc" ] || fail "no program written for $(basename "$input")"
done

status=0
"$cli" convert dxf "$scratch/missing.dxf" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a missing file exited $status"
status=0
"$cli" convert step "$scratch/holes_r12.dxf" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown kind exited $status"
echo "ok"
