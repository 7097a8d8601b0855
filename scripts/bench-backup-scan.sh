#!/usr/bin/env bash
# Analyses a generated tree of 100,000 files as a DVD backup project (listing, name check,
# splitting, disc allocation, backup log) and lists the same tree with
# `find -printf '%s %T@ %p'`, which reads the same size and time of every entry; prints both
# times and their ratio (backup / find). Files are sparse: nothing is read.
# Usage: scripts/bench-backup-scan.sh [build dir]   (default: build-backup)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-backup}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target backup_bench_scan >/dev/null
bench="$build/backup/engine/bench/backup_bench_scan"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
echo "generating 100,000 files in 1,000 folders under $tree ..."
mkdir -p "$tree"
(
  cd "$tree"
  mkdir -p d{00..99}/e{0..9}
  for dir in d{00..99}/e{0..9}; do printf "$dir/f%03d.dat\n" {0..99}; done >"$work/names"
  # Sizes from 1 KB to 64 KB by the last digit of the name, ten large files to be cut.
  for digit in {0..9}; do
    grep "$digit\.dat\$" "$work/names" | xargs truncate -s "$(( digit * 7 + 1 ))K"
  done
  for i in {0..9}; do truncate -s 1700M "d0$i/e0/large$i.iso"; done
)
find "$tree" -printf '%s %T@ %p\n' >/dev/null  # warm the cache for both

seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

mkdir -p "$work/out"
"$bench" "$tree" "$work/out"  # tells what the analysis found
for round in 1 2 3 4 5; do
  echo "$(seconds_of "$bench" "$tree" "$work/out" 2>/dev/null) $(seconds_of find "$tree" -printf '%s %T@ %p\n')"
done | awk '
  { printf "round %d: backup %ss, find %ss\n", NR, $1, $2
    if (NR == 1 || $1 < b) b = $1; if (NR == 1 || $2 < f) f = $2 }
  END { printf "best: backup %.3fs, find %.3fs, ratio (backup / find) %.2f (goal <= 1.5)\n", b, f, b / f }'
