#!/usr/bin/env python3
"""The stereo delay's feedback filter and crossed loop and the reverb's damping shelf, checked
with scipy and numpy.

usage: effect_oracle_test.py PROBE

- The wet output of an impulse (no delay, no feedback) is the feedback filter: its spectrum
  matches scipy.signal.freqz of the design written here (the low-/high-pass biquad from
  Q = 0.7071 + (4 - 0.7071) r, the band-pass and band-reject pairs (1 -+ A)^2 / 4 of the allpass
  A centred on w and 3.01 - 3 r octaves wide), resonance 0 to 1, every mode.
- Noise through the running delay (crossed feedback 0.6 through the filters, mix 0.3) matches
  a per-sample model in double precision whose filters are direct-form difference equations
  of the same designs; likewise while both delays, the feedback and the mix ramp linearly
  (reads between samples interpolated linearly, the ramp ending inside a block), and while
  the low- and high-pass filters' frequencies and resonance ramp: per chunk the coefficients
  walk linearly from where they stood to the design at the chunk's end values (transposed
  direct form II, b1 = +-2 b0, b2 = b0).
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
BLOCK = 512
TWO_PI = float(np.float32(6.28318530717958))


def angle(hz):
    return min(max(float(np.float32(TWO_PI * hz / RATE)), 0.001), 3.138451)


def design(mode, r, hz):
    return design_w(mode, r, angle(hz))


def design_w(mode, r, w):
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


def model(x, mode, r, hz_l, hz_r, params):
    """The loop per sample; params(t) gives delays, feedback and mix at sample t."""
    fl, fr = Filter(*design(mode, r, hz_l)), Filter(*design(mode, r, hz_r))
    n = len(x)
    lines = np.zeros((2, n))
    out = np.zeros((2, n))

    def read(line, t, h):
        k = int(np.ceil(h))
        g = k - h
        older = line[t - k] if t >= k else 0.0
        newer = line[t - k + 1] if t >= k - 1 else 0.0
        return (1 - g) * older + g * newer

    for t in range(n):
        d_l, d_r, f, m = params(t)
        lines[:, t] = x[t]
        e_l = fl(read(lines[0], t, d_l))
        e_r = fr(read(lines[1], t, d_r))
        lines[0, t] += f * e_r
        lines[1, t] += f * e_l
        wet, dry = 2 * m - m * m, 1 - m * m
        out[0, t] = e_l * wet + x[t] * dry
        out[1, t] = e_r * wet + x[t] * dry
    return out


def compare(what, ours, ref, x, dry):
    err = np.max(np.abs(ours - ref))
    echo = np.max(np.abs(ref[1] - x * dry))
    print(f"{what}: worst difference {err:.2e}, echo peak {echo:.2f}")
    check(echo > 0.1, f"{what}: no echo to compare")
    check(err < 1e-4, f"{what}: off by {err:.2e}")


def check_loops(folder):
    for line in open(os.path.join(folder, "loop.txt")):
        v = line.split()
        mode, r, hz_l, hz_r = int(v[0]), float(v[1]), float(v[2]), float(v[3])
        d_l, d_r, f, m = int(v[4]), int(v[5]), float(v[6]), float(v[7])
        x, ours_l, ours_r = np.split(np.fromfile(os.path.join(folder, v[8]), dtype="<f4"), 3)
        x = x.astype(np.float64)
        ref = model(x, mode, r, hz_l, hz_r, lambda t: (d_l, d_r, f, m))
        compare(f"loop mode {mode}", np.array([ours_l, ours_r]), ref, x, 1 - m * m)


def ramp_values(start, end, at, length, n):
    """Single-precision ramps as the effects step them: from `at` on, chunks end at block
    ends and where the ramp ends; each chunk starts from the value advanced by whole chunks
    (count x increment) and adds the increment after every sample; the ramp's end is its
    target exactly."""
    f32 = np.float32
    values = np.tile(start.astype(f32), (n, 1))
    inc = ((end.astype(f32) - start.astype(f32)) / f32(length)).astype(f32)
    value = start.astype(f32)
    t = at
    while t < at + length:
        chunk = min(BLOCK - t % BLOCK, at + length - t)
        v = value.copy()
        for i in range(chunk):
            values[t + i] = v
            v = (v + inc).astype(f32)
        value = (value + (f32(chunk) * inc).astype(f32)).astype(f32)
        t += chunk
    values[at + length:] = end.astype(f32)
    return values.astype(np.float64)


def check_ramps(folder):
    for line in open(os.path.join(folder, "ramp.txt")):
        v = line.split()
        mode, r, hz_l, hz_r = int(v[0]), float(v[1]), float(v[2]), float(v[3])
        start = np.array([float(a) for a in v[4:8]])
        at, length = int(v[8]), int(v[9])
        end = np.array([float(a) for a in v[10:14]])
        x, ours_l, ours_r = np.split(np.fromfile(os.path.join(folder, v[14]), dtype="<f4"), 3)
        x = x.astype(np.float64)

        params = ramp_values(start, end, at, length, len(x))
        ref = model(x, mode, r, hz_l, hz_r, lambda t: params[t])
        compare(f"ramping mode {mode}", np.array([ours_l, ours_r]), ref, x, 1 - end[3] ** 2)


def check_sweeps(folder):
    for line in open(os.path.join(folder, "sweep.txt")):
        v = line.split()
        mode, r0 = int(v[0]), float(v[1])
        hz0 = [float(v[2]), float(v[3])]
        d_l, d_r, f, m = int(v[4]), int(v[5]), float(v[6]), float(v[7])
        at, length, r1 = int(v[8]), int(v[9]), float(v[10])
        hz1 = [float(v[11]), float(v[12])]
        x, ours_l, ours_r = np.split(np.fromfile(os.path.join(folder, v[13]), dtype="<f4"), 3)
        x = x.astype(np.float64)
        n = len(x)
        # Ramp values: left angle, right angle, resonance.
        start = np.array([angle(hz0[0]), angle(hz0[1]), r0])
        end = np.array([angle(hz1[0]), angle(hz1[1]), r1])
        values = ramp_values(start, end, at, length, n + 1)

        def coefficients(t, ch):
            b, a = design_w(mode, values[t, 2], values[t, ch])
            return np.array([b[0], a[1], a[2]])

        # Per sample b0, a1, a2 of each channel.
        coef = np.zeros((2, n, 3))
        for ch in range(2):
            held = coefficients(0, ch).astype(np.float32).astype(np.float64)
            t = 0
            while t < n:
                moving = at <= t < at + length
                chunk = min(BLOCK - t % BLOCK, at + length - t) if moving else 1
                if not moving:
                    coef[ch, t] = held
                    t += 1
                    continue
                # Single precision, the step added after every sample.
                target = coefficients(t + chunk, ch).astype(np.float32)
                step = ((target - held.astype(np.float32)) / np.float32(chunk)).astype(np.float32)
                c = held.astype(np.float32)
                for i in range(chunk):
                    coef[ch, t + i] = c
                    c = (c + step).astype(np.float32)
                held = target.astype(np.float64)
                t += chunk
        sign = 2.0 if mode == 0 else -2.0
        lines = np.zeros((2, n))
        states = np.zeros((2, 2))
        out = np.zeros((2, n))
        wet, dry = 2 * m - m * m, 1 - m * m
        for t in range(n):
            lines[:, t] = x[t]
            e = np.zeros(2)
            for ch, d in ((0, d_l), (1, d_r)):
                b0, a1, a2 = coef[ch, t]
                u = lines[ch, t - d] if t >= d else 0.0
                y = b0 * u + states[ch, 0]
                states[ch, 0] = sign * b0 * u - a1 * y + states[ch, 1]
                states[ch, 1] = b0 * u - a2 * y
                e[ch] = y
            lines[0, t] += f * e[1]
            lines[1, t] += f * e[0]
            out[:, t] = e * wet + x[t] * dry
        err = np.max(np.abs(np.array([ours_l, ours_r]) - out))
        swept = np.max(np.abs(coef[0, at + length] - coef[0, at]))
        print(f"sweep mode {mode}: worst difference {err:.2e}, coefficients moved {swept:.2f}")
        check(swept > 0.1, f"sweep mode {mode}: the coefficients did not move")
        check(err < 1e-4, f"sweep mode {mode}: off by {err:.2e}")


def check_shelf(folder):
    """The reverb's damping: unity at DC, -6 dB at the top, the corner where it is set."""
    for line in open(os.path.join(folder, "shelf.txt")):
        hz, name = line.split()
        hz = float(hz)
        h = np.fromfile(os.path.join(folder, name), dtype="<f4").astype(np.float64)
        w = angle(hz)
        m = np.sqrt(2) * np.tan((np.pi - w) / 2)
        k = (1 - m) / (1 + m)
        # 0.75 + 0.25 * allpass (k + z^-1) / (1 + k z^-1)
        b, a = [0.75 + 0.25 * k, 0.75 * k + 0.25], [1.0, k]
        freqs = np.array([0.0, w, np.pi])
        _, want = signal.freqz(b, a, worN=freqs)
        _, ours = signal.freqz(h, [1.0], worN=freqs)
        db = 20 * np.log10(np.abs(ours))
        print(f"shelf {hz:.0f} Hz: DC {db[0]:.3f} dB, cut {db[1]:.3f} dB, top {db[2]:.3f} dB")
        check(abs(db[0]) < 0.01, f"shelf {hz}: DC at {db[0]:.3f} dB")
        check(abs(db[2] + 6.0206) < 0.01, f"shelf {hz}: top at {db[2]:.3f} dB")
        check(abs(db[1] + 3.0103) < 0.01, f"shelf {hz}: {db[1]:.3f} dB at the cut")
        err = np.max(np.abs(ours - want))
        check(err < 1e-5, f"shelf {hz}: off the design by {err:.2e}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([PROBE, folder], check=True)
        check_responses(folder)
        check_loops(folder)
        check_ramps(folder)
        check_sweeps(folder)
        check_shelf(folder)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
