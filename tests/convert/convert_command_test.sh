#!/usr/bin/env bash
# vantor-cli convert on every fixture and on inputs it must refuse: the program is written beside a
# scratch copy and loaded, the import report goes to standard error as REPORT lines, the exit code
# says whether anything was left out, and a refused conversion leaves the old program as it was.
# Usage: convert_command_test.sh VANTOR_CLI FIXTURE_DIR
set -euo pipefail
cli="$1"
fixtures="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$fixtures"/* "$scratch"/

fail() { echo "FAIL: $*" >&2; exit 1; }
tab=$'\t'

# name, holes the program loads with, exit code (1: the report names something left out or a
# hole drilled with a tool of another size).
cases=(
  "holes_r12.dxf 4 1" "holes_r2000.dxf 6 1" "holes_without_markers.dxf 4 1" "splines_r2010.dxf 3 1"
  "hole_sizes_r2010.dxf 7 1" "named_circle_r12.dxf 3 1" "named_circle_r2000.dxf 4 1"
  "unpadded_r2010.dxf 4 1" "procam_patterns.txt 51 0" "procam_tools.txt 12 1"
)
for entry in "${cases[@]}"; do
  read -r name holes expected <<<"$entry"
  input="$scratch/$name"
  case "$input" in *.dxf) kind=dxf ;; *) kind=procam ;; esac
  status=0
  printed=$("$cli" convert "$kind" "$input" 2>"$scratch/report") || status=$?
  [ "$status" -eq "$expected" ] || fail "convert $kind $name exited $status"
  [ "$printed" = "$input.cnc"$'\n'"$input.cnc: passed: $holes holes" ] || fail "printed '$printed' for $name"
  grep -q "^REPORT$tab" "$scratch/report" || fail "no report for $name"
  if grep -v -e "^REPORT$tab[^$tab]*$tab[^$tab]*\$" -e "^vantor-cli: .*default parameters\$" "$scratch/report"; then fail "a report line of $name is not item and value"; fi
done

# The report of a drawing with four hole sizes and entities that are not holes.
"$cli" convert dxf "$scratch/hole_sizes_r2010.dxf" >/dev/null 2>"$scratch/report" || true
for line in "holes${tab}7" "diameter 8${tab}2" "tool T0${tab}3" "differs diameter 5${tab}2" \
            "left out INSERT${tab}1" "left out spline not square${tab}1"; do
  grep -qx "REPORT$tab$line" "$scratch/report" || fail "hole_sizes report lacks '$line'"
done

# One tool per diameter: four tool statements, no hole reported as differing.
status=0
"$cli" convert --tool-per-diameter dxf "$scratch/hole_sizes_r2010.dxf" >/dev/null 2>"$scratch/report" || status=$?
[ "$status" -eq 1 ] || fail "--tool-per-diameter exited $status"
[ "$(grep -c '^T[0-9]' "$scratch/hole_sizes_r2010.dxf.cnc")" -eq 4 ] || fail "not four tools"
grep -q "differs" "$scratch/report" && fail "a hole differs from its own tool"

# A drawing taken whole exits 0.
printf '  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n2\r\n 40\r\n1\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n' >"$scratch/whole.dxf"
"$cli" convert dxf "$scratch/whole.dxf" >/dev/null 2>&1 || fail "a drawing taken whole exited $?"

# Refused inputs write nothing over the old program.
echo "old program" >"$scratch/notes.txt.dxf.cnc"
echo "a text file" >"$scratch/notes.txt.dxf"
status=0
"$cli" convert dxf "$scratch/notes.txt.dxf" >/dev/null 2>"$scratch/report" || status=$?
[ "$status" -eq 1 ] || fail "a text file exited $status"
[ "$(cat "$scratch/notes.txt.dxf.cnc")" = "old program" ] || fail "a text file replaced the old program"
grep -q "^错误提示: " "$scratch/report" || fail "no message for a text file"

# Files that cannot be read or written, and bad arguments.
mkdir "$scratch/whole.dxf.cnc.d" && rm "$scratch/whole.dxf.cnc" && mv "$scratch/whole.dxf.cnc.d" "$scratch/whole.dxf.cnc"
for args in "dxf $scratch/missing.dxf" "dxf /dev/zero" "dxf $scratch/whole.dxf" "step $scratch/holes_r12.dxf" \
            "--tool-per-diameter procam $scratch/procam_tools.txt" "dxf"; do
  status=0
  # shellcheck disable=SC2086
  "$cli" convert $args >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "convert $args exited $status"
done
echo "ok"
