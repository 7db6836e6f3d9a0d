#!/usr/bin/env bash
# vexahost as a user runs it: output and exit codes.
set -u
host=$1
lib=$2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect() {  # expect STATUS DESCRIPTION -- command...
  local want=$1 what=$2
  shift 3
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; cat "$tmp/out" "$tmp/err"; fail=1
  fi
}

expect 0 "help" -- "$host" --help
grep -q "probe" "$tmp/out" || { echo "FAIL: help does not list probe"; fail=1; }

expect 0 "probe the test product" -- "$host" probe "$lib/VexaTestProduct.so"
grep -q "^class 0: IZunEffectClass" "$tmp/out" || { echo "FAIL: no class 0 line"; cat "$tmp/out"; fail=1; }
[ "$(grep -c '^class ' "$tmp/out")" = 2 ] || { echo "FAIL: expected 2 classes"; fail=1; }

expect 1 "old host" -- "$host" probe "$lib/VexaTestProduct.so" --host-version 7.0
[ ! -s "$tmp/out" ] || { echo "FAIL: classes printed for an old host"; fail=1; }
grep -q "no class" "$tmp/err" || { echo "FAIL: no message for an old host"; fail=1; }

expect 2 "missing file" -- "$host" probe "$tmp/nothing.so"
[ "$(wc -l <"$tmp/err")" = 1 ] || { echo "FAIL: missing file should give one line"; cat "$tmp/err"; fail=1; }
echo "not a library" >"$tmp/text.so"
expect 2 "non-ELF file" -- "$host" probe "$tmp/text.so"
grep -q "not a plug-in" "$tmp/err" || { echo "FAIL: non-ELF message"; cat "$tmp/err"; fail=1; }
expect 2 "library without the export" -- "$host" probe "$lib/libVexaPublicObjects.so"
grep -q "no VexaPluginFactoryFunction" "$tmp/err" || { echo "FAIL: no-export message"; cat "$tmp/err"; fail=1; }
for v in seven 8 7. .1 7.-1 -7.1 99999999999.0 7.99999999999 "7.1 "; do
  expect 2 "bad version '$v'" -- "$host" probe "$lib/VexaTestProduct.so" --host-version "$v"
done
expect 2 "unknown command" -- "$host" frobnicate

# list, preset save and preset load, with every folder the host uses in the temporary one.
export VEXA_DOCUMENTS="$tmp/docs" VEXA_PUBLIC_DOCUMENTS="$tmp/public" VEXA_PROGRAMDATA="$tmp/programdata"
expect 0 "list" -- "$host" list "$lib/VexaTestProduct.so"
grep -q '^class 0: Test Product' "$tmp/out" || { echo "FAIL: list has no class line"; cat "$tmp/out"; fail=1; }
grep -q 'Drive .*default 2.5.*at default "2.5 dB"' "$tmp/out" || { echo "FAIL: list lacks value texts"; cat "$tmp/out"; fail=1; }
grep -q 'Mode .*enumerated.*at default "Clean"' "$tmp/out" || { echo "FAIL: list lacks the enumerated text"; fail=1; }
grep -q 'variants: 0 (1 in, 1 out) 1 (2 in, 2 out) 2 (1 in, 2 out)' "$tmp/out" || { echo "FAIL: variants"; fail=1; }

expect 0 "preset save" -- "$host" preset save "$lib/VexaTestProduct.so" "$tmp/a.vexapreset" --variant 1 \
  --set 1=0.5 --set 2=2 --set 3=-0.25 --set 4=7.5 --set 5=9 --set 32766=1
head -c 22 "$tmp/a.vexapreset" | grep -q '^com.vexasystems.preset$' || { echo "FAIL: not a native preset"; fail=1; }
expect 0 "preset load" -- "$host" preset load "$lib/VexaTestProduct.so" "$tmp/a.vexapreset" --variant 1
values=$(awk '{print $1 "=" $3}' "$tmp/out" | tr '\n' ' ')
[ "$values" = "1=0.5 2=2 3=-0.25 4=7.5 5=9 32766=1 " ] || { echo "FAIL: loaded values: $values"; fail=1; }

python3 "$(dirname "$0")/make_preset_fixtures.py" "$tmp/fx"
expect 0 "host preset file" -- "$host" preset load "$lib/VexaTestProduct.so" "$tmp/fx/typed.preset" --variant 1
values=$(awk '{print $1 "=" $3}' "$tmp/out" | tr '\n' ' ')
[ "$values" = "1=0.75 2=2 3=-0.5 4=7.25 5=9 32766=1 " ] || { echo "FAIL: host preset values: $values"; fail=1; }

for bad in "$tmp/fx/nothing.tfx" "$tmp/fx/truncated.preset" "$tmp/fx/huge-length.preset" "$tmp/missing.vexapreset" "$tmp"; do
  expect 1 "unreadable preset $bad" -- timeout 20 "$host" preset load "$lib/VexaTestProduct.so" "$bad"
  [ "$(wc -l <"$tmp/err")" = 1 ] || { echo "FAIL: $bad should give one line"; cat "$tmp/err"; fail=1; }
done
printf 'com.vexasystems.preset\x05\x00\x00\x00bnry!' >"$tmp/short.vexapreset"
expect 1 "bad payload" -- timeout 20 "$host" preset load "$lib/VexaTestProduct.so" "$tmp/short.vexapreset"
expect 2 "unknown parameter" -- "$host" preset save "$lib/VexaTestProduct.so" "$tmp/b.vexapreset" --set 77=1
[ ! -e "$tmp/b.vexapreset" ] || { echo "FAIL: a failed save left a file"; fail=1; }
expect 2 "malformed --set" -- "$host" preset save "$lib/VexaTestProduct.so" "$tmp/b.vexapreset" --set gain
expect 1 "unknown class" -- "$host" preset load "$lib/VexaTestProduct.so" "$tmp/a.vexapreset" --class 9

# render: files made by sox, lengths checked by soxi, levels by sox's stat.
sox -n -r 48000 -c 2 "$tmp/in.wav" synth 1.3 sine 440 gain -6
expect 0 "render" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/in.wav" --out "$tmp/out.wav" \
  --automate 1:0.5=0.25,1.0=0
[ "$(soxi -s "$tmp/out.wav" 2>/dev/null)" = "$(soxi -s "$tmp/in.wav" 2>/dev/null)" ] || { echo "FAIL: render length"; fail=1; }
[ "$(soxi -c "$tmp/out.wav" 2>/dev/null)" = 2 ] || { echo "FAIL: render channels"; fail=1; }
level() { sox "$1" -n trim "$2" "$3" stat 2>&1 | awk '/Maximum amplitude/ {print $3}'; }
[ "$(level "$tmp/out.wav" 0 0.4)" = "$(level "$tmp/in.wav" 0 0.4)" ] || { echo "FAIL: gain 1 changed the level"; fail=1; }
python3 - "$(level "$tmp/out.wav" 0.6 0.3)" "$(level "$tmp/in.wav" 0.6 0.3)" "$(level "$tmp/out.wav" 1.1 0.1)" <<'PY' || { echo "FAIL: automation levels"; fail=1; }
import sys
quarter, full, silent = map(float, sys.argv[1:])
assert abs(quarter - full / 4) < 1e-4 and silent == 0.0, sys.argv[1:]
PY
grep -q "silent blocks" "$tmp/out" || { echo "FAIL: render summary"; cat "$tmp/out"; fail=1; }
# Rendering a file onto itself is refused before anything is written.
cp "$tmp/in.wav" "$tmp/self.wav"
expect 2 "render onto its input" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/self.wav" --out "$tmp/self.wav"
cmp -s "$tmp/self.wav" "$tmp/in.wav" || { echo "FAIL: render onto its input changed it"; fail=1; }
[ -z "$(find "$tmp" -name '.*.wav.*')" ] || { echo "FAIL: a temporary output was left"; fail=1; }

sox -n -r 48000 -c 1 "$tmp/mono.wav" synth 1.0 sine 220
python3 - "$tmp/notes.mid" <<'PY'
import struct, sys
def vlq(n):
    out = [n & 0x7F]; n >>= 7
    while n: out.append(0x80 | (n & 0x7F)); n >>= 7
    return bytes(reversed(out))
ev = b""
for delta, msg in [(0, b"\x90\x3c\x64"), (480, b"\x80\x3c\x00"), (0, b"\x90\x40\x64"), (240, b"\x40\x00"),
                   (240, b"\x90\x43\x64"), (0, b"\xff\x2f\x00")]:
    ev += vlq(delta) + msg
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(ev)) + ev)
PY
expect 0 "render with MIDI" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/mono.wav" --out "$tmp/midi.wav" \
  --variant 2 --midi "$tmp/notes.mid" --block 256
grep -q "5 MIDI messages.*the processor reports 3" "$tmp/out" || { echo "FAIL: MIDI did not reach the kernel"; cat "$tmp/out"; fail=1; }
[ "$(soxi -c "$tmp/midi.wav" 2>/dev/null)" = 2 ] || { echo "FAIL: mono to stereo"; fail=1; }
# With the transport standing elsewhere on its timeline, the MIDI still plays with the audio:
# each event in its own block, none late.
expect 0 "render with MIDI from a start position" -- "$host" render "$lib/VexaTestProduct.so" \
  --in "$tmp/mono.wav" --out "$tmp/midi.wav" --variant 2 --midi "$tmp/notes.mid" --block 256 --start 2
grep -q "5 MIDI messages.*the processor reports 3" "$tmp/out" || { echo "FAIL: MIDI from a start position"; cat "$tmp/out"; fail=1; }
! grep -q "after their block" "$tmp/err" || { echo "FAIL: MIDI late after --start"; cat "$tmp/err"; fail=1; }

# a.vexapreset has the bypass on: save one without it.
expect 0 "preset save" -- "$host" preset save "$lib/VexaTestProduct.so" "$tmp/half.vexapreset" --variant 1 --set 1=0.5
expect 0 "render with a preset" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/in.wav" --out "$tmp/p.wav" \
  --preset "$tmp/half.vexapreset"
python3 -c 'import sys; a, b = map(float, sys.argv[1:]); assert abs(a - b / 2) < 1e-5, (a, b)' \
  "$(level "$tmp/p.wav" 0 1.3)" "$(level "$tmp/in.wav" 0 1.3)" || { echo "FAIL: the preset's gain 0.5"; fail=1; }

echo "not audio" >"$tmp/text.wav"
head -c 30 "$tmp/notes.mid" >"$tmp/cut.mid"
for bad in "--in $tmp/missing.wav --out $tmp/x.wav" "--in $tmp/text.wav --out $tmp/x.wav" \
           "--in $tmp/mono.wav --out $tmp/x.wav --midi $tmp/notes.mid" \
           "--in $tmp/mono.wav --out $tmp/x.wav --variant 2 --midi $tmp/cut.mid" \
           "--in $tmp/text.wav --out $tmp/x.flac"; do
  # shellcheck disable=SC2086
  expect 1 "render $bad" -- timeout 60 "$host" render "$lib/VexaTestProduct.so" $bad
  [ "$(wc -l <"$tmp/err")" = 1 ] || { echo "FAIL: render $bad should give one line"; cat "$tmp/err"; fail=1; }
done
for bad in "--automate 5:0.1=1" "--out $tmp/x.txt"; do
  # shellcheck disable=SC2086
  expect 2 "render $bad" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/mono.wav" --out "$tmp/x.wav" $bad
  [ "$(wc -l <"$tmp/err")" = 1 ] || { echo "FAIL: render $bad should give one line"; cat "$tmp/err"; fail=1; }
done
expect 2 "render without --out" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/mono.wav"
expect 2 "render with a bad block size" -- "$host" render "$lib/VexaTestProduct.so" --in "$tmp/mono.wav" --out "$tmp/y.wav" --block 0

# Exactly the two entry points are exported.
syms=$(nm -D --defined-only "$lib/VexaTestProduct.so" | awk '{print $3}' | grep -v '^_init$\|^_fini$' | sort | tr '\n' ' ')
[ "$syms" = "VexaPluginFactoryFunction VexaPluginUnloadFunction " ] || { echo "FAIL: exports: $syms"; fail=1; }

[ $fail = 0 ] && echo "vexahost cli: all passed"
exit $fail
