#!/usr/bin/env bash
# Builds an ISO image of the same generated tree with the disc library and with
# `xorriso -as mkisofs -J -R`, and prints both times and their ratio (ours / xorriso).
# Usage: scripts/bench-iso.sh [build dir] [size in MB]   (defaults: build-disclib, 400)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-disclib}"
size_mb="${2:-400}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target disclib_bench_iso >/dev/null
bench="$build/disclib/disclib_bench_iso"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
make_bench_tree "$work/tree" "$size_mb"

for round in 1 2 3; do
  rm -f "$work/ours.iso"
  echo "$("$bench" "$work/tree" "$work/ours.iso") $(time_xorriso "$work/tree" "$work/xorriso.iso")"
done | report_best disclib
printf 'image size: disclib %s bytes, xorriso %s bytes\n' \
  "$(stat -c %s "$work/ours.iso")" "$(stat -c %s "$work/xorriso.iso")"
