#!/usr/bin/env bash
# vantor-cli convert on every fixture: each is written beside a scratch copy, its path printed, and
# the program loads without a message box, with the holes the drawing or code file describes.
# Usage: convert_command_test.sh VANTOR_CLI FIXTURE_DIR
set -euo pipefail
cli="$1"
fixtures="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$fixtures"/* "$scratch"/

fail() { echo "FAIL: $*" >&2; exit 1; }

declare -A holes=(
  [holes_r12.dxf]=4 [holes_r2000.dxf]=6 [holes_without_markers.dxf]=4 [splines_r2010.dxf]=3
  [procam_patterns.txt]=51 [procam_tools.txt]=12
)
for name in "${!holes[@]}"; do
  input="$scratch/$name"
  case "$input" in *.dxf) kind=dxf ;; *) kind=procam ;; esac
  printed=$("$cli" convert "$kind" "$input") || fail "convert $kind $name exited $?"
  expected="$input.cnc"$'\n'"$input.cnc: passed: ${holes[$name]} holes"
  [ "$printed" = "$expected" ] || fail "printed '$printed' for $name"
done

status=0
"$cli" convert dxf "$scratch/missing.dxf" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a missing file exited $status"
status=0
"$cli" convert step "$scratch/holes_r12.dxf" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown kind exited $status"
echo "ok"
