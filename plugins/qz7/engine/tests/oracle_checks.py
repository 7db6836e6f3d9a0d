"""What the engine's numpy and scipy checks share: failures are collected, not raised, so that
one run reports every check; the exit status says whether any failed. Also the pitch that
aubio reads."""
import os
import subprocess

import numpy as np
from scipy.io import wavfile

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def exit_status():
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


def aubio_pitch(x, rate, folder, name):
    """aubiopitch's (yin) median frequency of the voiced frames after 0.1 s, in Hz."""
    wav = os.path.join(folder, name + ".wav")
    wavfile.write(wav, rate, (x * 0.5).astype(np.float32))
    out = subprocess.run(["aubiopitch", "-i", wav, "-r", str(rate), "-p", "yin", "-u", "Hz"],
                         check=True, capture_output=True, text=True).stdout
    rows = np.array([[float(v) for v in line.split()] for line in out.splitlines() if line.strip()])
    steady = rows[(rows[:, 0] > 0.1) & (rows[:, 1] > 0.0), 1]
    return float(np.median(steady)) if len(steady) else 0.0
