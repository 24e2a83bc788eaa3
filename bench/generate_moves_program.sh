#!/bin/sh
# Writes the large move program the load is measured on: a start point, a tool and absolute mode,
# then MOVES moves (default 99000) alternating a rapid to a point (G00 X Y) and a drilling line of
# two holes to the next point (G01 X Y L2), and the program end. The points walk a 300 x 300 mm
# grid in 0.5 mm steps, so every coordinate has a fraction and the plate stays of a real size.
#
#   bench/generate_moves_program.sh [MOVES] > moves.cnc
#   vantor-cli check moves.cnc
set -eu
moves=${1:-99000}
awk -v moves="$moves" 'BEGIN {
    printf "%%X0Y0\r\nT1 D5\r\nG90\r\n"
    for (i = 0; i < moves; ++i) {
        x = (i % 600) * 0.5
        y = int(i / 600) % 600 * 0.5 + 0.25
        if (i % 2 == 0)
            printf "G00 X%.3f Y%.3f\r\n", x, y
        else
            printf "G01 X%.3f Y%.3f L2\r\n", x, y
    }
    printf "M30\r\n"
}'
