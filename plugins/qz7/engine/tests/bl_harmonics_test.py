#!/usr/bin/env python3
"""The band-limited caches and a rendered note, checked with numpy and xxd.

usage: bl_harmonics_test.py PROBE

PROBE writes PREFIX.sawdata and PREFIX.rectdata and renders notes from them. Checked here:
- each file is 3031792 bytes and starts with the tag, 00001000 and 000000b9 (xxd -p -l 12);
- tables 0 to 9 equal their series summed in float64, sample by sample, and numpy's FFT of
  every table with fewer than 2048 harmonics (tables 10 to 184) shows
  harmonics 1..H at the series' amplitudes (sin(kx)/k, or +-4/k^2 cos(kx)) over the set's one
  scale, and nothing else, within -80 dB of the fundamental; the scale makes the set's largest
  value 1, recomputed here in float64;
- a rendered note holds above Nyquist (folded back) only the crossfade's share (1 - m) of the
  lower table's extra harmonics, with m and the pair recomputed here from the file's limits.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

from oracle_checks import check, exit_status

PROBE = sys.argv[1]
L = 4096


def read_cache(path):
    raw = open(path, "rb").read()
    s, n = np.frombuffer(raw[4:12], dtype=">u4")
    limits = np.frombuffer(raw[12:12 + 4 * n], dtype=">f4").astype(np.float64)
    tables = np.frombuffer(raw[12 + 4 * n:], dtype=">f4").reshape(n, s).astype(np.float64)
    return limits, tables


def angles():
    # the cache's grid: float32 running sum of a float32 step
    step = np.float32(6.28318530717958 / 4096.0)
    x = np.zeros(L, dtype=np.float32)
    acc = np.float32(0.0)
    for j in range(L):
        x[j] = acc
        acc = np.float32(acc + step)
    return x.astype(np.float64)


def coefficient(kind, k):
    if kind == "rect":
        return 1.0 / k
    return (4.0 if k % 2 else -4.0) / (k * k)


def series(kind, harmonics, x):
    """The set in float64, unscaled: {harmonic count: that table's series}."""
    run = np.zeros(L)
    out = {}
    wanted = set(int(h) for h in harmonics)
    for k in range(1, int(max(harmonics)) + 1):
        f = np.sin(k * x) if kind == "rect" else np.cos(k * x)
        run += coefficient(kind, k) * f
        if k in wanted:
            out[k] = run.copy()
    return out


def check_tables(kind, path, x):
    size = os.path.getsize(path)
    check(size == 3031792, f"{path}: {size} bytes")
    head = subprocess.run(["xxd", "-p", "-l", "12", path], capture_output=True, text=True,
                          check=True).stdout.strip()
    tag = "72656374" if kind == "rect" else "73617774"
    check(head == tag + "00001000000000b9", f"{path}: header {head}")

    limits, tables = read_cache(path)
    harmonics = np.rint(0.5 / limits).astype(int)
    check(len(limits) == 185 and harmonics[0] == 2696 and harmonics[-1] == 1,
          f"{kind}: {len(limits)} tables, {harmonics[0]} .. {harmonics[-1]} harmonics")
    exact = series(kind, harmonics, x)
    # one scale for the whole set: its largest value becomes 1
    scale = 1.0 / max(np.abs(v).max() for v in exact.values())
    fundamental = abs(coefficient(kind, 1)) * scale
    # the first ten tables hold more harmonics than 4096 samples carry: compare sample by sample
    for i in range(10):
        off = np.abs(tables[i] - exact[harmonics[i]] * scale).max() / fundamental
        check(off < 1e-4, f"{kind} table {i}: {20 * np.log10(off):.1f} dB off its series")
    worst = 0.0
    for i in range(10, 185):
        h = harmonics[i]
        spectrum = np.fft.rfft(tables[i]) * (2.0 / L)
        # sin(kx) lands on -imag, cos(kx) on real
        measured = -spectrum.imag if kind == "rect" else spectrum.real
        expected = np.zeros(len(spectrum))
        for k in range(1, h + 1):
            expected[k] = coefficient(kind, k) * scale
        error = np.abs(measured - expected)
        error[0] = abs(spectrum[0]) / 2.0  # the series has no constant
        other = np.abs(spectrum.imag if kind != "rect" else spectrum.real)  # quadrature part
        worst_here = max(error.max(), other.max()) / fundamental
        worst = max(worst, worst_here)
        if worst_here > 1e-4:
            check(False, f"{kind} table {i} ({h} harmonics): {20 * np.log10(worst_here):.1f} dB")
    print(f"{kind}: tables 10..184 within {20 * np.log10(worst):.1f} dB of the fundamental")
    return limits, harmonics, scale


def check_note(kind, prefix, limits, harmonics, scale, rate, hz, shape):
    out = os.path.join(os.path.dirname(prefix), f"{kind}.f32")
    frames = 1 << 16
    subprocess.run([PROBE, "render", prefix, kind, str(rate), str(hz), str(shape), str(frames),
                    out], check=True, capture_output=True)
    y = np.fromfile(out, dtype="<f4").astype(np.float64)

    inc = np.float32(np.float32(hz) * np.float32(np.float32(1.0) / np.float32(rate)))
    f32 = limits.astype(np.float32)
    n = int(np.searchsorted(f32, inc, side="left"))
    assert 0 < n < len(limits), "the note must fall between two limits"
    m = (inc - f32[n - 1]) / (f32[n] - f32[n - 1])
    h_lo, h_hi = harmonics[n - 1], harmonics[n]
    # the two read phases: a pulse of the sawtooth series, or a triangle of the parabola series
    if kind == "rect":
        x = min(max(shape, 0.005), 0.995)
        w = 1.0 - x
        gain = 1.0
    else:
        x = min(max(1.0 - shape, 0.001), 0.999)
        w = x
        gain = 1.0 / ((x - x * x) * 4.0)

    def amplitude(k):  # of harmonic k of the difference of the two reads
        return abs(coefficient(kind, k)) * scale * gain * abs(2.0 * np.sin(np.pi * k * w))

    # a flat-top window: amplitudes true to 0.01 dB anywhere between bins, sidelobes at -93 dB
    t = 2.0 * np.pi * np.arange(frames) / (frames - 1)
    window = (0.21557895 - 0.41663158 * np.cos(t) + 0.277263158 * np.cos(2 * t)
              - 0.083578947 * np.cos(3 * t) + 0.006947368 * np.cos(4 * t))
    spectrum = np.abs(np.fft.rfft(y * window)) * 2.0 / window.sum()
    freqs = np.fft.rfftfreq(frames, 1.0 / rate)
    bin_hz = rate / frames

    def peak(f):
        b = int(round(f / bin_hz))
        return spectrum[max(b - 2, 0):b + 3].max()

    # what lies above Nyquist folds back to rate - k·hz
    folded = [(k, rate - k * hz) for k in range(h_hi + 1, h_lo + 1) if k * hz > rate / 2]
    check(len(folded) > 0 and 0.05 < m < 0.95, f"{kind} note: m {m:.3f}, {len(folded)} folded")
    for k, f in folded:
        allowed = (1.0 - m) * amplitude(k) * 1.05 + 2e-5
        check(peak(f) <= allowed, f"{kind} harmonic {k} folded to {f:.0f} Hz: {peak(f):.2e} > "
              f"{allowed:.2e}")
    # and the harmonics below Nyquist are there at the series' amplitudes
    for k in range(1, h_hi + 1):
        if amplitude(k) > 1e-2:
            check(abs(peak(k * hz) - amplitude(k)) < 2e-3 + 0.01 * amplitude(k),
                  f"{kind} harmonic {k}: {peak(k * hz):.4f} against {amplitude(k):.4f}")
    # nothing else: away from every harmonic and every fold, only the window's floor
    mask = np.ones(len(spectrum), dtype=bool)
    for f in [k * hz for k in range(0, h_lo + 1)] + [f for _, f in folded]:
        b = int(round(f / bin_hz))
        mask[max(b - 8, 0):b + 9] = False
    fundamental = amplitude(1)
    stray = spectrum[mask].max() / fundamental
    check(stray < 1e-4, f"{kind} note: stray {20 * np.log10(stray):.1f} dB")
    print(f"{kind} note at {hz} Hz: m {m:.3f}, harmonics {h_hi + 1}..{h_lo} of the lower table "
          f"above Nyquist ({len(folded)}) within their share, nothing else above "
          f"{20 * np.log10(stray):.1f} dB")


def main():
    with tempfile.TemporaryDirectory(prefix="qz7blspectra") as d:
        prefix = os.path.join(d, "QZ7")
        subprocess.run([PROBE, "tables", prefix], check=True)
        x = angles()
        sets = {kind: check_tables(kind, prefix + ext, x)
                for kind, ext in (("rect", ".rectdata"), ("saw", ".sawdata"))}
        check_note("rect", prefix, *sets["rect"], 44100, 187.3, 0.3)
        check_note("saw", prefix, *sets["saw"], 44100, 1311.7, 0.2)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
