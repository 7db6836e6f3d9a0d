#!/usr/bin/env python3
"""The voice's envelope follower and pattern gate, checked with scipy and aubio.

usage: voice_oracle_test.py PROBE

- the follower's smoothed input and its three stages on a step up and down equal
  scipy.signal.lfilter of one-pole sections whose coefficients are computed here from the rate
  and the times (attack stages while the input rises, release stages after it falls), within
  the rounding of a single-precision recursion (gain 1 / (1 - k) on each step's rounding);
- aubioonset finds the onsets of white noise through the gate at 120 bpm and 48 kHz one
  quarter note (24000 samples) apart, within one hop of 256 samples.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal
from scipy.io import wavfile

from oracle_checks import check, exit_status

PROBE = sys.argv[1]
RATE = 48000.0


def floats(path):
    return np.fromfile(path, dtype="<f4").astype(np.float64)


def one_pole(tau_samples):
    k = np.exp(-1.0 / tau_samples)
    return [1.0 - k], [1.0, -k], k


def check_follower(folder):
    data = floats(os.path.join(folder, "follower.f32")).reshape(5, -1)
    x, stages = data[0], data[1:]
    b, a, _ = one_pole(RATE * 0.001)
    s = signal.lfilter(b, a, x)
    err = np.max(np.abs(stages[0] - s))
    check(err < 1e-5, f"smoothed input within {err:.2e} of lfilter")
    fall = 48000
    attack = one_pole(10 * RATE / 3000)
    release = one_pole(100 * RATE / 3000)
    ref = []
    prev = s[:fall]
    for _ in range(3):
        prev = signal.lfilter(attack[0], attack[1], prev)
        ref.append(prev)
    for i in range(3):
        err = np.max(np.abs(stages[i + 1][:fall] - ref[i]))
        check(err < 1e-4, f"attack stage {i + 1} within {err:.2e} of lfilter")
        print(f"attack stage {i + 1}: largest difference {err:.2e}")
    prev = s[fall:]
    for i in range(3):
        zi = [release[2] * ref[i][-1]]
        prev, _ = signal.lfilter(release[0], release[1], prev, zi=zi)
        err = np.max(np.abs(stages[i + 1][fall:] - prev))
        check(err < 1e-4, f"release stage {i + 1} within {err:.2e} of lfilter")
        print(f"release stage {i + 1}: largest difference {err:.2e}")
    out = stages[2]
    rise = np.diff(out[100:fall])
    check(np.all(rise >= 0.0), "the output rises monotonically")
    # The cascade is slower than one stage: 95 % later than the first stage reaches it.
    t1 = np.argmax(stages[1] >= 0.95)
    t3 = np.argmax(out >= 0.95)
    check(t3 > t1, f"output reaches 95 % after the first stage ({t3} > {t1})")


def check_gate(folder):
    x = floats(os.path.join(folder, "gate.f32")).astype(np.float32)
    wav = os.path.join(folder, "gate.wav")
    wavfile.write(wav, int(RATE), x)
    out = subprocess.run(["aubioonset", "-i", wav, "-r", str(int(RATE)), "-B", "512", "-H", "256",
                          "-M", "0.2"], check=True, capture_output=True, text=True).stdout
    onsets = np.array([float(v) for v in out.split()]) * RATE
    # aubio reports the file's first onset at 0 (its delay taken off, clamped); the gaps
    # between the others are the steps.
    gaps = np.diff(onsets[1:])
    print(f"{len(onsets)} onsets, gaps {gaps.min():.0f} .. {gaps.max():.0f} samples")
    check(len(onsets) == 20 and onsets[0] < 24000.0, f"one onset per step: {onsets}")
    check(np.all(np.abs(gaps - 24000.0) <= 256.0), f"onset gaps {gaps}")


def main():
    with tempfile.TemporaryDirectory(prefix="qz7voice") as d:
        subprocess.run([PROBE, d], check=True)
        check_follower(d)
        check_gate(d)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
