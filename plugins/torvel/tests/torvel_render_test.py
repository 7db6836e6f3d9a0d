#!/usr/bin/env python3
"""The limiter through vexahost, as a user meets it: its parameter list with value texts, a
drum loop compressed (crest factor by sox stats), and bypass bit for bit."""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

HOST, LIB = sys.argv[1], sys.argv[2]
PLUGIN = os.path.join(LIB, "QuenbyTorvel.so")
RATE = 48000
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(*args):
    return subprocess.run([HOST, *args], capture_output=True, text=True)


def drum_loop(seconds=8.0, seed=1):
    """Kick on the beat, snare on the off-beat, hats in sixteenths; two quiet bars, a loud one
    and a medium one, as a drummer plays them."""
    rng = np.random.default_rng(seed)
    n = int(RATE * seconds)
    x = np.zeros(n)
    beat = RATE // 2

    def velocity(k):
        return [0.2, 0.2, 1.0, 0.5][(k // (beat * 4)) % 4]

    def add(at, sig):
        m = min(n - at, len(sig))
        if m > 0:
            x[at:at + m] += sig[:m]

    for k in range(0, n, beat):
        t = np.arange(RATE // 4) / RATE
        add(k, velocity(k) * 0.9 * np.sin(2 * np.pi * (50 + 80 * np.exp(-t * 30)) * t)
            * np.exp(-t * 12))
        t = np.arange(RATE // 6) / RATE
        add(k + beat // 2, velocity(k) * 0.5 * rng.uniform(-1, 1, len(t)) * np.exp(-t * 25))
    for k in range(0, n, beat // 4):
        t = np.arange(RATE // 40) / RATE
        add(k, velocity(k) * 0.15 * rng.uniform(-1, 1, len(t)) * np.exp(-t * 200))
    return (0.8 * x / np.max(np.abs(x))).astype(np.float32)


def crest(path):
    stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
    m = re.search(r"Crest factor\s+([0-9.]+)", stats)
    return float(m.group(1)) if m else None


def render(tmp, name, signal, *options, variant=None):
    src = os.path.join(tmp, name + "-in.wav")
    dst = os.path.join(tmp, name + "-out.wav")
    wavfile.write(src, RATE, signal)
    args = ["render", PLUGIN, "--in", src, "--out", dst, *options]
    if variant is not None:
        args += ["--variant", str(variant)]
    r = run(*args)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        return None, src, dst
    return wavfile.read(dst)[1], src, dst


# Presets and settings folders of the plug-in stay in a scratch folder.
scratch = tempfile.TemporaryDirectory()
for var in ("VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"):
    os.environ[var] = os.path.join(scratch.name, var)

# The parameters as the host lists them, each with its text at its default.
listing = run("list", PLUGIN)
check(listing.returncode == 0, "vexahost list runs")
rows = {}
for line in listing.stdout.splitlines():
    m = re.match(r"\s+(\d+)\s+(.*?)\s+range .*at default \"(.*)\"", line)
    if m:
        rows[int(m.group(1))] = (m.group(2), m.group(3))
check(sorted(rows) == [0, 1, 2, 3, 4, 5, 32766], "listed parameters %s" % sorted(rows))
expected = {0: ("Input Gain", "-24.0 dB"), 1: ("Output Gain", "-24.0 dB"), 2: ("Attack", "4.0"),
            3: ("Release", ""), 4: ("Compression Ratio", "4"), 5: ("Meter", "Gain Reduction"),
            32766: ("Bypass", "Enabled")}
for pid, want in expected.items():
    check(rows.get(pid) == want, "parameter %d listed as %s, want %s" % (pid, rows.get(pid), want))
check("QY Torvel" in listing.stdout and "Dynamics" in listing.stdout, "name and category listed")

with tempfile.TemporaryDirectory() as tmp:
    loop = drum_loop()
    # Input Gain 9 with the fastest attack: the loud bar is held down, the loop's crest factor
    # falls. Output Gain 3 keeps the result below full scale, so sox reads it unclipped.
    out, src, dst = render(tmp, "drums", loop, "--set", "0=9", "--set", "2=7", "--set", "1=3")
    check(out is not None, "the drum loop renders")
    if out is not None:
        check(out.shape == loop.shape and np.all(np.isfinite(out)), "finite, same length")
        check(np.max(np.abs(out)) < 1.0, "below full scale (peak %g)" % np.max(np.abs(out)))
        before, after = crest(src), crest(dst)
        check(before is not None and after is not None and after < 0.8 * before,
              "crest factor %s after, %s before" % (after, before))
        # The loud bar comes out much nearer the quiet ones than it went in.
        bar = 4 * RATE // 2

        def rms(x, b):
            return np.sqrt(np.mean(x[b * bar:(b + 1) * bar] ** 2))
        check(rms(out, 2) / rms(out, 1) < 0.5 * rms(loop, 2) / rms(loop, 1),
              "loud bar against quiet bar: %g in, %g out"
              % (rms(loop, 2) / rms(loop, 1), rms(out, 2) / rms(out, 1)))

    # Bypass: the input, bit for bit, in mono and in stereo, with the circuit driven hard.
    stereo = np.stack([loop, 0.5 * drum_loop(seed=2)], axis=1)
    for variant, signal in [(0, loop), (1, stereo)]:
        out, _, _ = render(tmp, "bypass%d" % variant, signal, "--set", "32766=1", "--set", "0=9",
                           variant=variant)
        check(out is not None and np.array_equal(out, signal), "variant %d: bypass" % variant)

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
