#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# run-search.sh [BUILD_DIR] [COUNTS...]: the search window on the folders of 1 000, 10 000
# and 100 000 pictures that run-big.sh makes (run it first), cold then warm shared
# thumbnail cache. SEARCH_LIMIT (seconds, default 60) stops a search.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build-bench}
shift || true
COUNTS=(${@:-1000 10000 100000})
BIG=${BIG:-/tmp/perf/big}
SEARCH_LIMIT=${SEARCH_LIMIT:-60}

for n in "${COUNTS[@]}"; do
  if [ "$(ls "$BIG/$n" 2>/dev/null | wc -l)" -ne "$n" ]; then
    echo "no folder of $n pictures in $BIG: run $HERE/run-big.sh first" >&2
    exit 1
  fi
done
for n in "${COUNTS[@]}"; do
  cache=$(mktemp -d /tmp/perf/searchcache.XXXXXX)
  for pass in cold warm; do
    printf '%s %s ' "$n" "$pass"
    XDG_CACHE_HOME=$cache "$BUILD/bench/searchbench" "$BIG/$n" "$SEARCH_LIMIT"
  done
  rm -rf "$cache"
done
