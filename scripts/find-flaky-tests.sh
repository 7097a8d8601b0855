#!/usr/bin/env bash
# Finds tests whose outcome hangs on the machine's speed: builds as the test command does, then
# runs the whole suite ROUNDS times as the test command runs it while stress-ng keeps the disk
# and some cores busy, and lists every test that failed in any round with what it said.
# stress-ng is installed (Debian package) when missing; it runs only while the rounds run.
# Not part of CI: a run takes ROUNDS times the suite's time, and a busy machine is the point.
# Usage: scripts/find-flaky-tests.sh ROUNDS [ctest options...]
#        (e.g. `scripts/find-flaky-tests.sh 3 -R '^sim\.'` for the simulator's tests only)
# FLAKY_STRESS replaces the load's stress-ng options (default: --hdd 2 --hdd-bytes 256m -c 2).
# Each round's output stays in the folder named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 ROUNDS [ctest options...]  (ROUNDS: how often the suite runs, 1 or more)" >&2
  exit 2
fi
shift

bash scripts/install-deps.sh stress-ng
cmake -S . -B build -G Ninja -DMIRABANT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build
source scripts/lib/suite.sh
export QT_QPA_PLATFORM=offscreen

logs="$(mktemp -d "${TMPDIR:-/tmp}/flaky-tests-XXXXXX")"
read -r -a stress <<< "${FLAKY_STRESS:---hdd 2 --hdd-bytes 256m -c 2}"
# Its files go where the simulated machines keep theirs; its own limit ends it should this
# script be killed before it can.
stress-ng "${stress[@]}" --temp-path "$logs" --timeout "$(( rounds * 2 ))h" \
  > "$logs/stress-ng.log" 2>&1 &
stress_pid=$!
stop_stress() {
  if kill "$stress_pid" 2>/dev/null; then wait "$stress_pid" 2>/dev/null || true; fi
}
trap stop_stress EXIT

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds under load (stress-ng ${stress[*]}) ..."
  start=$(date +%s)
  if run_suite build "$(( $(nproc) * 8 ))" "$@" > "$logs/round-$round.log" 2>&1; then
    outcome="every test passed"
  else
    outcome="some tests failed"
  fi
  echo "round $round: $outcome in $(( $(date +%s) - start )) s"
done
stop_stress
trap - EXIT

# A failed test's block in ctest's output runs from its status line ("***Failed", "***Timeout",
# "***Exception: ...", but not "***Skipped") to the next line that starts or ends a test, or the
# summary.
awk '
  FNR == 1 { round = FILENAME; sub(/.*round-/, "", round); sub(/\.log$/, "", round) }
  /^ +Start +[0-9]+: / { inside = 0; next }
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    inside = 0
    if (match($0, /\*\*\*.*/) && $0 !~ /\*\*\*Skipped/) {
      name = $0; sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
      how = substr($0, RSTART + 3); sub(/ +[0-9.]+ sec$/, "", how)
      if (!(name in rounds)) order[++tests] = name
      rounds[name] = rounds[name] " " round
      text[name] = text[name] "  --- round " round ": " how " ---\n"
      inside = 1
    }
    next
  }
  /^[0-9]+% tests passed/ || /^The following tests/ { inside = 0 }
  inside { text[name] = text[name] "  " $0 "\n" }
  END {
    if (tests == 0) { print "no test failed in any round"; exit }
    print tests " test(s) failed in some round:"
    for (i = 1; i <= tests; i++) {
      name = order[i]
      printf "\n%s: failed in round(s)%s\n%s", name, rounds[name], text[name]
    }
  }
' $(for round in $(seq 1 "$rounds"); do echo "$logs/round-$round.log"; done)
echo
echo "each round's whole output: $logs"
