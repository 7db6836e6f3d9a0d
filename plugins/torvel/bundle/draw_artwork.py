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

S = 4  # drawing scale
FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"

# The window (rect 0) and the places of the pieces drawn into the panel; Layout.xml holds the
# same rectangles (top, left, bottom, right).
WIDTH, HEIGHT = 760, 300
FACE = (25, 290, 215, 530)
PIVOT = (410, 280)  # the needle's pivot: 75 below the gauge (rect 7, bottom at 205)
ZERO_ANGLE = math.radians(145)
NEEDLE_LO, NEEDLE_HI = 0.1110417, 1.83218805
NO_REDUCTION = 1.12 * 1.110417


def font(size, regular=False):
    return ImageFont.truetype(FONT_REGULAR if regular else FONT, int(size * S))


def canvas(w, h, colour=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w * S, h * S), colour)
    return img, ImageDraw.Draw(img)


def finish(img):
    w, h = img.size
    return img.resize((w // S, h // S), Image.LANCZOS)


def box(x0, y0, x1, y1):
    return [x0 * S, y0 * S, x1 * S, y1 * S]


def text(draw, x, y, s, size, colour, regular=False):
    """Text centred on (x, y)."""
    draw.text((x * S, y * S), s, font=font(size, regular), fill=colour, anchor="mm")


def needle_point(cx, cy, radius, angle):
    theta = ZERO_ANGLE - angle
    return cx + math.cos(theta) * radius, cy - math.sin(theta) * radius


def meter_scale(draw, cx, cy, r_in, r_out, label_r, size, width):
    """Ticks from rest to the stop, "0" at the no-reduction reading, red above it."""
    marks = [(-20, "20"), (-10, "10"), (-7, "7"), (-5, "5"), (-3, "3"), (-2, "2"), (-1, "1"),
             (0, "0"), (1, "1"), (2, "2"), (3, "3")]
    span = NO_REDUCTION - NEEDLE_LO
    def angle_of(db):
        if db <= 0:
            return NEEDLE_LO + span * (10 ** (db / 20.0) - 0.1) / 0.9
        return NO_REDUCTION + (NEEDLE_HI - NO_REDUCTION) * db / 3.0
    steps = 60
    for k in range(steps):
        a0 = NO_REDUCTION + (NEEDLE_HI - NO_REDUCTION) * k / steps
        a1 = NO_REDUCTION + (NEEDLE_HI - NO_REDUCTION) * (k + 1) / steps
        p0, p1 = needle_point(cx, cy, r_out, a0), needle_point(cx, cy, r_out, a1)
        draw.line([p0[0] * S, p0[1] * S, p1[0] * S, p1[1] * S], fill=(190, 30, 20, 255),
                  width=int(width * 3 * S))
    for db, label in marks:
        a = angle_of(db)
        colour = (190, 30, 20, 255) if db > 0 else (30, 28, 26, 255)
        p0, p1 = needle_point(cx, cy, r_in, a), needle_point(cx, cy, r_out, a)
        draw.line([p0[0] * S, p0[1] * S, p1[0] * S, p1[1] * S], fill=colour, width=int(width * S))
        if size > 0:
            lx, ly = needle_point(cx, cy, label_r, a)
            text(draw, lx, ly, label, size, colour)


def panel():
    img, d = canvas(WIDTH, HEIGHT, (22, 22, 24, 255))
    # Brushed face: faint horizontal streaks.
    for y in range(0, HEIGHT * S, 3):
        shade = 22 + ((y * 7919) % 11)
        d.line([0, y, WIDTH * S, y], fill=(shade, shade, shade + 2, 255))
    d.rectangle(box(4, 4, WIDTH - 4, HEIGHT - 4), outline=(150, 150, 155, 255), width=3 * S)
    text(d, 80, 25, "QY TORVEL", 20, (210, 210, 215, 255))
    text(d, 80, 44, "LIMITING AMPLIFIER", 9, (150, 150, 155, 255), regular=True)
    # Scales around the knobs: eleven ticks over 270 degrees.
    for cx, cy, r in [(80, 110, 56), (220, 110, 56), (595, 80, 42), (695, 80, 42)]:
        for k in range(11):
            ang = math.radians(225 - 27 * k)
            p0 = (cx + math.cos(ang) * r, cy - math.sin(ang) * r)
            p1 = (cx + math.cos(ang) * (r + 6), cy - math.sin(ang) * (r + 6))
            d.line([p0[0] * S, p0[1] * S, p1[0] * S, p1[1] * S], fill=(170, 170, 175, 255),
                   width=S * 2)
    # The attack knob's off mark, beside its pointer's off position.
    text(d, 553, 114, "OFF", 7, (200, 60, 50, 255))
    # The meter window.
    t, l, b, r = FACE
    d.rounded_rectangle(box(l - 6, t - 6, r + 6, b + 6), radius=8 * S, fill=(60, 60, 64, 255))
    d.rounded_rectangle(box(l, t, r, b), radius=5 * S, fill=(238, 226, 190, 255))
    meter_scale(d, PIVOT[0], PIVOT[1], 128, 139, 152, 10, 1.2)
    text(d, (l + r) / 2, b - 18, "VU", 14, (30, 28, 26, 255))
    # Captions of the button rows.
    text(d, 650, 165, "RATIO", 9, (170, 170, 175, 255), regular=True)
    text(d, 650, 270, "METER", 9, (170, 170, 175, 255), regular=True)
    return finish(img)


def glare():
    img, d = canvas(WIDTH, HEIGHT)
    t, l, b, r = FACE
    # A soft reflection across the upper half of the meter glass.
    for k in range(40):
        alpha = int(22 * (1 - k / 40))
        d.polygon([(l * S, (t + k) * S), (r * S, (t + k) * S), (r * S, (t + k + 1) * S),
                   (l * S, (t + k + 1) * S)], fill=(255, 255, 255, alpha))
    return finish(img)


def knob_strip(frames, per_row, size, body, cap, frame_fn):
    rows = (frames + per_row - 1) // per_row
    img, d = canvas(size * per_row, size * rows)
    for n in range(frames):
        ox, oy = (n % per_row) * size, (n // per_row) * size
        cx, cy, radius = ox + size / 2, oy + size / 2, size * 0.38
        d.ellipse(box(cx - radius - 2, cy - radius - 2, cx + radius + 2, cy + radius + 2),
                  fill=(150, 150, 155, 255))
        d.ellipse(box(cx - radius, cy - radius, cx + radius, cy + radius), fill=body)
        d.ellipse(box(cx - radius * 0.55, cy - radius * 0.55, cx + radius * 0.55, cy + radius * 0.55),
                  fill=cap)
        angle, colour = frame_fn(n)
        x1, y1 = cx + math.cos(angle) * radius * 0.92, cy - math.sin(angle) * radius * 0.92
        x0, y0 = cx + math.cos(angle) * radius * 0.3, cy - math.sin(angle) * radius * 0.3
        d.line([x0 * S, y0 * S, x1 * S, y1 * S], fill=colour, width=int(size / 25 * S))
    return finish(img)


def sweep(steps):
    """Frame n of steps: from 225 degrees clockwise to -45 degrees."""
    return lambda n: (math.radians(225 - 270 * n / (steps - 1)), (240, 240, 240, 255))


def small_knob():
    normal = sweep(53)
    def frame(n):
        if n == 53:  # the off position, past the bottom of the travel
            return math.radians(250), (220, 60, 50, 255)
        return normal(n)
    return knob_strip(54, 8, 70, (30, 30, 32, 255), (55, 55, 58, 255), frame)


def button_strip(labels, cell_w, cell_h, on_colour):
    rows = len(labels)
    img, d = canvas(cell_w * 2, cell_h * rows)
    for row, label in enumerate(labels):
        for state in (0, 1):
            ox, oy = state * cell_w, row * cell_h
            fill = on_colour if state else (48, 48, 52, 255)
            ink = (20, 20, 20, 255) if state else (190, 190, 195, 255)
            d.rounded_rectangle(box(ox + 2, oy + 2, ox + cell_w - 2, oy + cell_h - 2),
                                radius=4 * S, fill=fill, outline=(150, 150, 155, 255), width=S)
            text(d, ox + cell_w / 2, oy + cell_h / 2, label, 11, ink)
    return finish(img)


def mini_meter(cell_w, cell_h, pivot_offset, radius):
    img, d = canvas(cell_w * 2, cell_h)
    d.rectangle(box(0, 0, cell_w, cell_h), fill=(238, 226, 190, 255))
    cx, cy = cell_w / 2, cell_h - pivot_offset
    meter_scale(d, cx, cy, radius * 0.75, radius * 0.95, 0, 0, 0.8)
    # The glass: a rim and a faint reflection over a clear window.
    ox = cell_w
    d.rectangle(box(ox, 0, ox + cell_w - 1, cell_h - 1), outline=(90, 90, 95, 255), width=2 * S)
    d.rectangle(box(ox + 2, 2, ox + cell_w - 3, cell_h * 0.35), fill=(255, 255, 255, 28))
    return finish(img)


def main():
    out = os.path.join(sys.argv[1], "Images")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "bg": panel(),
        "glare": glare(),
        "leftKnob": knob_strip(101, 8, 100, (28, 28, 30, 255), (60, 60, 64, 255), sweep(101)),
        "rightKnob": knob_strip(101, 8, 100, (28, 28, 30, 255), (95, 40, 36, 255), sweep(101)),
        "smallKnob": small_knob(),
        "ratioBtns": button_strip(["20", "12", "8", "4", "ALL"], 38, 36, (235, 200, 120, 255)),
        "meterBtns": button_strip(["GR", "+8", "+4", "OFF"], 48, 36, (235, 200, 120, 255)),
        # The mini needles: 33 long with the pivot 3 below the bottom edge; narrow 19 long
        # with the pivot 10 above it.
        "Mini VU Meter": mini_meter(120, 40, -3, 33),
        "Narrow Mini VU Meter": mini_meter(60, 40, 10, 19),
    }
    for name, img in pictures.items():
        img.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
