#!/usr/bin/env python3
"""A restless user on one product's editor: a seeded script of clicks, double clicks, right
clicks, drags of every length (some out of the window and back), wheel turns, keys and host
changes, played by `vexahost editor` while audio runs. The editor must survive it, send the
host only values inside each parameter's range, close every gesture it opens and leave every
parameter inside its range.

usage: editor_monkey_test.py VEXAHOST PLUGIN.so SEED [--tone CHANNELS | --notes]
       [vexahost editor options...]
       [--vst3 BUNDLE]
--tone plays a second of a 110 Hz tone round and round, --notes a few looped notes; --vst3
makes the VST 3 bundle the only module the bridge finds (in a scratch home)."""
import math
import os
import random
import re
import subprocess
import sys
import struct
import tempfile
import wave

KEYS = list("az09") + ["shift", "control", "alt", "tab", "return", "escape", "space",
                       "backspace", "delete", "left", "right", "up", "down"]
EVENTS = 120


def parameters(host, plugin, cls):
    """{id: (low, high, whole)} of the class's parameters the host may set, from vexahost list."""
    out = subprocess.run([host, "list", plugin], capture_output=True, text=True).stdout
    found, current = {}, -1
    for line in out.splitlines():
        m = re.match(r"class (\d+):", line)
        if m:
            current = int(m.group(1))
            continue
        m = re.match(r"\s+(\d+)\s+.*?range (\S+) \.\. (\S+), default \S+?,(.*)", line)
        if m and current == cls and "automated" in m.group(4):
            whole = "stepped" in m.group(4) or "enumerated" in m.group(4)
            found[int(m.group(1))] = (float(m.group(2)), float(m.group(3)), whole)
    return found


def script(rng, w, h, params):
    ids = sorted(params)
    ev = []

    def point(outside=False):
        if outside and rng.random() < 0.4:
            return rng.randint(-60, w + 60), rng.randint(-60, h + 60)
        return rng.randint(0, w - 1), rng.randint(0, h - 1)

    def host_set():
        i = rng.choice(ids)
        low, high, whole = params[i]
        v = rng.choice([low, high, low + (high - low) * rng.random()])
        return "set %d %r" % (i, float(round(v)) if whole else v)

    for _ in range(EVENTS):
        r = rng.random()
        if r < 0.25:
            x, y = point()
            ev.append("click %d %d %s" % (x, y, "right" if rng.random() < 0.15 else "left"))
            if rng.random() < 0.25:
                ev.append("click %d %d" % (x, y))  # a double click
        elif r < 0.5:
            x, y = point()
            length, angle = rng.choice([1, 4, 30, 120, 600]), rng.random() * 2 * math.pi
            x2, y2 = int(x + length * math.cos(angle)), int(y + length * math.sin(angle))
            ev.append("drag %d %d %d %d %d" % (x, y, x2, y2, rng.choice([1, 4, 12])))
        elif r < 0.6:
            ev.append("move %d %d" % point())
            ev.append("wheel %d%s" % (rng.choice([120, -120, 360, -1200, 40]),
                                       " h" if rng.random() < 0.2 else ""))
        elif r < 0.75:
            ev.append("key " + rng.choice(KEYS))
        elif r < 0.82:
            button = "right" if rng.random() < 0.1 else "left"
            ev.append("move %d %d" % point(True))
            ev.append("down " + button)
            for _ in range(rng.randint(1, 3)):
                ev.append("move %d %d" % point(True))
                if ids and rng.random() < 0.3:
                    ev.append(host_set())
            ev.append("up " + button)
        elif r < 0.9 and ids:
            ev.append(host_set())
        else:
            ev.append("wait %d" % rng.choice([0, 10, 40]))
    # Past the wheel gesture's idle time, so that every gesture has ended.
    ev += ["move 0 0", "wait 1200"]
    return ev


def problems(out, err, params):
    found = []
    for marker in ("runtime error", "AddressSanitizer", "LeakSanitizer"):
        if marker in err:
            found.append("sanitizer: " + err.strip()[-3000:])
            break
    open_edits = set()

    def outside(i, v):
        low, high, _ = params[i]
        slack = 1e-5 * max(1.0, abs(low), abs(high))  # values print with 6 digits
        return not math.isfinite(v) or v < low - slack or v > high + slack

    for line in out.splitlines():
        m = re.match(r"edit (begin|value|end) (\d+)(?: (\S+))?$", line)
        if m:
            kind, i = m.group(1), int(m.group(2))
            if kind == "begin":
                open_edits.add(i)
            elif kind == "end":
                open_edits.discard(i)  # an end may close an edit begun before the script
            elif i in params and outside(i, float(m.group(3))):
                found.append("the editor sent %s" % line)
            continue
        m = re.match(r"\s+(\d+)\s+.*\s(\S+)$", line)
        if m and int(m.group(1)) in params:
            try:
                v = float(m.group(2))
            except ValueError:
                continue
            if outside(int(m.group(1)), v):
                found.append("parameter left outside its range: " + line.strip())
    found += ["edit %d begun and never ended" % i for i in sorted(open_edits)]
    return found


def write_tone(path, channels):
    rate = 48000
    frames = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 110 * n / rate))) * channels
                      for n in range(rate))
    with wave.open(path, "wb") as f:
        f.setnchannels(channels)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(frames)


def write_notes(path):
    track = b""
    for note in (48, 60, 64, 67, 72, 36):
        track += bytes([0, 0x90, note, 100, 0x60, 0x80, note, 0])
    track += bytes([0, 0xB0, 1, 64, 0, 0xE0, 0, 0x50, 0, 0xFF, 0x2F, 0])
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def main():
    host, plugin, seed, extra = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    cls = int(extra[extra.index("--class") + 1]) if "--class" in extra else 0
    with tempfile.TemporaryDirectory() as tmp:
        if "--vst3" in extra:
            at = extra.index("--vst3")
            os.makedirs(os.path.join(tmp, "vst3"))
            bundle = extra[at + 1]
            os.symlink(bundle, os.path.join(tmp, "vst3", os.path.basename(bundle)))
            os.environ.update(VST3_PATH=os.path.join(tmp, "vst3"), HOME=tmp)
            del extra[at:at + 2]
        params = parameters(host, plugin, cls)
        if "--tone" in extra:
            at = extra.index("--tone")
            write_tone(os.path.join(tmp, "in.wav"), int(extra[at + 1]))
            extra[at:at + 2] = ["--in", os.path.join(tmp, "in.wav")]
        if "--notes" in extra:
            at = extra.index("--notes")
            write_notes(os.path.join(tmp, "notes.mid"))
            extra[at:at + 1] = ["--midi", os.path.join(tmp, "notes.mid")]
        png = os.path.join(tmp, "editor.png")
        first = subprocess.run([host, "editor", plugin, "--png", png] + extra,
                               capture_output=True, text=True)
        m = re.search(r"\((\d+) x (\d+) pixels\)", first.stdout)
        if first.returncode != 0 or not m:
            print("FAIL: the editor did not open: " + first.stdout + first.stderr[-3000:])
            return 1
        events = script(random.Random(seed), int(m.group(1)), int(m.group(2)), params)
        path = os.path.join(tmp, "events")
        for _ in range(20):
            with open(path, "w") as f:
                f.write("\n".join(events) + "\n")
            r = subprocess.run([host, "editor", plugin, "--png", png, "--events", path] + extra,
                               capture_output=True, text=True, timeout=500)
            # A set of a parameter the variant lacks or refuses is the script's fault: drop it.
            refused = re.search(r"events line (\d+): (parameter|variant)", r.stderr)
            if r.returncode == 1 and refused and events[int(refused.group(1)) - 1].startswith("set"):
                events[int(refused.group(1)) - 1] = "# refused: " + events[int(refused.group(1)) - 1]
                continue
            break
        found = problems(r.stdout, r.stderr, params)
        if r.returncode != 0:
            found.insert(0, "vexahost ended with %d: %s" % (r.returncode, r.stderr.strip()[-3000:]))
        if found:
            print("FAIL (seed %d):\n  " % seed + "\n  ".join(found))
            print("script:\n" + "\n".join(events))
            return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
