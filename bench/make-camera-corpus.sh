#!/bin/bash
# make-camera-corpus.sh [SRC] [OUT] -- camera-like copies of the 4000x3000 JPEGs of the
# photo corpus (SRC, default /tmp/perf/corpus, made by make-corpus.sh): each gets an EXIF
# orientation tag (6, a phone held upright) and a 160x120 embedded thumbnail of itself,
# written by exiftool (libimage-exiftool-perl) as a camera would.
set -euo pipefail
export LC_ALL=C
SRC=${1:-/tmp/perf/corpus}
OUT=${2:-/tmp/perf/camera}
command -v exiftool >/dev/null || {
  export DEBIAN_FRONTEND=noninteractive
  SUDO=; ((EUID == 0)) || SUDO=sudo
  $SUDO apt-get install -y --no-install-recommends libimage-exiftool-perl >/dev/null
}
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
