#!/usr/bin/env bash
# Burns the same generated tree with the Burn Data engine (onto a simulated loader's blank
# disc, written for real by the disc library) and writes it to an image file with xorriso,
# and prints both times and their ratio (ours / xorriso). Our time runs from the engine's
# layout of the disc to its result row with the disc flushed; the loader's fixed pauses (disc
# change, settle wait, eject) are not in it.
# Usage: scripts/bench-burn-data.sh [build dir] [size in MB]   (defaults: build-tasks, 300)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-tasks}"
size_mb="${2:-300}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target burning_tasks_bench >/dev/null
bench="$build/burning/tasks/bench/burning_tasks_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
make_bench_tree "$work/tree" "$size_mb"

for round in 1 2 3; do
  echo "$("$bench" "$work/tree" tree 2>/dev/null) $(time_xorriso "$work/tree" "$work/xorriso.iso" \
    -graft-points "/tree=$work/tree")"
done | report_best "Burn Data"
