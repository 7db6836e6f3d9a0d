#!/usr/bin/env python3
"""Draws a synth follower's editor artwork into OUT/Images, to the places of Layout.xml and the
sizes, frame counts and grids the editor cuts the images into: the panel ("background"), the
glaze over it ("textureoverlay"), the knob strips ("knob", "smallknob": 101 frames, 8 a row),
the bypass switch ("switch": enabled, bypassed, both pressed) and the trigger LED (off, lit).
Everything is drawn at four times the size and scaled down, so edges are smooth.

    draw_artwork.py LAYOUT.xml OUT PRODUCT

PRODUCT is Drommel (a green LED, "greenled") or Fandle (a blue LED, "blueled").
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


# What tells the products apart: name, what they follow, the accent of their readouts and
# knob arcs (the editor's readout colour), and the LED.
PRODUCTS = {
    "Drommel": {"subtitle": "BASS SYNTH FOLLOWER", "accent": (171, 207, 247),
                "led": "greenled", "led_on": (90, 255, 120), "led_off": (22, 60, 30)},
    "Fandle": {"subtitle": "GUITAR SYNTH FOLLOWER", "accent": (0, 199, 105),
               "led": "blueled", "led_on": (90, 170, 255), "led_off": (20, 36, 70)},
}

PANEL = (38, 40, 44)
PANEL_EDGE = (24, 25, 28)
ENGRAVE = (150, 152, 158)
KNOB_FRAMES = 101
KNOB_COLUMNS = 8


def knob_frame(size, body, position, accent):
    """One knob position: the value arc in the accent colour round a dark body with a bright
    pointer."""
    img, draw = canvas(size, size)
    c = size / 2
    ring = size / 2 - 2.5
    arc(draw, c, c, ring, -SWEEP / 2, SWEEP / 2, (16, 17, 19, 255), 3)
    arc(draw, c, c, ring, -SWEEP / 2, knob_angle(position), rgba(accent), 3)
    # Shadow, skirt and cap.
    disc(draw, c + 1, c + 1.5, body, (0, 0, 0, 110))
    shaded_disc(draw, c, c, body, (20, 21, 24, 255), (84, 86, 92, 255))
    shaded_disc(draw, c, c, body * 0.72, (44, 45, 50, 255), (118, 120, 126, 255))
    a = knob_angle(position)
    line(draw, at(c, c, body * 0.25, a), at(c, c, body * 0.92, a), (245, 245, 245, 255),
         max(2.0, body / 9))
    return finish(img)


def knob_strip(size, body, accent):
    rows = math.ceil(KNOB_FRAMES / KNOB_COLUMNS)
    strip = Image.new("RGBA", (size * KNOB_COLUMNS, size * rows), (0, 0, 0, 0))
    for k in range(KNOB_FRAMES):
        frame = knob_frame(size, body, k / (KNOB_FRAMES - 1), accent)
        strip.paste(frame, ((k % KNOB_COLUMNS) * size, (k // KNOB_COLUMNS) * size))
    return strip


def led_strip(rect, on, off):
    w, h = size_of(rect)
    strip = Image.new("RGBA", (w * 2, h), (0, 0, 0, 0))
    for k, lit in enumerate((False, True)):
        img, draw = canvas(w, h)
        c, r = w / 2, min(w, h) / 2 - 1
        disc(draw, c, h / 2, r, (10, 10, 12, 255))  # bezel
        if lit:
            glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
            ImageDraw.Draw(glow).ellipse(box(c - r, h / 2 - r, c + r, h / 2 + r),
                                         fill=rgba(on, 150))
            img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(2 * S)))
            draw = ImageDraw.Draw(img)
        shaded_disc(draw, c, h / 2, r - 2, rgba(mix(on if lit else off, (0, 0, 0), 0.35)),
                    rgba(mix(on, (255, 255, 255), 0.55) if lit else mix(off, (90, 90, 90), 0.3)))
        disc(draw, c - r * 0.3, h / 2 - r * 0.35, r * 0.22, (255, 255, 255, 150 if lit else 40))
        strip.paste(finish(img), (k * w, 0))
    return strip


def switch_strip(rect, accent):
    """A slide switch: lever left under "ON" while the effect runs, right under "BYP" when it
    is bypassed; pressed, the lever darkens."""
    w, h = size_of(rect)
    strip = Image.new("RGBA", (w * 4, h), (0, 0, 0, 0))
    for k in range(4):
        bypassed, pressed = k % 2 == 1, k >= 2
        img, draw = canvas(w, h)
        draw.rounded_rectangle(box(0.5, 0.5, w - 0.5, h - 0.5), radius=(h / 2 - 0.5) * S,
                               fill=(12, 12, 14, 255), outline=(80, 82, 88, 255), width=S)
        text(draw, w * 0.73, h / 2, "ON", 8.5, rgba(accent) if not bypassed else (60, 62, 66, 255))
        text(draw, w * 0.28, h / 2, "BYP", 8.5,
             (235, 150, 60, 255) if bypassed else (60, 62, 66, 255))
        lever = (w - h) + 2 if bypassed else 2
        top = (150, 152, 158) if not pressed else (100, 102, 108)
        draw.rounded_rectangle(box(lever, 2, lever + h - 4, h - 2), radius=(h / 2 - 2) * S,
                               fill=rgba(top))
        for dx in (-3, 0, 3):
            x = lever + (h - 4) / 2 + dx
            line(draw, (x, 8), (x, h - 8), (70, 72, 78, 255), 1)
        strip.paste(finish(img), (k * w, 0))
    return strip


def background(rects, product, info):
    width, height = size_of(rects[0])
    img, draw = canvas(width, height, rgba(PANEL))
    # Brushed metal: faint horizontal streaks.
    rng = random.Random(7)
    for y in range(height * S):
        if rng.random() < 0.35:
            shade = rng.randint(-7, 7)
            draw.line([0, y, width * S, y], fill=rgba(mix(PANEL, (128, 128, 128), 0.05 + shade / 100)))
    draw.rectangle(box(0, 0, width - 1, height - 1), outline=rgba(PANEL_EDGE), width=2 * S)
    # The header: name and what it follows, a rule under them.
    text(draw, 26, 22, product.upper(), 22, rgba(info["accent"]), anchor="lm")
    text(draw, 27, 43, info["subtitle"], 8.5, rgba(ENGRAVE), bold=False, anchor="lm")
    line(draw, (26, 56), (width - 26, 56), (20, 21, 24, 255), 1)
    line(draw, (26, 57), (width - 26, 57), (70, 72, 78, 255), 1)
    top, left, bottom, right = rects[12]
    text(draw, (left + right) / 2, bottom + 9, "TRIG", 7, rgba(ENGRAVE), bold=False)
    top, left, bottom, right = rects[13]
    text(draw, (left + right) / 2, bottom + 9, "BYPASS", 7, rgba(ENGRAVE), bold=False)
    # Two recessed rows: the trigger and the voices, then the sweep and the volume.
    for first in (1, 6):
        t, l, _, _ = rects[first]
        _, _, b, r = rects[first + 4]
        draw.rounded_rectangle(box(l - 6, t - 2, r + 6, b + 2), radius=8 * S,
                               fill=(30, 31, 35, 255), outline=(56, 58, 63, 255), width=S)
    # Each knob's well and scale, and its readout's window.
    kt, kl, kb, kr = rects[15]
    mt, ml, mb, mr = rects[18]
    rt, rl, rb, rr = rects[17]
    for pane in range(1, 11):
        top, left, _, _ = rects[pane]
        master = pane == 10
        t, l, b, r = (mt, ml, mb, mr) if master else (kt, kl, kb, kr)
        cx, cy, radius = left + (l + r) / 2, top + (t + b) / 2, (r - l) / 2
        disc(draw, cx, cy, radius + 1, (18, 19, 22, 255))
        for k in range(11):
            a = knob_angle(k / 10)
            line(draw, at(cx, cy, radius + 2.5, a), at(cx, cy, radius + (6 if k % 5 == 0 else 4.5), a),
                 rgba(ENGRAVE), 1.1)
        draw.rounded_rectangle(box(left + rl - 2, top + rt, left + rr + 2, top + rb), radius=3 * S,
                               fill=(8, 9, 11, 255), outline=(64, 66, 72, 255), width=S)
    for x, y in ((9, 9), (width - 9, 9), (9, height - 9), (width - 9, height - 9)):
        screw(draw, x, y)
    return finish(img)


def overlay(rects):
    """A glaze over the whole panel, knobs included: a sheen from the top and darker corners,
    light enough to leave every control clear."""
    width, height = size_of(rects[0])
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    px = img.load()
    for y in range(height):
        sheen = 14 * max(0.0, 1 - y / (0.45 * height))
        for x in range(width):
            dx, dy = (x - width / 2) / (width / 2), (y - height / 2) / (height / 2)
            shade = sheen - min(60.0, 70 * max(0.0, dx * dx + dy * dy - 0.9))
            # Light where the sheen wins, dark where the corners do, clear between.
            px[x, y] = (255, 255, 255, int(shade)) if shade >= 0 else (0, 0, 0, int(-shade))
    return img


def main():
    layout, out, product = sys.argv[1], sys.argv[2], sys.argv[3]
    info = PRODUCTS[product]
    rects = read_layout(layout)
    images = os.path.join(out, "Images")
    os.makedirs(images, exist_ok=True)
    knob_w, _ = size_of(rects[15])
    small_w, _ = size_of(rects[18])
    pictures = {
        "background": background(rects, product, info),
        "textureoverlay": overlay(rects),
        "knob": knob_strip(knob_w, knob_w / 2 - 6, info["accent"]),
        "smallknob": knob_strip(small_w, small_w / 2 - 5.5, info["accent"]),
        "switch": switch_strip(rects[13], info["accent"]),
        info["led"]: led_strip(rects[12], info["led_on"], info["led_off"]),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(images, name + ".png"))


if __name__ == "__main__":
    main()
