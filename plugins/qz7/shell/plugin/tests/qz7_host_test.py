#!/usr/bin/env python3
"""The QZ7 plug-in through vexahost, as a user meets it: the host-version gate, the listing,
a note rendered (aubiopitch reads its pitch, sox its silence before and release after), the
editor and its four views, a program saved from the editor, and a preset saved with values and
loaded again."""
import os
import struct
import subprocess
import sys
import tempfile

HOST, LIB = sys.argv[1], sys.argv[2]
PLUGIN = os.path.join(LIB, "QZ7.so")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(*args):
    return subprocess.run([HOST, *args], capture_output=True, text=True)


def midi_note(path, key, start_ticks, length_ticks):
    """Format 0, 480 ticks a beat at 120 beats per minute: 960 ticks a second."""
    def vlq(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append(0x80 | (n & 0x7F))
            n >>= 7
        return bytes(reversed(out))
    events = (vlq(start_ticks) + bytes([0x90, key, 100]) + vlq(length_ticks) +
              bytes([0x80, key, 0]) + vlq(0) + b"\xff\x2f\x00")
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
                struct.pack(">I", len(events)) + events)


def sox_stat(path, start, length):
    out = subprocess.run(["sox", path, "-n", "trim", str(start), str(length), "stat"],
                         capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            try:
                values[key.strip()] = float(value)
            except ValueError:
                pass
    return values


# The older framework generation serves every host; the other products refuse old ones.
probe = run("probe", PLUGIN, "--host-version", "5.0")
check(probe.returncode == 0 and "class 0: IZunEffectClass" in probe.stdout,
      "a host at 5.0 is offered the class: %r" % probe.stdout)
other = run("probe", os.path.join(LIB, "Ovrane.so"), "--host-version", "5.0")
check(other.returncode == 1, "Ovrane refuses a host at 5.0")

listing = run("list", PLUGIN)
text = listing.stdout
check(listing.returncode == 0, "vexahost list succeeds: " + listing.stderr)
check("class 0: QZ7" in text, "the class is QZ7")
check("maker 'Vexa', product 'QZ7!'; category: Synth" in text, "codes and category")
check("variants: 2 (0 in, 2 out)" in text, "one variant, two outputs")
check("parameters (3758):" in text, "3758 effect-level parameters")
check('1008  Osc 1 Enable' in text and 'at default "Off"' in text, "value texts")
check("bypass" not in text.lower(), "no bypass")
# Float properties (host type 12) are continuous: the host must not read them as stepped.
floats = [line for line in text.splitlines() if ", host type 12," in line]
check(len(floats) > 1000, "float properties listed: %d" % len(floats))
check(all("stepped" not in line and "enumerated" not in line for line in floats),
      "float properties continuous: %r" % [l for l in floats if "stepped" in l][:3])
check("automated, stepped, host type 0" in next((l for l in text.splitlines()
                                                 if l.split()[:2] == ["0", "Polyphony"]), ""),
      "an integer property is stepped")

with tempfile.TemporaryDirectory() as tmp:
    silence = os.path.join(tmp, "silence.wav")
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "32", "-e", "floating-point",
                    silence, "trim", "0", "3"], check=True)
    a4 = os.path.join(tmp, "a4.mid")
    midi_note(a4, 69, 480, 960)  # from 0.5 s for one second
    out = os.path.join(tmp, "out.wav")
    # Oscillator 1 alone, a sine without the analog drift. No variant named: the stereo file
    # matches no variant's inputs, so the one without inputs plays.
    rendered = run("render", PLUGIN, "--in", silence, "--out", out,
                   "--midi", a4, "--set", "1008=1", "--set", "1000=0", "--set", "1102=0")
    check(rendered.returncode == 0, "render: " + rendered.stderr)
    check("through variant 2 " in rendered.stdout, "the instrument variant by default: " + rendered.stdout)
    if rendered.returncode == 0:
        pitch = subprocess.run(["aubiopitch", "-i", out, "-p", "yin", "-B", "4096", "-H", "512"],
                               capture_output=True, text=True)
        values = sorted(float(f) for t, f in (line.split() for line in pitch.stdout.splitlines()
                                              if line.strip()) if 0.7 < float(t) < 1.4)
        median = values[len(values) // 2] if values else 0.0
        check(abs(median - 440.0) <= 1.0, "pitch %.2f Hz, expected 440" % median)
        check(sox_stat(out, 0, 0.49).get("Maximum amplitude", 1) == 0.0, "silence before the note")
        check(sox_stat(out, 0.6, 0.8).get("RMS     amplitude", 0) > 0.05, "the note sounds")
        check(sox_stat(out, 1.5, 0.3).get("RMS     amplitude", 0) > 0.0, "a release after it")
        check(sox_stat(out, 2.7, 0.3).get("Maximum amplitude", 1) == 0.0, "silence in the end")

    # With the factory bank found, a fresh instance plays and saves its first program: the
    # bank's own description is the oracle.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                    "bundle"))
    import make_factory_bank
    first = make_factory_bank.banks()[0][2][0]["settings"]
    first_name = make_factory_bank.banks()[0][2][0]["name"]
    env = dict(os.environ, VEXA_PROGRAMDATA=os.path.join(LIB, "..", "ProgramData"))
    for var in ("VEXA_APPDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS"):
        env[var] = os.path.join(tmp, var)
    fresh = os.path.join(tmp, "fresh.wav")
    played = subprocess.run([HOST, "render", PLUGIN, "--variant", "2", "--in", silence, "--out",
                             fresh, "--midi", a4], capture_output=True, text=True, env=env)
    check(played.returncode == 0, "fresh render: " + played.stderr)
    check(sox_stat(fresh, 0.6, 0.8).get("RMS     amplitude", 0) > 0.05,
          "a fresh instance plays its first program")
    fresh_preset = os.path.join(tmp, "fresh.vexapreset")
    subprocess.run([HOST, "preset", "save", PLUGIN, fresh_preset], capture_output=True, env=env)
    shown = subprocess.run([HOST, "preset", "load", PLUGIN, fresh_preset], capture_output=True,
                           text=True, env=env).stdout
    values = {int(line.split()[0]): line for line in shown.splitlines()
              if line.strip() and line.split()[0].lstrip("-").isdigit()}
    for ident, want in sorted(first.items()):
        words = values.get(ident, "").split('"')[0].split()
        got = float(words[-1]) if len(words) > 1 else float("nan")
        check(abs(got - want) <= 1e-4 * max(1.0, abs(want)),
              "a fresh preset holds the first program's %d = %r: %r" % (ident, want,
                                                                      values.get(ident)))

    # The editor as the host opens it, and the views its patch bar's buttons show: the
    # bundle's layout file gives the sizes, the PNG's header what was drawn.
    import xml.etree.ElementTree as ElementTree
    bundle = os.path.join(LIB, "..", "ProgramData", "VEXA", "Plug-ins", "QZ7")
    rects = {}
    for rect_set in ElementTree.parse(os.path.join(bundle, "Layout.xml")).getroot():
        for rect in rect_set:
            top, left, bottom, right = (int(v) for v in rect.text.split(","))
            rects[(int(rect_set.get("id")), int(rect.get("id")))] = (top, left, bottom, right)

    def size(set_id, rect_id):
        top, left, bottom, right = rects[(set_id, rect_id)]
        return right - left, bottom - top

    def png_size(path):
        with open(path, "rb") as f:
            header = f.read(24)
        return struct.unpack(">II", header[16:24]) if header[:8] == b"\x89PNG\r\n\x1a\n" else None

    # A new instance shows its controls without the effects, so no view has the footer.
    width, bar = size(1051, 100)
    views = {None: ("main", size(1050, 101)[1]), 1: ("mods", size(1032, 100)[1]),
             2: ("file", size(1050, 103)[1]), 3: ("random", size(1050, 104)[1])}
    for button, (name, lower) in views.items():
        events = os.path.join(tmp, name + ".events")
        with open(events, "w") as f:
            if button is not None:
                top, left, bottom, right = rects[(1051, 10 + button)]
                f.write("click %d %d\nwait 50\n" % ((left + right) // 2, (top + bottom) // 2))
        png = os.path.join(LIB, "..", "qz7_editor_%s.png" % name)
        shown = subprocess.run([HOST, "editor", PLUGIN, "--png", png, "--events", events],
                               capture_output=True, text=True, env=env)
        check(shown.returncode == 0, "editor, %s view: %s" % (name, shown.stderr))
        check(png_size(png) == (width, bar + lower),
              "the %s view is %r pixels, the layout says %r" % (name, png_size(png),
                                                                (width, bar + lower)))

    # The patch bar's bank menu: the second bank opens at its first program, whose values the
    # bank's own description gives.
    top, left, bottom, right = rects[(1051, 2)]
    events = os.path.join(tmp, "bank.events")
    with open(events, "w") as f:
        f.write("menu 1\nclick %d %d\nwait 300\n" % ((left + right) // 2, (top + bottom) // 2))
    chosen = subprocess.run([HOST, "editor", PLUGIN, "--png", os.path.join(tmp, "bank.png"),
                             "--events", events], capture_output=True, text=True, env=env)
    check(chosen.returncode == 0, "editor, choosing a bank: " + chosen.stderr)
    values = {int(line.split()[0]): line for line in chosen.stdout.splitlines()
              if line.strip() and line.split()[0].lstrip("-").isdigit()}
    for ident, want in sorted(make_factory_bank.banks()[1][2][0]["settings"].items()):
        words = values.get(ident, "").split()
        got = float(words[-1]) if len(words) > 1 else float("nan")
        check(abs(got - want) <= 1e-4 * max(1.0, abs(want)),
              "the second bank's first program sets %d = %r: %r" % (ident, want,
                                                                   values.get(ident)))

    # Saving from the file view: the first program goes to the first free slot of its bank,
    # a new program file named as the sound.
    top, left, bottom, right = rects[(1051, 12)]
    save_top, save_left, save_bottom, save_right = rects[(1052, 5)]
    events = os.path.join(tmp, "save.events")
    with open(events, "w") as f:
        f.write("click %d %d\nwait 50\nclick %d %d\nwait 300\n" % (
            (left + right) // 2, (top + bottom) // 2, (save_left + save_right) // 2,
            bar + (save_top + save_bottom) // 2))
    store = os.path.join(env["VEXA_APPDATA"], "VEXA", "com.vexasystems.QZ7", "QZ7.patches")
    bank = os.path.join(store, sorted(d for d in os.listdir(store) if d.isdigit())[0])
    before = set(os.listdir(bank))
    saved = subprocess.run([HOST, "editor", PLUGIN, "--png", os.path.join(tmp, "save.png"),
                            "--events", events], capture_output=True, text=True, env=env)
    check(saved.returncode == 0, "editor, saving: " + saved.stderr)
    added = sorted(set(os.listdir(bank)) - before)
    taken = sorted(int(n) for n in before if n.isdigit())
    free = next(n for n in range(128) if n not in taken)
    check(added == [str(free)], "saved as program %r of %s, expected %d" % (added, bank, free))
    if added:
        text = subprocess.run(["zcat", os.path.join(bank, added[0])], capture_output=True,
                              text=True).stdout
        check("<Name>%s</Name>" % first_name in text, "the saved program is named %r" % first_name)

    # A slot chosen from the file view's list replaces the program there.
    slot_top, slot_left, slot_bottom, slot_right = rects[(1052, 3)]
    with open(events, "w") as f:
        f.write("click %d %d\nwait 50\nmenu 2\nclick %d %d\nwait 50\nclick %d %d\nwait 300\n" % (
            (left + right) // 2, (top + bottom) // 2, (slot_left + slot_right) // 2,
            bar + (slot_top + slot_bottom) // 2, (save_left + save_right) // 2,
            bar + (save_top + save_bottom) // 2))
    replaced = subprocess.run([HOST, "editor", PLUGIN, "--png", os.path.join(tmp, "save.png"),
                               "--events", events], capture_output=True, text=True, env=env)
    check(replaced.returncode == 0, "editor, replacing: " + replaced.stderr)
    text = subprocess.run(["zcat", os.path.join(bank, "2")], capture_output=True, text=True).stdout
    check("<Name>%s</Name>" % first_name in text, "program 2 is now %r" % first_name)

    preset = os.path.join(tmp, "a.vexapreset")
    saved = run("preset", "save", PLUGIN, preset, "--set", "1107=-6", "--set", "1008=1",
                "--set", "1000=3", "--set", "16384=3", "--set", "13=0.25")
    check(saved.returncode == 0 and saved.stdout.startswith("saved "), "save: " + saved.stderr)
    loaded = run("preset", "load", PLUGIN, preset)
    check(loaded.returncode == 0, "load: " + loaded.stderr)
    lines = {int(line.split()[0]): line for line in loaded.stdout.splitlines()
             if line.strip() and line.split()[0].lstrip("-").isdigit()}
    for ident, value, shown in [(1107, "-6", '"-6 dB"'), (1008, "1", '"On"'),
                                (1000, "3", '"Digital Sawtooth"'), (16384, "3", '"Show LFO 4"'),
                                (13, "0.25", '"25 %"')]:
        line = lines.get(ident, "")
        check((" %s  " % value) in line and line.endswith(shown), "loaded %d: %r" % (ident, line))
    # A preset of another product is refused in words.
    with open(preset, "rb") as f:
        data = bytearray(f.read())
    data[26:30] = b"Othr"
    with open(preset, "wb") as f:
        f.write(data)
    refused = run("preset", "load", PLUGIN, preset)
    check(refused.returncode != 0, "another product's preset is refused")

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
