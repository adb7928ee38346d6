#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# on) and runs each for SECONDS (default 60), one after the other on one core (only the
# TARGETs named, when any are). A crash, a
# single input over ORVALIS_FUZZ_TIMEOUT seconds (default 1) or memory over
# ORVALIS_FUZZ_RSS_MB (default 1024) is a finding: the input is kept, and the script fails.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
#
# The grown corpora, logs and findings stay in ORVALIS_FUZZ_CORPUS (default
# ~/.cache/orvalis-fuzz), outside the repository, so that each run starts where the last
# one ended. The build goes to ORVALIS_FUZZ_BUILD (default build-fuzz beside the sources).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
only=" $* "
build=${ORVALIS_FUZZ_BUILD:-$root/build-fuzz}
store=${ORVALIS_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/orvalis-fuzz}
timeout=${ORVALIS_FUZZ_TIMEOUT:-1}
rss=${ORVALIS_FUZZ_RSS_MB:-1024}

bash "$root/scripts/install-deps.sh" fuzz

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVALIS_FUZZ=ON -DORVALIS_BUILD_TESTS=OFF -DORVALIS_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
# Only the targets, the libraries they link and their seeds.
cmake --build "$build" --target fuzzers

# A small quarantine, so that the memory limit measures the code, not the sanitizer.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:quarantine_size_mb=32
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

found=()
echo "== Fuzzing, ${seconds} s a target (time-out ${timeout} s, memory ${rss} MB)"
while read -r name dict; do
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  corpus=$store/$name
  findings=$store/findings/$name
  log=$store/$name.log
  mkdir -p "$corpus" "$findings"
  args=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss"
        -print_final_stats=1 -artifact_prefix="$findings/")
  [ "$dict" = - ] || args+=(-dict="$dict")
  status=clean
  started=$SECONDS
  if ! "$build/fuzz/$name" "${args[@]}" "$corpus" "$build/fuzz/seeds/${name#fuzz_}" >"$log" 2>&1; then
    status=FOUND
    found+=("$name")
  fi
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
  last=$(grep -aE '^#[0-9]+.* cov: ' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-14s %5s s %10s runs %7s/s  cov %6s  ft %6s  corpus %5s  %s\n' "$name" \
    "$((SECONDS - started))" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$status"
  if [ "$status" = FOUND ]; then
    grep -E 'ERROR|SUMMARY|broken promise|Test unit written' "$log" | head -n 8 | sed 's/^/    /'
    echo "    log: $log"
  fi
done <"$build/fuzz/targets.txt"
echo "Fuzzing took $SECONDS s in all"

if [ ${#found[@]} -gt 0 ]; then
  echo "Findings in: ${found[*]} (inputs in $store/findings/; rerun one with: $build/fuzz/TARGET FILE)"
  exit 1
fi
