#!/usr/bin/env bash
# Builds an ISO image of generated trees with the disc library, with `xorriso -as mkisofs -J -R`
# and, as the physical limit, with `cat` of every file into one file followed by a flush; prints
# the median of five rounds of each, our ratios against both, and our peak memory. Cases: 300 MB
# in 30 files, and 20,000 files of 4 KB. The timed runs are pinned to the cores in BENCH_CORES
# (default 0,1).
# Usage: scripts/bench-iso.sh [build dir] [size in MB]   (defaults: build-disclib, 300)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-disclib}"
size_mb="${2:-300}"
pin=(taskset -c "${BENCH_CORES:-0,1}")

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target disclib_bench_iso >/dev/null
bench="$build/disclib/disclib_bench_iso"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_case() {
  local case_name="$1" tree="$2" round
  for round in 1 2 3 4 5; do
    rm -f "$work/ours.iso"
    read -r ours peak < <(seconds_and_peak_kb "${pin[@]}" "$bench" "$tree" "$work/ours.iso")
    echo "$ours $("${pin[@]}" bash -c "source '$here/scripts/lib/bench.sh'; time_xorriso '$tree' '$work/xorriso.iso'") \
$("${pin[@]}" bash -c "source '$here/scripts/lib/bench.sh'; time_cat_sync '$tree' '$work/cat.out'") $peak"
  done | report_medians "$case_name" disclib xorriso cat+sync
  printf '  image size: disclib %s bytes, xorriso %s bytes\n' \
    "$(stat -c %s "$work/ours.iso")" "$(stat -c %s "$work/xorriso.iso")"
  rm -rf "$tree" "$work/ours.iso" "$work/xorriso.iso"
}

make_large_files_tree "$work/large" "$size_mb" 30
run_case "$size_mb MB in 30 files" "$work/large"
make_small_files_tree "$work/small" 20000 4
run_case "20,000 files of 4 KB" "$work/small"

# Memory per file in a layout: peak memory on 100,000 empty files less that on one file.
peak_kb() {
  local rusage
  rusage="$(mktemp)"
  /usr/bin/time -f %M -o "$rusage" "$@" >/dev/null 2>&1
  tail -n 1 "$rusage"
  rm -f "$rusage"
}
make_small_files_tree "$work/one" 1 0
make_small_files_tree "$work/many" 100000 0
ours_one=$(peak_kb "${pin[@]}" "$bench" "$work/one" "$work/ours.iso")
ours_many=$(peak_kb "${pin[@]}" "$bench" "$work/many" "$work/ours.iso")
xorriso_one=$(peak_kb "${pin[@]}" xorriso -as mkisofs -J -R -quiet -o "$work/xorriso.iso" "$work/one")
xorriso_many=$(peak_kb "${pin[@]}" xorriso -as mkisofs -J -R -quiet -o "$work/xorriso.iso" "$work/many")
awk -v o1="$ours_one" -v om="$ours_many" -v x1="$xorriso_one" -v xm="$xorriso_many" 'BEGIN {
  o = (om - o1) * 1024 / 100000; x = (xm - x1) * 1024 / 100000
  printf "memory per file (100,000 empty files): disclib %.0f bytes, xorriso %.0f bytes (ratio %.2f)\n", o, x, o / x }'
