#!/usr/bin/env python3
"""The timecode generator's editor through vexahost, with audio rendering on the host's audio
thread: the large readout read back from the PNG (each character matched against the face's
own glyphs) shows the label being sent, with ";" before the frames in drop-frame counting and
":" otherwise; dashes while nothing is generated; the mode button of the mode is lit; and the
buttons, the check box and the frame-rate menu played with the mouse set their parameters."""
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy.io import wavfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "support"))
from editor_shots import open_editor  # noqa: E402

HOST, LIB, SOURCE = sys.argv[1], sys.argv[2], sys.argv[3]
PLUGIN = os.path.join(LIB, "Tikkat.so")
FACE = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def layout():
    rects = {}
    root = ET.parse(os.path.join(SOURCE, "plugins/tikkat/bundle/Layout.xml")).getroot()
    for tlbr in root.iter("TLBR"):
        rects[int(tlbr.get("id"))] = [int(v) for v in tlbr.text.split(",")]
    return rects


RECTS = layout()
ADVANCE = [34, 27, 27, 34, 27, 27, 34, 27, 27, 34]


def cells():
    """The eleven character rectangles in the window (left, top, right, bottom)."""
    top, left = RECTS[60][0] + RECTS[61][0], RECTS[60][1] + RECTS[61][1]
    h, w = RECTS[61][2] - RECTS[61][0], RECTS[61][3] - RECTS[61][1]
    out = []
    for i in range(11):
        out.append((left, top, left + w, top + h))
        if i < 10:
            left += ADVANCE[i]
    return out


def ink(mask):
    """The ink's bounding box (left, top, right, bottom) or None."""
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return None
    return xs.min(), ys.min(), xs.max() + 1, ys.max() + 1


def shape(mask):
    box = ink(mask)
    if box is None:
        return None
    x0, y0, x1, y1 = box
    glyph = Image.fromarray((mask[y0:y1, x0:x1] * 255).astype(np.uint8)).resize((16, 24))
    return np.asarray(glyph, dtype=float) / 255.0, x1 - x0, y1 - y0, y0


def templates():
    font = ImageFont.truetype(FACE, 58)
    out = {}
    for ch in "0123456789:;-":
        img = Image.new("L", (80, 100), 0)
        ImageDraw.Draw(img).text((10, 10), ch, font=font, fill=255)
        mask = np.asarray(img) > 128
        # Where the glyph sits relative to the digits' top, so ':' and '-' tell apart by height.
        out[ch] = shape(mask)
    digit_top = out["0"][3]
    return {ch: (g, w, h, top - digit_top) for ch, (g, w, h, top) in out.items()}


TEMPLATES = templates()


def read_readout(rgb):
    """The readout's text: its amber ink cut into glyphs at the empty columns between them,
    each read as the nearest glyph of the face."""
    amber = (rgb[:, :, 0] > 150) & (rgb[:, :, 1] > 90) & (rgb[:, :, 2] < 120)
    row = cells()
    left, top, bottom, right = row[0][0], row[0][1], row[0][3], row[-1][2]
    strip = amber[top:bottom, left:right]
    columns = strip.any(axis=0)
    glyphs, start = [], None
    for x, on in enumerate(list(columns) + [False]):
        if on and start is None:
            start = x
        elif not on and start is not None:
            glyphs.append(shape(strip[:, start:x]))
            start = None
    digit_top = min((g[3] for g in glyphs if g[2] > 30), default=0)
    text = ""
    for g, w, h, top in glyphs:
        best, score = "?", 1e9
        for ch, (tg, tw, th, ttop) in TEMPLATES.items():
            d = np.abs(g - tg).mean() + 0.03 * (abs(w - tw) + abs(h - th) + abs(top - digit_top - ttop))
            if d < score:
                best, score = ch, d
        text += best
    return text


def editor(tmp, name, sets, events="wait 1500\n", audio=True, extra=()):
    """The window's pixels and the parameters' values after `events`, with silence rendering
    on the audio thread unless `audio` is false."""
    args = ["--in", os.path.join(tmp, "silence.wav")] if audio else []
    for k, v in sets.items():
        args += ["--set", "%d=%s" % (k, v)]
    pixels, values, error = open_editor(HOST, PLUGIN, tmp, name, *args, *extra, events=events)
    if error:
        check(False, error)
    return pixels, values


def frames_of(label, drop):
    """A label's frame number at 30 frames a second, drop-frame counting skipping ;00 and ;01
    of every minute not divisible by ten (the standard's counting, written out here)."""
    h, m, s, f = (int(v) for v in re.split("[:;]", label))
    minutes = 60 * h + m
    n = (minutes * 60 + s) * 30 + f
    return n - 2 * (minutes - minutes // 10) if drop else n


def label_ok(text, drop, start, seconds):
    """A whole label in the counting's form, sent between `start` and `seconds` later."""
    sep = ";" if drop else ":"
    if not re.fullmatch(r"\d\d:\d\d:\d\d" + sep + r"\d\d", text):
        return False
    n = frames_of(text, drop)
    return start <= n <= start + 30 * seconds


def lit(rgb, rect_id):
    """Whether a mode button (inside the mode pane) shows its lit, amber face."""
    top, left = RECTS[50][0] + RECTS[rect_id][0], RECTS[50][1] + RECTS[rect_id][1]
    r, g, b = rgb[top + 8, left + 8]
    return r > 200 and b < 150 and r - b > 80


with tempfile.TemporaryDirectory() as tmp:
    wavfile.write(os.path.join(tmp, "silence.wav"), 48000, np.zeros(48000, dtype=np.float32))
    custom = {1: 1, 4: 1, 3: 90000}  # custom rate and offset: 90000 frames

    # Freewheel at 29.97 fps drop-frame: the label runs on from the offset, 00:50:03;00.
    shot, values = editor(tmp, "drop", {**custom, 0: 3, 2: 2})
    if shot is not None:
        text = read_readout(shot)
        print("drop-frame readout:", text)
        check(label_ok(text, True, frames_of("00:50:03;00", True), 20),
              "drop-frame readout %r: a label from 00:50:03;00 on with ';'" % text)
        check(lit(shot, 54) and not lit(shot, 52) and not lit(shot, 53),
              "only the Freewheel button is lit")

    # The same at 30 fps: ':' before the frames, from 00:50:00:00.
    shot, _ = editor(tmp, "nondrop", {**custom, 0: 5, 2: 2})
    if shot is not None:
        text = read_readout(shot)
        print("non-drop readout:", text)
        check(label_ok(text, False, 90000, 20),
              "non-drop readout %r: a label from 00:50:00:00 on with ':'" % text)

    # Stillframe with the host stopped 2 s into a 29.97 drop-frame session that starts at
    # 01:00:00;00, offset and rate from the host: the frame at the host's position, over and
    # over, whenever the picture is taken.
    shot, _ = editor(tmp, "still", {2: 1}, extra=["--transport", "stop", "--start", "2",
                                                  "--timecode-format", "29.97df",
                                                  "--timecode", "01:00:00;00"])
    if shot is not None:
        text = read_readout(shot)
        print("stillframe readout:", text)
        at = frames_of("01:00:00;00", True) + 2 * 30000 / 1001
        check(re.fullmatch(r"\d\d:\d\d:\d\d;\d\d", text) is not None
              and abs(frames_of(text, True) - at) <= 2,
              "stillframe readout %r: the frame 2 s after 01:00:00;00" % text)
        check(lit(shot, 53) and not lit(shot, 52) and not lit(shot, 54),
              "only the Stillframe button is lit")

    # Synchronize with no audio running: nothing is generated.
    shot, _ = editor(tmp, "idle", {2: 0}, audio=False)
    if shot is not None:
        text = read_readout(shot)
        check(text == "--:--:--:--", "idle readout %r is dashes" % text)
        check(lit(shot, 52) and not lit(shot, 54), "only the Synchronize button is lit")

    # The mouse: Stillframe, the frame-rate check box, then "Legacy 29.97 Drop" in the
    # "Non-standard" submenu of the menu that the check box brought up.
    mt, ml = RECTS[50][0], RECTS[50][1]
    st = RECTS[53]
    sync = RECTS[20]
    menu = RECTS[30]
    events = "\n".join([
        "click %d %d" % (ml + (st[1] + st[3]) // 2, mt + (st[0] + st[2]) // 2),
        "click %d %d" % (sync[3] - 8, (sync[0] + sync[2]) // 2),
        "menu 6 1",
        "click %d %d" % ((menu[1] + menu[3]) // 2, (menu[0] + menu[2]) // 2),
        "wait 200",
    ]) + "\n"
    shot, values = editor(tmp, "mouse", {}, events=events)
    check(values.get(2) == 1, "Stillframe chosen: mode %r" % values.get(2))
    check(values.get(1) == 1, "the check box made the rate custom: %r" % values.get(1))
    check(values.get(0) == 7, "the submenu chose Legacy 29.97 Drop: rate %r" % values.get(0))

sys.exit(1 if failures else 0)
