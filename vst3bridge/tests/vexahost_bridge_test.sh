#!/usr/bin/env bash
# The bridge library exports its three entry points and nothing else, and vexahost lists what
# it offers: its effect information list over the host's modules.
set -euo pipefail
vexahost=$1
bridge=$2
bundles=$3
exports=$(nm -D --defined-only "$bridge" | awk '{print $3}' | LC_ALL=C sort)
expected=$(printf '%s\n' VexaPluginFactoryFunction VexaPluginUnloadFunction ZUN_PluginManagerFunction)
if [[ "$exports" != "$expected" ]]; then
  echo "the bridge exports:"; echo "$exports"
  exit 1
fi
# Only the good effect: listing the bridge's classes examines what is new, in a process of its
# own, and shows the summary for its 15 seconds.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ln -s "$bundles/VexaTestEffect.vst3" "$folder/VexaTestEffect.vst3"
out=$(VST3_PATH="$folder" HOME=/nonexistent "$vexahost" list "$bridge")
echo "$out"
grep -q '^sub-plug-ins (format VST3): ' <<<"$out"
grep -q '^  VexaTestEffect.vst3:00000000000000000000000000000000  "VexaTestEffect"  status 0 (not examined)$' <<<"$out"

# The version gate: a host at 8.0 gets the manager, one at 7.5 gets nothing at all.
probe=$("$vexahost" probe "$bridge")
grep -q '^sub-plug-in manager: IZunEffectSubPluginMgr$' <<<"$probe"
if old=$("$vexahost" probe "$bridge" --host-version 7.5 2>&1); then
  echo "a host at 7.5 was served: $old"
  exit 1
fi
grep -q 'offers no class to a host at version 7.5' <<<"$old"
