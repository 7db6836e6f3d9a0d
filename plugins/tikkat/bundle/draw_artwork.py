#!/usr/bin/env python3
"""Draws the timecode generator's editor artwork into OUT/Images, to the places of Layout.xml
and the frame counts and grids the editor cuts the images into: the panel ("panel"), the level
knob ("knob": 64 frames, 8 a row), the check box ("checkbox": frame 0 ticked for the host
setting, frame 1 empty for the custom one), the field frames ("menubg": the menu, then an
offset field), the level value's window ("knobreadoutbg"), the mode buttons ("tabbtn": up,
down) and the activity light ("tachlight": dark, lit). Everything is drawn at four times the
size and scaled down, so edges are smooth.

    draw_artwork.py LAYOUT.xml OUT
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

# The shared drawing helpers, beside the build scripts.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "scripts"))
from drawkit import (S, SWEEP, arc, at, box, canvas, disc, finish, font, knob_angle, line, mix,  # noqa: E402
                     read_layout, rgba, screw, shaded_disc, size_of, text)

RECT_SET = 1000

PANEL = (44, 45, 49)
PANEL_EDGE = (22, 23, 26)
ENGRAVE = (168, 170, 176)
AMBER = (255, 194, 68)
DARK_AMBER = (184, 129, 17)
GLASS = (12, 10, 8)
KNOB_FRAMES = 64
KNOB_COLUMNS = 8


def inside(outer, inner):
    """`inner` (relative to `outer`'s corner) in the coordinates `outer` lies in."""
    return (outer[0] + inner[0], outer[1] + inner[1], outer[0] + inner[2], outer[1] + inner[3])


def rounded(draw, x0, y0, x1, y1, radius, fill, outline=None, width=1):
    draw.rounded_rectangle(box(x0, y0, x1, y1), radius=radius * S, fill=fill,
                           outline=outline, width=int(width * S) if outline else 0)


def recess(draw, rect, radius, fill, lip=(78, 80, 86)):
    """A window cut into the panel: a dark shadow above, a light lip below, the fill inside."""
    top, left, bottom, right = rect
    rounded(draw, left - 2, top - 2, right + 2, bottom + 2, radius + 2, (16, 17, 19, 255))
    rounded(draw, left - 1, top - 1, right + 2, bottom + 2, radius + 1, rgba(lip))
    rounded(draw, left - 1, top - 1, right + 1, bottom + 1, radius + 1, (10, 10, 12, 255))
    rounded(draw, left, top, right, bottom, radius, fill)


def panel(rects):
    width, height = size_of(rects[0])
    img, draw = canvas(width, height, rgba(PANEL))
    # Brushed metal: faint horizontal streaks.
    rng = random.Random(11)
    for y in range(height * S):
        if rng.random() < 0.35:
            shade = rng.randint(-7, 7)
            draw.line([0, y, width * S, y], fill=rgba(mix(PANEL, (128, 128, 128), 0.05 + shade / 100)))
    draw.rectangle(box(0, 0, width - 1, height - 1), outline=rgba(PANEL_EDGE), width=2 * S)

    # The header: name, what it does, a rule under them.
    text(draw, 22, 24, "TIKKAT", 22, rgba(AMBER), anchor="lm")
    text(draw, 124, 25, "SMPTE LINEAR TIMECODE GENERATOR", 9, rgba(ENGRAVE), bold=False,
         anchor="lm")
    text(draw, width - 22, 25, "LTC OUT", 9, rgba(ENGRAVE), bold=False, anchor="rm")
    line(draw, (20, 46), (width - 20, 46), (20, 21, 24, 255), 1)
    line(draw, (20, 47), (width - 20, 47), (74, 76, 82, 255), 1)

    # The readout: a dark amber glass with a faint glow and a sheen at its top.
    readout = rects[60]
    top, left, bottom, right = readout
    recess(draw, readout, 6, rgba(GLASS))
    glass = Image.new("RGBA", img.size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(glass)
    gd.rounded_rectangle(box(left + 14, top + 18, right - 30, bottom - 18), radius=20 * S,
                         fill=rgba(DARK_AMBER, 34))
    img.alpha_composite(glass.filter(ImageFilter.GaussianBlur(14 * S)))
    sheen = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sd = ImageDraw.Draw(sheen)
    reach = int((bottom - top) * 0.4 * S)
    for k in range(reach):
        sd.line([(left + 3) * S, (top + 2) * S + k, (right - 3) * S, (top + 2) * S + k],
                fill=(255, 255, 255, int(20 * (1 - k / reach))))
    img.alpha_composite(sheen)
    draw = ImageDraw.Draw(img)
    light = inside(readout, rects[69])
    text(draw, (light[1] + light[3]) / 2, light[2] + 9, "RUN", 7, rgba(ENGRAVE), bold=False)

    # The mode buttons' tray.
    t, l, b, r = rects[50]
    rounded(draw, l - 4, t - 4, r + 4, b + 4, 6, (24, 25, 28, 255), (70, 72, 78, 255), 1)

    # Section captions over the frame-rate menu and the offset field.
    for rect, caption in ((rects[30], "FRAME RATE"), (rects[70], "FRAME OFFSET")):
        t, l, b, r = rect
        text(draw, l + 2, t - 9, caption, 8, rgba(ENGRAVE), anchor="lm")
        line(draw, (l + 70, t - 9), (r, t - 9), (86, 88, 94, 255), 1)

    # The output column: a recessed plate, the knob's scale and its end marks.
    column = rects[10]
    t, l, b, r = column
    rounded(draw, l, t, r, b, 8, (34, 35, 39, 255), (66, 68, 74, 255), 1)
    kt, kl, kb, kr = inside(column, rects[11])
    cx, cy, radius = (kl + kr) / 2, (kt + kb) / 2, (kr - kl) / 2
    disc(draw, cx, cy, radius - 1, (16, 17, 19, 255))
    for k in range(11):
        a = knob_angle(k / 10)
        line(draw, at(cx, cy, radius + 1.5, a), at(cx, cy, radius + (6 if k % 5 == 0 else 4), a),
             rgba(ENGRAVE), 1.1)
    lo, hi = at(cx, cy, radius + 4, knob_angle(0)), at(cx, cy, radius + 4, knob_angle(1))
    text(draw, lo[0] - 4, lo[1] + 8, "-\u221e", 8, rgba(ENGRAVE), bold=False)
    text(draw, hi[0] + 4, hi[1] + 8, "0", 8, rgba(ENGRAVE), bold=False)

    for x, y in ((9, 9), (width - 9, 9), (9, height - 9), (width - 9, height - 9)):
        screw(draw, x, y)
    return finish(img)


def knob_frame(size, body, position):
    """One knob position: the level arc in amber round a dark body with a bright pointer."""
    img, draw = canvas(size, size)
    c = size / 2
    ring = size / 2 - 3
    arc(draw, c, c, ring, -SWEEP / 2, SWEEP / 2, (60, 50, 30, 255), 3)
    arc(draw, c, c, ring, -SWEEP / 2, knob_angle(position), rgba(AMBER), 3)
    disc(draw, c + 1, c + 1.5, body, (0, 0, 0, 110))
    shaded_disc(draw, c, c, body, (20, 21, 24, 255), (88, 90, 96, 255))
    shaded_disc(draw, c, c, body * 0.74, (46, 47, 52, 255), (126, 128, 134, 255))
    a = knob_angle(position)
    line(draw, at(c, c, body * 0.22, a), at(c, c, body * 0.92, a), (250, 246, 236, 255),
         max(2.0, body / 9))
    return finish(img)


def knob_strip(size):
    rows = math.ceil(KNOB_FRAMES / KNOB_COLUMNS)
    strip = Image.new("RGBA", (size * KNOB_COLUMNS, size * rows), (0, 0, 0, 0))
    for k in range(KNOB_FRAMES):
        frame = knob_frame(size, size / 2 - 9, k / (KNOB_FRAMES - 1))
        strip.paste(frame, ((k % KNOB_COLUMNS) * size, (k // KNOB_COLUMNS) * size))
    return strip


def checkbox_strip(size):
    """Frame 0 ticked (the host setting), frame 1 empty (custom)."""
    strip = Image.new("RGBA", (size * 2, size), (0, 0, 0, 0))
    for k, ticked in enumerate((True, False)):
        img, draw = canvas(size, size)
        rounded(draw, 0.5, 0.5, size - 0.5, size - 0.5, 3, (12, 12, 14, 255), (96, 98, 104, 255), 1)
        if ticked:
            pts = [(size * 0.24, size * 0.52), (size * 0.43, size * 0.72), (size * 0.78, size * 0.28)]
            draw.line([(x * S, y * S) for x, y in pts], fill=rgba(AMBER), width=int(2.4 * S),
                      joint="curve")
        strip.paste(finish(img), (k * size, 0))
    return strip


def field(w, h, menu):
    """A recessed text field; the menu's has a drop-down arrow at its right end."""
    img, draw = canvas(w, h)
    rounded(draw, 0.5, 0.5, w - 0.5, h - 0.5, 4, (80, 82, 88, 255))
    rounded(draw, 0.5, 0.5, w - 0.5, h - 1.5, 4, (14, 14, 16, 255))
    rounded(draw, 1.5, 1.5, w - 1.5, h - 1.5, 3, rgba(GLASS))
    if menu:
        x = w - 14
        line(draw, (w - 26, 5), (w - 26, h - 5), (60, 56, 48, 255), 1)
        draw.polygon([((x - 5) * S, (h / 2 - 2.5) * S), ((x + 5) * S, (h / 2 - 2.5) * S),
                      (x * S, (h / 2 + 3.5) * S)], fill=rgba(AMBER))
    return finish(img)


def menu_strip(rect):
    w, h = size_of(rect)
    strip = Image.new("RGBA", (w * 2, h), (0, 0, 0, 0))
    strip.paste(field(w, h, True), (0, 0))
    strip.paste(field(w, h, False), (w, 0))
    return strip


def tab_strip(rect):
    """Frame 0 a raised grey key, frame 1 the same key pressed in and lit amber; both leave
    black labels clear."""
    w, h = size_of(rect)
    strip = Image.new("RGBA", (w * 2, h), (0, 0, 0, 0))
    for k, down in enumerate((False, True)):
        img, draw = canvas(w, h)
        rounded(draw, 0.5, 0.5, w - 0.5, h - 0.5, 4, (14, 14, 16, 255))
        top, bottom = ((255, 214, 120), (232, 160, 40)) if down else ((200, 202, 206), (150, 152, 158))
        inset = 2.0 if down else 1.5
        face = Image.new("RGBA", img.size, (0, 0, 0, 0))
        fd = ImageDraw.Draw(face)
        for y in range(int(inset * S), int((h - inset) * S)):
            t = (y - inset * S) / ((h - 2 * inset) * S)
            fd.line([inset * S, y, (w - inset) * S, y], fill=rgba(mix(top, bottom, t)))
        mask = Image.new("L", img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(box(inset, inset, w - inset, h - inset),
                                               radius=3 * S, fill=255)
        img.paste(face, (0, 0), mask)
        draw = ImageDraw.Draw(img)
        if not down:
            line(draw, (inset + 3, inset + 0.5), (w - inset - 3, inset + 0.5), (236, 238, 240, 255), 1)
        else:
            glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
            ImageDraw.Draw(glow).rounded_rectangle(box(6, 6, w - 6, h - 6), radius=4 * S,
                                                   fill=(255, 240, 190, 90))
            img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(4 * S)))
        strip.paste(finish(img), (k * w, 0))
    return strip


def readout_window(rect):
    w, h = size_of(rect)
    return field(w, h, False)


def light_strip(rect):
    w, h = size_of(rect)
    strip = Image.new("RGBA", (w * 2, h), (0, 0, 0, 0))
    for k, lit in enumerate((False, True)):
        img, draw = canvas(w, h)
        c, r = w / 2, min(w, h) / 2 - 1
        disc(draw, c, h / 2, r, (8, 8, 10, 255))
        on, off = (255, 120, 40), (70, 30, 14)
        if lit:
            glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
            ImageDraw.Draw(glow).ellipse(box(c - r, h / 2 - r, c + r, h / 2 + r), fill=rgba(on, 170))
            img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(2 * S)))
            draw = ImageDraw.Draw(img)
        shaded_disc(draw, c, h / 2, r - 2, rgba(mix(on if lit else off, (0, 0, 0), 0.3)),
                    rgba(mix(on, (255, 255, 255), 0.55) if lit else mix(off, (90, 90, 90), 0.25)))
        disc(draw, c - r * 0.3, h / 2 - r * 0.35, r * 0.2, (255, 255, 255, 160 if lit else 40))
        strip.paste(finish(img), (k * w, 0))
    return strip


def main():
    layout, out = sys.argv[1], sys.argv[2]
    rects = read_layout(layout, RECT_SET)
    images = os.path.join(out, "Images")
    os.makedirs(images, exist_ok=True)
    knob_w, _ = size_of(rects[11])
    box_h = rects[20][2] - rects[20][0] - 4
    pictures = {
        "panel": panel(rects),
        "knob": knob_strip(knob_w),
        "checkbox": checkbox_strip(box_h),
        "menubg": menu_strip(rects[31]),
        "knobreadoutbg": readout_window(rects[13]),
        "tabbtn": tab_strip(rects[52]),
        "tachlight": light_strip(rects[69]),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(images, name + ".png"))


if __name__ == "__main__":
    main()
