#!/usr/bin/env python3
"""The Ovrane plug-in through vexahost, as a user renders it: every variant, the sub-octave's
pitch (aubiopitch), bypass, and the host's tempo and transport reaching the pattern."""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

HOST, LIB = sys.argv[1], sys.argv[2]
PLUGIN = os.path.join(LIB, "Ovrane.so")
RATE = 48000
results = {"passed": 0, "failed": 0}


def check(ok, what):
    results["passed" if ok else "failed"] += 1
    if not ok:
        print("FAIL:", what)


def render(tmp, name, signal, variant, *options):
    src = os.path.join(tmp, name + "-in.wav")
    dst = os.path.join(tmp, name + "-out.wav")
    wavfile.write(src, RATE, signal.astype(np.float32))
    run = subprocess.run([HOST, "render", PLUGIN, "--variant", str(variant), "--in", src,
                          "--out", dst, *options], capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        return None, dst
    rate, out = wavfile.read(dst)
    assert rate == RATE
    return out, dst


def settings(pairs):
    out = []
    for key, value in pairs.items():
        out += ["--set", "%d=%g" % (key, value)]
    return out


def bass(seconds, channels):
    t = np.arange(int(RATE * seconds)) / RATE
    x = 0.5 * np.sin(2 * np.pi * 110 * t) + 0.15 * np.sin(2 * np.pi * 220 * t + 0.3)
    return x if channels == 1 else np.stack([x, 0.8 * x], axis=1)


def step_starts(envelope):
    """Frames where the pattern's attack turns up from the floor."""
    starts = [0]
    for i in range(2, len(envelope)):
        if envelope[i] > envelope[i - 1] and envelope[i - 1] <= envelope[i - 2] \
                and envelope[i - 1] < 0.005:
            starts.append(i)
    return starts


with tempfile.TemporaryDirectory() as tmp:
    # Each variant: finite audio of the input's length and channel count.
    for variant, channels_in, channels_out in [(0, 1, 1), (1, 1, 2), (2, 2, 2)]:
        x = bass(2.0, channels_in)
        out, _ = render(tmp, "tone%d" % variant, x, variant)
        check(out is not None, "variant %d renders" % variant)
        if out is None:
            continue
        shape = (len(x),) if channels_out == 1 else (len(x), channels_out)
        check(out.shape == shape, "variant %d: shape %s, expected %s" % (variant, out.shape, shape))
        check(np.all(np.isfinite(out)), "variant %d: finite" % variant)
        check(np.sqrt(np.mean(out ** 2)) > 0.05, "variant %d: not silent" % variant)

        # Bypass gives the input back bit for bit (the single input on both sides).
        out, _ = render(tmp, "bypass%d" % variant, x, variant, "--set", "32766=1")
        expected = x.astype(np.float32)
        if channels_out == 2 and channels_in == 1:
            expected = np.stack([expected, expected], axis=1)
        check(out is not None and np.array_equal(out, expected), "variant %d: bypass" % variant)

    # Only the sub-octave heard: its pitch is 55 Hz.
    out, dst = render(tmp, "sub", bass(3.0, 1), 0, *settings({2: 0, 82: 4}))
    pitch = subprocess.run(["aubiopitch", "-i", dst, "-p", "yin", "-B", "4096", "-H", "512"],
                           capture_output=True, text=True)
    frames = [line.split() for line in pitch.stdout.splitlines() if line.strip()]
    values = [float(f) for t, f in frames if float(t) > 0.3]
    median = float(np.median(values)) if values else 0.0
    check(abs(median - 55.0) < 1.5, "sub-octave pitch %.2f Hz, expected 55" % median)

    # The pattern at the host's tempo: the input (a constant) through the amplifier whose gain
    # is the pattern, sixteenth notes, every step on.
    pattern = {9: 0, 54: 6, 63: 1, 83: 3, 27: 2, 28: 25, 29: 25}
    pattern.update({30 + k: 1 for k in range(16)})
    constant = np.full(int(RATE * 1.5), 0.5)
    for tempo, step in [(120, 6000), (60, 12000), (90, 8000)]:
        out, _ = render(tmp, "pattern%d" % tempo, constant, 0, "--tempo", str(tempo),
                        *settings(pattern))
        starts = step_starts(out) if out is not None else []
        expected = list(range(0, len(constant) - 10, step))
        check(starts == expected, "%d BPM: steps at %s, expected every %d" %
              (tempo, starts[:6], step))
    # A stopped transport holds the song position; when it starts (in the block holding
    # 0.5 s) the pattern locks to it again: back to the first step.
    out, _ = render(tmp, "transport", constant, 0, "--transport", "stop,play@0.5",
                    *settings(pattern))
    starts = step_starts(out) if out is not None else []
    relock = (RATE // 2) // 512 * 512
    # (the first attack frame is found one late when it follows a higher level)
    check(starts[:4] == [0, 6000, 12000, 18000] and len(starts) > 5 and
          starts[4] in (relock, relock + 1) and starts[5] == relock + 6000,
          "transport start: steps at %s" % starts[:6])

    # Tempo and transport that cannot be: a usage error, nothing written.
    src = os.path.join(tmp, "tone0-in.wav")
    for bad in (["--tempo", "0"], ["--tempo", "-120"], ["--tempo", "fast"],
                ["--transport", "play@2,stop@1"], ["--transport", "pause"],
                ["--transport", "stop@-1"]):
        dst = os.path.join(tmp, "bad.wav")
        run = subprocess.run([HOST, "render", PLUGIN, "--in", src, "--out", dst, *bad],
                             capture_output=True, text=True)
        check(run.returncode == 2 and not os.path.exists(dst) and "usage" in run.stderr,
              "%s: exit %d" % (" ".join(bad), run.returncode))

print("%d passed, %d failed" % (results["passed"], results["failed"]))
sys.exit(1 if results["failed"] else 0)
