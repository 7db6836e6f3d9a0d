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
# Presets and user folders live in a scratch folder, not in the user's documents.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VEXA_DOCUMENTS="$scratch/Documents" VEXA_PUBLIC_DOCUMENTS="$scratch/Public" VEXA_PROGRAMDATA="$scratch/ProgramData"

echo "== vexahost list: classes, variants, parameters with their value texts, presets"
"$host" list "$lib/VexaTestProduct.so"

echo "== vexahost preset save: the stereo variant with gain 0.5, mode Hot, drive 7.5 dB"
"$host" preset save "$lib/VexaTestProduct.so" "$scratch/Warm.vexapreset" --variant 1 --set 1=0.5 --set 2=2 --set 4=7.5
echo "== vexahost preset load: every value back"
"$host" preset load "$lib/VexaTestProduct.so" "$scratch/Warm.vexapreset" --variant 1
echo "== vexahost preset load of a file that is no preset (one line, exit 1)"
echo "not a preset" >"$scratch/Broken.vexapreset"
if "$host" preset load "$lib/VexaTestProduct.so" "$scratch/Broken.vexapreset"; then
  echo "unexpected: a broken preset loaded" >&2
  exit 1
fi
echo "demo done"
