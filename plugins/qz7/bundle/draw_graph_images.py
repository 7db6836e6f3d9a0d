#!/usr/bin/env python3
"""The images of QZ7's graph displays (draw_images.py writes them into the bundle):

  7  Filter Graph Background.png      dark display glass with decade and 10 dB grid lines
                                      (the 0 dB line brighter), stretched over the filter graph;
  8  Filter Graph Fill.png            tile that fills the area under the response;
  9  Envelope Graph Background.png    dark display glass with a grid of the envelope's stretches;
  10 Envelope Graph Fill.png          tile that fills the area under the envelope;
  11 Oscillator Graph Background.png  dark display glass with its centre line;
  13 LFO Graph Foreground.png         round bezel laid over the LFO's round display.

The backgrounds are drawn at their graphs' sizes in the editor (W x H below) so the grid
falls on whole pixels; everything is drawn at four times the size and scaled down.
"""
import math
from PIL import Image, ImageDraw

SCALE = 4
GLASS_TOP = (14, 24, 20)
GLASS_BOTTOM = (4, 9, 8)
GRID = (24, 52, 36)
GRID_FAINT = (18, 36, 27)
GRID_BRIGHT = (48, 104, 70)
PANEL = (23, 26, 31)  # the settings panel around the displays

SIZES = {  # width, height of each graph in the editor
    "filter": (188, 76),
    "envelope": (236, 96),
    "oscillator": (124, 120),
    "lfo": (40, 40),
}


def glass(w, h):
    img = Image.new("RGB", (w * SCALE, h * SCALE))
    d = ImageDraw.Draw(img)
    for y in range(h * SCALE):
        t = y / max(1, h * SCALE - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(GLASS_TOP, GLASS_BOTTOM))
        d.line([(0, y), (w * SCALE, y)], fill=c)
    return img, d


def finish(img, w, h):
    img = img.resize((w, h), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(0, 0, 0))  # the bezel's shadow line
    return img


def vline(d, x, h, colour):
    d.line([(x, 0), (x, h)], fill=colour, width=SCALE)


def hline(d, y, w, colour):
    d.line([(0, y), (w, y)], fill=colour, width=SCALE)


def filter_background():
    w, h = SIZES["filter"]
    img, d = glass(w, h)
    W, H = w * SCALE, h * SCALE
    # x: four decades from pi/10000 to pi; minor lines at 2..9 of each decade.
    for decade in range(4):
        for k in range(1, 10):
            n = (decade + math.log10(k)) / 4.0
            vline(d, round(n * (W - 1)), H, GRID_BRIGHT if k == 1 else GRID_FAINT)
    vline(d, W - 1, H, GRID_BRIGHT)
    # y: -40..20 dB, a line every 10 dB.
    for db in range(-40, 21, 10):
        y = round((1.0 - (db + 40) / 60.0) * (H - 1))
        hline(d, y, W, (70, 140, 96) if db == 0 else GRID)
    return finish(img, w, h)


def envelope_background():
    w, h = SIZES["envelope"]
    img, d = glass(w, h)
    W, H = w * SCALE, h * SCALE
    # x from -1 to 4 (three pixels of margin): a line at every whole unit.
    u = 5.0 / w
    x0, x1 = -1 - 3 * u, 4 + 3 * u
    for x in range(-1, 5):
        vline(d, round((x - x0) / (x1 - x0) * (W - 1)), H, GRID_BRIGHT if x == 0 else GRID)
    v = 1.0 / h
    for k in range(5):
        y = k / 4.0
        hline(d, round((1.0 - (y + 3 * v) / (1 + 6 * v)) * (H - 1)), W, GRID)
    return finish(img, w, h)


def oscillator_background():
    w, h = SIZES["oscillator"]
    img, d = glass(w, h)
    W, H = w * SCALE, h * SCALE
    for k in range(1, 4):
        vline(d, round(k / 4.0 * (W - 1)), H, GRID)
    for y in (-1.0, 1.0):
        hline(d, round((1.0 - (y + 1.1) / 2.2) * (H - 1)), W, GRID)
    hline(d, round(0.5 * (H - 1)), W, GRID_BRIGHT)
    return finish(img, w, h)


def fill_tile():
    # Translucent green with a fine diagonal hatch, 6 x 6 so it tiles seamlessly.
    n = 6
    img = Image.new("RGBA", (n, n), (0, 200, 60, 52))
    px = img.load()
    for i in range(n):
        px[i, (n - 1 - i)] = (60, 255, 110, 110)
    return img


def lfo_foreground():
    w, h = SIZES["lfo"]
    W, H = w * SCALE, h * SCALE
    img = Image.new("RGBA", (W, H), PANEL + (255,))
    d = ImageDraw.Draw(img)
    r = W / 2
    # The window itself is clear; a ring of brushed metal with a dark inner lip.
    d.ellipse([0, 0, W - 1, H - 1], fill=(150, 154, 160, 255))
    d.ellipse([2 * SCALE, 2 * SCALE, W - 1 - 2 * SCALE, H - 1 - 2 * SCALE], fill=(96, 100, 108, 255))
    d.ellipse([3 * SCALE, 3 * SCALE, W - 1 - 3 * SCALE, H - 1 - 3 * SCALE], fill=(10, 12, 12, 255))
    d.ellipse([4 * SCALE, 4 * SCALE, W - 1 - 4 * SCALE, H - 1 - 4 * SCALE], fill=(0, 0, 0, 0))
    # A faint centre line and glare on the glass.
    d.line([(4 * SCALE, r), (W - 4 * SCALE, r)], fill=(40, 90, 60, 120), width=SCALE)
    d.arc([8 * SCALE, 7 * SCALE, W - 8 * SCALE, H - 9 * SCALE], 200, 250,
          fill=(255, 255, 255, 46), width=2 * SCALE)
    return img.resize((w, h), Image.LANCZOS)


def graph_images():
    """Image number -> (name, picture)."""
    return {
        7: ("Filter Graph Background", filter_background()),
        8: ("Filter Graph Fill", fill_tile()),
        9: ("Envelope Graph Background", envelope_background()),
        10: ("Envelope Graph Fill", fill_tile()),
        11: ("Oscillator Graph Background", oscillator_background()),
        13: ("LFO Graph Foreground", lfo_foreground()),
    }
