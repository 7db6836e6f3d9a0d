#!/usr/bin/env python3
"""A synth follower through vexahost, as a user meets it: what the host lists, a phrase played
through both variants, bypass, and each voice alone at its pitch (aubiopitch).

    follower_host_test.py VEXAHOST PLUGIN.so NAME CODE DRY_NAME LOWEST_SWEEP_HZ NOTE_HZ
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

HOST, PLUGIN, NAME, CODE, DRY, LOWEST, NOTE = sys.argv[1:8]
LOWEST, NOTE = float(LOWEST), float(NOTE)
RATE = 48000
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args):
    return subprocess.run([HOST, *args], capture_output=True, text=True)


def listing():
    out = run("list", PLUGIN)
    check(out.returncode == 0, "list exits 0: " + out.stderr)
    text = out.stdout
    check(text.count("class ") == 1 and ("class 0: %s\n" % NAME) in text, "one class, " + NAME)
    check("product '%s'" % CODE in text and "maker 'Vexa'" in text, "codes Vexa/" + CODE)
    check("category: Guitar" in text, "category Guitar")
    check("variants: 0 (1 in, 1 out) 1 (2 in, 2 out)\n" in text, "mono and stereo variants")
    check("bypass parameter: 32766" in text, "bypass 32766")
    rows = {}
    for line in text.splitlines():
        m = re.match(r"\s+(\d+)  (.*?)\s*range (\S+) \.\. (\S+), default (\S+), (.*?), "
                     r"at default \"(.*)\"$", line)
        if m:
            rows[int(m.group(1))] = m.groups()[1:]
    check(sorted(rows) == list(range(10)) + [32766],
          "ids 0 to 9 and 32766, never the indicator 11: %s" % sorted(rows))
    names = ["Trigger", "Sub Octave", DRY, "Octave", "Square Wave", "Start Freq", "End Freq",
             "Sweep Rate", "Resonance", "Master Volume"]
    for pid, name in enumerate(names):
        check(rows.get(pid, ("",))[0] == name, "%d is %s: %s" % (pid, name, rows.get(pid)))
    check(abs(2 ** float(rows.get(5, ("", "0"))[1]) - LOWEST) < 1e-3 * LOWEST,
          "Start Freq from %g Hz" % LOWEST)
    texts = {0: "50.0 %", 2: "100.0 %", 5: "0.0 %", 6: "100.0 %", 9: "0.0 dB", 32766: "Enabled"}
    for pid, text in texts.items():
        check(rows.get(pid, ("",) * 6)[5] == text, "%d reads %r at its default" % (pid, text))


def values_set_back(tmp):
    """Every value a preset load prints can be set again as printed: an end of a range held in
    single precision prints just outside the range as declared."""
    first, second = os.path.join(tmp, "first.vexapreset"), os.path.join(tmp, "second.vexapreset")
    values = {}
    for path, sets in [(first, []), (second, None)]:
        if sets is None:
            sets = [a for pid, v in values.items() for a in ("--set", "%d=%s" % (pid, v))]
        out = run("preset", "save", PLUGIN, path, *sets)
        check(out.returncode == 0, "printed values set back: " + out.stderr)
        out = run("preset", "load", PLUGIN, path)
        check(out.returncode == 0, "preset load: " + out.stderr)
        printed = {int(m.group(1)): m.group(2) for m in
                   re.finditer(r"^\s*(\d+)\s.*\s(\S+)\s+\"[^\"]*\"$", out.stdout, re.M)}
        check(len(printed) == 11, "eleven values printed: %s" % out.stdout)
        check(not values or printed == values, "the same values again: %s" % printed)
        values = printed


def render(tmp, name, signal, variant, *options):
    src = os.path.join(tmp, name + "-in.wav")
    dst = os.path.join(tmp, name + "-out.wav")
    wavfile.write(src, RATE, signal.astype(np.float32))
    out = run("render", PLUGIN, "--variant", str(variant), "--in", src, "--out", dst, *options)
    if out.returncode != 0:
        failures.append("%s: render failed: %s" % (name, out.stderr))
        return None, dst
    rate, y = wavfile.read(dst)
    check(rate == RATE, name + ": rate")
    return y, dst


def plucks(seconds_each, notes):
    """A phrase of plucked notes whose strength falls away, as played."""
    t = np.arange(int(RATE * seconds_each)) / RATE
    out = []
    for f in notes:
        tone = sum(np.sin(2 * np.pi * f * k * t + k) / k ** 1.5 for k in range(1, 6))
        out.append(0.4 * tone * np.exp(-t * 2.5))
    return np.concatenate(out)


def pitch(path, skip):
    out = subprocess.run(["aubiopitch", "-i", path, "-p", "yin", "-B", "4096", "-H", "512"],
                         capture_output=True, text=True).stdout
    frames = [line.split() for line in out.splitlines() if line.strip()]
    values = [float(f) for t, f in frames if float(t) > skip and float(f) > 0]
    return float(np.median(values)) if values else 0.0


listing()
with tempfile.TemporaryDirectory() as tmp:
    values_set_back(tmp)
    phrase = plucks(0.6, [NOTE, NOTE * 4 / 3, NOTE * 3 / 2, NOTE * 9 / 8])
    for variant, channels in [(0, 1), (1, 2)]:
        x = phrase if channels == 1 else np.stack([phrase, 0.7 * phrase], axis=1)
        voices = ["--set", "1=0.5", "--set", "3=0.5", "--set", "4=0.5", "--set", "8=0.8"]
        y, _ = render(tmp, "phrase%d" % variant, x, variant, *voices)
        if y is None:
            continue
        check(y.shape == x.shape, "variant %d: shape %s" % (variant, y.shape))
        check(np.all(np.isfinite(y)), "variant %d: finite" % variant)
        check(np.sqrt(np.mean(y ** 2)) > 0.02, "variant %d: sounds" % variant)
        # The voices add what the input lacks: the output is no scaled copy of it.
        residue = y - x * (np.sum(x * y) / np.sum(x * x))
        check(np.sqrt(np.mean(residue ** 2)) > 0.01, "variant %d: voices heard" % variant)
        y, _ = render(tmp, "bypass%d" % variant, x, variant, "--set", "32766=1", *voices)
        check(y is not None and np.array_equal(y, x.astype(np.float32)),
              "variant %d: bypass gives the input back" % variant)

    # Each voice alone, the filter open: the sub-octave at half the note, the octave at twice,
    # the square at the note. A plain tone: a second harmonic would keep the rectified octave's
    # period at the note's.
    t = np.arange(int(RATE * 2.0)) / RATE
    note = 0.3 * np.sin(2 * np.pi * NOTE * t)
    for pid, ratio in [(1, 0.5), (3, 2.0), (4, 1.0)]:
        y, dst = render(tmp, "voice%d" % pid, note, 0, "--set", "2=0", "--set", "%d=1" % pid,
                        "--set", "5=%r" % np.log2(20000.0), "--set", "8=0")
        if y is None:
            continue
        p = pitch(dst, 0.5)
        check(abs(p / (NOTE * ratio) - 1) < 0.02,
              "voice %d at %.2f Hz, expected %.2f" % (pid, p, NOTE * ratio))

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print("%s through vexahost: ok" % NAME)
