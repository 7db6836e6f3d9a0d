#!/usr/bin/env python3
"""The stereo delay's feedback filter and crossed loop, checked with scipy and numpy.

usage: effect_oracle_test.py PROBE

- The wet output of an impulse (no delay, no feedback) is the feedback filter: its spectrum
  matches scipy.signal.freqz of the design written here (the low-/high-pass biquad from
  Q = 0.7071 + (4 - 0.7071) r, the band-pass and band-reject pairs (1 -+ A)^2 / 4 of the allpass
  A centred on w and 3.01 - 3 r octaves wide), resonance 0 to 1, every mode.
- Noise through the running delay (crossed feedback 0.6 through the filters, mix 0.3) matches
  a per-sample model in double precision whose filters are direct-form difference equations
  of the same designs.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

from oracle_checks import check, exit_status

PROBE = sys.argv[1]
RATE = 48000.0
TWO_PI = float(np.float32(6.28318530717958))


def design(mode, r, hz):
    w = float(np.float32(TWO_PI * hz / RATE))
    w = min(max(w, 0.001), 3.138451)
    if mode in (0, 3):
        q = 0.70710678118655 + (4 - 0.70710678118655) * r
        alpha = np.sin(w) / (2 * q)
        c = np.cos(w)
        if mode == 0:
            b = np.array([(1 - c) / 2, 1 - c, (1 - c) / 2])
        else:
            b = np.array([(1 + c) / 2, -(1 + c), (1 + c) / 2])
        return b / (1 + alpha), np.array([1, -2 * c / (1 + alpha), (1 - alpha) / (1 + alpha)])
    octaves = 3.01 - 3 * r
    edges = (2 ** (octaves / 2) - 2 ** (-octaves / 2)) * w
    edges = min(edges, np.pi - w)
    t = np.tan(edges / 2)
    k1, k2 = -np.cos(w), (1 - t) / (1 + t)
    num = np.array([k2, k1 * (1 + k2), 1.0])
    den = np.array([1.0, k1 * (1 + k2), k2])
    d = -1.0 if mode == 1 else 1.0
    half = den + d * num
    return np.convolve(half, half) / 4, np.convolve(den, den)


def check_responses(folder):
    worst = 0.0
    for line in open(os.path.join(folder, "response.txt")):
        mode, r, hz, name = line.split()
        mode, r, hz = int(mode), float(r), float(hz)
        h = np.fromfile(os.path.join(folder, name), dtype="<f4").astype(np.float64)
        ours = np.fft.rfft(h)
        freqs = np.fft.rfftfreq(len(h), 1 / RATE)
        b, a = design(mode, r, hz)
        _, ref = signal.freqz(b, a, worN=freqs, fs=RATE)
        err = np.max(np.abs(ours - ref))
        worst = max(worst, err)
        check(err < 2e-3, f"mode {mode} resonance {r} at {hz} Hz: response off by {err:.2e}")
        # The tail has died out within the window: the comparison is of the whole response.
        check(np.max(np.abs(h[-256:])) < 1e-6, f"mode {mode} resonance {r} at {hz} Hz: long tail")
    print(f"feedback filter responses: worst complex difference {worst:.2e}")


class Filter:
    """A direct-form I difference equation."""

    def __init__(self, b, a):
        self.b, self.a = b / a[0], a / a[0]
        self.x = np.zeros(len(b))
        self.y = np.zeros(len(a))

    def __call__(self, v):
        self.x = np.roll(self.x, 1)
        self.x[0] = v
        y = self.b @ self.x - self.a[1:] @ self.y[: len(self.a) - 1]
        self.y = np.roll(self.y, 1)
        self.y[0] = y
        return y


def check_loops(folder):
    for line in open(os.path.join(folder, "loop.txt")):
        v = line.split()
        mode, r, hz_l, hz_r = int(v[0]), float(v[1]), float(v[2]), float(v[3])
        d_l, d_r, f, m = int(v[4]), int(v[5]), float(v[6]), float(v[7])
        data = np.fromfile(os.path.join(folder, v[8]), dtype="<f4").astype(np.float64)
        x, ours_l, ours_r = np.split(data, 3)
        fl, fr = Filter(*design(mode, r, hz_l)), Filter(*design(mode, r, hz_r))
        n = len(x)
        line_l, line_r = np.zeros(n), np.zeros(n)
        out_l, out_r = np.zeros(n), np.zeros(n)
        wet, dry = 2 * m - m * m, 1 - m * m
        for t in range(n):
            line_l[t] = x[t]
            line_r[t] = x[t]
            e_l = fl(line_l[t - d_l] if t >= d_l else 0.0)
            e_r = fr(line_r[t - d_r] if t >= d_r else 0.0)
            line_l[t] += f * e_r
            line_r[t] += f * e_l
            out_l[t] = e_l * wet + x[t] * dry
            out_r[t] = e_r * wet + x[t] * dry
        err = max(np.max(np.abs(ours_l - out_l)), np.max(np.abs(ours_r - out_r)))
        echo = np.max(np.abs(out_r - x * dry))
        print(f"loop mode {mode}: worst difference {err:.2e}, echo peak {echo:.2f}")
        check(echo > 0.1, f"loop mode {mode}: no echo to compare")
        check(err < 1e-4, f"loop mode {mode}: off by {err:.2e}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([PROBE, folder], check=True)
        check_responses(folder)
        check_loops(folder)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
