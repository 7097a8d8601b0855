#!/usr/bin/env bash
# Adds a generated tree of 100,000 empty files through the add-files window (offscreen), the way
# a data disc's content list lists a folder, and lists it with `find -printf '%s %p\n'`; prints
# the median of five rounds of each, the ratio, and the window's peak memory. The timed runs are
# pinned to the cores in BENCH_CORES (default 0,1).
# Usage: scripts/bench-add-files.sh [build dir] [files]   (defaults: build-windows, 100000)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-windows}"
files="${2:-100000}"
pin=(taskset -c "${BENCH_CORES:-0,1}")

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target framework_windows_bench_add_files >/dev/null
bench="$build/framework/windows/framework_windows_bench_add_files"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
make_small_files_tree "$work/tree" "$files" 0

export QT_QPA_PLATFORM=offscreen
for round in 1 2 3 4 5; do
  read -r ours peak < <(seconds_and_peak_kb "${pin[@]}" "$bench" "$work/tree")
  echo "$ours $(seconds_of "${pin[@]}" find "$work/tree" -printf '%s %p\n') $peak"
done | report_medians "add $files files" "add-files window" "find -printf"
