#!/usr/bin/env bash
# Restores generated backup sets from their disc images with the restore engine (a simulated
# loader feeding the images, the disc library reading them in-process) and extracts the same
# images with `xorriso -osirrox on -indev IMAGE -extract / DIR`, in two cases:
#   large: about 1 GB, large files split over discs of 400 MB beside many files of 64 KB;
#   small: 30,000 small files with odd names (blanks, accents, CJK, long names, case twins,
#          hidden files) and several modes and times, with one split file, on 3 discs.
# Each set is backed up once (by the backup burn). Each round runs both tools one after the
# other, in turns first, on the same two cores (the last two this process may use, or those in
# BENCH_CORES, e.g. "2,3"); per case it prints every round, the median of the rounds' ratios
# (ours / xorriso, goal <= 1.0) with their spread (lowest to highest), the median times, the
# peak memory, and the load average before and after, as other work on the machine skews the
# figures. Our time runs, for each disc, from the moment its type is known (its tree and the
# backup log read, the files copied) to its result row; the loader's fixed pauses lie outside.
# Nothing flushes the whole machine's writing: the benchmark flushes only the images it puts
# into the simulated tank. At the end each restored tree is compared with its source by bytes,
# modes and modification times (whole seconds, as the backup log keeps them).
# Usage: scripts/bench-restore.sh [build dir] [large size in MB] [small files] [rounds]
#        (defaults: build-restore, 1024, 30000, 5; a size or count of 0 leaves that case out)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/lib/bench.sh"
build="${1:-$here/build-restore}"
size_mb="${2:-1024}"
small_files="${3:-30000}"
rounds="${4:-5}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target backup_restore_bench >/dev/null
bench="$build/backup/restore/bench/backup_restore_bench"
export QT_QPA_PLATFORM=offscreen
cores="${BENCH_CORES:-$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[-2:])))')}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# make_odd_small_files_tree DIR COUNT: COUNT files of 0 to 6 KB, 500 to a folder, with odd
# names, modes and times, and one file of 24 MB that the backup splits.
make_odd_small_files_tree() {
  local tree="$1" count="$2"
  echo "generating $count small files with odd names in $tree ..."
  python3 - "$tree" "$count" <<'PY'
import os, random, sys
tree, count = sys.argv[1], int(sys.argv[2])
rnd = random.Random(7)
odd = ["plain", "with blanks  inside", "Ünïcödé façade", "漢字のファイル名", "Ελληνικά", "emoji 🎵 note",
       "-leading dash", "#hash & ampersand", "100% sure", "semi;colon,comma", "quote's", "(round) [square] {curly}",
       "~$tilde dollar", "x" * 180, "dots.in.the.name", "CaseTwin", "casetwin"]
data = os.urandom(6144)
folders = []
for i in range(count):
    folder = os.path.join(tree, "folder %02d ☂" % (i // 5000), "sub %d · %s" % (i // 500 % 10, odd[i // 500 % len(odd)][:40]))
    if i % 500 == 0:
        os.makedirs(folder, exist_ok=True)
        folders.append(folder)
    name = "%s %d.dat" % (odd[i % len(odd)], i)
    if i % 97 == 0:
        name = "." + name
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data[: rnd.randint(0, len(data))])
    os.chmod(path, 0o600 if i % 7 == 0 else 0o755 if i % 11 == 0 else 0o644)
    stamp = rnd.randint(1262304000, 1700000000)
    os.utime(path, (stamp, stamp))
big = os.path.join(tree, "folder 00 ☂", "one big split file ☂.bin")
with open(big, "wb") as f:
    for _ in range(24):
        f.write(os.urandom(1 << 20))
os.utime(big, (1600000000, 1600000000))
for folder in sorted(set(folders) | {os.path.dirname(f) for f in folders} | {tree}, key=len, reverse=True):
    stamp = rnd.randint(1262304000, 1700000000)
    os.utime(folder, (stamp, stamp))
PY
  find "$tree" -type f -exec cat {} + > /dev/null
}

# same_tree SOURCE RESTORED: true when every file and folder of SOURCE is in RESTORED with its
# bytes, permission bits and modification time (whole seconds), and RESTORED holds no more.
same_tree() {
  diff -r "$1" "$2" >/dev/null && python3 - "$1" "$2" <<'PY'
import os, sys
def look(root):
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files + ["."]:
            path = os.path.normpath(os.path.join(folder, name))
            status = os.lstat(path)
            seen[os.path.relpath(path, root)] = (status.st_mode & 0o7777, int(status.st_mtime))
    return seen
source, restored = look(sys.argv[1]), look(sys.argv[2])
differ = [path for path in sorted(set(source) | set(restored)) if source.get(path) != restored.get(path)]
for path in differ[:10]:
    print("differs: %s: %s != %s" % (path, source.get(path), restored.get(path)), file=sys.stderr)
sys.exit(1 if differ else 0)
PY
}

# xorriso_extract IMAGES DIR: seconds to extract every image into DIR; its peak memory (KB, the
# largest of the images) goes to $work/xorriso.mem.
xorriso_extract() {
  local images="$1" dir="$2" image start end peak=0 mem
  mkdir -p "$dir"
  start=$(date +%s.%N)
  for image in "$images"/backup*.img; do
    taskset -c "$cores" /usr/bin/time -f %M -o "$work/one.mem" \
      xorriso -osirrox on -indev "$image" -extract / "$dir" >/dev/null 2>&1
    mem=$(cat "$work/one.mem")
    [ "$mem" -gt "$peak" ] && peak=$mem
  done
  end=$(date +%s.%N)
  echo "$peak" > "$work/xorriso.mem"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# restore_once IMAGES DIR: our seconds; the peak memory goes to $work/ours.mem.
restore_once() {
  mkdir -p "$2"
  taskset -c "$cores" /usr/bin/time -f %M -o "$work/ours.mem" "$bench" restore "$1" "$2" 2>/dev/null
}

# run_case NAME TREE DISC_MB: backs TREE up onto discs of DISC_MB, then the paired rounds.
run_case() {
  local name="$1" tree="$2" disc_mb="$3" images="$work/images-$1" ours reference round
  mkdir -p "$images"
  echo "$name: backing the tree up onto $disc_mb MB discs ..."
  "$bench" make "$tree" "$images" "$disc_mb" 2>&1 | tail -1
  echo "$name: load average before: $(cut -d' ' -f1-3 /proc/loadavg); cores $cores"
  for round in $(seq 1 "$rounds"); do
    rm -rf "$work/ours" "$work/xorriso"
    cat "$images"/backup*.img > /dev/null  # in the page cache for both
    if (( round % 2 )); then
      ours=$(restore_once "$images" "$work/ours")
      reference=$(xorriso_extract "$images" "$work/xorriso")
    else
      reference=$(xorriso_extract "$images" "$work/xorriso")
      ours=$(restore_once "$images" "$work/ours")
    fi
    echo "$ours $reference $(cat "$work/ours.mem") $(cat "$work/xorriso.mem")"
  done | awk -v c="$name" '
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    { r[NR] = $1 / $2; o[NR] = $1; x[NR] = $2
      if (NR == 1 || r[NR] < lo) lo = r[NR]; if (NR == 1 || r[NR] > hi) hi = r[NR]
      if ($3 > om) om = $3; if ($4 > xm) xm = $4
      printf "%s: round %d: restore %ss, xorriso %ss, ratio %.2f\n", c, NR, $1, $2, r[NR] }
    END { n = NR; mr = median(r, n); mo = median(o, n); mx = median(x, n)
          printf "%s: ratio (restore / xorriso) median %.2f, spread %.2f-%.2f over %d paired rounds (goal <= 1.0); median restore %.3fs, xorriso %.3fs\n", c, mr, lo, hi, n, mo, mx
          printf "%s: peak memory: restore %d KB (the simulated loader included), xorriso %d KB\n", c, om, xm }'
  echo "$name: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  if same_tree "$tree" "$work/ours/$(basename "$tree")"; then
    echo "$name: the restored tree equals the source tree (bytes, modes, times)"
  else
    echo "$name: the restored tree differs from the source tree" >&2
    return 1
  fi
  rm -rf "$images" "$work/ours" "$work/xorriso"
}

if (( size_mb > 0 )); then
  make_bench_tree "$work/large" "$size_mb"
  run_case large "$work/large" 400
  rm -rf "$work/large"
fi
if (( small_files > 0 )); then
  make_odd_small_files_tree "$work/small" "$small_files"
  # Discs that take about a third of the set each.
  run_case small "$work/small" $(( (small_files * 7 / 1024 + 24) / 3 + 4 ))
fi
