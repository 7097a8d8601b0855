#!/usr/bin/env bash
# Restores a generated backup set of about 1 GB from its disc images with the restore engine
# (a simulated loader feeding the images, the disc library reading them in-process) and
# extracts the same images with `xorriso -osirrox on -indev IMAGE -extract / DIR`; prints each
# round, the median times of both, their ratio (ours / xorriso, goal <= 1.0) and the peak
# memory of each. The set is backed up once (by the backup burn, onto discs of 400 MB, so that
# large files are split over discs); the rounds run pinned to cores 0 and 1. Our time runs, for
# each disc, from the moment its type is known (its tree and the backup log read, the files
# copied) to its result row; the loader's fixed pauses lie outside it.
# Usage: scripts/bench-restore.sh [build dir] [size in MB]   (defaults: build-restore, 1024)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-restore}"
size_mb="${2:-1024}"
rounds=5

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target backup_restore_bench >/dev/null
bench="$build/backup/restore/bench/backup_restore_bench"
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
make_bench_tree "$work/tree" "$size_mb"
mkdir -p "$work/images"
echo "backing the tree up onto 400 MB discs ..."
"$bench" make "$work/tree" "$work/images" 400 2>&1 | tail -1

# xorriso_extract DIR: seconds to extract every image into DIR; its peak memory (KB, the
# largest of the images) goes to $work/xorriso.mem.
xorriso_extract() {
  local dir="$1" image start end peak=0 mem
  mkdir -p "$dir"
  start=$(date +%s.%N)
  for image in "$work"/images/backup*.img; do
    taskset -c 0,1 /usr/bin/time -f %M -o "$work/one.mem" \
      xorriso -osirrox on -indev "$image" -extract / "$dir" >/dev/null 2>&1
    mem=$(cat "$work/one.mem")
    [ "$mem" -gt "$peak" ] && peak=$mem
  done
  end=$(date +%s.%N)
  echo "$peak" > "$work/xorriso.mem"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# warm_images: the images in the page cache, so that neither run pays for reading them first.
warm_images() { cat "$work"/images/backup*.img > /dev/null; }

for round in $(seq 1 "$rounds"); do
  rm -rf "$work/ours" "$work/xorriso"
  mkdir -p "$work/ours"
  sync
  warm_images
  ours=$(taskset -c 0,1 /usr/bin/time -f %M -o "$work/ours.mem" \
    "$bench" restore "$work/images" "$work/ours" 2>/dev/null)
  sync
  warm_images
  reference=$(xorriso_extract "$work/xorriso")
  echo "$ours $reference $(cat "$work/ours.mem") $(cat "$work/xorriso.mem")"
done | awk '
  { printf "round %d: restore %ss, xorriso %ss\n", NR, $1, $2
    o[NR] = $1; x[NR] = $2; if ($3 > om) om = $3; if ($4 > xm) xm = $4 }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  END { mo = median(o, NR); mx = median(x, NR)
        printf "median: restore %.3fs, xorriso %.3fs, ratio (restore / xorriso) %.2f (goal <= 1.0)\n", mo, mx, mo / mx
        printf "peak memory: restore %d KB (the simulated loader included), xorriso %d KB\n", om, xm }'
if diff -r "$work/tree" "$work/ours/$(basename "$work/tree")" >/dev/null; then
  echo "the restored tree equals the source tree"
else
  echo "the restored tree differs from the source tree" >&2
  exit 1
fi
