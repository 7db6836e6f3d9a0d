#!/usr/bin/env python3
"""Draws the fuzz editor's artwork into OUT/Images, to the places of Layout.xml (set 4000) and
the sizes, frame counts and grids the editor cuts the images into:

  background_no_scratches.png  the whole panel: enclosure, name, row plates, each control
                               group's well, its readout window and, for a band, the dark
                               plate that carries the Boost caption and switch;
  knob_horz.png                101 knob positions, 8 a row, each the size of rectangle 21;
  switch-v_horz.png            the Boost toggle off ("High") and on ("Low"), side by side,
                               each the size of rectangle 23.

Everything is drawn at four times the size and scaled down, so edges are smooth.

    draw_artwork.py LAYOUT.xml OUT
"""
import math
import os
import random
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SCALE = 4
BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
NARROW_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"

ENCLOSURE = (196, 72, 38)      # lacquered red-orange
ENCLOSURE_DARK = (120, 36, 18)
FACE = (226, 221, 208)         # the cream face the labels are printed on
FACE_EDGE = (170, 162, 146)
INK = (59, 64, 66)             # the editor's label colour, 0.23 0.25 0.26
WINDOW = (24, 24, 26)          # readout windows and the switch plates
KNOB_FRAMES, KNOB_COLUMNS = 101, 8
SWEEP = math.radians(300)

# Which groups the rows hold (as the editor builds them): True for a band with its switch.
ROWS = {10: [("ATTACK", False), ("LO", True)],
        11: [("MID1", True), ("MID2", True), ("HI", True)],
        12: [("TONE", False), ("OUTPUT", False)]}


def layout(path):
    rects = {}
    for node in ET.parse(path).getroot().iter("TLBR"):
        top, left, bottom, right = (int(v) for v in node.text.split(","))
        rects[int(node.get("id"))] = (left, top, right, bottom)  # x0 y0 x1 y1
    return rects


def big(w, h, fill=(0, 0, 0, 0)):
    img = Image.new("RGBA", (int(w * SCALE), int(h * SCALE)), fill)
    return img, ImageDraw.Draw(img)


def small(img):
    return img.resize((img.width // SCALE, img.height // SCALE), Image.LANCZOS)


def s(*values):
    return [v * SCALE for v in values]


def font(size, path=BOLD):
    return ImageFont.truetype(path, int(size * SCALE))


def blend(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rounded(draw, x0, y0, x1, y1, radius, fill=None, outline=None, width=1.0):
    draw.rounded_rectangle(s(x0, y0, x1, y1), radius=radius * SCALE, fill=fill, outline=outline,
                           width=max(1, int(width * SCALE)))


def lit_disc(draw, cx, cy, r, edge, centre):
    """A disc shaded from its edge colour to a highlight up and to the left."""
    steps = max(2, int(r * SCALE))
    for k in range(steps):
        t = k / (steps - 1)
        rr = r * (1 - t)
        ox, oy = -0.28 * r * t, -0.32 * r * t
        draw.ellipse(s(cx + ox - rr, cy + oy - rr, cx + ox + rr, cy + oy + rr),
                     fill=blend(edge, centre, t) + (255,))


def polar(cx, cy, r, angle):
    return cx + r * math.sin(angle), cy - r * math.cos(angle)


# ---- the knob: a black chicken-head-less skirted knob with a cream pointer and a scale ----

def knob_frame(w, h, position):
    img, draw = big(w, h)
    cx, cy = w / 2, h / 2
    radius = min(w, h) / 2 - 1
    angle = -SWEEP / 2 + SWEEP * position
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(shadow).ellipse(s(cx - radius + 2, cy - radius + 3, cx + radius + 1,
                                     cy + radius + 2), fill=(0, 0, 0, 120))
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(2 * SCALE)))
    draw = ImageDraw.Draw(img)
    # Knurled skirt, then the cap.
    lit_disc(draw, cx, cy, radius - 1, (10, 10, 11), (70, 70, 74))
    for k in range(48):
        a = 2 * math.pi * k / 48
        p0, p1 = polar(cx, cy, radius * 0.80, a), polar(cx, cy, radius - 1.5, a)
        draw.line(s(*p0, *p1), fill=(0, 0, 0, 150), width=SCALE)
    lit_disc(draw, cx, cy, radius * 0.70, (22, 22, 24), (96, 96, 102))
    # The pointer runs over skirt and cap.
    p0, p1 = polar(cx, cy, radius * 0.18, angle), polar(cx, cy, radius - 2, angle)
    draw.line(s(*p0, *p1), fill=(240, 232, 212, 255), width=int(3.2 * SCALE))
    tip = polar(cx, cy, radius - 2, angle)
    draw.ellipse(s(tip[0] - 1.6, tip[1] - 1.6, tip[0] + 1.6, tip[1] + 1.6), fill=(240, 232, 212, 255))
    return small(img)


def knob_strip(w, h):
    rows = math.ceil(KNOB_FRAMES / KNOB_COLUMNS)
    strip = Image.new("RGBA", (w * KNOB_COLUMNS, h * rows), (0, 0, 0, 0))
    for k in range(KNOB_FRAMES):
        strip.paste(knob_frame(w, h, k / (KNOB_FRAMES - 1)),
                    ((k % KNOB_COLUMNS) * w, (k // KNOB_COLUMNS) * h))
    return strip


# ---- the Boost toggle: a chrome bat in a hex nut, down for "High", up (and a red jewel lit) ----

def switch_strip(w, h):
    strip = Image.new("RGBA", (w * 2, h), (0, 0, 0, 0))
    for state in (0, 1):
        img, draw = big(w, h)
        cx, cy = w / 2 - 2, h / 2 + 1
        nut_r = min(w, h) * 0.30
        # The jewel at the upper right, lit while the switch is up.
        jewel = (235, 40, 30) if state else (70, 18, 14)
        jx, jy, jr = w - 4.5, 5.0, 3.2
        if state:
            glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
            ImageDraw.Draw(glow).ellipse(s(jx - 5, jy - 5, jx + 5, jy + 5), fill=(255, 60, 40, 170))
            img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(1.5 * SCALE)))
            draw = ImageDraw.Draw(img)
        lit_disc(draw, jx, jy, jr, blend(jewel, (0, 0, 0), 0.4), blend(jewel, (255, 255, 255), 0.45))
        # Hex nut and its bushing.
        nut = [polar(cx, cy, nut_r, math.pi / 6 + k * math.pi / 3) for k in range(6)]
        draw.polygon([v * SCALE for p in nut for v in p], fill=(150, 150, 154, 255),
                     outline=(60, 60, 64, 255))
        lit_disc(draw, cx, cy, nut_r * 0.62, (80, 80, 86), (235, 235, 240))
        # The bat: from the bushing up or down, tapering, brighter towards its ball end.
        length = h * 0.40
        end = cy - length if state else cy + length
        steps = 24
        for k in range(steps):
            t = k / (steps - 1)
            width = 4.2 - 1.6 * t
            y = cy + (end - cy) * t
            draw.ellipse(s(cx - width / 2, y - width / 2, cx + width / 2, y + width / 2),
                         fill=blend((110, 110, 116), (225, 225, 232), t) + (255,))
        lit_disc(draw, cx, end, 3.0, (120, 120, 126), (250, 250, 252))
        strip.paste(small(img), (state * w, 0))
    return strip


# ---- the panel ----

def background(rects):
    x0, y0, x1, y1 = rects[0]
    w, h = x1 - x0, y1 - y0
    img, draw = big(w, h, ENCLOSURE + (255,))
    # Lacquer: a soft vertical sheen and a fine speckle.
    sheen = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sd = ImageDraw.Draw(sheen)
    for y in range(0, img.height, SCALE):
        t = y / img.height
        shade = int(40 * math.cos(t * math.pi * 0.9))
        sd.line([0, y, img.width, y], fill=(255, 255, 255, max(0, shade)) if shade > 0
                else (0, 0, 0, -shade), width=SCALE)
    img.alpha_composite(sheen)
    random.seed(4000)
    speck = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sp = ImageDraw.Draw(speck)
    for _ in range(w * h // 6):
        x, y = random.uniform(0, w), random.uniform(0, h)
        sp.point((x * SCALE, y * SCALE), fill=(0, 0, 0, 40) if random.random() < 0.5 else (255, 255, 255, 30))
    img.alpha_composite(speck.filter(ImageFilter.GaussianBlur(SCALE / 2)))
    draw = ImageDraw.Draw(img)
    rounded(draw, 1, 1, w - 1, h - 1, 14, outline=ENCLOSURE_DARK + (255,), width=2)

    # Name and line.
    draw.text(s(w / 2, 34), "BRAKKA", font=font(40), fill=(28, 14, 10, 255), anchor="mm")
    draw.text(s(w / 2, 33), "BRAKKA", font=font(40), fill=(250, 236, 214, 255), anchor="mm")
    draw.text(s(w / 2, 62), "FOUR-BAND FUZZ", font=font(11, NARROW_BOLD), fill=(250, 222, 196, 255),
              anchor="mm")

    # Screws in the corners.
    for sx, sy in [(14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)]:
        lit_disc(draw, sx, sy, 6, (90, 90, 94), (225, 225, 228))
        draw.line(s(sx - 4, sy - 2, sx + 4, sy + 2), fill=(60, 60, 64, 255), width=int(1.4 * SCALE))

    gx0, gy0, gx1, gy1 = rects[20]
    gw, gh = gx1 - gx0, gy1 - gy0
    for row, groups in ROWS.items():
        rx, ry = rects[row][0], rects[row][1]
        # The row's cream face, inset into the lacquer.
        face = (rx - 4, ry - 2, rx + gw * len(groups) + 4, ry + gh + 2)
        rounded(draw, face[0] + 1, face[1] + 2, face[2] + 1, face[3] + 2, 10, fill=(60, 20, 10, 120))
        rounded(draw, *face, 10, fill=FACE + (255,), outline=FACE_EDGE + (255,), width=1.5)
        for i, (name, band) in enumerate(groups):
            ox, oy = rx + gw * i, ry
            if i > 0:  # a hairline between groups
                draw.line(s(ox, oy + 12, ox, oy + gh - 12), fill=FACE_EDGE + (255,), width=SCALE)
            # The knob's scale: ticks round rectangle 21.
            kx0, ky0, kx1, ky1 = rects[21]
            cx, cy = ox + (kx0 + kx1) / 2, oy + (ky0 + ky1) / 2
            r = (kx1 - kx0) / 2
            for k in range(11):
                a = -SWEEP / 2 + SWEEP * k / 10
                inner = r + 2.0
                outer = r + (5.5 if k % 5 == 0 else 4.0)
                p0, p1 = polar(cx, cy, inner, a), polar(cx, cy, outer, a)
                draw.line(s(*p0, *p1), fill=INK + (255,), width=int((1.6 if k % 5 == 0 else 1.0) * SCALE))
            # The readout window.
            ax0, ay0, ax1, ay1 = rects[22]
            rounded(draw, ox + ax0, oy + ay0, ox + ax1, oy + ay1, 4, fill=WINDOW + (255,),
                    outline=(110, 104, 92, 255), width=1)
            if band:
                # The dark plate that carries the caption and the switch.
                cx0, cy0 = rects[26][0], rects[23][1]
                cx1, cy1 = rects[23][2], rects[23][3]
                rounded(draw, ox + cx0 - 8, oy + cy0 - 1, ox + cx1 + 6, oy + cy1 + 1, 5,
                        fill=WINDOW + (255,), outline=(110, 104, 92, 255), width=1)
    return small(img)


def main():
    rects = layout(sys.argv[1])
    out = os.path.join(sys.argv[2], "Images")
    os.makedirs(out, exist_ok=True)
    background(rects).save(os.path.join(out, "background_no_scratches.png"))
    kx0, ky0, kx1, ky1 = rects[21]
    knob_strip(kx1 - kx0, ky1 - ky0).save(os.path.join(out, "knob_horz.png"))
    sx0, sy0, sx1, sy1 = rects[23]
    switch_strip(sx1 - sx0, sy1 - sy0).save(os.path.join(out, "switch-v_horz.png"))


if __name__ == "__main__":
    main()
