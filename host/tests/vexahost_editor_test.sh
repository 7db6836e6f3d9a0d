#!/usr/bin/env bash
# vexahost editor as a user runs it: the PNG it writes (checked with ImageMagick), the edits
# a scripted drag sends to the host, and its errors.
set -u
host=$1
lib=$2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
plugin="$lib/VexaTestProduct.so"

run() {  # run STATUS DESCRIPTION -- command...
  local want=$1 what=$2
  shift 3
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; cat "$tmp/out" "$tmp/err"; fail=1
  fi
}

run 0 "plain editor" -- "$host" editor "$plugin" --png "$tmp/plain.png"
[ "$(identify -format '%w %h' "$tmp/plain.png")" = "240 160" ] || { echo "FAIL: plain size"; fail=1; }

run 0 "editor at DPI 192" -- "$host" editor "$plugin" --png "$tmp/double.png" --dpi 192
[ "$(identify -format '%w %h' "$tmp/double.png")" = "480 320" ] || { echo "FAIL: DPI 192 size"; fail=1; }

# A drag of 40 pixels up the Gain fader (80 high, range 0..2) and a host-side Drive change.
cat >"$tmp/events" <<'SCRIPT'
drag 60 100 60 60 8   # up by half the fader
wait 20
set 4 7.5
SCRIPT
run 0 "scripted editor" -- "$host" editor "$plugin" --png "$tmp/edited.png" --events "$tmp/events" --set 1=1
grep -q "^wrote " "$tmp/out" || { echo "FAIL: no wrote line"; cat "$tmp/out"; fail=1; }
edits=$(grep '^edit .* 1\b\|^edit [a-z]* 1$' "$tmp/out" | awk '{print $2}' | uniq | tr '\n' ' ')
[ "$edits" = "begin value end " ] || { echo "FAIL: gesture on the host: '$edits'"; cat "$tmp/out"; fail=1; }
grep -q "^edit value 1 2$" "$tmp/out" || { echo "FAIL: drag did not reach 2"; cat "$tmp/out"; fail=1; }
grep -Eq "^ +1  Gain +2$" "$tmp/out" || { echo "FAIL: gain after the drag"; cat "$tmp/out"; fail=1; }
grep -Eq "^ +4  Drive +7.5$" "$tmp/out" || { echo "FAIL: drive after the host change"; cat "$tmp/out"; fail=1; }
# The picture changed where the fader and the read-outs are, not elsewhere.
diff=$(compare -metric AE "$tmp/plain.png" "$tmp/edited.png" null: 2>&1)
[ "$diff" -gt 100 ] || { echo "FAIL: the edited editor looks the same ($diff)"; fail=1; }
convert "$tmp/plain.png" -crop 240x30+0+0 +repage "$tmp/plain-top.png"
convert "$tmp/edited.png" -crop 240x30+0+0 +repage "$tmp/edited-top.png"
top=$(compare -metric AE "$tmp/plain-top.png" "$tmp/edited-top.png" null: 2>&1)
[ "$top" = 0 ] || { echo "FAIL: the title area changed ($top)"; fail=1; }

# The mode's pop-up menu, answered by the script: item 2 ("Hot") of the menu the click opens.
printf 'menu 2\nclick 120 42\nwait 20\n' >"$tmp/menu"
run 0 "menu choice" -- "$host" editor "$plugin" --png "$tmp/menu.png" --events "$tmp/menu"
grep -q "^edit end 2$" "$tmp/out" || { echo "FAIL: no gesture on the mode"; cat "$tmp/out"; fail=1; }
grep -Eq "^ +2  Mode +2$" "$tmp/out" || { echo "FAIL: mode after the menu"; cat "$tmp/out"; fail=1; }
shown=$(compare -metric AE "$tmp/plain.png" "$tmp/menu.png" null: 2>&1)
[ "$shown" -gt 20 ] || { echo "FAIL: the menu shows the old mode ($shown)"; fail=1; }
printf 'menu dismiss\nclick 120 42\n' >"$tmp/dismiss"
run 0 "menu dismissed" -- "$host" editor "$plugin" --png "$tmp/dismissed.png" --events "$tmp/dismiss"
grep -Eq "^ +2  Mode +0$" "$tmp/out" || { echo "FAIL: a dismissed menu changed the mode"; cat "$tmp/out"; fail=1; }

# A wheel notch over the mode's menu, and the editor closed within the gesture's second: the
# host is told of the gesture's begin and of its end, once each.
printf 'move 120 42\nwheel 120\n' >"$tmp/wheel"
run 0 "wheel, then close" -- "$host" editor "$plugin" --png "$tmp/wheel.png" --events "$tmp/wheel"
edits=$(grep -E '^edit [a-z]+ 2( |$)' "$tmp/out" | awk '{print $2}' | uniq | tr '\n' ' ')
[ "$edits" = "begin value end " ] || { echo "FAIL: wheel gesture on the host: '$edits'"; cat "$tmp/out"; fail=1; }
grep -Eq "^ +2  Mode +1$" "$tmp/out" || { echo "FAIL: mode after the wheel"; cat "$tmp/out"; fail=1; }

printf 'menu 1 x\n' >"$tmp/badmenu"
run 1 "bad menu event" -- "$host" editor "$plugin" --png "$tmp/x.png" --events "$tmp/badmenu"

# The host changes Drive while the user still holds the Gain fader: the change is applied.
cat >"$tmp/held" <<'SCRIPT'
move 60 100
down
move 60 90
wait 50
set 4 7.5
wait 50
up
SCRIPT
run 0 "host change during a drag" -- "$host" editor "$plugin" --png "$tmp/held.png" --events "$tmp/held"
grep -Eq "^ +4  Drive +7.5$" "$tmp/out" || { echo "FAIL: a host change during a drag was lost"; cat "$tmp/out"; fail=1; }

printf 'drag 1 2\n' >"$tmp/bad"
run 1 "bad events" -- "$host" editor "$plugin" --png "$tmp/x.png" --events "$tmp/bad"
grep -q "events line 1" "$tmp/err" || { echo "FAIL: bad events message"; cat "$tmp/err"; fail=1; }
[ ! -e "$tmp/x.png" ] || { echo "FAIL: a PNG was written for bad events"; fail=1; }
run 2 "no png" -- "$host" editor "$plugin"
run 2 "bad dpi" -- "$host" editor "$plugin" --png "$tmp/y.png" --dpi 0
run 1 "missing events file" -- "$host" editor "$plugin" --png "$tmp/y.png" --events "$tmp/none"
run 1 "unwritable png" -- "$host" editor "$plugin" --png "$tmp/no/such/dir/z.png"

# Audio rendered on the audio thread while the editor runs its script; a stereo file for the
# mono variant is refused.
sox -n -r 48000 -c 1 "$tmp/mono.wav" synth 0.5 sine 440 2>/dev/null
sox -n -r 48000 -c 2 "$tmp/stereo.wav" synth 0.5 sine 440 2>/dev/null
run 0 "editor with audio" -- "$host" editor "$plugin" --png "$tmp/audio.png" --variant 0 \
  --in "$tmp/mono.wav" --events "$tmp/events" --automate 4:0=1,0.1=8
grep -Eq "^rendered [1-9][0-9]* blocks while the editor ran$" "$tmp/out" ||
  { echo "FAIL: no audio while the editor ran"; cat "$tmp/out"; fail=1; }
run 1 "editor with a file of the wrong width" -- "$host" editor "$plugin" --png "$tmp/w.png" \
  --variant 0 --in "$tmp/stereo.wav"
run 2 "editor with a bad automation" -- "$host" editor "$plugin" --png "$tmp/w.png" \
  --in "$tmp/mono.wav" --automate 4:x

exit $fail
