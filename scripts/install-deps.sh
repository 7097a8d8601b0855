#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the suite needs, and the
# packages named as arguments (what a by-hand script needs beyond them).
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev libgl-dev
  libburn-dev libisofs-dev libisoburn-dev xorriso time
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libcdio-dev libcdio-paranoia-dev libmp3lame-dev
  cd-paranoia ffmpeg
  poppler-utils
  udftools genisoimage dbus-daemon
  clang libclang-rt-dev
  xvfb xauth
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
