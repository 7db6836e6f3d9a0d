#!/usr/bin/env python3
"""Checks the definition against independent references: the random numbers by distribution
recomputed with numpy from the generator's rule, the frequency texts of pitch and filter
offsets recomputed from the note-to-frequency rule, and the strings file with xmllint."""
import subprocess
import sys

import numpy as np

probe, strings = sys.argv[1], sys.argv[2]
failures = []


def run(*args):
    return subprocess.run([probe, *args], check=True, capture_output=True, text=True).stdout


def uniforms(count):
    x = 0
    out = []
    for _ in range(count):
        x = (x * 1664525 + 1013904223) & 0xFFFFFFFF
        bits = np.uint32((x & 0x7FFFFF) | 0x3F800000)
        out.append(bits.view(np.float32) - np.float32(1))
    return out


def by_distribution(d, count):
    u = iter(uniforms(8 * count))
    f = np.float32
    out = []
    for _ in range(count):
        if d == 1:
            a, b = next(u), next(u)
            out.append((a + b) * f(0.5))
        elif d == 2:
            a, b = next(u), next(u)
            out.append(abs(a + b - f(1)))
        elif d in (3, 4):
            s = next(u) + next(u)
            s = s + next(u)
            s = s + next(u)
            s = s - f(2)
            out.append(s * f(0.125) + f(0.5) if d == 3 else abs(s * f(0.125)))
        else:
            out.append(next(u))
    return out


first = float(uniforms(1)[0])
if abs(first - 0.86680) > 1e-5:
    failures.append(f"first uniform {first}")
for d in range(6):
    got = [np.float32(v) for v in run("random", str(d), "500").split()]
    want = by_distribution(d, 500)
    bad = [i for i, (g, w) in enumerate(zip(got, want)) if g != w]
    if bad or len(got) != 500:
        failures.append(f"distribution {d}: {len(bad)} differ, first at {bad[:1]}")


def near_boundary(x, step):
    frac = x / step - np.floor(x / step)
    return abs(frac - 0.5) < 1e-4


for kind in ("pitch", "filter"):
    for rate in (44100.0, 8000.0):
        middle_c = 220.0 * 2.0 ** (3.0 / 12.0)
        for line in run("freq", kind, str(rate)).splitlines():
            cents, text, unit = line.split("\t")
            f = min(middle_c * 2.0 ** (int(cents) / 1200.0), 0.5 * rate)
            if f >= 1000:
                want, want_unit, x, step = f"{round(f / 100) / 10:.1f}", "kHz", f / 1000, 0.1
            elif kind == "pitch" and f >= 1:
                want, want_unit, x, step = f"{round(f * 10) / 10:.1f}", "Hz", f, 0.1
            elif kind == "pitch":
                want, want_unit, x, step = f"{round(f * 100) / 100:.2f}", "Hz", f, 0.01
            else:
                want = f"{round(f):.3f}" if f >= 1 else f"{round(f):.0f}"
                want_unit, x, step = "Hz", f, 1.0
            if unit != want_unit or (text != want and not near_boundary(x, step)):
                failures.append(f"{kind} {rate} {cents}: {text} {unit}, expected {want} {want_unit}")

subprocess.run(["xmllint", "--noout", strings], check=True)
count = subprocess.run(["xmllint", "--xpath", "count(/StringTables/StringTable)", strings],
                       check=True, capture_output=True, text=True).stdout.strip()
entries = subprocess.run(["xmllint", "--xpath", "count(//String)", strings],
                         check=True, capture_output=True, text=True).stdout.strip()
neg_inf = subprocess.run(
    ["xmllint", "--xpath",
     "string(//StringTable[@id='Decibel formatting strings']/String[1]/Val)", strings],
    check=True, capture_output=True, text=True).stdout.strip()
if count != "47" or entries != str(316 + 34 + 2 + 2 + 10) or neg_inf != "-\u221e":
    failures.append(f"strings file: {count} tables, {entries} strings, {neg_inf!r}")

for failure in failures[:20]:
    print(failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
