#!/usr/bin/env bash
# Installs what is missing, builds, and runs the suite against a simulated loader: a fake
# system root with one loader on a pseudo-terminal and a tank of blank discs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target mbsim
exec build/sim/mbsim --demo "$@"
