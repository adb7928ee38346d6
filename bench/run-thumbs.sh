#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# run-thumbs.sh [BUILD_DIR]  -- folder thumbnail benchmark (see bench/README.md).
# REPEAT=N (default 3) runs of everything; the median run is shown.
#
# Builds thumbbench optimised (default BUILD_DIR: <repo>/build-bench), makes the photo
# corpus with make-corpus.sh ($SHARED/bench, SHARED defaulting to ../shared beside the
# repository) in /tmp/perf/corpus, runs thumbbench on the whole corpus and on its JPEG
# files, then times two reference tools over the same JPEG files at 72 px:
#   vipsthumbnail -s 72        one process over all files (vips threads inside it)
#   djpeg -scale 1/8           the files split in two (alternately), one sequential chain
#                              of djpeg processes per share, both shares in parallel
set -euo pipefail
export LC_ALL=C

REPO=$(cd "$(dirname "$0")/.." && pwd)
SHARED=${SHARED:-$REPO/../shared}
BUILD=${1:-$REPO/build-bench}
CORPUS=/tmp/perf/corpus
REPEAT=${REPEAT:-3}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/thumbs-runtime.XXXXXX)}

# ---- tools (the only place that installs anything) ---------------------------------
missing=()
for p in libvips-tools libjpeg-turbo-progs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  SUDO=; ((EUID == 0)) || SUDO=sudo
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || {
    $SUDO apt-get update -qq >/dev/null
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  }
fi

# ---- thumbbench, optimised -----------------------------------------------------------
if [[ ! -f $BUILD/CMakeCache.txt ]]; then
  cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --target thumbbench >/dev/null
BENCH=$BUILD/bench/thumbbench

# ---- corpus --------------------------------------------------------------------------
bash "$SHARED/bench/make-corpus.sh" "$CORPUS"
mapfile -t JPEGS < <(find "$CORPUS" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort)
N=${#JPEGS[@]}
((N > 0)) || { echo "no JPEG files in $CORPUS" >&2; exit 1; }
cat "$CORPUS"/* >/dev/null # every tool starts from the page cache
read -r load _ </proc/loadavg
if awk "BEGIN { exit !($load > 0.5) }"; then
  echo "warning: load average $load, other work will skew the figures" >&2
fi

# ---- thumbbench ------------------------------------------------------------------------
echo
"$BENCH" --repeat "$REPEAT" "$CORPUS"
echo
JPEG_ONLY=$("$BENCH" --repeat "$REPEAT" --jpeg-only "$CORPUS")
echo "$JPEG_ONLY"
OURS=$(awk -v c="$(nproc)" '$1 == c && $2 == 72' <<<"$JPEG_ONLY")

# ---- reference tools -------------------------------------------------------------------
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
# "wall cpu" seconds of a command, its child processes' CPU time included.
measure() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%s %s\n", a[1], a[2] + a[3] }'
}
# The line of the median wall time among "wall cpu" lines.
median() { sort -g | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }
OUT=$(mktemp -d /tmp/thumbs-vips.XXXXXX)
trap 'rm -rf "$OUT"' EXIT

VIPS=$(for ((r = 0; r < REPEAT; r++)); do
  measure vipsthumbnail -s 72 -o "$OUT/%s.jpg" "${JPEGS[@]}"
done | median)

EVEN=() ODD=()
for ((i = 0; i < N; i++)); do
  if ((i % 2)); then ODD+=("${JPEGS[i]}"); else EVEN+=("${JPEGS[i]}"); fi
done
chain() { for f in "$@"; do djpeg -scale 1/8 -outfile /dev/null "$f"; done; }
pair() {
  chain "${EVEN[@]}" &
  chain "${ODD[@]}" &
  wait
}
DJPEG=$(for ((r = 0; r < REPEAT; r++)); do measure pair; done | median)

# ---- side by side ----------------------------------------------------------------------
read -r w _side _pics _failed ours_rate ours_ms ours_cpu first peak <<<"$OURS"
read -r vips_wall vips_cpu <<<"$VIPS"
read -r djpeg_wall djpeg_cpu <<<"$DJPEG"
echo
echo "$N JPEG files at 72 px, $(nproc) cores, median of $REPEAT runs (ms/picture = wall time / pictures)"
row() { printf '%-32s %10.1f %11.2f %15.2f%s\n' "$@"; }
printf '%-32s %10s %11s %15s\n' "" "pictures/s" "ms/picture" "CPU ms/picture"
row "thumbbench, $w workers" "$ours_rate" "$ours_ms" "$ours_cpu" \
  "   first result $first ms, peak $peak MB"
row "vipsthumbnail -s 72" "$(calc "$N / $vips_wall")" "$(calc "$vips_wall * 1000 / $N")" \
  "$(calc "$vips_cpu * 1000 / $N")" ""
row "djpeg -scale 1/8, 2 processes" "$(calc "$N / $djpeg_wall")" "$(calc "$djpeg_wall * 1000 / $N")" \
  "$(calc "$djpeg_cpu * 1000 / $N")" ""
