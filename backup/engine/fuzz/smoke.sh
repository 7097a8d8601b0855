#!/usr/bin/env bash
# A short fuzzing run: a few seconds from the seeds, new inputs kept in a private folder
# that goes afterwards. A crash leaves its input as crash-* in the working folder.
# Usage: smoke.sh <fuzzer> <seed folder> [seconds]
set -euo pipefail
fuzzer="$1"
seeds="$2"
seconds="${3:-3}"
found="$(mktemp -d)"
trap 'rm -rf "$found"' EXIT
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
  "$found" "$seeds"
