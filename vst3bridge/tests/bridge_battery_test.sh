#!/usr/bin/env bash
# The plug-in battery over the bridge, hosting the test effect as its only module. Rows the
# bridge does not pass yet are named in the filter the caller gives.
set -euo pipefail
battery=$1
bridge=$2
vexahost=$3
bundles=$4
modules=$5
shift 5
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/vst3"
ln -s "$modules/VexaTestEffect.vst3" "$folder/vst3/VexaTestEffect.vst3"
VST3_PATH="$folder/vst3" HOME="$folder" "$battery" --plugin "$bridge" --product Bridge \
  --vexahost "$vexahost" --bundles "$bundles" --work "$folder/work" --gtest_brief=1 "$@"
