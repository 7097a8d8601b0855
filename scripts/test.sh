#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds everything with warnings as errors and
# runs every test (those that need a core of their own last, one per core: scripts/lib/suite.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Checking the Debian packages the build needs (scripts/install-deps.sh)..."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
echo "Configuring the build in build/ with warnings as errors (cmake)..."
cmake -S . -B build -G Ninja -DMIRABANT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build
source scripts/lib/suite.sh
export QT_QPA_PLATFORM=offscreen
# Most tests spend their time waiting on the simulated loader's fixed pauses, not on a core.
run_suite build "$(( $(nproc) * 8 ))"
