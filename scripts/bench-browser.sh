#!/usr/bin/env bash
# Opens a folder of 30,000 empty files in the file browser (offscreen), clicks Select All and
# then Add, and lists the same folder with `find -printf '%s %p\n'`; prints the median of the
# rounds of each, the ratio, and the peak memory. Two cases: the browser alone, whose Add work
# only takes each item as the applications' routines do before their own checks; and
# MBPressmate's Burn Data page, whose Add... opens the browser on a new disc and whose Add runs
# the page's own adding (tests, rows, the disc's size) through the add-files window. The time is
# from going to the folder to the end of Add. The timed runs are pinned to the cores in
# BENCH_CORES (default 0,1); BENCH_ROUNDS rounds (default 5); a round of the Burn Data page is
# cut short after BENCH_LIMIT seconds (default 900), and the script says so.
# Usage: scripts/bench-browser.sh [build dir] [files]   (defaults: build-windows, 30000)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-windows}"
files="${2:-30000}"
pin=(taskset -c "${BENCH_CORES:-0,1}")
rounds="${BENCH_ROUNDS:-5}"
limit="${BENCH_LIMIT:-900}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target framework_windows_bench_browser mainwindow_bench_add_files >/dev/null
browser_bench="$build/framework/windows/framework_windows_bench_browser"
page_bench="$build/burning/mainwindow/mainwindow_bench_add_files"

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

find_seconds() {
  seconds_of "${pin[@]}" find "$folder" -mindepth 1 -maxdepth 1 -printf '%s %p\n'
}

# page_round: the Burn Data page's seconds and peak memory in KB; nothing when the round ran
# past the limit or failed (its own account goes to stderr).
page_round() {
  local rusage seconds status=0
  rusage="$work/rusage"
  seconds="$(/usr/bin/time -f %M -o "$rusage" "${pin[@]}" timeout "$limit" "$page_bench" "$folder")" ||
    status=$?
  if [ "$status" -eq 124 ]; then
    echo "  Burn Data page: round cut short after $limit s" >&2
  elif [ "$status" -ne 0 ]; then
    echo "  Burn Data page: round failed (exit status $status)" >&2
  else
    echo "$seconds $(tail -n 1 "$rusage")"
  fi
}

export QT_QPA_PLATFORM=offscreen
for round in $(seq 1 "$rounds"); do
  read -r ours peak < <(seconds_and_peak_kb "${pin[@]}" "$browser_bench" "$folder")
  echo "$ours $(find_seconds) $peak"
done | report_medians "select all and add $files files" "browser" "find -printf"

page_rounds=""
for round in $(seq 1 "$rounds"); do
  measured="$(page_round)"
  [ -n "$measured" ] || break
  read -r ours peak <<<"$measured"
  page_rounds+="$ours $(find_seconds) $peak"$'\n'
done
if [ -n "$page_rounds" ]; then
  printf '%s' "$page_rounds" |
    report_medians "add $files files to a data disc" "Burn Data page" "find -printf"
else
  echo "add $files files to a data disc: no round of the Burn Data page ended within $limit s"
fi
