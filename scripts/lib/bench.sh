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

# report_medians CASE NAME REFERENCE...: reads one line per round on stdin: our seconds, the
# seconds of each named reference, then our peak memory in KB. Prints each round, the median of
# each column, the ratio of our median to each reference's median, the seconds by which our
# median exceeds the last reference's, and our largest peak memory.
report_medians() {
  local case_name="$1" names
  shift
  names="$(IFS='|'; echo "$*")"
  awk -v c="$case_name" -v names="$names" '
    function median(col,   i, j, t, n, v) {
      n = NR
      for (i = 1; i <= n; i++) v[i] = value[i, col]
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    BEGIN { count = split(names, name, "|") }
    { line = sprintf("  round %d:", NR)
      for (i = 1; i <= count; i++) { value[NR, i] = $i; line = line sprintf(" %s %ss", name[i], $i) }
      if ($(count + 1) > peak) peak = $(count + 1)
      print line }
    END {
      ours = median(1)
      line = sprintf("%s: median %s %.3fs", c, name[1], ours)
      for (i = 2; i <= count; i++) line = line sprintf(", %s %.3fs (ratio %.2f)", name[i], median(i), ours / median(i))
      printf "%s; %s beyond %s %.3fs; peak memory %s %d KB\n", line, name[1], name[count], ours - median(count), name[1], peak }'
}

# seconds_and_peak_kb COMMAND...: runs the command, which prints its own seconds on stdout,
# and prints those seconds and its peak resident memory in KB (from /usr/bin/time).
seconds_and_peak_kb() {
  local rusage
  rusage="$(mktemp)"
  local seconds
  seconds="$(/usr/bin/time -f %M -o "$rusage" "$@" 2>/dev/null)"
  echo "$seconds $(tail -n 1 "$rusage")"
  rm -f "$rusage"
}

# time_cat_sync TREE OUT: seconds to copy every file of TREE into one file OUT and flush it to the
# disk: the physical limit of turning a tree into one image on this machine.
time_cat_sync() {
  local tree="$1" out="$2" start end
  rm -f "$out"
  start=$(date +%s.%N)
  find "$tree" -type f -print0 | xargs -0 cat > "$out"
  sync -d "$out"
  end=$(date +%s.%N)
  rm -f "$out"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# make_large_files_tree DIR SIZE_MB COUNT: COUNT files of random data, SIZE_MB in all.
make_large_files_tree() {
  local tree="$1" size_mb="$2" count="$3" i
  echo "generating $count files, $size_mb MB in all, in $tree ..."
  mkdir -p "$tree"
  for i in $(seq 1 "$count"); do
    head -c "$(( size_mb * 1024 * 1024 / count ))" /dev/urandom > "$tree/file$i.bin"
  done
  sync
  find "$tree" -type f -exec cat {} + > /dev/null
}

# make_small_files_tree DIR COUNT KB: COUNT files of KB kilobytes each (0 for empty ones), 500 to
# a folder, two folder levels.
make_small_files_tree() {
  local tree="$1" count="$2" kb="$3"
  echo "generating $count files of $kb KB in $tree ..."
  python3 - "$tree" "$count" "$kb" <<'PY'
import os, sys
tree, count, kb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = os.urandom(kb * 1024)
for i in range(count):
    folder = os.path.join(tree, "d%d" % (i // 5000), "e%d" % (i // 500 % 10))
    if i % 500 == 0:
        os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "file %d.dat" % i), "wb") as f:
        f.write(data)
PY
  sync
  find "$tree" -type f -exec cat {} + > /dev/null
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
