#!/usr/bin/env bash
# The demo: what the project can do so far, through vexahost.
set -euo pipefail
build=${1:-build/release}
host="$build/bin/vexahost"
lib="$build/lib"

echo "== vexahost probe: the test product"
"$host" probe "$lib/VexaTestProduct.so"

echo "== vexahost probe: the same product to a host at version 7.0 (refused)"
if "$host" probe "$lib/VexaTestProduct.so" --host-version 7.0; then
  echo "unexpected: an old host was served" >&2
  exit 1
fi
echo "demo done"
