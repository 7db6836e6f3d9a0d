#!/usr/bin/env python3
"""The fuzz's editor through vexahost, as a user meets it: the panel at the layout's size with
every group's readout, label and (for a band) Boost caption drawn in the editor's colours;
percentages typed into readouts ("50" gives 0.5, "150" the top of the range); a band's switch
clicked and shown; a knob dragged.

    brakka_editor_test.py VEXAHOST PLUGIN.so LAYOUT.xml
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
READOUT = np.array([171, 171, 166])  # 0.67 0.67 0.65
LABEL = np.array([59, 64, 66])       # 0.23 0.25 0.26
failures = []

RECTS = {}
for tlbr in ET.parse(LAYOUT).getroot().iter("TLBR"):
    RECTS[int(tlbr.get("id"))] = tuple(int(v) for v in tlbr.text.split(","))
GROUP_WIDTH = RECTS[20][3] - RECTS[20][1]
# (row rectangle, place in the row, knob parameter, switch parameter or None), in building order.
GROUPS = {"Attack": (10, 0, 0, None), "Lo": (10, 1, 4, 5), "Mid1": (11, 0, 6, 7),
          "Mid2": (11, 1, 8, 9), "Hi": (11, 2, 10, 11), "Tone": (12, 0, 3, None),
          "Output": (12, 1, 2, None)}


def check(ok, what):
    if not ok:
        failures.append(what)


def rect(group, inner):
    """A rectangle of a group in window coordinates (top, left, bottom, right)."""
    row, place = GROUPS[group][:2]
    top, left = RECTS[row][0], RECTS[row][1] + place * GROUP_WIDTH
    t, l, b, r = RECTS[inner]
    return top + t, left + l, top + b, left + r


def centre(r):
    t, l, b, rr = r
    return (l + rr) // 2, (t + b) // 2


def editor(tmp, name, *args, events=None):
    img, values, error = open_editor(HOST, PLUGIN, tmp, name, *args, events=events)
    if error:
        failures.append(error)
    return img, values


def near(img, r, colour, tolerance=30):
    t, l, b, rr = r
    return int((np.abs(img[t:b, l:rr] - colour).max(axis=2) <= tolerance).sum())


def red(img, r):
    t, l, b, rr = r
    patch = img[t:b, l:rr]
    return int(((patch[:, :, 0] > 180) & (patch[:, :, 1] < 110) & (patch[:, :, 2] < 110)).sum())


with tempfile.TemporaryDirectory() as tmp:
    for var in ("VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"):
        os.environ[var] = os.path.join(tmp, var)
    _, _, height, width = RECTS[0]

    img, values = editor(tmp, "defaults")
    check(img is not None and img.shape == (height, width, 3), "the panel is %d x %d" % (width, height))
    check(values.get(2) == 1 and values.get(0) == 0, "defaults: %s" % values)
    if img is not None:
        for group, (_, _, _, res) in GROUPS.items():
            check(near(img, rect(group, 22), READOUT) > 15, "%s: the readout shows its percentage" % group)
            check(near(img, rect(group, 25 if res else 24), LABEL) > 15, "%s: the name label" % group)
            if res is not None:
                check(near(img, rect(group, 26), READOUT, 50) > 10, "%s: the Boost caption" % group)
                check(red(img, rect(group, 23)) == 0, "%s: the switch is off (High)" % group)

    # Typed into readouts: "50" into Attack, "150" into Tone (the top of the range).
    ax, ay = centre(rect("Attack", 22))
    tx, ty = centre(rect("Tone", 22))
    _, values = editor(tmp, "typed", events=[
        "click %d %d" % (ax, ay), "key 5", "key 0", "key return", "wait 50",
        "click %d %d" % (tx, ty), "key 1", "key 5", "key 0", "key return", "wait 50"])
    check(values.get(0) == 0.5, "50 typed into Attack: %s" % values.get(0))
    check(values.get(3) == 1, "150 typed into Tone: %s" % values.get(3))

    # The Hi switch clicked: Hi Resolution becomes 1 ("Low") and the switch shows it; Mid2's
    # switch follows its parameter set from the host.
    hx, hy = centre(rect("Hi", 23))
    kx, ky = centre(rect("Mid1", 21))
    img, values = editor(tmp, "played", "--set", "9=1", events=[
        "click %d %d" % (hx, hy), "wait 50", "drag %d %d %d %d 8" % (kx, ky, kx, ky - 40), "wait 50"])
    check(values.get(11) == 1, "the Hi switch clicked: %s" % values.get(11))
    check(values.get(6, 0) > 0.6, "Mid1 dragged up: %s" % values.get(6))
    if img is not None:
        check(red(img, rect("Hi", 23)) > 3, "the Hi switch shows it is on")
        check(red(img, rect("Mid2", 23)) > 3, "the Mid2 switch follows its parameter")
        check(red(img, rect("Lo", 23)) == 0, "the Lo switch stays off")

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print("editor through vexahost: ok")
