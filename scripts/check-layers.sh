#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use. The layers, lowest
# first: platform; disclib, audiolib, loader and sim beside each other; the framework's Qt Core
# part; its task layer and its window side beside each other; its shell; the applications, none
# of which uses another. Tests, benchmarks and fuzz harnesses may also use the test support
# (sim and the test helpers of lower layers).
# Usage: check-layers.sh [folder]   (default: the repository of this script)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

lower="disclib/ audiolib/ loader/ platform/"
core="framework/@core framework/tests/"

# The unit of a path (the longest prefix listed) and what its files may include besides
# themselves. framework/@core stands for the files directly in framework/.
declare -A allowed=(
  [platform/]="platform/"
  [disclib/]="disclib/ platform/"
  [audiolib/]="audiolib/ platform/"
  [loader/]="loader/ platform/"
  [sim/]="sim/ platform/"
  [framework/]="$core $lower"
  [framework/tasks/]="framework/tasks/ $core $lower"
  [framework/windows/]="framework/windows/ $core $lower"
  [framework/testing/]="framework/testing/ framework/windows/ $core $lower"
  [framework/shell/]="framework/shell/ framework/tasks/ framework/windows/ $core $lower"
  [burning/tasks/]="burning/tasks/ framework/tasks/ $core $lower"
  [burning/]="burning/ framework/ $lower"
  [backup/engine/]="backup/engine/ framework/tasks/ $core $lower"
  [backup/]="backup/ framework/ $lower"
  [audio/tasks/]="audio/tasks/ framework/tasks/ $core $lower"
  [audio/]="audio/ framework/ $lower"
  [controller/]="controller/ framework/ $lower"
  [robot-plugin/]="robot-plugin/ framework/ $lower"
)
test_support="sim/ disclib/tests/ framework/tests/ framework/testing/ framework/tasks/testing/"

# Sets `unit` to the unit of path $1 (empty when it is none of the suite's folders).
find_unit() {
  local prefix
  unit=""
  for prefix in "${!allowed[@]}"; do
    if [[ $1 == "$prefix"* && ${#prefix} -gt ${#unit} ]]; then unit=$prefix; fi
  done
}

may_include() {
  local included=$1 prefix
  shift
  for prefix in "$@"; do
    if [[ $prefix == framework/@core ]]; then
      [[ $included == framework/* && $included != framework/*/* ]] && return 0
    elif [[ $included == "$prefix"* ]]; then
      return 0
    fi
  done
  return 1
}

failures=0
file=""
while IFS= read -r line; do
  # grep -Hn gives "path:number:text".
  path=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  if [ "$path" != "$file" ]; then
    file=$path
    find_unit "$file"
    own=$unit
    permitted=()
    [ -n "$own" ] || continue
    read -r -a permitted <<< "${allowed[$own]}"
    if [[ $file == */tests/* || $file == */testing/* || $file == */bench/* || $file == */fuzz/* ]]; then
      read -r -a support <<< "$test_support"
      permitted+=("${support[@]}")
    fi
  fi
  [ -n "$own" ] || continue
  included=${rest#*\"}
  included=${included%%\"*}
  [[ $included == */* ]] || continue  # a header beside the file
  find_unit "$included"
  [ -n "$unit" ] || continue  # not one of the suite's folders
  if ! may_include "$included" "$own" "${permitted[@]}"; then
    echo "$file:$number: includes $included, above or beside its layer ($own)"
    failures=$((failures + 1))
  fi
done < <(git ls-files -co --exclude-standard -z -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' |
           xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) across the layers" >&2
  exit 1
fi
echo "check-layers: every include keeps to its layer"
