#!/usr/bin/env bash
# Fails when libVexaPerformance.so exports anything outside the namespaces VexaPerformance and
# FloatUtils and the FFTComputer class template, or misses one of the names it must export.
set -euo pipefail
lib="$1"; shift
syms=$(nm -D --defined-only -C "$lib" | sed -E 's/^[0-9a-f]+ [A-Za-z] //')
bad=$(printf '%s\n' "$syms" | grep -v -e 'VexaPerformance::' -e '^FloatUtils::' -e '^FFTComputer<' || true)
if [ -n "$bad" ]; then
  echo "exported outside VexaPerformance, FloatUtils and FFTComputer:"; printf '%s\n' "$bad"; exit 1
fi
for want in "$@"; do
  if ! grep -qF -- "$want" <<<"$syms"; then  # no pipe: grep -q exiting early must not fail the writer
    echo "missing export: $want"; exit 1
  fi
done
printf '%s\n' "$syms"
