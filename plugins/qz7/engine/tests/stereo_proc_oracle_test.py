#!/usr/bin/env python3
"""The synthesizer's sound through the engine glue, checked with aubio and scipy.

usage: stereo_proc_oracle_test.py PROBE

- a second of MIDI note 69 with oscillator 1 alone reads 440 Hz within 1 Hz in aubiopitch
  (yin, median of the frames after 0.1 s) on both outputs;
- the filter sections that the sound glue reports for the editor's response graph, at a sample
  rate of 2 with the cutoff 2^((pitch - 13200) / 1200) of the Nyquist frequency, have the
  magnitude response of scipy.signal.butter at resonance 0 (low- and high-pass, orders 1 to 4)
  within 0.01 dB wherever butter's is above -60 dB.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

from oracle_checks import aubio_pitch, check, exit_status

PROBE = sys.argv[1]
RATE = 48000


def check_note(folder):
    for side in ("left", "right"):
        x = np.fromfile(os.path.join(folder, f"note69_{side}.f32"), dtype="<f4")
        x = x.astype(np.float64)[:RATE]
        check(np.max(np.abs(x)) > 0.05, f"note 69 {side}: audible")
        hz = aubio_pitch(x, RATE, folder, "note69_" + side)
        print(f"note 69 {side}: aubiopitch {hz:.3f} Hz")
        check(abs(hz - 440.0) < 1.0, f"note 69 {side}: aubiopitch {hz:.3f} Hz, expected 440")


def check_filters(folder):
    freqs = np.linspace(0.001, 0.999, 2000)  # fractions of the Nyquist frequency
    for line in open(os.path.join(folder, "filters.txt")):
        v = line.split()
        mode, order, pitch = int(v[0]), int(v[1]), float(v[2])
        sections = np.array([float(x) for x in v[4:]]).reshape(-1, 5)
        check(len(sections) == (order + 1) // 2, f"order {order}: {len(sections)} sections")
        sos = np.array([[b0, b1, b2, 1.0, a1, a2] for b0, b1, b2, a1, a2 in sections])
        cutoff = 2.0 ** ((pitch - 13200.0) / 1200.0)
        kind = "low" if mode == 0 else "high"
        _, ours = signal.sosfreqz(sos, worN=freqs, fs=2.0)
        _, ref = signal.sosfreqz(signal.butter(order, cutoff, btype=kind, output="sos"),
                                 worN=freqs, fs=2.0)
        ref_db = 20 * np.log10(np.abs(ref))
        live = ref_db > -60.0
        err = np.max(np.abs(20 * np.log10(np.abs(ours[live])) - ref_db[live]))
        what = f"{kind}-pass order {order} at {cutoff:.5f} of Nyquist: {err:.5f} dB from butter"
        print(what)
        check(err <= 0.01, what)


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([PROBE, folder], check=True)
        check_note(folder)
        check_filters(folder)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
