#!/usr/bin/env bash
# Plays a program on the HAL rig with vantor-cli and checks that it finished and that the rig's
# drill head made exactly the holes the run counted. Usage: run_program.sh VANTOR_CLI PROGRAM
set -uo pipefail
cli=$1 program=$2
before=$(halcmd getp vantor-rig.holes)
output=$("$cli" run --card hal --yes "$program")
status=$?
echo "$output"
after=$(halcmd getp vantor-rig.holes)
counted=$(sed -n 's/^holes drilled: \([0-9]*\)\/\([0-9]*\)$/\1 \2/p' <<< "$output")
read -r drilled total <<< "$counted"
if [ "$status" -ne 0 ] || ! grep -q '^result: finished$' <<< "$output"; then
  echo "FAIL: the run did not finish (exit $status)"
  exit 1
fi
if [ -z "$total" ] || [ "$drilled" != "$total" ] || [ $((after - before)) -ne "$total" ]; then
  echo "FAIL: $drilled of $total holes counted, the rig drilled $((after - before))"
  exit 1
fi
echo "the rig drilled $((after - before)) holes, as counted"
