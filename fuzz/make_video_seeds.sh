#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The video fuzzer's seeds: tiny clips of ffmpeg's test pattern in each container and the
# common codecs, each behind the two bytes fuzz_video reads first (demuxer, box).
#   make_video_seeds.sh OUTPUT_FOLDER
set -euo pipefail
out=$1/video
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
clip() { # name demuxer-byte encoder-options...
  local name=$1 demuxer=$2
  shift 2
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=32x24:rate=5:duration=1 -pix_fmt yuv420p \
    "$@" "$work/$name"
  { printf "\\x$demuxer\\x00"; cat "$work/$name"; } >"$out/$name"
}
clip h264.mp4 00 -c:v libx264 -preset ultrafast -g 2
clip hevc.mov 00 -c:v libx265 -preset ultrafast -x265-params log-level=none -tag:v hvc1
clip mpeg4.3gp 00 -c:v mpeg4
clip h264.mkv 01 -c:v libx264 -preset ultrafast
clip vp8.webm 01 -c:v libvpx -b:v 50k
clip vp9.webm 01 -c:v libvpx-vp9 -b:v 50k -deadline realtime
clip mpeg4.avi 02 -c:v mpeg4
clip mjpeg.avi 02 -c:v mjpeg
