#!/usr/bin/env bash
# Installs what is missing, builds, and runs MBPressmate. Without a loader attached (no
# MIRABANT_SYSROOT given and no PL2303 adapter present) it runs against the loader simulator:
# a fake system root with one loader on a pseudo-terminal and a tank of blank discs, stopped
# again when MBPressmate ends. Without a display it runs on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Every program of the suite in one build, so that each one the README starts is there after it.
cmake --build build --target mbsim MBPressmate MBStowmate MBTunemate MBController NRMirabant

# True when a Prolific PL2303 USB-serial adapter (the loader's line) is attached.
pl2303_attached() {
  local port node
  for port in /sys/bus/usb-serial/devices/ttyUSB*; do
    [ -e "$port" ] || continue
    node=$(readlink -f "$port")
    while [ "$node" != "/" ]; do
      if [ -f "$node/idVendor" ]; then
        [ "$(cat "$node/idVendor")" = "067b" ] && [ "$(cat "$node/idProduct")" = "2303" ] && return 0
        break
      fi
      node=$(dirname "$node")
    done
  done
  return 1
}

simulator_pid=""
simulator_log=""
stop_simulator() {
  if [ -n "$simulator_pid" ]; then
    kill "$simulator_pid" 2>/dev/null || true
    wait "$simulator_pid" 2>/dev/null || true
  fi
  [ -z "$simulator_log" ] || rm -f "$simulator_log"
}
trap stop_simulator EXIT
trap "exit 130" INT TERM

if [ -z "${MIRABANT_SYSROOT:-}" ] && ! pl2303_attached; then
  simulator_log=$(mktemp)
  build/sim/mbsim >"$simulator_log" 2>&1 &
  simulator_pid=$!
  for _ in $(seq 100); do
    grep -q '^MIRABANT_SYSROOT=' "$simulator_log" && break
    kill -0 "$simulator_pid" 2>/dev/null || { cat "$simulator_log" >&2; exit 1; }
    sleep 0.1
  done
  root=$(sed -n 's/^MIRABANT_SYSROOT=//p' "$simulator_log" | head -n 1)
  [ -n "$root" ] || { echo "run.sh: the loader simulator did not start" >&2; exit 1; }
  export MIRABANT_SYSROOT="$root"
  echo "Simulated loader: MIRABANT_SYSROOT=$MIRABANT_SYSROOT"
fi

program=build/burning/mainwindow/MBPressmate
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
else
  "$program" "$@"
fi
