#!/usr/bin/env bash
# Builds an ISO image of the same generated tree with the disc library and with
# `xorriso -as mkisofs -J -R`, and prints both times and their ratio (ours / xorriso).
# Usage: scripts/bench-iso.sh [build dir] [size in MB]   (defaults: build-disclib, 400)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-disclib}"
size_mb="${2:-400}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target disclib_bench_iso >/dev/null
bench="$build/disclib/disclib_bench_iso"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"

# A tree like a backup's: some large files, many small ones, a few levels of folders.
echo "generating a tree of about $size_mb MB in $tree ..."
large=$(( size_mb * 3 / 4 / 25 ))
for i in $(seq 1 25); do
  mkdir -p "$tree/large/part$((i % 5))"
  head -c "$((large * 1024 * 1024))" /dev/urandom > "$tree/large/part$((i % 5))/file$i.bin"
done
small_total=$(( size_mb / 4 * 1024 ))   # KB in small files of 64 KB
for i in $(seq 1 $(( small_total / 64 ))); do
  dir="$tree/small/d$((i % 40))/e$((i % 7))"
  mkdir -p "$dir"
  head -c 65536 /dev/urandom > "$dir/note $i.dat"
done
sync

run_ours() {
  rm -f "$work/ours.iso"
  "$bench" "$tree" "$work/ours.iso"
}
run_xorriso() {
  rm -f "$work/xorriso.iso"
  local start end
  start=$(date +%s.%N)
  # Our build ends with the image flushed to the disk; let xorriso's end there too.
  xorriso -as mkisofs -J -R -V BENCH -quiet -o "$work/xorriso.iso" "$tree" >/dev/null 2>&1
  sync -d "$work/xorriso.iso"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# Warm the page cache so that neither run pays for the first read of the tree.
find "$tree" -type f -exec cat {} + > /dev/null

best_ours=""; best_xorriso=""
for round in 1 2 3; do
  o=$(run_ours); x=$(run_xorriso)
  echo "round $round: disclib ${o}s, xorriso ${x}s"
  best_ours=$(awk -v a="$o" -v b="${best_ours:-$o}" 'BEGIN { print (a < b ? a : b) }')
  best_xorriso=$(awk -v a="$x" -v b="${best_xorriso:-$x}" 'BEGIN { print (a < b ? a : b) }')
done
printf 'image size: disclib %s bytes, xorriso %s bytes\n' \
  "$(stat -c %s "$work/ours.iso")" "$(stat -c %s "$work/xorriso.iso")"
awk -v o="$best_ours" -v x="$best_xorriso" \
  'BEGIN { printf "best: disclib %.3fs, xorriso %.3fs, ratio (disclib / xorriso) %.2f\n", o, x, o / x }'
