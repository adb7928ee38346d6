#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# run-capture.sh [BUILD_DIR] -- capture times of N (default 10000) camera JPEGs against
# the DCT-scaling floor of run-thumbs.sh (djpeg -scale 1/8, two parallel chains) over the
# same files, in one run and from the page cache; then the re-sort of 10 000 pictures
# after a clock offset change (bench/README.md).
set -euo pipefail
export LC_ALL=C
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$REPO/build-bench}
N=${N:-10000}
SRC=${SRC:-/tmp/perf/camera}
CORPUS=${CORPUS:-/tmp/perf/capture}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/capture-runtime.XXXXXX)}
# The offsets the re-sort writes go to a scratch state folder, never the user's.
STATE=$(mktemp -d /tmp/capture-state.XXXXXX)
trap 'rm -rf "$STATE"' EXIT
export XDG_STATE_HOME=$STATE QT_QPA_PLATFORM=offscreen

command -v djpeg >/dev/null || { echo "djpeg missing (libjpeg-turbo-progs)" >&2; exit 1; }
if [[ ! -f $BUILD/CMakeCache.txt ]]; then
  cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" -j2 --target capturebench >/dev/null
BENCH=$BUILD/bench/capturebench

if [[ $(ls "$CORPUS" 2>/dev/null | wc -l) -lt $N ]]; then
  [[ -n $(ls "$SRC"/*.jpg 2>/dev/null) ]] || bash "$REPO/bench/make-camera-corpus.sh" /tmp/perf/corpus "$SRC"
  "$BENCH" make "$SRC" "$CORPUS" "$N"
fi
mapfile -t JPEGS < <(find "$CORPUS" -maxdepth 1 -name '*.jpg' | sort | head -n "$N")
cat "${JPEGS[@]}" >/dev/null
read -r load _ </proc/loadavg
awk "BEGIN { exit !($load > 0.5) }" && echo "warning: load average $load, other work will skew the figures" >&2

read -r pics dated ours_wall ours_cpu < <("$BENCH" read "$CORPUS")

EVEN=() ODD=()
for ((i = 0; i < ${#JPEGS[@]}; i++)); do
  if ((i % 2)); then ODD+=("${JPEGS[i]}"); else EVEN+=("${JPEGS[i]}"); fi
done
chain() { for f in "$@"; do djpeg -scale 1/8 -outfile /dev/null "$f"; done; }
TIMEFORMAT='%R %U %S'
t=$({ time { chain "${EVEN[@]}" & chain "${ODD[@]}" & wait; }; } 2>&1)
read -r djpeg_wall u s <<<"$t"
djpeg_cpu=$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
echo "$pics camera JPEGs ($dated dated from EXIF), 2 threads / 2 processes, page cache"
printf '%-36s %12s %16s\n' "" "ms/picture" "CPU ms/picture"
printf '%-36s %12s %16s\n' "capture times (capturebench read)" "$(calc "$ours_wall * 1000 / $pics")" "$(calc "$ours_cpu * 1000 / $pics")"
printf '%-36s %12s %16s\n' "djpeg -scale 1/8, 2 processes" "$(calc "$djpeg_wall * 1000 / $pics")" "$(calc "$djpeg_cpu * 1000 / $pics")"
echo "ratio (wall): $(calc "$djpeg_wall / $ours_wall")x   ratio (CPU): $(calc "$djpeg_cpu / $ours_cpu")x   (target: at least 20x)"
"$BENCH" resort 10000
