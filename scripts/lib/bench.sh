# Shared by the benchmark scripts: a generated tree and xorriso's time on it.
# Source it; it defines functions only.

# make_bench_tree DIR SIZE_MB: some large files, many small 64 KB ones, a few folder levels.
make_bench_tree() {
  local tree="$1" size_mb="$2" i dir
  echo "generating a tree of about $size_mb MB in $tree ..."
  local large=$(( size_mb * 3 / 4 / 25 ))
  for i in $(seq 1 25); do
    mkdir -p "$tree/large/part$((i % 5))"
    head -c "$((large * 1024 * 1024))" /dev/urandom > "$tree/large/part$((i % 5))/file$i.bin"
  done
  local small_total=$(( size_mb / 4 * 1024 ))   # KB in small files of 64 KB
  for i in $(seq 1 $(( small_total / 64 ))); do
    dir="$tree/small/d$((i % 40))/e$((i % 7))"
    mkdir -p "$dir"
    head -c 65536 /dev/urandom > "$dir/note $i.dat"
  done
  sync
  # Warm the page cache so that neither run pays for the first read of the tree.
  find "$tree" -type f -exec cat {} + > /dev/null
}

# time_xorriso TREE IMAGE [xorriso path arguments...]: seconds for `xorriso -as mkisofs -J -R`
# to write TREE (or the given path arguments) into IMAGE, flushed to the disk as our runs are.
time_xorriso() {
  local tree="$1" image="$2" start end
  shift 2
  [ $# -gt 0 ] || set -- "$tree"
  rm -f "$image"
  start=$(date +%s.%N)
  xorriso -as mkisofs -J -R -V BENCH -quiet -o "$image" "$@" >/dev/null 2>&1
  sync -d "$image"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# report_best NAME [REFERENCE]: reads "ours reference" second pairs on stdin, one per round, and
# prints each round, then the best of each and their ratio (ours / reference). The reference is
# xorriso unless named.
report_best() {
  local name="$1" reference="${2:-xorriso}"
  awk -v n="$name" -v r="$reference" '
    { printf "round %d: %s %ss, %s %ss\n", NR, n, $1, r, $2
      if (NR == 1 || $1 < o) o = $1; if (NR == 1 || $2 < x) x = $2 }
    END { printf "best: %s %.3fs, %s %.3fs, ratio (%s / %s) %.2f\n", n, o, r, x, n, r, o / x }'
}

# seconds_of COMMAND...: wall-clock seconds that the command takes, its output discarded.
seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# make_bench_audio FILE SECONDS: pink noise at 44.1 kHz, 16-bit stereo (the right channel a
# softer copy of the left): a WAV file, or raw CD samples when FILE ends in .bin.
make_bench_audio() {
  local file="$1" seconds="$2" format=wav
  [[ "$file" == *.bin ]] && format=s16le
  ffmpeg -v error -y -f lavfi -i "anoisesrc=duration=$seconds:color=pink:amplitude=0.3:seed=7" \
    -af "pan=stereo|c0=c0|c1=0.7*c0" -ar 44100 -c:a pcm_s16le -f "$format" "$file"
}

# prepare_audio_bench BUILD TARGET: builds the audio benchmark program TARGET in BUILD (configured
# when new), sets `bench` to it and `work` to a private folder that goes when the script ends.
prepare_audio_bench() {
  local build="$1" target="$2"
  cmake -S "$here" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target "$target" >/dev/null
  bench="$build/audiolib/$target"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}
