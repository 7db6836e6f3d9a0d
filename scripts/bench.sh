#!/usr/bin/env bash
# Runs every benchmark program that the bench build made.
set -euo pipefail
build=${1:-build/release-bench}
shopt -s nullglob
ran=0
for b in "$build"/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
  ran=1
done
[ $ran = 1 ] || echo "no benchmarks built yet"
