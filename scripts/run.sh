#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Orvalis and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target orvalis
exec "$root/build/app/orvalis" "$@"
