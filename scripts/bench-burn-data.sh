#!/usr/bin/env bash
# Burns the same generated tree with the Burn Data engine (onto a simulated loader's blank
# disc, written for real by the disc library) and writes it to an image file with xorriso,
# and prints both times and their ratio (ours / xorriso). Our time runs from the engine's
# layout of the disc to its result row with the disc flushed; the loader's fixed pauses (disc
# change, settle wait, eject) are not in it.
# Usage: scripts/bench-burn-data.sh [build dir] [size in MB]   (defaults: build-tasks, 300)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-tasks}"
size_mb="${2:-300}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target burning_tasks_bench >/dev/null
bench="$build/burning/tasks/bench/burning_tasks_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"

# Some large files and many small ones, a few levels of folders.
echo "generating a tree of about $size_mb MB in $tree ..."
large=$(( size_mb * 3 / 4 / 15 ))
for i in $(seq 1 15); do
  mkdir -p "$tree/large/part$((i % 3))"
  head -c "$((large * 1024 * 1024))" /dev/urandom > "$tree/large/part$((i % 3))/file$i.bin"
done
small_total=$(( size_mb / 4 * 1024 ))   # KB in small files of 64 KB
for i in $(seq 1 $(( small_total / 64 ))); do
  dir="$tree/small/d$((i % 30))"
  mkdir -p "$dir"
  head -c 65536 /dev/urandom > "$dir/note $i.dat"
done
sync

run_xorriso() {
  rm -f "$work/xorriso.iso"
  local start end
  start=$(date +%s.%N)
  xorriso -as mkisofs -J -R -V BENCH -quiet -graft-points -o "$work/xorriso.iso" "/tree=$tree" \
    >/dev/null 2>&1
  sync -d "$work/xorriso.iso"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# Warm the page cache so that neither run pays for the first read of the tree.
find "$tree" -type f -exec cat {} + > /dev/null

best_ours=""; best_xorriso=""
for round in 1 2 3; do
  o=$("$bench" "$tree" tree 2>/dev/null); x=$(run_xorriso)
  echo "round $round: Burn Data ${o}s, xorriso ${x}s"
  best_ours=$(awk -v a="$o" -v b="${best_ours:-$o}" 'BEGIN { print (a < b ? a : b) }')
  best_xorriso=$(awk -v a="$x" -v b="${best_xorriso:-$x}" 'BEGIN { print (a < b ? a : b) }')
done
awk -v o="$best_ours" -v x="$best_xorriso" \
  'BEGIN { printf "best: Burn Data %.3fs, xorriso %.3fs, ratio (Burn Data / xorriso) %.2f\n", o, x, o / x }'
