#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# run-big.sh [BUILD_DIR] [COUNTS...]: the main window on folders of 1 000, 10 000 and
# 100 000 pictures (bigfolderbench), cold then warm shared thumbnail cache, and "Valider"
# of the reversed sheet at each count. LOAD_LIMIT (seconds, default 1800) stops a load.
#
# The folders, in $BIG (default /tmp/perf/big), are hard links to 8 photos of 640 x 480
# made with ImageMagick from the photo corpus ($SHARED/bench/make-corpus.sh).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
shift || true
COUNTS=(${@:-1000 10000 100000})
SHARED=${SHARED:-$HERE/../../shared}
CORPUS=${CORPUS:-/tmp/perf/corpus}
BIG=${BIG:-/tmp/perf/big}
LOAD_LIMIT=${LOAD_LIMIT:-1800}

[ -f "$CORPUS/.perf-corpus" ] || "$SHARED/bench/make-corpus.sh" "$CORPUS"
mkdir -p "$BIG/photos"
if [ "$(ls "$BIG/photos" | wc -l)" -lt 8 ]; then
  i=0
  for src in $(ls "$CORPUS"/*.jpg | head -48 | awk 'NR % 6 == 1'); do
    convert "$src" -resize 640x480^ -gravity center -extent 640x480 -quality 90 "$BIG/photos/p$i.jpg"
    i=$((i + 1))
  done
fi
photos=("$BIG"/photos/*.jpg)
for n in "${COUNTS[@]}"; do
  dir="$BIG/$n"
  if [ "$(ls "$dir" 2>/dev/null | wc -l)" -ne "$n" ]; then
    rm -rf "$dir"; mkdir -p "$dir"
    # One process for all the links: a shell loop of ln takes minutes at 100 000.
    python3 -c 'import os, sys
d, n, photos = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for k in range(n):
    os.link(photos[k % len(photos)], "%s/IMG_%06d.jpg" % (d, k))' "$dir" "$n" "${photos[@]}"
  fi
done

for n in "${COUNTS[@]}"; do
  cache=$(mktemp -d /tmp/perf/bigcache.XXXXXX)
  for pass in cold warm; do
    printf '%s %s ' "$n" "$pass"
    XDG_CACHE_HOME=$cache "$BUILD/bench/bigfolderbench" "$BIG/$n" "$LOAD_LIMIT"
  done
  rm -rf "$cache"
  printf '%s commit ' "$n"
  "$BUILD/bench/bigfolderbench" --commit "$n"
done
