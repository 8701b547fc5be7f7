#!/bin/bash
# Times the whole import of this build against the import of an earlier commit, in the same
# run: builds that commit's bench_import in a worktree of its own (kept for the next run), then
# alternates the two programs round after round (each round runs each side --runs 5 times) and
# prints, for each side, the medians of every round against the floor measured by the same
# program in the same round, and the peak memory.
# Usage: bash bench/import-against.sh COMMIT [build folder] [listxml.xml] [rounds]
set -euo pipefail
commit=${1:?"Usage: bash bench/import-against.sh COMMIT [build folder] [listxml.xml] [rounds]"}
build=${2:-build}
list=${3:-}
rounds=${4:-3}
root=$(git rev-parse --show-toplevel)
folder=${TMPDIR:-/tmp}/quarvel-import-$(git rev-parse --short "$commit")
earlier=$folder/tree

# A build finds the shared category list beside its source: without it the earlier side would
# import without categories and do less work than this one.
if [ -d "$root/../shared" ] && [ ! -e "$folder/shared" ]; then
  mkdir -p "$folder"
  ln -s "$(cd "$root/../shared" && pwd)" "$folder/shared"
fi
if [ ! -x "$earlier/build/bench/import/bench_import" ]; then
  [ -d "$earlier" ] || git -C "$root" worktree add --detach "$earlier" "$commit"
  cmake -S "$earlier" -B "$earlier/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARVEL_BUILD_TESTS=OFF -DQUARVEL_BUILD_FUZZ=OFF > /dev/null
  cmake --build "$earlier/build" --target bench_import
fi

# One line per side and round: the import's min/median/max, the floor's median and the ratio
# of the medians, then the peak.
summary() {
  awk '/floor: read/ { floor = $10 }
       /whole import, categories/ { low = $5; mid = $7; high = $9 }
       /^  whole import  / && !peak { peak = $3 " MiB (" $6 "x the list)" }
       END { printf "import %s / %s / %s ms, floor median %s ms, %.2fx floor, peak %s\n", low, mid, high, floor, mid / floor, peak }'
}

for round in $(seq "$rounds"); do
  for side in earlier this; do
    if [ $side = earlier ]; then program=$earlier/build/bench/import/bench_import; else program=$build/bench/import/bench_import; fi
    printf 'round %s %-8s ' "$round" "$side"
    "$program" ${list:+"$list"} --runs 5 2>&1 | summary
  done
done
