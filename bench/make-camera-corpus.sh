#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# make-camera-corpus.sh [SRC] [OUT] -- camera-like copies of the 4000x3000 JPEGs of the
# photo corpus (SRC, default /tmp/perf/corpus, made by make-corpus.sh): each gets an EXIF
# orientation tag (6, a phone held upright) and a 160x120 embedded thumbnail of itself,
# written by exiftool (libimage-exiftool-perl) as a camera would. Then HEIC copies of the
# same pictures, as a phone stores them, made by heif-enc (libheif-examples, x265, quality
# 80): OUT-heic without and OUT-heic-thumb with a 320x240 embedded thumbnail. HEIC_MAX=N
# makes only the first N HEIC copies (each takes about 20 s to encode).
set -euo pipefail
export LC_ALL=C
SRC=${1:-/tmp/perf/corpus}
OUT=${2:-/tmp/perf/camera}
need() { # command package
  command -v "$1" >/dev/null && return
  export DEBIAN_FRONTEND=noninteractive
  SUDO=; ((EUID == 0)) || SUDO=sudo
  $SUDO apt-get install -y --no-install-recommends "$2" >/dev/null
}
need exiftool libimage-exiftool-perl
need heif-enc libheif-examples
mkdir -p "$OUT"
TMP=$(mktemp -d /tmp/camera-thumbs.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
n=0
for f in "$SRC"/*.jpg; do
  [[ $(identify -format '%wx%h' "$f") == 4000x3000 ]] || continue
  name=$(basename "$f")
  [[ -f $OUT/$name ]] && { n=$((n + 1)); continue; }
  convert "$f" -thumbnail 160x120! -strip -quality 85 "$TMP/thumb.jpg"
  cp "$f" "$TMP/$name"
  exiftool -q -overwrite_original -Orientation#=6 "-ThumbnailImage<=$TMP/thumb.jpg" "$TMP/$name"
  mv "$TMP/$name" "$OUT/$name"
  n=$((n + 1))
done
echo "camera corpus: $n files in $OUT"

mkdir -p "$OUT-heic" "$OUT-heic-thumb"
heic=0
for f in "$OUT"/*.jpg; do
  ((heic++ < ${HEIC_MAX:-1000000})) || break
  name=$(basename "$f" .jpg).heic
  # From the plain source: HEIF turns pictures with its own boxes, not with an EXIF tag.
  [[ -f $OUT-heic/$name ]] || { heif-enc -q 80 -o "$TMP/$name" "$SRC/$(basename "$f")" >/dev/null \
    && mv "$TMP/$name" "$OUT-heic/$name"; }
  [[ -f $OUT-heic-thumb/$name ]] || { heif-enc -q 80 -t 320 -o "$TMP/$name" "$SRC/$(basename "$f")" >/dev/null \
    && mv "$TMP/$name" "$OUT-heic-thumb/$name"; }
done
echo "HEIC copies: $(ls "$OUT-heic" | wc -l) in $OUT-heic, $(ls "$OUT-heic-thumb" | wc -l) in $OUT-heic-thumb"
