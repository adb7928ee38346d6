#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Orvalis need, and
# generates the French locale the tests also run under.
# Idempotent: does nothing (and says nothing) when everything is already there.
#   install-deps.sh [fuzz]   with "fuzz", also clang and its libFuzzer runtime
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config locales
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-wayland qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libgl-dev libxkbcommon-dev
  libjpeg62-turbo-dev libturbojpeg0-dev libjpeg-turbo-progs zlib1g-dev libheif-dev libheif-examples libraw-dev libgif-dev libdeflate-dev libicu-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg ffmpegthumbnailer
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  adwaita-icon-theme hicolor-icon-theme
  xvfb xauth imagemagick libimage-exiftool-perl
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  trash-cli
  python3-dbus python3-gi weston shared-mime-info
  libglib2.0-bin gsettings-desktop-schemas
  librsvg2-bin desktop-file-utils appstream file man-db
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation des paquets manquants : ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The program's users run it in French: the tests run under fr_FR.UTF-8 too.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  echo "Génération de la locale fr_FR.UTF-8"
  if grep -q '^# *fr_FR\.UTF-8 UTF-8' /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^fr_FR\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'fr_FR.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
