#!/usr/bin/env python3
"""vexahost saves and loads presets of a bridged plug-in with the values given on the command
line: the component state inside the saved ".vstpreset" (read here from the file format's own
layout: header, chunk list, "Comp" chunk) holds the test effect's values, and loading the file
into a new effect shows them again."""
import concurrent.futures
import os
import re
import struct
import subprocess
import sys
import tempfile

vexahost, bridge, bundles = sys.argv[1:4]

# Host values: gain is continuous (normalized), mode steps 0..2, latency steps 0..8. (Each
# vexahost run examines the module afresh, which takes its while: one case.)
CASES = [
    ({1: "0.1", 2: "1", 5: "3"}, {"gain": 0.1, "mode": 0.5, "bypass": 0.0, "latency": 0.375}),
]


def chunks(data):
    if data[:4] != b"VST3":
        sys.exit(f"not a VST 3 preset: {data[:4]!r}")
    version, = struct.unpack_from("<i", data, 4)
    list_at, = struct.unpack_from("<q", data, 40)
    if version != 1 or data[list_at:list_at + 4] != b"List":
        sys.exit(f"version {version}, chunk list at {list_at}: {data[list_at:list_at + 4]!r}")
    count, = struct.unpack_from("<i", data, list_at + 4)
    found = {}
    for i in range(count):
        cid, offset, size = struct.unpack_from("<4sqq", data, list_at + 8 + 20 * i)
        found[cid] = data[offset:offset + size]
    return found


def component_values(state):
    if len(state) != 8 + 4 * 8:
        sys.exit(f"the component state has {len(state)} bytes")
    magic, version, gain, mode, bypass, latency = struct.unpack("<ii4d", state)
    if magic != 0x56585445 or version != 1:
        sys.exit(f"component state magic {magic:#x} version {version}")
    return {"gain": gain, "mode": mode, "bypass": bypass, "latency": latency}


with tempfile.TemporaryDirectory() as folder:
    modules = os.path.join(folder, "vst3")
    os.mkdir(modules)
    os.symlink(os.path.join(bundles, "VexaTestEffect.vst3"), os.path.join(modules, "VexaTestEffect.vst3"))
    env = dict(os.environ, VST3_PATH=modules, HOME=folder)
    for n, (values, expected) in enumerate(CASES):
        path = os.path.join(folder, f"p{n}.vstpreset")
        sets = [arg for id, value in values.items() for arg in ("--set", f"{id}={value}")]
        run = subprocess.run([vexahost, "preset", "save", bridge, path] + sets, env=env,
                             capture_output=True, text=True)
        print(run.stdout, run.stderr)
        if run.returncode != 0:
            sys.exit(f"case {n}: preset save failed")
        with open(path, "rb") as f:
            found = chunks(f.read())
        if b"Comp" not in found:
            sys.exit(f"case {n}: no component chunk, only {sorted(found)}")
        got = component_values(found[b"Comp"])
        for name, want in expected.items():
            # The host passes values in single precision.
            if abs(got[name] - want) > 1e-7:
                sys.exit(f"case {n}: saved {name} {got[name]}, not {want}")

        run = subprocess.run([vexahost, "preset", "load", bridge, path], env=env,
                             capture_output=True, text=True)
        print(run.stdout, run.stderr)
        if run.returncode != 0:
            sys.exit(f"case {n}: preset load failed")
        shown = {int(m.group(1)): float(m.group(2))
                 for m in re.finditer(r"^\s*(\d+)\s+\S+\s+(\S+)\s", run.stdout, re.M)}
        host = {1: expected["gain"], 2: expected["mode"] * 2, 5: expected["latency"] * 8}
        for id, want in host.items():
            if id not in shown or abs(shown[id] - want) > 1e-6:
                sys.exit(f"case {n}: parameter {id} loaded as {shown.get(id)}, not {want}")

    # Files that are no VST 3 preset: the bridge writes no settings for them, and the user hears
    # that, not what the empty settings then fail at.
    good = open(os.path.join(folder, "p0.vstpreset"), "rb").read()
    broken = {"empty": b"", "cut in the header": good[:30], "cut in the chunk list": good[:100],
              "another magic": b"XXXX" + good[4:]}
    def load_broken(item):
        name, data = item
        path = os.path.join(folder, name.replace(" ", "-") + ".vstpreset")
        with open(path, "wb") as f:
            f.write(data)
        run = subprocess.run([vexahost, "preset", "load", bridge, path], env=env,
                             capture_output=True, text=True)
        want = f"vexahost preset load: {path}: the plug-in finds no preset in the file\n"
        return None if run.returncode == 1 and run.stderr == want else \
            f"{name}: exit {run.returncode}, stderr {run.stderr!r}"

    # Each run examines the module afresh: two at a time.
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        for problem in pool.map(load_broken, broken.items()):
            if problem:
                sys.exit(problem)
print("ok")
