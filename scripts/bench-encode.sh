#!/usr/bin/env bash
# Encodes one generated WAV file (10 minutes by default) to MP3, Ogg Vorbis and WMA at 128 kbit/s,
# 44.1 kHz stereo, with the audio-file component's encoders and with the ffmpeg command line at
# the same settings, three rounds each, and prints the times and their ratios (ours / ffmpeg).
# Goal: 1.1 or less. Both times leave out the start of the process (loading the ffmpeg libraries):
# ours is what the bench program measures, ffmpeg's the real time that its -benchmark reports.
# Usage: scripts/bench-encode.sh [build dir] [minutes]   (defaults: build-audiolib, 10)
# Both run pinned to core $BENCH_CPU (default 1), which builds and tests leave free.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-audiolib}"
minutes="${2:-10}"
cpu="${BENCH_CPU:-1}"

prepare_audio_bench "$build" audiolib_bench_encode
echo "generating a WAV file of $minutes minutes in $work ..."
make_bench_audio "$work/in.wav" $(( minutes * 60 ))

declare -A ffmpeg_codec=(
  [mp3]="-c:a libmp3lame -b:a 128k -compression_level 5"
  [ogg]="-c:a libvorbis -b:a 128k"
  [wma]="-c:a wmav2 -b:a 128k"
)
ffmpeg_seconds() {
  local kind="$1"
  # shellcheck disable=SC2086
  taskset -c "$cpu" ffmpeg -hide_banner -nostats -benchmark -y -threads 1 -i "$work/in.wav" ${ffmpeg_codec[$kind]} \
    -ar 44100 -ac 2 "$work/ffmpeg.$kind" 2>&1 | sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p'
}

for kind in mp3 ogg wma; do
  echo "$kind:"
  for round in 1 2 3; do
    echo "$(taskset -c "$cpu" "$bench" "$work/in.wav" "$work/ours.$kind" "$kind") $(ffmpeg_seconds "$kind")"
  done | report_best audiolib ffmpeg
done
