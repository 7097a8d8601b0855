#!/usr/bin/env bash
# Burns generated trees with the Burn Data engine (onto a simulated loader's blank disc, written
# for real by the disc library), writes them to an image file with xorriso, and copies them with
# `cat` into one file followed by a flush (the physical limit); prints the median of five rounds
# of each, our ratios against both, and our peak memory. Our time runs from the engine's layout
# of the disc to its result row with the disc flushed; the loader's fixed pauses (disc change,
# settle wait, eject) are not in it, so our time beyond cat+sync is the per-disc overhead beyond
# those pauses and the write. Cases: 300 MB in 30 files, 20,000 files of 4 KB and 100,000 files
# of 4 KB (three rounds). The per-disc cycle burns two copies of 20,000 and of 100,000 files
# (three rounds each) and prints each copy's time beyond cat+sync: the first copy lists and
# composes the tree, the second finds it kept from the first. The timed runs are pinned to the
# cores in BENCH_CORES (default 0,1).
# Usage: scripts/bench-burn-data.sh [build dir] [size in MB]   (defaults: build-tasks, 300)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-tasks}"
size_mb="${2:-300}"
pin=(taskset -c "${BENCH_CORES:-0,1}")

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target burning_tasks_bench >/dev/null
bench="$build/burning/tasks/bench/burning_tasks_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_case() {
  local case_name="$1" tree="$2" rounds="${3:-5}" round
  for round in $(seq 1 "$rounds"); do
    read -r ours peak < <(seconds_and_peak_kb "${pin[@]}" "$bench" "$tree" tree)
    echo "$ours $("${pin[@]}" bash -c "source '$here/scripts/lib/bench.sh'; time_xorriso '$tree' '$work/xorriso.iso' -graft-points '/tree=$tree'") \
$("${pin[@]}" bash -c "source '$here/scripts/lib/bench.sh'; time_cat_sync '$tree' '$work/cat.out'") $peak"
  done | report_medians "$case_name" "Burn Data" xorriso cat+sync
  rm -rf "$tree" "$work/xorriso.iso"
}

make_large_files_tree "$work/large" "$size_mb" 30
run_case "$size_mb MB in 30 files" "$work/large"
make_small_files_tree "$work/small" 20000 4
run_case "20,000 files of 4 KB" "$work/small"
make_small_files_tree "$work/small" 100000 4
run_case "100,000 files of 4 KB" "$work/small" 3

# run_copies_case NAME TREE: two copies per round; each copy's median against cat+sync.
run_copies_case() {
  local case_name="$1" tree="$2" round rounds
  rounds="$(for round in 1 2 3; do
    read -r first second peak < <(seconds_and_peak_kb "${pin[@]}" "$bench" "$tree" tree 2)
    echo "$first $second $("${pin[@]}" bash -c "source '$here/scripts/lib/bench.sh'; time_cat_sync '$tree' '$work/cat.out'") $peak"
  done)"
  awk '{ print $1, $3, $4 }' <<<"$rounds" | report_medians "$case_name, first copy" "Burn Data" cat+sync
  awk '{ print $2, $3, $4 }' <<<"$rounds" | report_medians "$case_name, second copy" "Burn Data" cat+sync
  rm -rf "$tree"
}

make_small_files_tree "$work/small" 20000 4
run_copies_case "20,000 files of 4 KB" "$work/small"
make_small_files_tree "$work/small" 100000 4
run_copies_case "100,000 files of 4 KB" "$work/small"
