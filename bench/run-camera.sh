#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# run-camera.sh [BUILD_DIR] -- thumbnails of camera-like JPEGs (bench/README.md): the
# full DCT path, the embedded EXIF thumbnail, a cold load writing the shared cache and a
# warm load from it, then HEIC copies decoded whole and from their embedded thumbnail,
# side by side, one worker, 72 px. REPEAT=N runs each (default 3).
set -euo pipefail
export LC_ALL=C
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$REPO/build-bench}
CAMERA=${CAMERA:-/tmp/perf/camera}
REPEAT=${REPEAT:-3}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/thumbs-runtime.XXXXXX)}

if [[ ! -f $BUILD/CMakeCache.txt ]]; then
  cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --target thumbbench >/dev/null
BENCH=$BUILD/bench/thumbbench
[[ -n $(ls "$CAMERA" 2>/dev/null) && -n $(ls "$CAMERA-heic-thumb" 2>/dev/null) ]] \
  || bash "$REPO/bench/make-camera-corpus.sh" /tmp/perf/corpus "$CAMERA"
cat "$CAMERA"/* "$CAMERA"-heic/* "$CAMERA"-heic-thumb/* >/dev/null
read -r load _ </proc/loadavg
awk "BEGIN { exit !($load > 0.5) }" && echo "warning: load average $load, other work will skew the figures" >&2

WARM=$(mktemp -d /tmp/camera-cache.XXXXXX)
trap 'rm -rf "$WARM"' EXIT
run() { "$BENCH" --repeat "$REPEAT" --workers 1 --side 72 "$@" | tail -n 1; }
echo "$(ls "$CAMERA" | wc -l) files of $CAMERA, median of $REPEAT runs (cpu_ms/pic includes the ~60 ms start of each run)"
printf '%-34s %s\n' "" "workers  side pictures failed    pics/s    ms/pic cpu_ms/pic  first_ms  peak_MB"
printf '%-34s %s\n' "full DCT, as stored" "$(run --options none "$CAMERA")"
printf '%-34s %s\n' "full DCT, upright" "$(run --options upright "$CAMERA")"
printf '%-34s %s\n' "embedded EXIF thumbnail" "$(run --options upright,embedded "$CAMERA")"
printf '%-34s %s\n' "cold, writing the shared cache" "$(run --options upright,cache --fresh-cache "$CAMERA")"
"$BENCH" --repeat 1 --workers 1 --side 72 --options upright,cache --cache "$WARM" "$CAMERA" >/dev/null
printf '%-34s %s\n' "warm, from the shared cache" "$(run --options upright,cache --cache "$WARM" "$CAMERA")"
printf '%-34s %s\n' "HEIC, decoded whole" "$(run --options upright,embedded "$CAMERA-heic")"
printf '%-34s %s\n' "HEIC, embedded thumbnail" "$(run --options upright,embedded "$CAMERA-heic-thumb")"
