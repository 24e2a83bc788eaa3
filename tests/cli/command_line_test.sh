#!/usr/bin/env bash
# vantor-cli as a command-line tool: help and version on standard output, '--', usage errors that
# name the argument (exit 2), write errors on standard output, the parameters line, one line
# numbering, a dry run that says so, a progress bar that fits the terminal, Ctrl-C with a summary.
# Usage: command_line_test.sh VANTOR_CLI EXAMPLES_DIR
set -uo pipefail
cli="$1"
examples="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
tab=$'\t'
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs the command; sets out, err and rc.
run() { out=$("$cli" "$@" 2>"$scratch/err"); rc=$?; err=$(cat "$scratch/err"); }

# Help and version: standard output, exit 0, nothing on standard error.
for args in "--help" "-h" "help" "check --help" "dump -h" "convert --help" "estimate --help" "run --help" "--version"; do
  # shellcheck disable=SC2086
  run $args
  [ "$rc" -eq 0 ] || fail "'$args' exited $rc"
  [ -n "$out" ] && [ -z "$err" ] || fail "'$args' printed '$out' / '$err'"
done
run --help; grep -q "vantor-cli estimate" <<<"$out" || fail "the usage lacks estimate"
run run --help; grep -q -- "--dry" <<<"$out" || fail "run --help lacks its options"
run --version; [[ "$out" =~ ^vantor-cli\ [0-9] ]] || fail "version printed '$out'"

# '--' ends the options: a program named --help is loaded, not taken for help.
cp "$examples/flange.cnc" ./--help
run check -- --help
[ "$rc" -eq 0 ] && grep -q "passed: 5 holes" <<<"$out" || fail "check -- --help: $rc '$out' '$err'"
run check --help -- x.cnc; [ "$rc" -eq 0 ] || fail "--help before -- is help"

# Usage errors: exit 2, the wrong argument named on standard error, nothing on standard output.
cases=(
  "check --bogus a.cnc|unknown option '--bogus'"
  "check a.cnc b.cnc|unexpected argument 'b.cnc'"
  "check|missing FILE"
  "check --set|option '--set' needs a value"
  "dump --stage holes a.cnc|unknown stage 'holes'"
  "convert svg a.svg|unknown kind 'svg'"
  "estimate --fast a.cnc|unknown option '--fast'"
  "run --limit soon a.cnc|'soon' for --limit"
  "run --inject pause@x a.cnc|'pause@x' for --inject"
  "frobnicate|unknown command 'frobnicate'"
)
for entry in "${cases[@]}"; do
  args=${entry%%|*}
  said=${entry#*|}
  # shellcheck disable=SC2086
  run $args
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc"
  grep -qF -- "$said" <<<"$err" || fail "'$args' said '$err', not '$said'"
  [ -z "$out" ] || fail "'$args' printed '$out' on standard output"
done

# A write error on standard output is an error.
"$cli" dump --stage steps "$examples/flange.cnc" >/dev/full 2>"$scratch/err"; rc=$?
[ "$rc" -ne 0 ] || fail "dump > /dev/full exited 0"
grep -q "cannot write to standard output" "$scratch/err" || fail "dump > /dev/full said '$(cat "$scratch/err")'"

# The parameters in use: one line when SysData.ini is missing or breaks off, none when it is whole.
export VANTOR_DATA_ROOT="$scratch/root"
mkdir -p "$VANTOR_DATA_ROOT/Brackwell Shared/Vantor"
run check "$examples/flange.cnc"
[ "$rc" -eq 0 ] && grep -q "SysData.ini does not exist; using the default parameters" <<<"$err" ||
  fail "missing SysData.ini: '$err'"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "more than one line for a missing SysData.ini"
cp "$examples/machine/SysData.ini" "$VANTOR_DATA_ROOT/Brackwell Shared/Vantor/"
run check "$examples/flange.cnc"; [ -z "$err" ] || fail "a whole SysData.ini was reported: '$err'"
head -c 300 "$examples/machine/SysData.ini" >"$VANTOR_DATA_ROOT/Brackwell Shared/Vantor/SysData.ini"
run check "$examples/flange.cnc"
grep -q "could not be read to its end: .* keep the default parameters" <<<"$err" || fail "a cut SysData.ini: '$err'"
unset VANTOR_DATA_ROOT

# One line numbering: zero-based source lines, in dump, in the run's progress and in its waits.
dumped=$("$cli" dump --stage steps "$examples/flange.cnc" 2>/dev/null | sed -n 2p | cut -f1)
progress=$("$cli" run --fast "$examples/flange.cnc" | sed -n 's/^hole 1\/5 line \([0-9]*\) .*/\1/p')
[ "$dumped" = 3 ] && [ "$progress" = 3 ] || fail "first hole on line $dumped (dump) and $progress (run)"

# A dry run says that nothing was drilled.
run run --fast --dry "$examples/flange.cnc"
[ "$rc" -eq 0 ] || fail "dry run exited $rc"
grep -qx "dry run: nothing was drilled; 5 of 5 points visited" <<<"$out" || fail "dry run said: $out"
grep -qx "holes drilled: 0/5" <<<"$out" || fail "a dry run counted drilled holes: $out"

# The progress bar on a 40-column terminal stays within 39 columns and is cleared at the end.
script -qc "stty cols 40; '$cli' run --fast '$examples/flange.cnc'" /dev/null >"$scratch/tty" </dev/null ||
  fail "the run on a terminal failed"
bars=$(tr '\r' '\n' <"$scratch/tty" | sed 's/\x1b\[K//g' | grep '^\[')
[ -n "$bars" ] || fail "no progress bar on a terminal"
while IFS= read -r bar; do
  [ "${#bar}" -le 39 ] || fail "a bar of ${#bar} columns: '$bar'"
done <<<"$bars"
grep -q "^result: finished" <(tr '\r' '\n' <"$scratch/tty" | sed 's/\x1b\[K//g') || fail "no summary on a terminal"

# Ctrl-C ends a run in real time with the summary so far, the machine stopped, exit 130.
set -m
"$cli" run "$examples/oversize_plate.cnc" >"$scratch/int" 2>&1 &
pid=$!
sleep 2
kill -INT "$pid"
wait "$pid"; rc=$?
set +m
[ "$rc" -eq 130 ] || fail "Ctrl-C exited $rc"
grep -qx "result: interrupted" "$scratch/int" || fail "Ctrl-C summary: $(cat "$scratch/int")"
grep -q "^verdict: bad: the run was interrupted" "$scratch/int" || fail "Ctrl-C verdict: $(cat "$scratch/int")"
grep -q "^end: outputs off as documented" "$scratch/int" || fail "Ctrl-C left the machine running"
echo "command line: all good"
