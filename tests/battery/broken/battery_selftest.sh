#!/usr/bin/env bash
# The battery on a product broken on purpose: it must fail, and name the product, the
# variant, the parameter and the row of each fault.
set -u
battery=$1
plugin=$2
host=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
out="$work/battery.txt"
"$battery" --plugin "$plugin" --product VexaBrokenProduct --vexahost "$host" --work "$work" \
  --gtest_filter='*parameters*:*real_time*:*preset_mutations*:*block_sizes*:*loud_input*:*value_texts*:*instances*:*bypass*' >"$out" 2>&1
status=$?
fail=0
[ "$status" != 0 ] || { echo "FAIL: the battery passed a broken product"; fail=1; }
where='VexaBrokenProduct class 0 "Broken Product", variant 0 (1 in, 1 out)'
expect() {  # expect DESCRIPTION PATTERN
  grep -qF -- "$2" "$out" || { echo "FAIL: no message for $1 (expected: $2)"; fail=1; }
}
expect "the NaN at a parameter's maximum" \
  "$where, row parameters: parameter 2 \"Edge\" at its maximum 1: output channel 0 frame 0 is NaN"
expect "the NaN kept after a loud input" \
  "$where, row loud-input: the test signal times 1000, then the test signal: output channel 0 frame 0 is NaN"
expect "the allocation in the process call" \
  "$where, row real-time: after its first block the audio thread made"
expect "the crash on a truncated preset" "$where, row preset-mutations: "
grep -F "$where, row preset-mutations: " "$out" | grep -Eq "(crashed|ended with status).* during: .*the preset truncated to [0-9]+ of [0-9]+ bytes" ||
  { echo "FAIL: the preset crash is not named with its truncation"; fail=1; }
expect "the text missing at full level" \
  "$where, row value-texts: parameter 1 \"Level\" at its maximum 1: the text is empty, where at its minimum 0 has one (2 values without one)"
grep -F "$where, row value-texts: parameter 1 \"Level\" at " "$out" | grep -Eq "typed back gives [0-9.]+, outside the range 0 to 1" ||
  { echo "FAIL: a typed level read as a percentage is not named"; fail=1; }
expect "the gain one instance shares with the others" \
  "$where, row instances: beside another instance of the variant (blocks of 64): output channel 0 frame "
expect "the frame its bypass drops" \
  "$where, row bypass (switched by automation inside blocks: on at frame 1147, off at frame 3373): while bypassed: output channel 0 frame 1147 is 0 where the dry input has "
# The rows the product passes stay green: the faults are not blamed on them.
grep -q "row block-sizes" "$out" && { echo "FAIL: block sizes blamed"; fail=1; }
[ $fail = 0 ] || { echo "--- battery output"; cat "$out"; }
exit $fail
