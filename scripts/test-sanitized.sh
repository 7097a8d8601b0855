#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into a build tree of
# its own (build-sanitized) and runs every test there. Any report fails the test that caused it:
# undefined behaviour stops the program, and leaks are checked when each program ends.
# The sanitizers slow the programs several times over, so each test's limit is tripled.
# MIRABANT_BUILD_JOBS and MIRABANT_TEST_JOBS set the parallelism (default: the tools' own); the
# tests labelled heavy or growth_bound run last, one per core, whatever MIRABANT_TEST_JOBS says
# (scripts/lib/suite.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitized -G Ninja -DMIRABANT_WARNINGS_AS_ERRORS=OFF -DMIRABANT_TEST_TIMEOUT_FACTOR=3 \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitized ${MIRABANT_BUILD_JOBS:+-j"$MIRABANT_BUILD_JOBS"}

suppressions="$PWD/scripts/sanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
source scripts/lib/suite.sh
start=$(date +%s)
status=0
run_suite build-sanitized "${MIRABANT_TEST_JOBS:-$(( $(nproc) * 4 ))}" || status=$?
echo "test-sanitized.sh: the sanitized suite ran in $(( $(date +%s) - start )) s"
exit "$status"
