#!/usr/bin/env bash
# Opens a folder of 30,000 empty files in the file browser (offscreen), clicks Select All and
# then Add, whose work takes each item as the applications' routines do and nothing more, and
# lists the same folder with `find -printf '%s %p\n'`; prints the median of five rounds of
# each (the browser's from going to the folder to the end of Add), the ratio, and the browser's
# peak memory. The timed runs are pinned to the cores in BENCH_CORES (default 0,1).
# Usage: scripts/bench-browser.sh [build dir] [files]   (defaults: build-windows, 30000)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-windows}"
files="${2:-30000}"
pin=(taskset -c "${BENCH_CORES:-0,1}")

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target framework_windows_bench_browser >/dev/null
bench="$build/framework/windows/framework_windows_bench_browser"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/folder"
echo "generating $files empty files in $folder ..."
mkdir "$folder"
python3 - "$folder" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    open(os.path.join(folder, "file %d.dat" % i), "wb").close()
PY

export QT_QPA_PLATFORM=offscreen
for round in 1 2 3 4 5; do
  read -r ours peak < <(seconds_and_peak_kb "${pin[@]}" "$bench" "$folder")
  echo "$ours $(seconds_of "${pin[@]}" find "$folder" -mindepth 1 -maxdepth 1 -printf '%s %p\n') $peak"
done | report_medians "select all and add $files files" "browser" "find -printf"
