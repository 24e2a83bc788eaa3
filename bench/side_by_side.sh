#!/usr/bin/env bash
# Loads the 99,000-move program with `vantor-cli check` and the same moves with LinuxCNC's
# standalone interpreter (`rs274`, package linuxcnc-uspace), alternately RUNS times each (default
# 10), and prints for each the best and median wall time, CPU time (user + system) and peak
# resident size, then how many times faster `vantor-cli check` is (rs274's time over ours, on the
# medians). Both are whole processes, start to exit: the times by bash's `time` to the millisecond
# (GNU time prints hundredths, too coarse for a run of a few hundredths), the peak resident size
# by GNU time (package time) in a run of its own right after.
#
#   bench/side_by_side.sh [VANTOR_CLI [RUNS]]     # VANTOR_CLI defaults to build/cli/vantor-cli
#
# The moves are written by bench/generate_moves_program.sh; for rs274 each G00/G01 line is kept
# without its hole count (L2), in millimetres and absolute mode, and the program ends with M2.
# `vantor-cli check` reads the machine parameters of examples/machine under a temporary data root.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/cli/vantor-cli}
runs=${2:-10}
for tool in "$cli" rs274 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "side_by_side.sh: $tool not found" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/Brackwell Shared/Vantor"
cp "$here"/../examples/machine/*.ini "$work/root/Brackwell Shared/Vantor/"
sh "$here/generate_moves_program.sh" > "$work/moves.cnc"
awk 'BEGIN { print "G21 G90 F100" } /^G0[01]/ { sub(/ L2/, ""); sub(/\r/, ""); print } END { print "M2" }' \
    "$work/moves.cnc" > "$work/moves.ngc"

# One run: appends "wall cpu rss_kib" to the file $1; the rest is the command.
measure() {
    out=$1
    shift
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" > /dev/null 2>&1; } 2> "$work/times" || {
        echo "side_by_side.sh: failed: $*" >&2
        exit 1
    }
    /usr/bin/time -f "%M" -o "$work/rss" "$@" > /dev/null 2>&1
    read -r wall user system < "$work/times"
    awk -v w="$wall" -v u="$user" -v s="$system" -v m="$(cat "$work/rss")" \
        'BEGIN { printf "%.3f %.3f %d\n", w, u + s, m }' >> "$out"
}

: > "$work/vantor"
: > "$work/rs274"
i=0
while [ "$i" -lt "$runs" ]; do
    VANTOR_DATA_ROOT="$work/root" measure "$work/vantor" "$cli" check "$work/moves.cnc"
    measure "$work/rs274" rs274 -g "$work/moves.ngc" /dev/null
    i=$((i + 1))
done

# best and median of column $2 of file $1
stat() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'; }

report() {
    set -- "$1" "$2" $(stat "$2" 1) $(stat "$2" 2) $(stat "$2" 3)
    printf '%-18s wall best %.3f s median %.3f s   cpu best %.3f s median %.3f s   max RSS %.1f MB (median)\n' \
        "$1" "$3" "$4" "$5" "$6" "$(echo "$8" | awk '{ print $1 / 1024 }')"
}
report "vantor-cli check" "$work/vantor"
report "rs274" "$work/rs274"
set -- $(stat "$work/vantor" 1) $(stat "$work/vantor" 2) $(stat "$work/rs274" 1) $(stat "$work/rs274" 2)
awk -v vw="$2" -v vc="$4" -v rw="$6" -v rc="$8" -v n="$runs" 'BEGIN {
    printf "vantor-cli check is %.1fx faster than rs274 in wall time, %.1fx in CPU time (medians of %d runs each)\n",
        rw / vw, rc / vc, n
}'
