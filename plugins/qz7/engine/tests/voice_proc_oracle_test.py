#!/usr/bin/env python3
"""Notes of the voice processor inside the engine, checked with numpy and aubio.

usage: voice_proc_oracle_test.py PROBE

- numpy: the strongest bin of a Hann-windowed spectrum, refined by a parabola through its
  log-magnitude neighbours, lies within 0.5 Hz of the note's equal-tempered frequency
  (440 Hz at note 69): note 69, note 81 with key-follow off (note 60), note 57 raised 700 cents;
- aubiopitch (yin) reads the same frequencies within 1 Hz (median of the frames after 0.1 s);
- the band-limited sawtooth on note 45 has its first eight harmonics at whole multiples of
  110 Hz within 0.5 Hz, each within 1 dB of 1/k of the fundamental.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

from oracle_checks import aubio_pitch, check, exit_status

PROBE = sys.argv[1]
RATE = 48000


def note_hz(key):
    return 440.0 * 2.0 ** ((key - 69.0) / 12.0)


def peak(x, near=None):
    """Frequency and dB level of the strongest bin (near `near` Hz when given)."""
    w = np.hanning(len(x))
    mag = np.abs(np.fft.rfft(x * w))
    if near is not None:
        lo, hi = int((near - 20.0) * len(x) / RATE), int((near + 20.0) * len(x) / RATE)
        k = lo + int(np.argmax(mag[lo:hi]))
    else:
        k = int(np.argmax(mag[1:])) + 1
    a, b, c = np.log(mag[k - 1:k + 2])
    shift = 0.5 * (a - c) / (a - 2.0 * b + c)
    level = b - 0.25 * (a - c) * shift
    return (k + shift) * RATE / len(x), 20.0 * level / np.log(10.0)


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([PROBE, folder], check=True)
        for name, hz in (("a440", note_hz(69)), ("keyfollow_off", note_hz(60)),
                         ("fifth_up", note_hz(57) * 2.0 ** (700.0 / 1200.0))):
            x = np.fromfile(os.path.join(folder, name + ".f32"), dtype="<f4").astype(np.float64)
            check(np.max(np.abs(x)) > 0.1, f"{name}: audible")
            f, _ = peak(x[RATE // 10:])
            print(f"{name}: spectrum peak {f:.3f} Hz, expected {hz:.3f}")
            check(abs(f - hz) < 0.5, f"{name}: spectrum peak {f:.3f} Hz, expected {hz:.3f}")
            a = aubio_pitch(x, RATE, folder, name)
            print(f"{name}: aubiopitch {a:.3f} Hz")
            check(abs(a - hz) < 1.0, f"{name}: aubiopitch {a:.3f} Hz, expected {hz:.3f}")
        x = np.fromfile(os.path.join(folder, "saw110.f32"), dtype="<f4").astype(np.float64)
        x = x[RATE // 10:]
        f1, l1 = peak(x, 110.0)
        for k in range(1, 9):
            fk, lk = peak(x, 110.0 * k)
            expected = l1 - 20.0 * np.log10(k)
            print(f"saw harmonic {k}: {fk:.3f} Hz, {lk - l1:.2f} dB")
            check(abs(fk - 110.0 * k) < 0.5, f"saw harmonic {k} at {fk:.3f} Hz")
            check(abs(lk - expected) < 1.0, f"saw harmonic {k} at {lk - l1:.2f} dB")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
