#!/usr/bin/env python3
"""The limiter's editor through vexahost, as a user meets it: the panel drawn from the bundle
at 96 and 192 DPI, the button rows and a knob played with the mouse, and the needle: at its
rest without audio, off it while audio runs (when vexahost can render during the editor)."""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from editor_shots import open_editor  # noqa: E402

HOST, LIB = sys.argv[1], sys.argv[2]
PLUGIN = os.path.join(LIB, "QuenbyTorvel.so")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def editor(tmp, name, *args, events=None):
    img, values, error = open_editor(HOST, PLUGIN, tmp, name, *args, events=events)
    if error:
        print(error)
    return img, values


def dark(img, x, y, r=2):
    """Whether a needle passes near (x, y): a dark pixel on the cream face."""
    patch = img[y - r:y + r + 1, x - r:x + r + 1].astype(int)
    return bool((patch.sum(axis=2) < 200).any())


# The needle's pivot in the window: the gauge (rect 7: 105, 300, 205, 520) centred, 75 below.
PIVOT = (410, 280)


def on_needle(angle, radius):
    import math
    theta = math.radians(145) - angle
    return int(round(PIVOT[0] + math.cos(theta) * radius)), int(round(PIVOT[1] - math.sin(theta) * radius))


with tempfile.TemporaryDirectory() as tmp:
    # Presets and settings folders of the plug-in stay in the scratch folder.
    for var in ("VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"):
        os.environ[var] = os.path.join(tmp, var)
    img, values = editor(tmp, "open", "--set", "4=7", "--set", "5=2")
    check(img is not None and img.shape == (300, 760, 3), "the panel is 760 x 300")
    if img is not None:
        # The bundle's panel: the cream meter face, the "4" and "12" buttons of ratio 7 lit,
        # "+8 dB" lit; the needle at rest (no audio).
        check(tuple(img[40, 410]) != tuple(img[150, 150]), "meter face and panel differ")
        lit, dark_button = img[180, 691].astype(int), img[180, 571].astype(int)  # "4", "20"
        check(lit.sum() > dark_button.sum() + 150, "ratio 7 lights the 4 button, not the 20")
        check(dark(img, *on_needle(0.1110417, 125)), "the needle rests at its stop")
        check(not dark(img, *on_needle(1.2437, 125)), "no needle at the 0 mark without audio")

    big, _ = editor(tmp, "large", "--dpi", "192")
    check(big is not None and big.shape == (600, 1520, 3), "192 DPI draws twice the size")

    # The mouse: "20" in radio mode, the meter row's off button, the input knob dragged up.
    _, values = editor(tmp, "played", events="\n".join([
        "click 571 192", "wait 50", "click 726 242", "wait 50", "drag 80 110 80 70 8", "wait 50", ""]))
    check(values.get(4) == 4, "a click on 20 sets ratio 4 (got %s)" % values.get(4))
    check(values.get(32766) == 1, "the off button bypasses (got %s)" % values.get(32766))
    check(values.get(0, 5) > 5, "dragging the input knob up turns it up (got %s)" % values.get(0))
    _, values = editor(tmp, "option", "--set", "4=1", events="\n".join([
        "key alt down", "click 731 192", "key alt up", "wait 50", ""]))
    check(values.get(4) == 5, "Option-click on the combination button: all buttons (got %s)"
          % values.get(4))

    # With audio running while the editor is open, the needle leaves its rest.
    help_text = subprocess.run([HOST, "editor", "--help"], capture_output=True, text=True).stdout
    if "--in" in help_text:
        wav = os.path.join(tmp, "tone.wav")
        t = np.arange(48000) / 48000
        wavfile.write(wav, 48000, (0.5 * np.sin(2 * np.pi * 440 * t)).astype(np.float32))
        img, _ = editor(tmp, "audio", "--in", wav, events="wait 1500\n")
        check(img is not None and not dark(img, *on_needle(0.1110417, 125)),
              "with audio the needle has left its rest")
    else:
        print("note: vexahost editor renders no audio here; the needle under audio is checked "
              "in torvel_editor_tests")

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
