#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Varo.
# Run as root (or through sudo) on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format git
  clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-multimedia-dev
  qt6-translations-l10n
  libcurl4-openssl-dev libmicrohttpd-dev libcpp-httplib-dev
  xvfb xauth imagemagick fonts-dejavu-core fonts-liberation2
  tinyproxy curl nginx-light wrk
  desktop-file-utils appstream dpkg-dev librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
