#!/usr/bin/env python3
"""Fails when a level object (*_L<n>.cpp, built for a higher instruction set) defines a weak
symbol: the linker could keep that copy for a baseline caller and run higher-level
instructions at level 0. Code shared between levels must have internal linkage.

Usage: check_level_weak.py OBJECT...
"""
import subprocess
import sys

bad = []
for obj in sys.argv[1:]:
    out = subprocess.run(["nm", "-C", obj], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in ("W", "V", "u") and not parts[2].startswith("DW.ref."):
            bad.append(f"{obj}: {parts[2]}")
for b in bad:
    print(b)
if bad:
    sys.exit(1)
print(f"checked {len(sys.argv) - 1} level objects: no weak symbols")
