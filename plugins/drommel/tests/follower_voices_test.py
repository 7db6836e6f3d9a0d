#!/usr/bin/env python3
"""The octave and square voices and the mix through vexahost, sample by sample, against an
independent model: scipy's Butterworth sections for the input stage, the octave band-pass, the
square's band limiter and the open ladder (four bilinear one-poles under feedback), and the
level, half-wave and hold followers written out from their definition.

    follower_voices_test.py VEXAHOST PLUGIN.so bass|guitar
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal
from scipy.io import wavfile

HOST, PLUGIN, INSTRUMENT = sys.argv[1:4]
# Hold floor, octave high-pass (Hz), dead zone compared in double.
TUNING = {"bass": (0.005, 430.0, False), "guitar": (0.01, 800.0, True)}[INSTRUMENT]
F32 = np.float32
failures = []


def one_pole(f, rate):
    """The pole of y = (1 - a)·x + a·y[-1] with its half-power point at f, in single precision."""
    c = F32(np.cos(F32(2.0 * np.pi * f / rate)))
    root = F32(np.sqrt(F32((c - F32(1)) * (c - F32(3)))))
    a = F32(F32(2) - c + root)
    return float(a if a <= 1 else F32(F32(2) - c - root))


def model(x, rate, gains):
    floor, octave_hp, double_zone = TUNING
    b, a = signal.butter(2, 700.0, fs=rate)
    xs = signal.lfilter(b, a, x).astype(F32).astype(float)
    b, a = signal.butter(1, 700.0, fs=rate)
    xs = signal.lfilter(b, a, xs).astype(F32).astype(float)

    c10, c20 = one_pole(10.0, rate), one_pole(20.0, rate)
    level = np.zeros(len(xs))
    hold_up, hold_down = np.zeros(len(xs)), np.zeros(len(xs))
    lv = peak_up = held_up = peak_down = held_down = 0.0
    for i, v in enumerate(xs):
        up, down = max(v, 0.0), min(v, 0.0)
        if up >= peak_up:
            peak_up, held_up = up, max(held_up, up)
        else:
            peak_up = float(F32(peak_up * c10))
        if peak_up < floor and held_up > 0.0001:
            held_up = float(F32(held_up * c20))
        if down <= peak_down:
            peak_down, held_down = down, min(held_down, down)
        else:
            peak_down = float(F32(peak_down * c10))
        if peak_down > -floor and held_down < -0.0001:
            held_down = float(F32(held_down * c20))
        lv = float(F32((1.0 - c20) * abs(v) + c20 * lv))
        level[i], hold_up[i], hold_down[i] = lv, held_up, held_down

    b, a = signal.butter(2, octave_hp, "high", fs=rate)
    octave = signal.lfilter(b, a, np.abs(xs))
    b, a = signal.butter(2, 8000.0, fs=rate)
    octave = 4.0 * signal.lfilter(b, a, octave)

    zone = 0.35 * level if double_zone else (F32(0.35) * level.astype(F32)).astype(float)
    square = np.where(xs > zone, hold_up, np.where(xs < -zone, hold_down, 0.0))
    b, a = signal.butter(2, 10.0, "high", fs=rate)
    square = signal.lfilter(b, a, square)
    b, a = signal.butter(2, 15000.0, fs=rate)
    square = 0.5 * signal.lfilter(b, a, square)

    mix = gains["dry"] * x + gains["octave"] * octave + gains["square"] * square
    # The ladder at 20000 Hz with feedback k = -3.5 × 0.5: G^4 / (1 - k·G^4).
    t = np.tan(np.pi * 20000.0 / rate)
    g_b, g_a = np.array([t, t]) / (1 + t), np.array([1.0, (t - 1) / (1 + t)])
    b4, a4 = np.array([1.0]), np.array([1.0])
    for _ in range(4):
        b4, a4 = np.convolve(b4, g_b), np.convolve(a4, g_a)
    return signal.lfilter(b4, a4 + 1.75 * b4, mix)


def render(x, rate, settings, tmp):
    src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.wav")
    wavfile.write(src, rate, x.astype(F32))
    args = [HOST, "render", PLUGIN, "--in", src, "--out", dst]
    for pid, value in settings.items():
        args += ["--set", "%d=%r" % (pid, value)]
    out = subprocess.run(args, capture_output=True, text=True)
    if out.returncode != 0:
        failures.append("render at %d Hz: %s" % (rate, out.stderr))
        return None
    return wavfile.read(dst)[1].astype(float)


with tempfile.TemporaryDirectory() as tmp:
    gains = {"dry": 0.3, "octave": 0.6, "square": 0.8}
    top = np.log2(10000.0) + 1.0  # 20000 Hz: start and end, so that a trigger keeps it there
    for rate in (44100, 96000):
        t = np.arange(int(0.4 * rate)) / rate
        envelope = np.minimum(1.0, t / 0.01) * np.where(t < 0.25, 1.0, np.exp(-(t - 0.25) / 0.02))
        # A bass note with some second harmonic, its onset and its decay.
        note = 0.5 * np.sin(2 * np.pi * 110.0 * t + 0.3) + 0.1 * np.sin(2 * np.pi * 220.0 * t)
        x = (envelope * note).astype(F32).astype(float)
        # Resonance 0.5 is the ladder's starting feedback, so nothing glides.
        settings = {0: 0.5, 1: 0.0, 2: gains["dry"], 3: gains["octave"], 4: gains["square"],
                    5: top, 6: top, 8: 0.5, 9: 0.5}
        y = render(x, rate, settings, tmp)
        if y is None:
            continue
        want = model(x, rate, gains)
        error = np.max(np.abs(y - want))
        if not error < 2e-5 * np.max(np.abs(want)):
            worst = int(np.argmax(np.abs(y - want)))
            failures.append("%d Hz: largest difference %.3g at frame %d (output %.4g, model %.4g)"
                            % (rate, error, worst, y[worst], want[worst]))

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
