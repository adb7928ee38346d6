#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package orvalis_<version>_<arch>.deb and prints its path.
# With a build tree as argument, packages what that tree has built; without, makes a lean
# Release build of the program alone in build-package.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
dir=${1:-$root/build-package}
if [ $# -eq 0 ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORVALIS_BUILD_TESTS=OFF -DORVALIS_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir" >/dev/null
rm -f "$dir"/orvalis_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/orvalis_*.deb
