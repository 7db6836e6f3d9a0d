#!/usr/bin/env python3
"""vexahost renders through the bridge as through any plug-in: the test effect's output is its
input times its gain (-24 to +24 dB over the normalized range), the gain set on the command line
and then automated: the new gain starts at one sample within the block after the automated change
and holds from there on. The mode, a stepped parameter without a host ramp, is automated by
values scheduled at sample times: clean (y = x), warm (tanh x) and hot (tanh 2x), each from its
own sample, wherever the transport starts."""
import os
import subprocess
import sys
import tempfile

import numpy as np

vexahost, bridge, bundles = sys.argv[1:4]
RATE, BLOCK, FRAMES = 48000, 512, 24000


def read(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype=np.float32).reshape(-1, 2).astype(np.float64)


def factor(normalized):
    return 10.0 ** ((-24.0 + 48.0 * normalized) / 20.0)


with tempfile.TemporaryDirectory() as folder:
    modules = os.path.join(folder, "vst3")
    os.mkdir(modules)
    os.symlink(os.path.join(bundles, "VexaTestEffect.vst3"), os.path.join(modules, "VexaTestEffect.vst3"))
    source, result = os.path.join(folder, "in.wav"), os.path.join(folder, "out.wav")
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "2", "-b", "32", "-e", "floating-point",
                    source, "synth", str(FRAMES / RATE), "sine", "440", "sine", "660", "vol", "0.2"],
                   check=True)
    env = dict(os.environ, VST3_PATH=modules, HOME=folder)
    run = subprocess.run([vexahost, "render", bridge, "--in", source, "--out", result, "--set", "1=0.75",
                          "--automate", "1:0.25=0.25"], env=env, capture_output=True, text=True)
    print(run.stdout, run.stderr)
    if run.returncode != 0:
        sys.exit("render failed")
    x, y = read(source), read(result)
    if x.shape != y.shape:
        sys.exit(f"shapes differ: {x.shape} {y.shape}")
    change = int(0.25 * RATE)
    old, new = factor(0.75), factor(0.25)
    fits_new = np.all(np.abs(y - x * new) <= 2e-6, axis=1)
    fits_old = np.all(np.abs(y - x * old) <= 2e-6, axis=1)
    # The first sample from which every sample has the new gain.
    misses = np.nonzero(~fits_new)[0]
    switch = 0 if misses.size == 0 else int(misses[-1]) + 1
    if not fits_old[:switch].all():
        bad = int(np.nonzero(~fits_old[:switch])[0][0])
        sys.exit(f"sample {bad}: neither the old gain {old} nor, from {switch} on, the new {new}")
    if not change <= switch < change + BLOCK:
        sys.exit(f"the new gain starts at sample {switch}, not within a block after {change}")

    # (options, sample from which the mode is warm, sample from which it is hot). A transport
    # change counts from the block that holds its frame; a step due while the transport stands
    # still waits for it to play again (here from the block holding 0.15 s).
    cases = [(["--start", "0"], 4801, 14400), (["--start", "2.5"], 4801, 14400),
             (["--transport", "play,stop@0.05,play@0.15"], 7200 // BLOCK * BLOCK, 14400)]
    for options, warm, hot in cases:
        steps = f"2:{4801 / RATE}=1,{14400 / RATE}=2"
        run = subprocess.run([vexahost, "render", bridge, "--in", source, "--out", result, "--set", "1=0.5",
                              "--automate", steps] + options, env=env, capture_output=True, text=True)
        print(run.stdout, run.stderr)
        if run.returncode != 0:
            sys.exit("mode render failed")
        y = read(result)
        want = np.concatenate([x[:warm], np.tanh(x[warm:hot]), np.tanh(2.0 * x[hot:])])
        wrong = np.nonzero(np.any(np.abs(y - want) > 2e-6, axis=1))[0]
        if wrong.size:
            sys.exit(f"{' '.join(options)}: the automated mode is wrong from sample {int(wrong[0])} on")
print("ok")
