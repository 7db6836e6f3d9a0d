#!/usr/bin/env python3
"""A synth follower's editor through vexahost, as a user meets it: every control drawn where
the layout puts it (knob arcs and readouts in the product's colour, labels, the switch, the
LED), at 96 and 192 DPI; a percentage typed into a readout, a refused one, a knob dragged and
the bypass switch clicked.

    follower_editor_test.py VEXAHOST PLUGIN.so LAYOUT.xml READOUT_RGB
"""
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from editor_shots import open_editor  # noqa: E402

HOST, PLUGIN, LAYOUT = sys.argv[1:4]
READOUT = np.array([int(v) for v in sys.argv[4].split(",")])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


RECTS = {}
for tlbr in ET.parse(LAYOUT).getroot().iter("TLBR"):
    RECTS[int(tlbr.get("id"))] = tuple(int(v) for v in tlbr.text.split(","))


def in_pane(pane, inner):
    """A rectangle of a knob pane in window coordinates (top, left, bottom, right)."""
    top, left = RECTS[pane][:2]
    t, l, b, r = RECTS[inner]
    return top + t, left + l, top + b, left + r


def centre(rect):
    t, l, b, r = rect
    return (l + r) // 2, (t + b) // 2


def editor(tmp, name, *args, events=None):
    img, values, error = open_editor(HOST, PLUGIN, tmp, name, *args, events=events)
    if error:
        failures.append(error)
    return img, values


def near(img, rect, colour, tolerance=40):
    """How many pixels of the rectangle are within `tolerance` of the colour."""
    t, l, b, r = rect
    patch = img[t:b, l:r]
    return int((np.abs(patch - colour).max(axis=2) <= tolerance).sum())


def bright(img, rect, level=170):
    t, l, b, r = rect
    return int((img[t:b, l:r].min(axis=2) >= level).sum())


with tempfile.TemporaryDirectory() as tmp:
    for var in ("VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"):
        os.environ[var] = os.path.join(tmp, var)
    _, _, height, width = RECTS[0]

    # Every knob up from its bottom: each shows its arc and its readout in the product's colour,
    # and its label in light grey. (The sweep's frequencies are log2 of hertz: half an octave
    # below 20 kHz is within both products' ranges.)
    halves = ["--set", "5=13.79", "--set", "6=13.79"]
    for pid in (0, 1, 2, 3, 4, 7, 8, 9):
        halves += ["--set", "%d=0.5" % pid]
    img, _ = editor(tmp, "every", *halves)
    check(img is not None and img.shape == (height, width, 3), "the panel is %d x %d" % (width, height))
    if img is not None:
        for pane in range(1, 11):
            knob = in_pane(pane, 18 if pane == 10 else 15)
            check(near(img, knob, READOUT, 60) > 20, "knob %d shows its arc" % pane)
            check(near(img, in_pane(pane, 17), READOUT, 60) > 8, "readout %d shows its text" % pane)
            check(bright(img, in_pane(pane, 16)) > 8, "label %d is drawn" % pane)
        check(near(img, RECTS[13], READOUT, 60) > 4, "the switch reads ON in the product's colour")
        t, l, b, r = RECTS[12]
        check(img[t:b, l:r].max() > 20 and img[t:b, l:r].std() > 5, "the LED is drawn")

    big, _ = editor(tmp, "large", "--dpi", "192")
    check(big is not None and big.shape == (2 * height, 2 * width, 3), "192 DPI draws twice the size")

    # Typed into the Trigger readout: "37" and Enter set 0.37; "150" is refused and the setting
    # stays; Escape gives the text back.
    x, y = centre(in_pane(1, 17))
    _, values = editor(tmp, "typed", events=["click %d %d" % (x, y), "key 3", "key 7", "key return",
                                             "wait 50"])
    check(abs(values.get(0, 0) - 0.37) < 1e-6, "37 and Enter: Trigger %s" % values.get(0))
    _, values = editor(tmp, "refused", events=["click %d %d" % (x, y), "key 1", "key 5", "key 0",
                                               "key return", "key escape", "wait 50"])
    check(values.get(0) == 0.5, "150 is refused: Trigger %s" % values.get(0))

    # The Octave knob dragged up, the switch clicked: the effect is bypassed and the switch
    # shows it (no "ON" in the product's colour).
    kx, ky = centre(in_pane(4, 15))
    sx, sy = centre(RECTS[13])
    img, values = editor(tmp, "played", events=["drag %d %d %d %d 8" % (kx, ky, kx, ky - 40),
                                                "wait 50", "click %d %d" % (sx, sy), "wait 50"])
    check(values.get(3, 0) > 0.2, "dragging Octave up turns it up: %s" % values.get(3))
    check(values.get(32766) == 1, "the switch bypasses: %s" % values.get(32766))
    if img is not None:
        check(near(img, RECTS[13], READOUT, 60) <= 4, "the switch shows the bypass")

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print("editor through vexahost: ok")
