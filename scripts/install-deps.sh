#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Orvalis need.
# Idempotent: does nothing (and says nothing) when everything is already there.
#   install-deps.sh [fuzz]   with "fuzz", also clang and its libFuzzer runtime
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-wayland qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libgl-dev libxkbcommon-dev
  libjpeg62-turbo-dev zlib1g-dev libheif-dev libheif-examples
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  adwaita-icon-theme hicolor-icon-theme
  xvfb xauth imagemagick
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  trash-cli
  libglib2.0-bin gsettings-desktop-schemas
  librsvg2-bin desktop-file-utils appstream file man-db
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
