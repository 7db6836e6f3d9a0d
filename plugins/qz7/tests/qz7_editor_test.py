#!/usr/bin/env python3
"""The synthesizer's editor through vexahost, as a user sees it: the effects strip's panel
with nothing drawn over the screws in its corners."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from editor_shots import open_editor, png  # noqa: E402

HOST, LIB = sys.argv[1], sys.argv[2]
PLUGIN = os.path.join(LIB, "QZ7.so")
IMAGES = os.path.join(os.environ["VEXA_PROGRAMDATA"], "VEXA", "Plug-ins", "QZ7", "Images")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


with tempfile.TemporaryDirectory() as tmp:
    for var in ("VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"):
        os.environ[var] = os.path.join(tmp, var)
    # A fresh instance hides the effects strip; 16388 (Show Effects) shows it.
    img, _, error = open_editor(HOST, PLUGIN, tmp, "effects", "--set", "16388=1")
    check(error is None, error or "")
    panel = png(os.path.join(IMAGES, "Effects Background.png"))
    if img is not None:
        ph, pw = panel.shape[:2]
        h, w = img.shape[:2]
        # The strip is the last thing of the main view, across the whole window.
        check(pw == w, "the effects panel is as wide as the window (%d, %d)" % (pw, w))
        top = h - ph
        for cx, cy in ((9, 9), (pw - 9, 9), (9, ph - 9), (pw - 9, ph - 9)):
            shown = img[top + cy - 5:top + cy + 6, cx - 5:cx + 6]
            drawn = panel[cy - 5:cy + 6, cx - 5:cx + 6]
            check((shown == drawn).all(), "the screw at (%d, %d) of the effects panel shows" % (cx, cy))

sys.exit(1 if failures else 0)
