#!/usr/bin/env bash
# Installs what is missing, builds Orvalis and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target orvalis
exec "$root/build/app/orvalis" "$@"
