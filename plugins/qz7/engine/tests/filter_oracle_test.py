#!/usr/bin/env python3
"""The voice filter, its sections and the noise sources, checked with scipy.

usage: filter_oracle_test.py PROBE

PROBE writes the coefficients and signals into a folder. Checked here:
- at resonance 0 the low- and high-pass cascades of orders 1 to 4 at 48 kHz have the magnitude
  response of scipy.signal.butter within 0.01 dB wherever butter's is above -60 dB, for
  cutoffs from 100 Hz up (lower cutoffs drift further: the coefficients are single precision;
  their error is printed);
- each section class's output is scipy.signal.lfilter of its transfer function, written here
  from its coefficients, within float rounding;
- every mode and order of the voice filter renders lfilter of the cascade of the sections it
  reports (band modes: the band section once per order);
- white noise is flat and pink noise falls 3 dB per octave (scipy.signal.welch).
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


def floats(path):
    return np.fromfile(path, dtype="<f4").astype(np.float64)


def voice_lines(folder):
    for line in open(os.path.join(folder, "voice.txt")):
        v = line.split()
        mode, order = int(v[0]), int(v[1])
        cutoff, resonance = float(v[2]), float(v[3])
        sections = np.array([float(x) for x in v[4:]]).reshape(-1, 5)
        yield mode, order, cutoff, resonance, sections


def as_sos(sections):
    return np.array([[b0, b1, b2, 1.0, a1, a2] for b0, b1, b2, a1, a2 in sections])


def check_butterworth(folder):
    freqs = np.geomspace(10.0, 23990.0, 4000)
    for mode, order, cutoff, resonance, sections in voice_lines(folder):
        if resonance != 0.0 or mode not in (0, 3):
            continue
        kind = "low" if mode == 0 else "high"
        _, ours = signal.sosfreqz(as_sos(sections), worN=freqs, fs=RATE)
        ref_sos = signal.butter(order, cutoff, btype=kind, fs=RATE, output="sos")
        _, ref = signal.sosfreqz(ref_sos, worN=freqs, fs=RATE)
        ref_db = 20 * np.log10(np.abs(ref))
        ours_db = 20 * np.log10(np.abs(ours))
        live = ref_db > -60.0
        err = np.max(np.abs(ours_db[live] - ref_db[live]))
        what = f"{kind}-pass order {order} at {cutoff:g} Hz: {err:.5f} dB from butter"
        if cutoff >= 100.0:
            check(err <= 0.01, what)
        print(what)


def transfer(name, c):
    if name == "sos":
        return c[0:3], [1.0, c[3], c[4]]
    if name == "fos":
        return c[0:2], [1.0, c[2]]
    if name in ("ladder", "lattice"):  # the second-order allpass of k1, k2
        k1, k2 = c
        return [k2, k1 * (1 + k2), 1.0], [1.0, k1 * (1 + k2), k2]
    if name == "shelf":  # c1·x + c2·(k + z^-1)/(1 + k·z^-1)
        k, c1, c2 = c
        return [c1 + c2 * k, c1 * k + c2], [1.0, k]
    raise ValueError(name)


def check_sections(folder):
    for line in open(os.path.join(folder, "sections.txt")):
        v = line.split()
        name, c = v[0], [float(x) for x in v[1:]]
        data = floats(os.path.join(folder, f"section_{name}.f32"))
        x, y = np.split(data, 2)
        b, a = transfer(name, c)
        ref = signal.lfilter(b, a, x)
        err = np.max(np.abs(y - ref)) / np.max(np.abs(ref))
        check(err < 2e-6, f"section {name}: {err:.2e} of its peak from lfilter")
        print(f"section {name}: within {err:.2e} of its peak of lfilter")


def check_renders(folder):
    for mode, order, cutoff, resonance, sections in voice_lines(folder):
        if resonance == 0.0:
            continue
        data = floats(os.path.join(folder, f"render_{mode}_{order}.f32"))
        x, y = np.split(data, 2)
        if mode in (1, 2):
            sections = np.repeat(sections[:1], order, axis=0)
        ref = signal.sosfilt(as_sos(sections), x)
        err = np.max(np.abs(y - ref)) / np.max(np.abs(ref))
        check(err < 1e-5, f"mode {mode} order {order}: {err:.2e} of its peak from lfilter")
        print(f"voice filter mode {mode} order {order}: within {err:.2e} of its peak")


def octave_slope(x):
    f, p = signal.welch(x, fs=RATE, nperseg=8192)
    band = (f >= 50.0) & (f <= 16000.0)
    octaves = np.log2(f[band])
    db = 10 * np.log10(p[band])
    slope, offset = np.polyfit(octaves, db, 1)
    # the spread of whole-octave means about the line
    edges = np.arange(np.floor(octaves.min()), np.ceil(octaves.max()))
    spread = 0.0
    for lo in edges:
        sel = (octaves >= lo) & (octaves < lo + 1)
        if sel.sum() >= 4:
            mean = 10 * np.log10(np.mean(p[band][sel]))
            spread = max(spread, abs(mean - (slope * (lo + 0.5) + offset)))
    return slope, spread


def check_noise(folder):
    white = floats(os.path.join(folder, "white.f32"))
    pink = floats(os.path.join(folder, "pink.f32"))
    for name, x in (("white", white), ("pink", pink)):
        check(x.min() >= -1.0 and x.max() < 1.25, f"{name} noise range")
    slope, spread = octave_slope(white)
    check(abs(slope) < 0.1 and spread < 0.5,
          f"white noise: {slope:.3f} dB per octave, octaves within {spread:.2f} dB")
    print(f"white noise: {slope:.3f} dB per octave, octaves within {spread:.2f} dB of the line")
    slope, spread = octave_slope(pink)
    check(abs(slope + 3.0) < 0.3 and spread < 1.0,
          f"pink noise: {slope:.3f} dB per octave, octaves within {spread:.2f} dB")
    print(f"pink noise: {slope:.3f} dB per octave, octaves within {spread:.2f} dB of the line")


def main():
    with tempfile.TemporaryDirectory(prefix="qz7filters") as d:
        subprocess.run([PROBE, d], check=True)
        check_butterworth(d)
        check_sections(d)
        check_renders(d)
        check_noise(d)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
