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
echo "== vexahost render: a 440 Hz tone made by sox, gain automated to 1/4 at 0.5 s and to 0 at 1.0 s"
sox -n -r 48000 -c 2 "$scratch/tone.wav" synth 1.5 sine 440 gain -6
"$host" render "$lib/VexaTestProduct.so" --in "$scratch/tone.wav" --out "$scratch/tone-out.wav" \
  --automate 1:0.5=0.25,1.0=0
for part in "0 0.5" "0.5 0.5" "1.0 0.5"; do
  # shellcheck disable=SC2086
  printf '   %-8s peak %s\n' "$part" "$(sox "$scratch/tone-out.wav" -n trim $part stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
done
echo "== vexahost render with a MIDI file into the mono-to-stereo variant"
python3 - "$scratch/notes.mid" <<'PY'
import struct, sys
events = b"".join([b"\x00\x90\x3c\x64", b"\x83\x60\x80\x3c\x00", b"\x00\x90\x40\x64", b"\x00\xff\x2f\x00"])
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(events)) + events)
PY
sox -n -r 48000 -c 1 "$scratch/mono.wav" synth 1.0 sine 220
"$host" render "$lib/VexaTestProduct.so" --in "$scratch/mono.wav" --out "$scratch/mono-out.wav" --variant 2 \
  --midi "$scratch/notes.mid"
echo "== vexahost list: Quenby Torvel, the FET limiter"
# Its bundle (layout and artwork, drawn by the build) where the plug-in looks for it.
mkdir -p "$scratch/ProgramData"
cp -r "$build/ProgramData/VEXA" "$scratch/ProgramData/"
"$host" list "$lib/QuenbyTorvel.so"
echo "== vexahost render: a tone 27 dB quiet for a second, then loud, through Quenby Torvel at Input Gain 9"
sox -n -r 48000 -c 1 "$scratch/quiet.wav" synth 1.0 sine 1000 gain -30
sox -n -r 48000 -c 1 "$scratch/loud.wav" synth 1.0 sine 1000 gain -3
sox "$scratch/quiet.wav" "$scratch/loud.wav" "$scratch/steps.wav"
"$host" render "$lib/QuenbyTorvel.so" --in "$scratch/steps.wav" --out "$scratch/steps-out.wav" \
  --set 0=9 --set 1=3 --set 2=7
for part in "0.5 0.5" "1.5 0.5"; do
  # shellcheck disable=SC2086
  printf '   %-8s RMS in %s, out %s\n' "$part" \
    "$(sox "$scratch/steps.wav" -n trim $part stat 2>&1 | awk '/RMS +amplitude/ {print $3}')" \
    "$(sox "$scratch/steps-out.wav" -n trim $part stat 2>&1 | awk '/RMS +amplitude/ {print $3}')"
done
echo "== vexahost editor: Quenby Torvel's panel, ratio \"4 & 12\" and the +8 dB meter, with a click on \"20\""
out=${VEXA_DEMO_OUT:-$build/demo}
mkdir -p "$out"
echo "click 571 192" >"$scratch/torvel-events"
"$host" editor "$lib/QuenbyTorvel.so" --png "$out/torvel-editor.png" --set 4=7 --set 5=2 \
  --events "$scratch/torvel-events"
echo "== vexahost editor: the test product's editor, headless, with a scripted drag on its Gain fader"
out=${VEXA_DEMO_OUT:-$build/demo}
mkdir -p "$out"
cat >"$scratch/events" <<'SCRIPT'
drag 60 100 60 70 6   # the Gain fader up by 30 pixels
wait 50
set 4 7.5             # the host moves Drive
SCRIPT
"$host" editor "$lib/VexaTestProduct.so" --png "$out/editor.png" --events "$scratch/events"
echo "== vexahost editor: the same editor at 192 DPI"
"$host" editor "$lib/VexaTestProduct.so" --png "$out/editor-192dpi.png" --dpi 192 --set 1=0.5
echo "== Ovrane: a bass phrase through each variant, and its editor"
# The plug-in reads its bundle (strings, layout, artwork) from the program-data folder.
mkdir -p "$VEXA_PROGRAMDATA/VEXA/Plug-ins"
cp -r "$build/ProgramData/VEXA/Plug-ins/Ovrane" "$VEXA_PROGRAMDATA/VEXA/Plug-ins/"
phrase="$scratch/bass.wav"
notes=()
for note in A1 A1 C2 E2 G1 G1 D2 E2; do
  notes+=("$scratch/note-${#notes[@]}.wav")
  sox -n -r 48000 -c 1 "${notes[-1]}" synth 0.3 pluck "$note" gain -4 fade 0 0.3 0.05
done
sox "${notes[@]}" "$phrase"
sox "$phrase" "$scratch/bass-stereo.wav" remix 1 1
# Input and sub octave into Filter 1, which goes to the amplifier; Envelope 1 opens the
# filter on every note, LFO 1 moves Filter 1's Q, and the pattern gates the amplifier.
common=(--set 83=1 --set 82=1 --set 86=2 --set 5=9.2 --set 6=0.7 --set 50=1 --set 59=0.6
  --set 51=4 --set 60=0.3 --set 54=6 --set 63=-0.6 --set 27=2 --set 30=1 --set 32=1 --set 33=1
  --set 35=1 --set 36=1 --set 38=1 --set 40=1 --set 41=1 --set 43=1 --set 44=1)
extra=("" "--set 89=5 --set 90=0.8" "--set 93=0.6 --set 94=4 --set 95=-0.4")
names=(mono mono-to-stereo stereo)
# Each editor opens a different modulator page (a click on its tab) and has the mouse over
# one unit, whose values the readout shows: Filter 1's cut off, the pan, the stereo width.
printf 'move 346 290\nwait 50\n' >"$scratch/events-0"
printf 'click 196 467\nwait 50\nmove 942 290\nwait 50\n' >"$scratch/events-1"
printf 'click 326 467\nwait 50\nmove 942 290\nwait 50\n' >"$scratch/events-2"
for v in 0 1 2; do
  # shellcheck disable=SC2206
  set_extra=(${extra[$v]})
  input=$phrase
  [ "$v" = 2 ] && input=$scratch/bass-stereo.wav
  "$host" render "$lib/Ovrane.so" --in "$input" --out "$scratch/ovrane-$v.wav" --variant "$v" \
    "${common[@]}" "${set_extra[@]}" >/dev/null
  printf '   %-15s %s\n' "${names[$v]}" "$(sox "$scratch/ovrane-$v.wav" -n stat 2>&1 |
    awk '/Maximum amplitude/ {peak = $3} /RMS +amplitude/ {rms = $3} END {print "peak " peak ", rms " rms}')"
  "$host" editor "$lib/Ovrane.so" --png "$out/ovrane-editor-${names[$v]}.png" --variant "$v" \
    --events "$scratch/events-$v" "${common[@]}" "${set_extra[@]}" >/dev/null
  echo "   editor: $out/ovrane-editor-${names[$v]}.png"
done

echo "== Drommel and Fandle: a bass and a guitar phrase through each variant, and their editors"
# Their bundles (layout, artwork) came into the program-data folder with Quenby Torvel's.
phrase() {  # OUT NOTE...: plucked notes, 0.4 s each
  local out=$1 parts=()
  shift
  for note in "$@"; do
    parts+=("$scratch/pluck-${#parts[@]}.wav")
    sox -n -r 48000 -c 1 "${parts[-1]}" synth 0.4 pluck "$note" gain -3 fade 0 0.4 0.05
  done
  sox "${parts[@]}" "$out"
  rm -f "${parts[@]}"
}
phrase "$scratch/bass.wav" A1 A1 C2 E2 G1 G1 D2 E2
phrase "$scratch/guitar.wav" E3 G3 A3 B3 D4 B3 A3 G3
# Sub octave, octave and square beside the dry signal; a resonant sweep from the start
# frequency up at every note.
voices=(--set 1=0.6 --set 3=0.3 --set 4=0.25 --set 7=0.4 --set 8=0.7)
for product in Drommel Fandle; do
  input=$scratch/bass.wav
  [ "$product" = Fandle ] && input=$scratch/guitar.wav
  sox "$input" "$scratch/stereo.wav" remix 1 1v0.8
  name=$(echo "$product" | tr '[:upper:]' '[:lower:]')
  "$host" render "$lib/$product.so" --variant 0 --in "$input" --out "$out/$name-mono.wav" "${voices[@]}"
  "$host" render "$lib/$product.so" --variant 1 --in "$scratch/stereo.wav" --out "$out/$name-stereo.wav" \
    "${voices[@]}"
  printf '   %s mono: peak %s, rms %s\n' "$product" \
    "$(sox "$out/$name-mono.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')" \
    "$(sox "$out/$name-mono.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')"
  # The editor with the same settings; "37" typed into the Trigger readout and Enter.
  printf 'click 76 167\nkey 3\nkey 7\nkey return\nwait 50\n' >"$scratch/typed"
  "$host" editor "$lib/$product.so" --png "$out/$name-editor.png" "${voices[@]}" --events "$scratch/typed"
  "$host" editor "$lib/$product.so" --png "$out/$name-editor-192dpi.png" --dpi 192 "${voices[@]}"
done
echo "== Brakka: the guitar phrase through the four-band fuzz, mono and stereo, and its editor"
# Attack up, Mid2 boosted, Hi down a little; the render reports the 16-sample latency.
fuzz=(--set 0=0.7 --set 4=0.8 --set 9=1 --set 10=0.3 --set 3=0.6 --set 2=0.5)
"$host" render "$lib/Brakka.so" --variant 0 --in "$scratch/guitar.wav" --out "$out/brakka-mono.wav" "${fuzz[@]}"
sox "$scratch/guitar.wav" "$scratch/guitar-stereo.wav" remix 1 1v0.7
"$host" render "$lib/Brakka.so" --variant 2 --in "$scratch/guitar-stereo.wav" --out "$out/brakka-stereo.wav" \
  "${fuzz[@]}"
printf '   Brakka mono: peak %s, rms %s\n' \
  "$(sox "$out/brakka-mono.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')" \
  "$(sox "$out/brakka-mono.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')"
# The same settings in the editor, and "50" typed into the Lo readout.
printf 'click 270 193\nkey 5\nkey 0\nkey return\nwait 50\n' >"$scratch/brakka-typed"
"$host" editor "$lib/Brakka.so" --png "$out/brakka-editor.png" "${fuzz[@]}" --events "$scratch/brakka-typed"
echo "== Tikkat: linear timecode as audio, following the host's transport and timecode"
sox -n -r 48000 -c 1 "$scratch/silence.wav" trim 0 4
# The session starts at 00:59:58;00 (29.97 drop-frame); the song plays from 1 s: the timecode
# runs from 00:59:59;00 across the hour.
"$host" render "$lib/Tikkat.so" --in "$scratch/silence.wav" --out "$out/tikkat-ltc.wav" \
  --timecode-format 29.97df --timecode '00:59:58;00' --start 1
# Stillframe with the transport stopped at 2.5 s: the one frame there, over and over.
"$host" render "$lib/Tikkat.so" --in "$scratch/silence.wav" --out "$out/tikkat-stillframe.wav" \
  --timecode-format 25 --timecode 10:00:00:00 --start 2.5 --transport stop --set 2=1
printf '   %s: peak %s\n' tikkat-ltc.wav "$(sox "$out/tikkat-ltc.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
# Its editor while the audio runs: freewheeling at 29.97 drop-frame from a custom offset of
# 107892 frames (01:00:00;00), at 96 and 192 DPI.
printf 'wait 1500\n' >"$scratch/tikkat-wait"
tikkat=(--in "$scratch/silence.wav" --set 0=3 --set 1=1 --set 2=2 --set 3=107892 --set 4=1
  --events "$scratch/tikkat-wait")
"$host" editor "$lib/Tikkat.so" --png "$out/tikkat-editor.png" "${tikkat[@]}"
"$host" editor "$lib/Tikkat.so" --png "$out/tikkat-editor-192dpi.png" --dpi 192 "${tikkat[@]}"
echo "== QZ7: the synthesizer playing four chords from a MIDI file, a preset round trip and its editor"
# Four chords of three notes, two beats (a second) each at 120 bpm, written here (C, Dm, Em, C).
python3 - "$scratch/chords.mid" <<'PY'
import struct, sys
def delta(n):
    out = [n & 0x7F]
    while n > 0x7F:
        n >>= 7
        out.insert(0, (n & 0x7F) | 0x80)
    return bytes(out)
events = []
for beat, chord in enumerate([(60, 64, 67), (62, 65, 69), (64, 67, 71), (60, 64, 67)]):
    for note in chord:
        events += [(beat * 960, b"\x90" + bytes([note, 100])), (beat * 960 + 900, b"\x80" + bytes([note, 0]))]
data, last = b"", 0
for tick, message in sorted(events, key=lambda e: e[0]):
    data += delta(tick - last) + message
    last = tick
data += b"\x00\xff\x2f\x00"
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(data)) + data)
PY
# A synth takes no audio: the input file gives the length and the rate. Polyphonic, 12 dB down
# (three voices at full volume peak above full scale).
sox -n -r 48000 -c 2 "$scratch/qz7-length.wav" trim 0 5
qz7=(--variant 2 --set 9=1 --set 1107=-12)
"$host" render "$lib/QZ7.so" --in "$scratch/qz7-length.wav" --out "$out/qz7-chords.wav" --midi "$scratch/chords.mid" \
  "${qz7[@]}"
printf '   QZ7 chords: peak %s, rms %s\n' \
  "$(sox "$out/qz7-chords.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')" \
  "$(sox "$out/qz7-chords.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')"
"$host" preset save "$lib/QZ7.so" "$scratch/Chords.vexapreset" "${qz7[@]}" --set 13=0.5
echo "   the preset loaded back (Polyphonic Mode, Portamento Time, Volume):"
"$host" preset load "$lib/QZ7.so" "$scratch/Chords.vexapreset" --variant 2 | grep -E '^ +(9|13|1107) '
# The main page with the same settings, then the modulation page (a click on MODS). A fresh
# instance hides the effects strip; 16388 (Show Effects) shows it.
"$host" editor "$lib/QZ7.so" --png "$out/qz7-editor.png" "${qz7[@]}" --set 16388=1 >/dev/null
echo "   editor: $out/qz7-editor.png"
echo "click 808 15" >"$scratch/qz7-mods"
"$host" editor "$lib/QZ7.so" --png "$out/qz7-editor-mods.png" "${qz7[@]}" --set 16388=1 \
  --events "$scratch/qz7-mods" >/dev/null
echo "   editor: $out/qz7-editor-mods.png"
echo "== vexahost probe: the VST 3 bridge to a host at 8.0, then at 7.5 (refused)"
"$host" probe "$lib/ZunVST3Support.so"
if "$host" probe "$lib/ZunVST3Support.so" --host-version 7.5; then
  echo "unexpected: a 7.x host got the bridge's manager" >&2
  exit 1
fi
# The hanging module would hold the listing for its 180-second examination time-out and the
# flooding one writes megabytes once offered: the demo shows the others, the crashing and
# exiting modules examined and not offered among them.
echo "== vexahost list: the VST 3 modules the bridge finds in \$VST3_PATH (the project's test bundles)"
mkdir -p "$scratch/vst3"
for m in VexaTestEffect VexaTestInstrument VexaTestMulti VexaTestCrash VexaTestExit; do
  ln -s "$(cd "$lib/vst3" && pwd)/$m.vst3" "$scratch/vst3/$m.vst3"
done
VST3_PATH="$scratch/vst3" HOME="$scratch" "$host" list "$lib/ZunVST3Support.so"
echo "== vexahost render through the bridge: the tone into the VST 3 test effect, -12 dB, automated to 0 dB at 0.5 s"
VST3_PATH="$scratch/vst3" HOME="$scratch" "$host" render "$lib/ZunVST3Support.so" --class 0 \
  --in "$scratch/tone.wav" --out "$scratch/bridge-out.wav" --set 1=0.25 --automate 1:0.5=0.5
for part in "0 0.5" "0.5 0.5"; do
  # shellcheck disable=SC2086
  printf '   %-8s peak %s\n' "$part" "$(sox "$scratch/bridge-out.wav" -n trim $part stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
done
echo "demo done"
