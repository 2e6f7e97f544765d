#!/usr/bin/env bash
# Runs the fuzzer for a while on a fresh copy of the seed corpus; fails on any crash,
# leak or sanitizer report (libFuzzer then exits non-zero and leaves the input in work/).
set -euo pipefail
fuzzer=$1 corpus=$2 work=$3 seconds=${4:-30}
rm -rf "$work" && mkdir -p "$work/corpus"
cp "$corpus"/* "$work/corpus/"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" "$work/corpus"
