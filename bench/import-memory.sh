#!/bin/bash
# Prints the peak memory of importing a list of a million tiny machines against the goal: twice
# the list file plus the fixed cost, which is the peak of importing a list of one machine. Both
# lists are made here; bench_import runs each side as children and reports the largest peak.
# Usage: bash bench/import-memory.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bench=$build/bench/import/bench_import
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
with open(folder + "/million.xml", "w") as out:
    out.write("<mame>\n")
    out.writelines('<machine name="m%06d"></machine>\n' % i for i in range(1000000))
    out.write("</mame>\n")
with open(folder + "/one.xml", "w") as out:
    out.write('<mame>\n<machine name="m000000"></machine>\n</mame>\n')
PY

peak() {
  "$bench" "$1" --runs "$runs" | awk '/^  whole import  / { print $3 }'
}

million=$(peak "$work/million.xml")
one=$(peak "$work/one.xml")
bytes=$(stat -c %s "$work/million.xml")
awk -v million="$million" -v one="$one" -v bytes="$bytes" 'BEGIN {
  file = bytes / 1048576
  goal = 2 * file + one
  printf "list of 1,000,000 tiny machines: %.1f MiB\n", file
  printf "peak of its import %.1f MiB; fixed cost (a one-machine list) %.1f MiB\n", million, one
  printf "goal: twice the file plus the fixed cost = %.1f MiB; the peak is %.2f of it\n", goal, million / goal
}'
