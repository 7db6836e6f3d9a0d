#!/usr/bin/env python3
"""Draws the limiter's editor artwork into OUT/Images: the panel, the glare, the knob strips,
the ratio and meter button strips and the two mini meters, to the sizes, frame counts and
grids the editor cuts them into. Everything is drawn here at four times the size and scaled
down, so edges are smooth.

    draw_artwork.py OUT
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

# The shared drawing helpers, beside the build scripts.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "scripts"))
from drawkit import S, box, canvas, finish, line, mix  # noqa: E402

FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"

# The window (rect 0) and the places of the pieces drawn into the panel; Layout.xml holds the
# same rectangles (top, left, bottom, right).
WIDTH, HEIGHT = 760, 300
# The meter window: the gauge (rect 7: 105, 300, 205, 520) clips the needle at its bottom edge,
# so the window ends there and the needle seems to come out from under the bezel.
FACE = (22, 282, 205, 538)
PIVOT = (410, 280)  # the needle's pivot: 75 below the gauge
ZERO_ANGLE = math.radians(145)
NEEDLE_LO, NEEDLE_HI = 0.1110417, 1.83218805
NO_REDUCTION = 1.12 * 1.110417
# Knob centres and the radius of their scales: Input, Output (rects 1, 2), Attack, Release
# (rects 3, 4).
BIG_KNOBS = [(80, 95), (210, 95)]
SMALL_KNOBS = [(595, 73), (695, 73)]

CREAM = (238, 228, 196, 255)
INK = (34, 30, 26, 255)
RED = (186, 34, 24, 255)
PANEL_TEXT = (176, 176, 182, 255)


def font(size, regular=False):
    return ImageFont.truetype(FONT_REGULAR if regular else FONT, int(size * S))


def text(draw, x, y, s, size, colour, regular=False):
    """Text centred on (x, y)."""
    draw.text((x * S, y * S), s, font=font(size, regular), fill=colour, anchor="mm")


def shaded_disc(draw, cx, cy, radius, edge, centre, light=(-0.35, -0.35)):
    """A disc lit from the upper left: concentric discs from the edge colour to the centre
    colour, each moved a little towards the light."""
    steps = max(2, int(radius * S))
    for k in range(steps):
        t = k / (steps - 1)
        r = radius * (1 - t)
        ox, oy = cx + light[0] * radius * t, cy + light[1] * radius * t
        draw.ellipse(box(ox - r, oy - r, ox + r, oy + r), fill=mix(edge, centre, t))


def screw(draw, cx, cy):
    shaded_disc(draw, cx, cy, 6, (70, 70, 74, 255), (170, 170, 176, 255))
    line(draw, (cx - 4, cy + 2), (cx + 4, cy - 2), (50, 50, 54, 255), 1.4)


def needle_point(cx, cy, radius, angle):
    theta = ZERO_ANGLE - angle
    return cx + math.cos(theta) * radius, cy - math.sin(theta) * radius


def meter_scale(draw, cx, cy, r_in, r_out, label_r, size, width, ink, red, minor=True):
    """Ticks from rest to the stop, "0" at the no-reduction reading, red above it."""
    marks = [(-20, "20"), (-10, "10"), (-7, "7"), (-5, "5"), (-3, "3"), (-2, "2"), (-1, "1"),
             (0, "0"), (1, "1"), (2, "2"), (3, "3")]
    span = NO_REDUCTION - NEEDLE_LO

    def angle_of(db):
        if db <= 0:
            return NEEDLE_LO + span * (10 ** (db / 20.0) - 0.1) / 0.9
        return NO_REDUCTION + (NEEDLE_HI - NO_REDUCTION) * db / 3.0

    # The arc under the ticks, thin over the black part and thick over the red one.
    steps = 90
    for k in range(steps):
        a0 = NEEDLE_LO + (NEEDLE_HI - NEEDLE_LO) * k / steps
        a1 = NEEDLE_LO + (NEEDLE_HI - NEEDLE_LO) * (k + 1) / steps
        hot = a0 >= NO_REDUCTION - 1e-9
        r = r_out + (width * 1.5 if hot else 0)
        line(draw, needle_point(cx, cy, r, a0), needle_point(cx, cy, r, a1), red if hot else ink,
             width * (3 if hot else 1))
    # Minor ticks between the marks, major ticks on them.
    for db in [-15, -8.5, -6, -4, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5] if minor else []:
        a = angle_of(db)
        line(draw, needle_point(cx, cy, r_in + (r_out - r_in) * 0.5, a),
             needle_point(cx, cy, r_out, a), red if db > 0 else ink, width * 0.8)
    for db, label in marks:
        a = angle_of(db)
        colour = red if db > 0 else ink
        line(draw, needle_point(cx, cy, r_in, a), needle_point(cx, cy, r_out, a), colour, width)
        if size > 0:
            lx, ly = needle_point(cx, cy, label_r, a)
            text(draw, lx, ly, label, size, colour)


def panel():
    img, d = canvas(WIDTH, HEIGHT, (26, 26, 28, 255))
    # Brushed face: faint horizontal streaks.
    for y in range(0, HEIGHT * S, 2):
        shade = 24 + ((y * 7919) % 9)
        d.line([0, y, WIDTH * S, y], fill=(shade, shade, shade + 2, 255))
    d.rounded_rectangle(box(2, 2, WIDTH - 2, HEIGHT - 2), radius=6 * S,
                        outline=(120, 120, 126, 255), width=2 * S)
    for x, y in [(16, 16), (WIDTH - 16, 16), (16, HEIGHT - 16), (WIDTH - 16, HEIGHT - 16)]:
        screw(d, x, y)

    # Scales around the knobs over the pointer's 270 degrees, one numbered tick a whole
    # position: Input and Output 1 to 9, Attack and Release 1 to 7.
    def knob_scale(cx, cy, r, lowest, highest, size):
        count = highest - lowest
        for k in range(count + 1):
            ang = math.radians(225 - 270 * k / count)
            p0 = (cx + math.cos(ang) * r, cy - math.sin(ang) * r)
            p1 = (cx + math.cos(ang) * (r + 5), cy - math.sin(ang) * (r + 5))
            line(d, p0, p1, PANEL_TEXT, 1.5)
            lx, ly = cx + math.cos(ang) * (r + 11), cy - math.sin(ang) * (r + 11)
            text(d, lx, ly, str(lowest + k), size, PANEL_TEXT, regular=True)

    for cx, cy in BIG_KNOBS:
        knob_scale(cx, cy, 43, 1, 9, 8)
    for cx, cy in SMALL_KNOBS:
        knob_scale(cx, cy, 31, 1, 7, 7)
    # The attack knob's off mark, beside its pointer's off position.
    ax, ay = SMALL_KNOBS[0]
    off = math.radians(250)
    text(d, ax + math.cos(off) * 43, ay - math.sin(off) * 43, "OFF", 7, (214, 70, 56, 255))

    # The meter window: bezel, cream face, scale, legend.
    t, l, b, r = FACE
    d.rounded_rectangle(box(l - 8, t - 8, r + 8, b + 8), radius=9 * S, fill=(14, 14, 15, 255))
    d.rounded_rectangle(box(l - 5, t - 5, r + 5, b + 5), radius=7 * S, fill=(72, 72, 76, 255))
    d.rectangle(box(l, t, r, b), fill=CREAM)
    # A warm lamp glow from below.
    glow = 80
    for k in range(glow * S):
        t_glow = (k / (glow * S)) ** 2
        y = (b - glow) * S + k
        d.line([l * S, y, r * S, y], fill=mix(CREAM, (248, 212, 140, 255), 0.45 * t_glow))
    meter_scale(d, PIVOT[0], PIVOT[1], 128, 139, 152, 10, 1.2, INK, RED)
    text(d, (l + r) / 2, b - 30, "VU", 15, INK)
    text(d, l + 34, t + 16, "GAIN REDUCTION", 6, INK, regular=True)
    text(d, r - 34, t + 16, "OUTPUT dB", 6, INK, regular=True)

    # The name plate under the knobs and the meter.
    d.rounded_rectangle(box(30, 222, 538, 280), radius=5 * S, fill=(18, 18, 19, 255),
                        outline=(90, 90, 95, 255), width=S)
    text(d, 145, 251, "QY TORVEL", 26, (222, 222, 228, 255))
    line(d, (268, 232), (268, 270), (90, 90, 95, 255), 1)
    text(d, 403, 251, "FET LIMITING AMPLIFIER", 11, PANEL_TEXT, regular=True)

    # Captions of the button rows.
    text(d, 650, 165, "RATIO", 8, PANEL_TEXT, regular=True)
    text(d, 650, 270, "METER", 8, PANEL_TEXT, regular=True)
    return finish(img)


def glare():
    img, d = canvas(WIDTH, HEIGHT)
    t, l, b, r = FACE
    # A soft reflection on the meter glass: a slanted band and a brighter upper edge.
    for k in range(36):
        alpha = int(26 * (1 - k / 36))
        d.rectangle(box(l, t + k, r, t + k + 1), fill=(255, 255, 255, alpha))
    band = Image.new("RGBA", img.size, (0, 0, 0, 0))
    bd = ImageDraw.Draw(band)
    bd.polygon([((l + 40) * S, t * S), ((l + 110) * S, t * S), ((l + 40) * S, b * S),
                ((l - 30) * S, b * S)], fill=(255, 255, 255, 16))
    clip = Image.new("L", img.size, 0)
    ImageDraw.Draw(clip).rectangle(box(l, t, r, b), fill=255)
    img.paste(Image.alpha_composite(img, band), (0, 0), clip)
    return finish(img)


def knob_strip(frames, per_row, size, cap_edge, cap_centre, frame_fn):
    """A skirted knob with a pointer; the body is drawn once and each frame adds its pointer."""
    cx = cy = size / 2
    radius = size * 0.38
    body, d = canvas(size, size)
    # Shadow, metal skirt, then the cap lit from the upper left.
    d.ellipse(box(cx - radius - 1, cy - radius + 2, cx + radius + 3, cy + radius + 5),
              fill=(0, 0, 0, 110))
    shaded_disc(d, cx, cy, radius, (70, 70, 74, 255), (196, 196, 202, 255))
    shaded_disc(d, cx, cy, radius * 0.78, cap_edge, cap_centre)
    rows = (frames + per_row - 1) // per_row
    strip = Image.new("RGBA", (size * per_row * S, size * rows * S), (0, 0, 0, 0))
    for n in range(frames):
        cell = body.copy()
        cd = ImageDraw.Draw(cell)
        angle, colour = frame_fn(n)
        # The pointer runs across the skirt onto the cap.
        p0 = (cx + math.cos(angle) * radius * 0.35, cy - math.sin(angle) * radius * 0.35)
        p1 = (cx + math.cos(angle) * radius * 0.97, cy - math.sin(angle) * radius * 0.97)
        line(cd, p0, p1, colour, size / 22)
        ex, ey = p1
        rr = size / 44
        cd.ellipse(box(ex - rr, ey - rr, ex + rr, ey + rr), fill=colour)
        strip.paste(cell, ((n % per_row) * size * S, (n // per_row) * size * S))
    return finish(strip)


def sweep(steps):
    """Frame n of steps: from 225 degrees clockwise to -45 degrees."""
    return lambda n: (math.radians(225 - 270 * n / (steps - 1)), (244, 244, 244, 255))


def small_knob():
    normal = sweep(53)

    def frame(n):
        if n == 53:  # the off position, past the bottom of the travel
            return math.radians(250), (224, 66, 52, 255)
        return normal(n)

    return knob_strip(54, 8, 70, (22, 22, 24, 255), (58, 58, 62, 255), frame)


def button_strip(labels, cell_w, cell_h):
    """Two frames a row: the button out (dark) and in (lit amber)."""
    rows = len(labels)
    img, d = canvas(cell_w * 2, cell_h * rows)
    for row, label in enumerate(labels):
        for state in (0, 1):
            ox, oy = state * cell_w, row * cell_h
            x0, y0, x1, y1 = ox + 2, oy + 2, ox + cell_w - 2, oy + cell_h - 2
            d.rounded_rectangle(box(x0, y0 + 1, x1, y1 + 1), radius=4 * S, fill=(0, 0, 0, 140))
            top, bottom = ((250, 214, 130, 255), (214, 160, 64, 255)) if state else \
                ((74, 74, 78, 255), (40, 40, 44, 255))
            d.rounded_rectangle(box(x0, y0, x1, y1), radius=4 * S, fill=bottom,
                                outline=(140, 140, 146, 255) if not state else (255, 230, 160, 255),
                                width=S)
            inner = box(x0 + 2, y0 + 2, x1 - 2, y0 + (y1 - y0) * 0.5)
            d.rounded_rectangle(inner, radius=3 * S, fill=mix(top, bottom, 0.25))
            ink = (40, 26, 6, 255) if state else (200, 200, 206, 255)
            text(d, ox + cell_w / 2, oy + cell_h / 2 + (1 if state else 0), label, 11, ink)
    return finish(img)


def mini_meter(cell_w, cell_h, pivot_above_bottom, length):
    """Frame 0: a dark face with a light scale, so that the white needle stands out; frame 1:
    the glass over it: a rim, a faint reflection and the pivot's cap on a clear window."""
    img, d = canvas(cell_w * 2, cell_h)
    d.rectangle(box(0, 0, cell_w, cell_h), fill=(24, 24, 26, 255))
    cx, cy = cell_w / 2, cell_h - pivot_above_bottom
    meter_scale(d, cx, cy, length * 0.74, length * 0.92, 0, 0, 0.7, (205, 205, 210, 255),
                (230, 60, 44, 255), minor=False)
    ox = cell_w
    # The pivot's cap, over the needle, when it lies inside the face.
    if 0 < pivot_above_bottom:
        shaded_disc(d, ox + cx, cy, 2.5, (90, 90, 94, 255), (180, 180, 186, 255))
    d.rectangle(box(ox, 0, ox + cell_w, cell_h), outline=(96, 96, 102, 255), width=2 * S)
    for k in range(int(cell_h * 0.4 * S)):
        alpha = int(20 * (1 - k / (cell_h * 0.4 * S)))
        d.line([(ox + 2) * S, 2 * S + k, (ox + cell_w - 2) * S, 2 * S + k], fill=(255, 255, 255, alpha))
    return finish(img)


def main():
    out = os.path.join(sys.argv[1], "Images")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "bg": panel(),
        "glare": glare(),
        "leftKnob": knob_strip(101, 8, 100, (20, 20, 22, 255), (64, 64, 68, 255), sweep(101)),
        "rightKnob": knob_strip(101, 8, 100, (58, 18, 16, 255), (128, 44, 38, 255), sweep(101)),
        "smallKnob": small_knob(),
        "ratioBtns": button_strip(["20", "12", "8", "4", "ALL"], 38, 36),
        "meterBtns": button_strip(["GR", "+8", "+4", "OFF"], 48, 36),
        # The mini needles: 33 long with the pivot 3 below the bottom edge; narrow 19 long
        # with the pivot 10 above it.
        "Mini VU Meter": mini_meter(120, 40, -3, 33),
        "Narrow Mini VU Meter": mini_meter(60, 40, 10, 19),
    }
    for name, img in pictures.items():
        img.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
