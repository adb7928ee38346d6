#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The HEIF table fuzzer's seeds: small HEIC and AVIF files written by heif-enc (with a
# thumbnail, with an orientation), each behind the byte fuzz_heifboxes reads first (the turn).
#   make_heif_seeds.sh OUTPUT_FOLDER
set -euo pipefail
out=$1/heifboxes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
convert -size 40x24 gradient:red-blue -depth 8 "$work/a.png"
seed() { # name turn-byte heif-enc-options...
  local name=$1 turn=$2
  shift 2
  heif-enc -q 50 "$@" "$work/a.png" -o "$work/$name" >/dev/null
  { printf "\\x$turn"; cat "$work/$name"; } >"$out/$name"
}
seed plain.heic 00
seed thumbnail.heic 01 -t 16
seed plain.avif 02 -A
seed thumbnail.avif 00 -A -t 16
