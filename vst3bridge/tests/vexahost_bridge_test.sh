#!/usr/bin/env bash
# vexahost lists what the bridge offers: its effect information list over the host's modules.
set -euo pipefail
vexahost=$1
bridge=$2
bundles=$3
out=$(VST3_PATH="$bundles" HOME=/nonexistent "$vexahost" list "$bridge")
echo "$out"
grep -q '^sub-plug-ins (format VST3): ' <<<"$out"
grep -q '^  VexaTestEffect.vst3:00000000000000000000000000000000  "VexaTestEffect"  status 0 (not examined)$' <<<"$out"
