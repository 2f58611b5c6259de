#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, only what is missing; with "fuzz", also
# what the instrumented fuzz build needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-pdf-dev qt6-multimedia-dev qt6-webengine-dev qt6-translations-l10n
  libgtest-dev libbenchmark-dev libsqlite3-dev
  lld
  zip unzip tzdata
  fonts-dejavu-extra
  libavahi-client-dev libebook-contacts1.2-dev libcurl4-openssl-dev
  libical-dev libudev-dev libusb-1.0-0-dev
  xvfb xdotool openbox x11-utils
  poppler-utils
)

if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
