# Shared by the test commands: how the suite's tests are run. Source it; it defines functions
# only.

# Tests that keep a core busy for tens of seconds (heavy), or whose limit bounds how their time
# grows (growth_bound): crowded among dozens of others they starve past their limits, so they
# run after the rest, one per core.
own_core_labels='^(heavy|growth_bound)$'

# run_suite BUILD_DIR JOBS [ctest options...]: runs the tests of BUILD_DIR, the others JOBS at
# a time, then those with a core of their own; each failed test's output is shown. Returns
# non-zero when any test failed (both groups run whatever the first gave).
run_suite() {
  local build="$1" jobs="$2" status=0
  shift 2
  ctest --test-dir "$build" --output-on-failure -LE "$own_core_labels" -j"$jobs" "$@" || status=$?
  ctest --test-dir "$build" --output-on-failure -L "$own_core_labels" -j"$(nproc)" "$@" || status=$?
  return "$status"
}
