#!/usr/bin/env bash
# Rips a generated audio CD image (CUE/BIN, five tracks, 10 minutes by default) to WAV files with
# the audio grabber and with libcdio's cd-paranoia on the same image: Fast mode against
# `cd-paranoia -Z` (paranoia off) and Paranoid mode against cd-paranoia's default, three rounds
# each, and prints the times and their ratios (ours / cd-paranoia). Goal: 1.2 or less.
# Our time is what the bench program measures from opening the drive to the last file, without
# the start of a process that loads the ffmpeg libraries (about 0.2 s, paid once by a program);
# cd-paranoia, which loads libcdio alone, is timed whole.
# Usage: scripts/bench-rip.sh [build dir] [minutes]   (defaults: build-audiolib, 10)
# Both run pinned to core $BENCH_CPU (default 1), which builds and tests leave free.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-audiolib}"
minutes="${2:-10}"
cpu="${BENCH_CPU:-1}"

prepare_audio_bench "$build" audiolib_bench_rip
echo "generating a CUE/BIN audio CD of $minutes minutes in $work ..."
make_bench_audio "$work/disc.bin" $(( minutes * 60 ))
sectors=$(( $(stat -c %s "$work/disc.bin") / 2352 ))
{
  echo 'FILE "disc.bin" BINARY'
  for track in 1 2 3 4 5; do
    start=$(( (track - 1) * sectors / 5 ))
    printf '  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n' "$track" \
      $(( start / 4500 )) $(( start / 75 % 60 )) $(( start % 75 ))
  done
} > "$work/disc.cue"
cat "$work/disc.bin" > /dev/null   # warm the page cache for both

rip_ours() { rm -rf "$work/ours" && mkdir "$work/ours" &&
             taskset -c "$cpu" "$bench" "$work/disc.bin" "$work/disc.cue" "$1" "$work/ours"; }
rip_paranoia() { rm -rf "$work/ref" && mkdir "$work/ref" && cd "$work/ref" &&
                 seconds_of taskset -c "$cpu" cd-paranoia -q "$@" -d "$work/disc.cue" -B; cd "$here"; }

echo "Fast mode against cd-paranoia -Z:"
for round in 1 2 3; do echo "$(rip_ours fast) $(rip_paranoia -Z)"; done | report_best grabber cd-paranoia
echo "Paranoid mode against cd-paranoia:"
for round in 1 2 3; do echo "$(rip_ours paranoid) $(rip_paranoia)"; done | report_best grabber cd-paranoia
cmp "$work/ours/track1.wav" "$work/ref/track01.cdda.wav" && echo "track 1: the same bytes as cd-paranoia's"
