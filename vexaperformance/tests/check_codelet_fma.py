#!/usr/bin/env python3
"""Counts the fused multiply-add instructions of the codelets of levels 3 to 6.

Usage: check_codelet_fma.py OBJECT...
Only the codelet objects (CodeletsF32_L3/L4/L5/L6) among the arguments are read. Levels 3 to 5
hold no fused operation; at level 6 the members of 1 to 8 points hold none either, the complex
members of 16, 32 and 64 points, forward and inverse, hold 3, 8 and 21 (scaled 3, 16 and 37) per
memory path: once when the compiler shares the arithmetic of the two paths, twice when it
duplicates it; the real members of 16 and 32 points, forward and inverse, hold at least one per
rotation by an angle that is no multiple of pi/4 (2 and 8).
"""
import os
import re
import subprocess
import sys

FUSED = re.compile(r"^\s*[0-9a-f]+:\s+vf(n)?m(add|sub)")
HEADER = re.compile(r"^[0-9a-f]+ <(.*)>:$")
SMALL = re.compile(r"vexaperf::((Real|Complex)FwdCodelet(Scaled)?F32_[1248]|"
                   r"RealFFTInvCodelet(Scaled)?F32_Order[23]|"
                   r"ComplexFFTInvCodelet(Scaled)?F32_Size[48])_L6\(")
EXACT = {16: (3, 3), 32: (8, 16), 64: (21, 37)}
EXPECT = {}
for size, (plain, scaled) in EXACT.items():
    EXPECT[f"vexaperf::ComplexFwdCodeletF32_{size}_L6("] = (plain, 2 * plain)
    EXPECT[f"vexaperf::ComplexFwdCodeletScaledF32_{size}_L6("] = (scaled, 2 * scaled)
    EXPECT[f"vexaperf::ComplexFFTInvCodeletF32_Size{size}_L6("] = (plain, 2 * plain)
    EXPECT[f"vexaperf::ComplexFFTInvCodeletScaledF32_Size{size}_L6("] = (scaled, 2 * scaled)
AT_LEAST = {}
for size, order, rotations in ((16, 4, 2), (32, 5, 8)):
    for kind in ("", "Scaled"):
        AT_LEAST[f"vexaperf::RealFwdCodelet{kind}F32_{size}_L6("] = rotations
        AT_LEAST[f"vexaperf::RealFFTInvCodelet{kind}F32_Order{order}_L6("] = rotations


def counts(obj):
    out = subprocess.run(["objdump", "-d", "-C", "--no-show-raw-insn", obj], check=True,
                         capture_output=True, text=True).stdout
    result, name = {}, None
    for line in out.splitlines():
        m = HEADER.match(line)
        if m:
            name = m.group(1)
            result[name] = 0
        elif name and FUSED.match(line):
            result[name] += 1
    return result


def main(objects):
    seen, bad = set(), []
    for obj in objects:
        base = os.path.basename(obj)
        m = re.match(r"CodeletsF32_L([3456])\.cpp\.o$", base)
        if not m:
            continue
        level = int(m.group(1))
        seen.add(level)
        for name, n in counts(obj).items():
            if level < 6 and n:
                bad.append(f"level {level}: {name} holds {n} fused operations")
            elif level == 6 and SMALL.search(name) and n:
                bad.append(f"{name} holds {n} fused operations")
            for key, allowed in EXPECT.items():
                if level == 6 and name.startswith(key):
                    seen.add(key)
                    if n not in allowed:
                        bad.append(f"{name} holds {n} fused operations, expected one of {allowed}")
            for key, least in AT_LEAST.items():
                if level == 6 and name.startswith(key):
                    seen.add(key)
                    if n < least:
                        bad.append(f"{name} holds {n} fused operations, expected {least} or more")
    missing = [str(x) for x in [3, 4, 5, 6, *EXPECT, *AT_LEAST] if x not in seen]
    if missing:
        bad.append("not found: " + ", ".join(missing))
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
