#!/usr/bin/env bash
# The library exports exactly the names in the list beside this script (the allocator's face,
# the global operators and the allocator object), stays loaded once loaded and takes no atomic
# operation from libatomic.
set -euo pipefail
lib=$1
expected=$2
actual=$(nm -D --defined-only -C "$lib" | sed -E 's/^[0-9a-f]+ [A-Za-z] //' | LC_ALL=C sort -u)
status=0
if ! diff <(LC_ALL=C sort -u "$expected") <(printf '%s\n' "$actual"); then
  echo "exports differ from $expected (< expected only, > exported only)"
  status=1
fi
grep -q 'NODELETE' <<<"$(readelf -d "$lib")" || { echo "library can be unloaded"; status=1; }
# The pool's 16-byte exchanges are single instructions, not libatomic's locked fallbacks.
if nm -D --undefined-only "$lib" | grep -q '__atomic_'; then
  echo "library calls libatomic"
  status=1
fi
exit $status
