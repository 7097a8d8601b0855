#!/usr/bin/env bash
# Installs what is missing, builds, and runs MBPressmate. Without a loader attached (no
# MIRABANT_SYSROOT given and no PL2303 adapter present) it runs against the loader simulator:
# a fake system root with one loader on a pseudo-terminal and a tank of blank discs, stopped
# again when MBPressmate ends. Without a display it runs on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Checking the Debian packages the build needs (scripts/install-deps.sh)..."
bash scripts/install-deps.sh
echo "Configuring the build in build/ (cmake)..."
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

# Without a display MBPressmate runs on a virtual X server in a session of its own: Ctrl-C in
# this terminal, meant for MBPressmate (which closes on it and writes its settings), would end
# the server at once and could take MBPressmate's display away before it has closed. xvfb-run
# keeps the server while a placeholder command runs, and ends it when that ends.
display_run_pid=""
display_placeholder_pid=""
start_virtual_display() {
  local facts
  facts=$(mktemp)
  setsid xvfb-run -a -s "-screen 0 1280x800x24" \
    bash -c 'echo "$$ $DISPLAY $XAUTHORITY" >"$0"; exec sleep infinity' "$facts" &
  display_run_pid=$!
  for _ in $(seq 300); do
    [ -s "$facts" ] && break
    kill -0 "$display_run_pid" 2>/dev/null || break
    sleep 0.1
  done
  read -r display_placeholder_pid DISPLAY XAUTHORITY <"$facts" || true
  rm -f "$facts"
  if [ -z "$display_placeholder_pid" ]; then
    echo "run.sh: the virtual X server did not start" >&2
    exit 1
  fi
  export DISPLAY XAUTHORITY
}
stop_virtual_display() {
  [ -n "$display_run_pid" ] || return 0
  if [ -n "$display_placeholder_pid" ]; then
    kill "$display_placeholder_pid" 2>/dev/null || true
  else
    kill -- "-$display_run_pid" 2>/dev/null || true  # its session, still starting
  fi
  wait "$display_run_pid" 2>/dev/null || true
}

trap 'stop_virtual_display; stop_simulator' EXIT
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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  start_virtual_display
fi
build/burning/mainwindow/MBPressmate "$@"
