#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Videos' and RAW files' sheet cells against their references (bench/README.md).
#   bench/run-media.sh [BUILD_DIR]     REPEAT=N (default 9), SIDE=S (default 128)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
media=/tmp/perf/media
mkdir -p "$media"
command -v ffmpegthumbnailer >/dev/null || { echo "ffmpegthumbnailer is missing (scripts/install-deps.sh)"; exit 1; }
cmake --build "$build" -j2 --target mediabench >/dev/null

# Five-second 1080p clips of a moving test pattern, a key frame a second as phones write.
clip() { # name encoder-options...
  local name=$1
  shift
  [ -s "$media/$name" ] || ffmpeg -nostdin -v error -y -f lavfi \
    -i testsrc2=size=1920x1080:rate=30:duration=5 -pix_fmt yuv420p -g 30 "$@" "$media/$name"
}
clip h264-1080p.mp4 -c:v libx264 -preset medium -crf 23
clip hevc-1080p.mp4 -c:v libx265 -preset fast -crf 26 -tag:v hvc1 -x265-params log-level=none

# The RAW's preview: a camera-size photo of the corpus, else one drawn here.
photo=$(ls /tmp/perf/corpus/*_4000x3000.jpg 2>/dev/null | head -n 1 || true)
if [ -z "$photo" ]; then
  photo=$media/preview-4000x3000.jpg
  [ -s "$photo" ] || convert -size 4000x3000 plasma:fractal -quality 92 "$photo"
fi

load=$(cut -d' ' -f1 /proc/loadavg)
awk -v l="$load" 'BEGIN { exit !(l > 0.5) }' && echo "warning: load average $load; figures will be skewed"
"$build/bench/mediabench" --repeat "${REPEAT:-9}" --side "${SIDE:-128}" --jpeg "$photo" \
  "$media/h264-1080p.mp4" "$media/hevc-1080p.mp4"
