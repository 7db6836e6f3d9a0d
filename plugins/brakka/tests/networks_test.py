#!/usr/bin/env python3
"""The fuzz's stages against independent computations: every network's digital coefficients
against scipy's bilinear transform of the analog network (the stages substitute
s = 2R(1 - 1/z)/(1 + 1/z), which is scipy.signal.bilinear at fs = R), the bands' centres and
peak gains at 48 kHz, the tone section's poles up to 768 kHz, the tone network's magnitudes and
the Attack boost against the circuit's tables, the diode stage against a bracketing root finder
on its node equation, and the decimating filter's taps against a windowed sinc."""
import os
import sys

import numpy as np
from scipy.optimize import brentq, minimize_scalar
from scipy.signal import bilinear, freqz

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from line_dump import LineDump  # noqa: E402

DUMP = sys.argv[1]
RATES = [44100.0, 48000.0, 96000.0, 192000.0]
failures = []
checked = [0]

# Band-pass parts: R1, R2, C1, C2, R3 (Hi: R1, C1, C2, C3, R3).
BANDS = [(22000.0, 4700.0, 33e-9, 33e-9, 100000.0), (22000.0, 4700.0, 22e-9, 22e-9, 100000.0),
         (22000.0, 10000.0, 10e-9, 10e-9, 100000.0), (22000.0, 5e-9, 5e-9, 1e-9, 100000.0)]
# Centre (Hz) and peak gain of each band at Res 0 and Res 1, as the circuit's table gives them.
TABLE = {(0, 0): (102.8, 2.27), (0, 1): (245.1, 12.9), (1, 0): (154.2, 2.27), (1, 1): (367.6, 12.9),
         (2, 0): (339.3, 2.27), (2, 1): (607.0, 7.27), (3, 0): (573.6, 1.56), (3, 1): (1517.5, 2.38)}

dump = LineDump(DUMP)
ask = dump.ask


def close(got, want, what, rtol=4e-7):
    """Equal to single precision: within a few float steps of the larger of 1 and the value."""
    checked[0] += 1
    got, want = np.asarray(got, float), np.asarray(want, float)
    if got.shape != want.shape or not np.all(np.abs(got - want) <= rtol * np.maximum(1.0, np.abs(want))):
        failures.append("%s:\n  got  %s\n  want %s" % (what, got.tolist(), want.tolist()))


def raw_digital(num, den, rate):
    """Bilinear transform of an analog network (ascending powers of s), not normalised: the
    coefficient lists of the numerator and denominator in powers of 1/z."""
    b, a = bilinear(num[::-1], den[::-1], fs=rate)
    k = 2.0 * rate
    a0 = sum(d * k ** i for i, d in enumerate(den))  # the denominator at z = infinity
    order = len(den) - 1
    return np.pad(b, (0, order + 1 - len(b))) * a0, np.pad(a, (0, order + 1 - len(a))) * a0


def normalised(b, a):
    return list(b / a[0]) + list(a[1:] / a[0])


def n_band(band, x):
    r1, r2, c1, c2, r3 = BANDS[band]
    reff = r1 / (1.0 + x * r1 / r2)
    return [0.0, -c2 * r3], [1.0, reff * (c1 + c2), reff * r3 * c1 * c2]


def n_hi(with_c1):
    r1, c1, c2, c3, r3 = BANDS[3]
    if with_c1:
        return [0.0, -c2 * r3], [1.0, r1 * c2 + r3 * c3 + r1 * c1,
                                 r1 * r3 * c2 * c3 + r1 * r3 * (c1 * c2 + c1 * c3)]
    return [0.0, -c2 * r3], [1.0, r1 * c2 + r3 * c3, r1 * r3 * c2 * c3]


def band_coefficients(band, x, rate):
    if band < 3:
        return normalised(*raw_digital(*n_band(band, x), rate))
    b0, a0 = raw_digital(*n_hi(True), rate)
    b1, a1 = raw_digital(*n_hi(False), rate)
    return normalised(b0 * (1 - x) + b1 * x, a0 * (1 - x) + a1 * x)


def n_tone(tone):
    ra = rb = 2200.0
    rc, rd, rp, ca, cb, cc = 39000.0, 22000.0, 100000.0, 5e-6, 5e-9, 5e-9
    darkness = float(np.float32(1.0) - np.float32(tone))
    r1, r2 = ra + darkness * rp, rb + darkness * rp
    num = [-rd, -rd * (cc * rc + ca * r1), -rd * ca * cc * r1 * rc]
    den = [rc, rc * r1 * (ca + cb + cc) + rc * r2 * cc + rd * r1 * cb,
           rc * r1 * cc * (cb * (rd + r2) + ca * r2)]
    return num, den


for rate in RATES:
    close(ask("input %r" % rate), normalised(*raw_digital([220000.0], [230000.0, 1e-11 * 220000.0 * 10000.0], rate)),
          "input network fs=%r" % rate)
    for a in [0.0, 0.25, 0.5, 0.75, 0.9, 1.0]:
        got = ask("attack %r %r" % (rate, a))
        close(got[0], np.float32(0.2 / rate), "attack constant fs=%r" % rate)
        close(got[1:], normalised(*raw_digital([0.4, 1.9444 - a], [0.4, 1.0044 - a], rate)),
              "attack A=%r fs=%r" % (a, rate))
    for band in range(4):
        for x in [0.0, 0.5, 1.0]:
            close(ask("band %d %r %r" % (band, rate, x)), band_coefficients(band, x, rate),
                  "band %d Res %r fs=%r" % (band, x, rate))
    for tone in [0.0, 0.3, 0.5, 1.0]:
        close(ask("tone %r %r" % (rate, tone)), normalised(*raw_digital(*n_tone(tone), rate)),
              "tone %r fs=%r" % (tone, rate))

# The tone section's poles (numpy's roots of the rounded denominator) lie strictly inside the
# unit circle at every Tone, up to the highest rate the host offers.
for rate in [220000.0, 384000.0, 768000.0]:
    worst = 0.0
    for tone in np.linspace(0.0, 1.0, 201):
        c = ask("tone %r %r" % (rate, float(tone)))
        worst = max(worst, np.max(np.abs(np.roots([1.0] + c[3:]))))
    checked[0] += 1
    if not worst < 1.0:
        failures.append("tone section at %r Hz: largest pole %r" % (rate, worst))

# Centres and peak gains at 48 kHz, from the coefficients the stage uses.
for (band, res), (centre, gain) in TABLE.items():
    c = ask("band %d 48000.0 %r" % (band, float(res)))
    b, a = c[:3], [1.0] + c[3:]

    def minus_gain(f):
        return -abs(freqz(b, a, worN=[f], fs=48000.0)[1][0])

    grid = np.geomspace(20.0, 20000.0, 4000)
    f0 = grid[np.argmax(np.abs(freqz(b, a, worN=grid, fs=48000.0)[1]))]
    peak = minimize_scalar(minus_gain, bounds=(f0 / 1.01, f0 * 1.01), method="bounded",
                           options={"xatol": 1e-4})
    checked[0] += 1
    if abs(peak.x - centre) > 0.01 * centre or abs(-peak.fun - gain) > 0.01 * gain:
        failures.append("band %d Res %d: centre %.2f Hz gain %.3f, want %.1f Hz gain %.2f"
                        % (band, res, peak.x, -peak.fun, centre, gain))

# The tone network's magnitudes (dB at 100 Hz, 1 kHz, 5 kHz, 20 kHz) and the Attack boost at
# 1 kHz, as the circuit's tables give them, from the coefficients at 192 kHz (where the
# bilinear transform barely bends 20 kHz).
TONE_TABLE = {0.0: [-5.4, -11.5, -13.3, -13.3], 0.5: [-5.0, -6.7, -7.5, -7.5],
              1.0: [-4.9, -1.0, 10.4, 18.1]}
for tone, want in TONE_TABLE.items():
    c = ask("tone 192000.0 %r" % tone)
    got = 20 * np.log10(np.abs(freqz(c[:3], [1.0] + c[3:], worN=[100, 1000, 5000, 20000], fs=192000.0)[1]))
    checked[0] += 1
    if np.max(np.abs(got - want)) > 0.15:
        failures.append("tone %r: %s dB, want %s" % (tone, np.round(got, 2).tolist(), want))
for attack, boost in [(0.0, 1.936), (0.5, 2.864), (0.75, 4.695), (1.0, 214.6)]:
    c = ask("attack 192000.0 %r" % attack)
    got = abs(freqz(c[1:3], [1.0, c[3]], worN=[1000.0], fs=192000.0)[1][0])
    checked[0] += 1
    if abs(got - boost) > 0.002 * boost:
        failures.append("attack %r: boost %.4f, want %.4f" % (attack, got, boost))

# The diode stage: one step against the root of its node equation.
for band, cf in [(0, 220e-12), (3, 470e-12)]:
    for rate in [48000.0, 96000.0]:
        for u, v, s in [(0.0, 0.0, 0.0), (0.01, 0.0, 0.0), (-0.2, 0.1, -300.0), (1.0, -0.4, 50.0),
                        (4.0, 0.2, 1000.0), (-12.0, 0.5, 0.0), (12.0, -0.6, -2000.0)]:
            w, s_new = ask("diode %d %r %r %r %r" % (band, rate, u, v, s))
            f32 = np.float32
            k2, tau, gamma = 2.0 * rate, 100000.0 * float(f32(cf)), -100000.0 / 3300.0
            g, big_s = 1.0 + k2 * tau, 2.0 * 100000.0 * float(f32(2.52e-9))
            k = float(f32((float(f32(v)) * k2 + float(f32(s))) * tau)) + gamma * float(f32(u))
            root = brentq(lambda x: big_s * np.sinh(x / 0.0453) + g * x - k, -2.0, 2.0, xtol=1e-14)
            close([w], [root], "diode band %d u=%r v=%r s=%r fs=%r" % (band, u, v, s, rate), 1e-6)
            close([s_new], [float(f32((w - float(f32(v))) * k2 - float(f32(s))))],
                  "diode state band %d u=%r fs=%r" % (band, u, rate))

# The decimating filter: a Hann-windowed sinc of 31 taps, 1 at the centre.
taps = np.asarray(ask("taps"))
k = np.arange(31)
t = k - 15.0
window = (1 - np.cos(k * np.pi / 15)) * 0.5
want = np.where(t == 0, 1.0, np.sinc(t) * window)
checked[0] += 1
if taps.shape != want.shape or np.max(np.abs(taps - want)) > 1e-7 or taps[15] != 1.0:
    failures.append("taps: got %s" % taps.tolist())

status = dump.finish()
for f in failures:
    print("FAIL:", f)
print("%d comparisons, %d failed" % (checked[0], len(failures)))
sys.exit(1 if failures or status != 0 else 0)
