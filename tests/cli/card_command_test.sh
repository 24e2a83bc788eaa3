#!/usr/bin/env bash
# vantor-cli card: a plugin that loads and initialises is shown with its readings (exit 0); one the
# loader refuses, or whose card does not open, says why on standard error (exit 1); no plugin
# named is a usage error (exit 2).
# Usage: card_command_test.sh VANTOR_CLI SIM_PLUGIN TEST_PLUGIN WRONG_VERSION_PLUGIN
set -uo pipefail
cli="$1"
sim="$2"
card="$3"
wrong="$4"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VANTOR_DATA_ROOT="$scratch"
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { out=$("$cli" "$@" 2>"$scratch/err"); rc=$?; err=$(cat "$scratch/err"); }

run card "$sim"
[ "$rc" -eq 0 ] || fail "the simulated machine's plugin exited $rc: $err"
grep -q ": Init 1, info 1: ready$" <<<"$out" || fail "no ready line in '$out'"
grep -q "^axis 2: position 0, status 0x" <<<"$out" || fail "no axis 2 reading in '$out'"
[ -z "$err" ] || fail "a ready card printed '$err'"

run card "$wrong"
[ "$rc" -eq 1 ] || fail "a plugin of another version exited $rc"
grep -q "built for card interface version 2" <<<"$err" || fail "the refusal said '$err'"

run card --config refuse "$card"
[ "$rc" -eq 1 ] || fail "a card that does not open exited $rc"
grep -q "the card did not open: no card answers on the bus" <<<"$err" || fail "the refusal said '$err'"

run card --config no-init "$card"
[ "$rc" -eq 1 ] || fail "a card that is not ready exited $rc"
grep -q ": Init 0, info 1: not ready$" <<<"$out" || fail "the verdict said '$out'"

run card "$scratch"
[ "$rc" -eq 1 ] || fail "a folder exited $rc"
grep -q "not a regular file" <<<"$err" || fail "the refusal said '$err'"

run card
[ "$rc" -eq 2 ] || fail "no plugin exited $rc"
echo "ok"
