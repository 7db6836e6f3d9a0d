#!/usr/bin/env python3
"""The editor through vexahost, as a user sees it: the LFOS page shows each LFO's waveform
only on its buttons, never a curve that could contradict them; a value the host sets while
the editor is open is shown, not sent back as an edit of the user's."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from editor_shots import open_editor  # noqa: E402

HOST, LIB = sys.argv[1], sys.argv[2]
PLUGIN = os.path.join(LIB, "Ovrane.so")
LAYOUT = os.path.join(os.environ["VEXA_PROGRAMDATA"], "VEXA", "Plug-ins", "Ovrane", "Layout.xml")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def rects():
    """Rectangle set 0 of the bundle's layout: id -> (top, left, bottom, right)."""
    text = open(LAYOUT).read()
    body = re.search(r'<RectSet id="0">(.*?)</RectSet>', text, re.S).group(1)
    return {int(i): tuple(int(v) for v in tlbr.split(","))
            for i, tlbr in re.findall(r'<TLBR id="(\d+)">([^<]*)</TLBR>', body)}


with tempfile.TemporaryDirectory() as tmp:
    for var in ("VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"):
        os.environ[var] = os.path.join(tmp, var)
    r = rects()
    top, left = r[1][0], r[1][1]  # the modulator pages' area
    tab = r[6]  # the LFOS tab
    click = "click %d %d" % (left + (tab[1] + tab[3]) // 2, top + (tab[0] + tab[2]) // 2)
    # LFO 1 square, LFO 2 saw.
    img, values, error = open_editor(HOST, PLUGIN, tmp, "lfos", "--set", "21=1", "--set", "22=3",
                                     events=[click, "wait 50"])
    check(error is None, error or "")
    if img is not None:
        # Right of the LFO rows and their connectors, to the page's edge.
        x0 = left + max(r[28][3], r[120][3], r[121][3]) + 8
        x1 = left + r[3][3] - 8
        y0, y1 = top + r[28][0] - 30, top + r[3][2] - 8
        area = img[y0:y1, x0:x1]
        purple = (area[:, :, 0] - area[:, :, 1] > 15) & (area[:, :, 2] - area[:, :, 1] > 15)
        check(not purple.any(), "no LFO-coloured curve right of the LFO rows (%d pixels in %d..%d x "
              "%d..%d)" % (purple.sum(), x0, x1, y0, y1))
        # The page is up: the LFO 1 connector shows in its colour.
        c = r[120]
        ring = img[top + c[0]:top + c[2], left + c[1]:left + c[3]]
        check(((ring[:, :, 0] - ring[:, :, 1] > 40) & (ring[:, :, 2] - ring[:, :, 1] > 40)).any(),
              "the LFOS page is shown (the LFO 1 connector in its colour)")

    # The host sets values the knobs show (none of them exact in single precision but 3): each
    # reaches the host's ramps once, as the host's own change, and the knob showing it sends
    # nothing back.
    host_sets = [(4, "0.3"), (5, "10.1"), (58, "-0.3"), (25, "1.7"), (19, "3")]
    script = os.path.join(tmp, "host-sets.events")
    with open(script, "w") as f:
        f.write("wait 50\n" + "".join("set %d %s\nwait 100\n" % s for s in host_sets))
    r = subprocess.run([HOST, "editor", PLUGIN, "--png", os.path.join(tmp, "host-sets.png"),
                        "--events", script], capture_output=True, text=True)
    check(r.returncode == 0, "host sets: vexahost editor failed: %s" % r.stderr.strip())
    edits = [line.split()[1:] for line in r.stdout.splitlines() if line.startswith("edit ")]
    for pid, value in host_sets:
        mine = [e[0] for e in edits if e[1] == str(pid)]
        check(mine == ["begin", "value", "end"],
              "parameter %d set to %s by the host: edits %s" % (pid, value, mine))

sys.exit(1 if failures else 0)
