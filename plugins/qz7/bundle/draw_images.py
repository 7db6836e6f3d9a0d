#!/usr/bin/env python3
"""Draws QZ7's "Images" folder: one PNG per image of the editor's image list, named as the
list names it. An image of several frames stacks them in one column, top to bottom, in the
order the editor's list gives (its frame count), so every frame has the image's width and
height / frames. Everything is drawn at four times the size and scaled down.

    draw_images.py OUT_FOLDER
"""
import math
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))  # the shared helpers
from draw_graph_images import graph_images  # noqa: E402
from write_layout import (EFFECTS_SIZE, FOOTER_SIZE, MODS_PLATES, PATCH_HEIGHT,  # noqa: E402
                          SETTINGS_PLATES, SETTINGS_SIZE, TITLE, VIEW_HEIGHT, settings_wells)
from drawkit import S, canvas, font, mix, screw, shaded_disc  # noqa: E402

PANEL_TOP = (38, 42, 49)
PANEL_BOTTOM = (22, 25, 30)
EDGE_LIGHT = (78, 84, 94)
EDGE_DARK = (6, 7, 9)
AMBER = (245, 153, 41)
AMBER_DIM = (92, 60, 24)
GREEN = (60, 255, 110)
GREEN_DIM = (18, 60, 30)
GROOVE = (8, 8, 10)
GROOVE_OFF = (51, 54, 61)
KEY_UP = (58, 62, 70)
KEY_DOWN = (36, 39, 45)
TEXT = (226, 228, 232)


def layer(w, h, colour=(0, 0, 0, 0)):
    """A canvas whose drawing blends translucent colours over what lies below."""
    img, _ = canvas(w, h, colour)
    return img, ImageDraw.Draw(img, "RGBA")


def down(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def strip(w, h, frames, draw_frame):
    """Frames drawn one by one, stacked in one column."""
    out = Image.new("RGBA", (w, h * frames), (0, 0, 0, 0))
    for n in range(frames):
        img, d = layer(w, h)
        draw_frame(n, img, d, w * S, h * S)
        out.paste(down(img, w, h), (0, n * h))
    return out


def gradient(d, box, top, bottom):
    x0, y0, x1, y1 = box
    for y in range(int(y0), int(y1) + 1):
        t = (y - y0) / max(1, y1 - y0)
        d.line([(x0, y), (x1, y)], fill=mix(top, bottom, t))


def bevel(d, box, light=EDGE_LIGHT, dark=EDGE_DARK, width=S):
    x0, y0, x1, y1 = box
    d.line([(x0, y1), (x0, y0), (x1, y0)], fill=light, width=width)
    d.line([(x0, y1), (x1, y1), (x1, y0)], fill=dark, width=width)


def text(d, W, H, label, points, colour, dy=0):
    f = font(points)
    l, t, r, b = d.textbbox((0, 0), label, font=f)
    d.text(((W - (r - l)) / 2 - l, (H - (b - t)) / 2 - t + dy), label, font=f, fill=colour)


# ---- panels -----------------------------------------------------------------------------------

def panel(w, h, screws=True, seam=None):
    img, d = layer(w, h, PANEL_BOTTOM + (255,))
    W, H = w * S, h * S
    gradient(d, (0, 0, W - 1, H - 1), PANEL_TOP, PANEL_BOTTOM)
    if seam:
        for y in seam:
            d.line([(0, y * S), (W, y * S)], fill=EDGE_DARK, width=S)
            d.line([(0, y * S + S), (W, y * S + S)], fill=EDGE_LIGHT, width=S // 2)
    bevel(d, (S // 2, S // 2, W - S, H - S))
    if screws:
        for x, y in ((9, 9), (w - 9, 9), (9, h - 9), (w - 9, h - 9)):
            screw(d, x, y)
    return down(img, w, h)


def sections(w, h, plates, wells):
    """The settings view: the panel with a recessed plate under each section, its title
    engraved in a band along the top; light plates for the sections with dark captions."""
    img, d = layer(w, h, PANEL_BOTTOM + (255,))
    W, H = w * S, h * S
    gradient(d, (0, 0, W - 1, H - 1), PANEL_TOP, PANEL_BOTTOM)
    bevel(d, (S // 2, S // 2, W - S, H - S))
    for _, title, x, y, pw, ph, light in plates:
        outer = (x * S, y * S, (x + pw) * S - 1, (y + ph) * S - 1)
        d.rounded_rectangle(outer, radius=3 * S, fill=EDGE_DARK)
        inner = (outer[0] + S, outer[1] + S, outer[2] - S, outer[3] - S)
        if light:
            d.rounded_rectangle(inner, radius=2 * S, fill=(150, 153, 160))
            gradient(d, (inner[0] + S, inner[1] + TITLE * S, inner[2] - S, inner[3] - S),
                     (164, 167, 174), (138, 141, 148))
        else:
            d.rounded_rectangle(inner, radius=2 * S, fill=(24, 27, 32))
            gradient(d, (inner[0] + S, inner[1] + TITLE * S, inner[2] - S, inner[3] - S),
                     (30, 33, 39), (20, 22, 26))
        band = (inner[0], inner[1], inner[2], inner[1] + (TITLE - 3) * S)
        d.rounded_rectangle(band, radius=2 * S, fill=(44, 48, 56) if not light else (92, 96, 104))
        if title:
            f = font(7)
            l, t, r, b = d.textbbox((0, 0), title, font=f)
            tx = (band[0] + band[2] - (r - l)) / 2 - l
            ty = (band[1] + band[3] - (b - t)) / 2 - t
            d.text((tx, ty + S // 2), title, font=f, fill=EDGE_DARK)  # engraved: shadow first
            d.text((tx, ty), title, font=f, fill=TEXT if not light else (236, 238, 242))
    for top, left, bottom, right in wells:
        outer = (left * S, top * S, right * S - 1, bottom * S - 1)
        d.rounded_rectangle(outer, radius=2 * S, fill=(12, 13, 16))
        bevel(d, outer, light=EDGE_DARK, dark=(70, 75, 84))
    return down(img, w, h)


def footer(w, h):
    img, d = layer(w, h, (12, 13, 16, 255))
    W, H = w * S, h * S
    gradient(d, (0, 0, W - 1, H - 1), (30, 33, 39), (12, 13, 16))
    d.line([(0, S // 2), (W, S // 2)], fill=EDGE_LIGHT, width=S)
    f = font(7)
    d.text((10 * S, (H - 7 * S) / 2), "QZ7", font=f, fill=(150, 154, 160))
    d.text((W - 80 * S, (H - 7 * S) / 2), "POLYPHONIC SYNTHESIZER", font=font(5),
           fill=(110, 114, 120))
    return down(img, w, h)


def well(w, h):
    img, d = layer(w, h)
    W, H = w * S, h * S
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=2 * S, fill=(12, 13, 16))
    bevel(d, (0, 0, W - 1, H - 1), light=EDGE_DARK, dark=(70, 75, 84))
    return down(img, w, h)


def value_box_glass(w, h):
    img, d = layer(w, h)
    W, H = w * S, h * S
    d.rectangle([0, 0, W - 1, H - 1], outline=(70, 75, 84), width=S)
    d.line([(S, S), (W - S, S)], fill=EDGE_DARK, width=S)
    d.rectangle([S, S, W - S, H // 2], fill=(255, 255, 255, 18))  # glare on the upper half
    return down(img, w, h)


def menu_face(w, h):
    img, d = layer(w, h)
    W, H = w * S, h * S
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=2 * S, fill=(14, 16, 18),
                        outline=(70, 75, 84), width=S)
    x, y = W - 7 * S, H / 2
    d.polygon([(x - 3 * S, y - 1.5 * S), (x + 3 * S, y - 1.5 * S), (x, y + 2 * S)], fill=GREEN)
    return down(img, w, h)


# ---- buttons -----------------------------------------------------------------------------------

def key(d, W, H, pressed, lit, label=None, points=6):
    """A rounded key with an LED bar along its top; frame value 1 lights the bar."""
    face = KEY_DOWN if pressed else KEY_UP
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=2 * S, fill=EDGE_DARK)
    d.rounded_rectangle([S, S, W - 1 - S, H - 1 - S], radius=2 * S, fill=face)
    if not pressed:
        d.line([(2 * S, S + S // 2), (W - 2 * S, S + S // 2)], fill=(96, 102, 112), width=S // 2)
    d.rectangle([3 * S, 2.5 * S, W - 3 * S, 3.5 * S], fill=AMBER if lit else AMBER_DIM)
    if label:
        text(d, W, H, label, points, TEXT if lit else (160, 164, 170), dy=1.5 * S)


def key_strip(w, h, frames, label=None, points=6):
    # Frames: value 0/1 normal, then value 0/1 pressed, then any further pair as normal.
    return strip(w, h, frames, lambda n, img, d, W, H: key(
        d, W, H, (n // 2) % 2 == 1, n % 2 == 1, label, points))


def led(d, W, H, lit, colour, pressed=False):
    r = min(W, H) / 2 - S
    cx, cy = W / 2, H / 2
    d.ellipse([cx - r - S, cy - r - S, cx + r + S, cy + r + S], fill=EDGE_DARK)
    base = colour if lit else tuple(c // 5 for c in colour)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=base)
    if lit:
        d.ellipse([cx - r / 2, cy - r / 2, cx + r / 3, cy + r / 3], fill=(255, 255, 255, 150))
    if pressed:
        d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(255, 255, 255, 90), width=S // 2)


def led_buttons(w, h, count, colours):
    # Four frames per button: off, on, pressed off, pressed on.
    def frame(n, img, d, W, H):
        b, k = divmod(n, 4)
        led(d, W, H, k % 2 == 1, colours[b % len(colours)], pressed=k >= 2)
    return strip(w, h, count * 4, frame)


def numbered_leds(w, h, count):
    def frame(n, img, d, W, H):
        b, k = divmod(n, 4)
        lit = k % 2 == 1
        d.rounded_rectangle([0, 0, W - 1, H - 1], radius=2 * S, fill=EDGE_DARK)
        d.rounded_rectangle([S, S, W - 1 - S, H - 1 - S], radius=2 * S,
                            fill=KEY_DOWN if k >= 2 else KEY_UP)
        text(d, W, H, str(b + 1), 7, AMBER if lit else (140, 144, 150))
    return strip(w, h, count * 4, frame)


def power(w, h):
    def frame(n, img, d, W, H):
        lit = n % 2 == 1
        pressed = n >= 2
        d.ellipse([0, 0, W - 1, H - 1], fill=EDGE_DARK)
        d.ellipse([S, S, W - 1 - S, H - 1 - S], fill=KEY_DOWN if pressed else KEY_UP)
        c = GREEN if lit else (90, 96, 104)
        r = W * 0.26
        cx, cy = W / 2, H / 2
        d.arc([cx - r, cy - r, cx + r, cy + r], -60, 240, fill=c, width=max(S, W // 10))
        d.line([(cx, cy - r * 1.25), (cx, cy)], fill=c, width=max(S, W // 10))
    return strip(w, h, 4, frame)


def pattern_step(w, h):
    # Off and on, then the same two dimmed for a step beyond the pattern's length.
    def frame(n, img, d, W, H):
        lit = n % 2 == 1
        dim = n >= 2
        d.rectangle([0, 0, W - 1, H - 1], fill=EDGE_DARK)
        if lit:
            face, top = ((120, 80, 30), (150, 112, 70)) if dim else (AMBER, (255, 214, 150))
        else:
            face, top = ((34, 37, 42), None) if dim else ((52, 56, 63), None)
        d.rectangle([S, S, W - 1 - S, H - 1 - S], fill=face)
        if top:
            d.rectangle([S, S, W - 1 - S, 3 * S], fill=top)
    return strip(w, h, 4, frame)


# ---- menus ---------------------------------------------------------------------------------------

def cells(w, h, frames, selected):
    def frame(n, img, d, W, H):
        d.rectangle([0, 0, W - 1, H - 1], fill=EDGE_DARK)
        d.rectangle([S, S, W - 1 - S, H - 1 - S], fill=(64, 50, 28) if selected else (28, 31, 36))
        if selected:
            d.rectangle([S, S, W - 1 - S, H - 1 - S], outline=AMBER, width=S)
    return strip(w, h, frames, frame)


def topology_icons(w, h):
    # One icon per "Filter Layout" value, drawn as its name reads: the distortion (amber) and
    # the two filters (white and blue) in series, parallel branches one above the other, and
    # the stereo layouts' two channels as two unjoined lines.
    colours = {"D": AMBER, "1": (230, 232, 236), "2": (90, 180, 230)}
    wire = (150, 154, 162)
    layouts = [
        ["D"], ["D", "1"], ["D", "1", "2"], ["1", "D", "2"], ["1", "D"], ["1", "2", "D"],
        ["D", (["1"], ["2"])], [(["D", "1"], ["2"])], [(["D", "1"], ["2", "D"])],
        [(["1", "D"], ["2"])], [(["1", "D"], ["2", "D"])], [(["1"], ["2"]), "D"],
        [(["D", "1"], ["D", "2"], "stereo")], [(["1", "D"], ["2", "D"], "stereo")],
    ]

    # Drawn on a grid of 24 x 16 final pixels, scaled to the cell; blocks are 5 x 4, 2 apart.
    sx, sy = w / 24, h / 16

    def frame(n, img, d, W, H):
        def X(v):
            return v * sx * S

        def Y(v):
            return v * sy * S

        def block(x, y, kind):
            d.rectangle([X(x), Y(y), X(x + 5), Y(y + 4)], fill=colours[kind],
                        outline=EDGE_DARK, width=S // 2)

        def hline(x0, x1, y):
            d.line([(X(x0), Y(y)), (X(x1), Y(y))], fill=wire, width=S // 2)

        def width(stage):
            if isinstance(stage, str):
                return 5
            b = max(len(stage[0]), len(stage[1]))
            return 7 * b - 2 + 4

        stages = layouts[n]
        total = sum(width(st) for st in stages) + 2 * (len(stages) - 1)
        x = (24 - total) / 2
        stereo = any(not isinstance(st, str) and len(st) > 2 for st in stages)
        if not stereo:
            hline(0.5, x, 8)
            hline(x + total, 23.5, 8)
        for i, st in enumerate(stages):
            sw = width(st)
            if isinstance(st, str):
                hline(x, x + sw, 8)
                block(x, 6, st)
            else:
                for top, branch in ((1.5, st[0]), (10.5, st[1])):
                    hline(0.5 if stereo else x, 23.5 if stereo else x + sw, top + 2)
                    bw = 7 * len(branch) - 2
                    bx = x + (sw - bw) / 2
                    for kind in branch:
                        block(bx, top, kind)
                        bx += 7
                if not stereo:
                    for jx in (x, x + sw):
                        d.line([(X(jx), Y(3.5)), (X(jx), Y(12.5))], fill=wire, width=S // 2)
            if i + 1 < len(stages) and not stereo:
                hline(x + sw, x + sw + 2, 8)
            x += sw + 2
    return strip(w, h, 14, frame)


def filter_icons(w, h):
    # In the order of the delay filter's mode values: low pass, band pass, notch, high pass.
    def frame(n, img, d, W, H):
        pts = []
        for i in range(41):
            x = i / 40
            f = 10 ** (3 * x - 1.5)
            if n == 0:
                g = 1 / math.sqrt(1 + f ** 4)
            elif n == 1:
                g = 1 / math.sqrt(1 + 9 * (f - 1 / f) ** 2)
            elif n == 2:
                g = abs(f - 1 / f) / math.sqrt((f - 1 / f) ** 2 + 0.09)
            else:
                g = f * f / math.sqrt(1 + f ** 4)
            pts.append((2 * S + x * (W - 4 * S), H - 2.5 * S - g * (H - 5 * S)))
        d.line(pts, fill=(200, 205, 212), width=S)
    return strip(w, h, 4, frame)


# ---- controls ------------------------------------------------------------------------------------

def groove(w, h):
    horizontal = w > h
    def frame(n, img, d, W, H):
        d.rectangle([0, 0, W - 1, H - 1], fill=GROOVE)
        fill = GROOVE_OFF if n == 0 else AMBER
        d.rectangle([S, S, W - 1 - S, H - 1 - S], fill=fill)
        # A thin highlight along the groove keeps it from looking flat.
        hi = (70, 74, 82) if n == 0 else (255, 200, 120)
        if horizontal:
            d.line([(S, S + S // 2), (W - S, S + S // 2)], fill=hi, width=S // 2)
        else:
            d.line([(S + S // 2, S), (S + S // 2, H - S)], fill=hi, width=S // 2)
    return strip(w, h, 2, frame)


def cap(w, h):
    def frame(n, img, d, W, H):
        d.rounded_rectangle([0, 0, W - 1, H - 1], radius=S, fill=(15, 15, 18))
        gradient(d, (S, S, W - 1 - S, H - 1 - S), (236, 238, 242), (170, 173, 180))
        if W > H:
            d.rectangle([S, H / 2 - S / 2, W - S, H / 2 + S / 2], fill=(25, 25, 30))
        else:
            d.rectangle([W / 2 - S / 2, S, W / 2 + S / 2, H - S], fill=(25, 25, 30))
    return strip(w, h, 1, frame)


def knob(w, h, frames):
    def frame(n, img, d, W, H):
        cx, cy = W / 2, H / 2
        # Scale dots from 225 degrees (lower left) clockwise over the top to -45 (lower right).
        for k in range(11):
            a = math.radians(225 - 27 * k)
            r = W / 2 - S
            d.ellipse([cx + r * math.cos(a) - S * 0.6, cy - r * math.sin(a) - S * 0.6,
                       cx + r * math.cos(a) + S * 0.6, cy - r * math.sin(a) + S * 0.6],
                      fill=(120, 124, 132))
        r = 12 * S
        d.ellipse([cx - r - S, cy - r, cx + r + S, cy + r + 2 * S], fill=(0, 0, 0, 120))  # shadow
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(8, 8, 10))
        shaded_disc(d, cx / S, cy / S, 11, (44, 46, 52, 255), (72, 76, 84, 255))
        a = math.radians(225 - 270 * n / (frames - 1))
        d.line([(cx + 4 * S * math.cos(a), cy - 4 * S * math.sin(a)),
                (cx + 11 * S * math.cos(a), cy - 11 * S * math.sin(a))],
               fill=(246, 246, 250), width=int(2.5 * S))
    return strip(w, h, frames, frame)


def arc_thumb(w, h):
    def frame(n, img, d, W, H):
        d.ellipse([0, 0, W - 1, H - 1], fill=EDGE_DARK)
        d.ellipse([S, S, W - 1 - S, H - 1 - S], fill=(236, 238, 242))
        d.ellipse([W / 2 - S, H / 2 - S, W / 2 + S, H / 2 + S], fill=(60, 62, 70))
    return strip(w, h, 1, frame)


def arc_track(w, h):
    def frame(n, img, d, W, H):
        d.rectangle([0, 0, W - 1, H - 1], fill=AMBER)
    return strip(w, h, 1, frame)


def meter_segment(w, h, lit):
    def frame(n, img, d, W, H):
        gradient(d, (0, 0, W - 1, H - 1), GREEN if lit else GREEN_DIM,
                 (20, 170, 70) if lit else (10, 36, 18))
    return strip(w, h, 1, frame)


def menu_arrow(w, h):
    def frame(n, img, d, W, H):
        d.polygon([(0, 0), (W, 0), (W / 2, H)], fill=(0, 0, 0))
    return strip(w, h, 1, frame)


def length_bar(w, h):
    # Frame 0 the empty travel, frame 1 the lit part: one cell under each 8-pixel step of the
    # pattern row.
    def frame(n, img, d, W, H):
        d.rectangle([0, 0, W - 1, H - 1], fill=EDGE_DARK)
        for step in range(16):
            x = step * 8 * S
            d.rectangle([x + S, S, x + 8 * S - S, H - 1 - S], fill=(40, 170, 200) if n else (30, 34, 40))
    return strip(w, h, 2, frame)


def fx_block(w, h):
    # Light keys: the pane writes the block's name on them in black.
    def frame(n, img, d, W, H):
        lit = n == 0
        d.rounded_rectangle([0, 0, W - 1, H - 1], radius=2 * S, fill=EDGE_DARK)
        d.rounded_rectangle([S, S, W - 1 - S, H - 1 - S], radius=2 * S,
                            fill=AMBER if lit else (128, 133, 142),
                            outline=(255, 214, 150) if lit else (160, 165, 174), width=S // 2)
        d.rectangle([3 * S, 2 * S, W - 1 - 3 * S, 3 * S], fill=(255, 226, 180) if lit else (172, 176, 184))
    return strip(w, h, 2, frame)


def fx_order(w, h):
    # Frame 0 the row's well, frame 1 the arrows laid over the blocks.
    def frame(n, img, d, W, H):
        if n == 0:
            d.rounded_rectangle([0, 0, W - 1, H - 1], radius=2 * S, fill=(12, 13, 16),
                                outline=(70, 75, 84), width=S // 2)
            return
        for x in (46 * S, 92 * S):
            d.polygon([(x - 1.5 * S, H / 2 - 2 * S), (x + 1.5 * S, H / 2), (x - 1.5 * S, H / 2 + 2 * S)],
                      fill=AMBER)
    return strip(w, h, 2, frame)


def triangles(w, h):
    # Off (pointing right), on (pointing down), then both pressed.
    def frame(n, img, d, W, H):
        on = n % 2 == 1
        pressed = n >= 2
        c = AMBER if on else (170, 174, 182)
        if pressed:
            c = mix(c, (0, 0, 0), 0.35)
        m = 2 * S
        if on:
            d.polygon([(m, H * 0.3), (W - m, H * 0.3), (W / 2, H - m)], fill=c)
        else:
            d.polygon([(W * 0.3, m), (W - m, H / 2), (W * 0.3, H - m)], fill=c)
    return strip(w, h, 4, frame)


def bar(w, h):
    """The patch bar: a darker plate than the panels, a light line along its foot."""
    img, d = layer(w, h, PANEL_BOTTOM + (255,))
    W, H = w * S, h * S
    gradient(d, (0, 0, W - 1, H - 1), (44, 48, 56), (16, 18, 22))
    d.line([(0, H - S), (W, H - S)], fill=EDGE_DARK, width=S)
    d.line([(0, S // 2), (W, S // 2)], fill=EDGE_LIGHT, width=S // 2)
    f = font(9)
    d.text((12 * S, (H - 9 * S) / 2), "QZ7", font=f, fill=(205, 208, 214))
    return down(img, w, h)


def sync_leds(w, h):
    # Left dark, left lit, right dark, right lit.
    return strip(w, h, 4, lambda n, img, d, W, H: led(d, W, H, n % 2 == 1, (255, 70, 50)))


# ---- the list ------------------------------------------------------------------------------------

def images():
    out = {
        1: ("Settings Background", sections(*SETTINGS_SIZE, SETTINGS_PLATES, settings_wells())),
        3: ("Effects Background", panel(*EFFECTS_SIZE)),
        5: ("Mods Background", sections(*SETTINGS_SIZE,
                                        [(r, "", x, y, w, h, False) for r, x, y, w, h in MODS_PLATES],
                                        [])),
        14: ("Valuebox Foreground", value_box_glass(30, 13)),
        15: ("Large Valuebox Foreground", value_box_glass(44, 13)),
        16: ("Topology Menu Icons", topology_icons(16, 12)),
        17: ("Topo Menu Items", cells(16, 12, 14, False)),
        18: ("Topo Menu Selected Items", cells(16, 12, 14, True)),
        19: ("Knob", knob(34, 34, 31)),
        21: ("LFO Poly Button", key_strip(30, 12, 4, "POLY")),
        22: ("LFO Sync Button", key_strip(30, 12, 6, "SYNC")),
        23: ("LFO Select Buttons", numbered_leds(14, 12, 6)),
        24: ("Oscillator Enable Buttons", led_buttons(10, 10, 4, [GREEN])),
        26: ("Oscillator Sync Button", key_strip(34, 12, 4)),
        28: ("Analog Button", key_strip(40, 12, 4)),
        29: ("Envelope Select Buttons", numbered_leds(14, 12, 4)),
        30: ("Stereo Button", key_strip(40, 12, 4, "STEREO")),
        31: ("LEDs", led_buttons(10, 10, 2, [GREEN, AMBER])),
        32: ("Menu Arrow", menu_arrow(5, 3)),
        33: ("Horizontal Slider Track", groove(100, 4)),
        34: ("Vertical Slider Track", groove(4, 100)),
        35: ("Arc Slider Track", arc_track(3, 3)),
        36: ("Horizontal Slider Thumb", cap(8, 14)),
        37: ("Vertical Slider Thumb", cap(14, 8)),
        38: ("Arc Slider Thumb", arc_thumb(15, 15)),
        39: ("Poly Button", key_strip(34, 12, 4, "POLY")),
        40: ("Mono Button", key_strip(34, 12, 4, "MONO")),
        41: ("Legato Button", key_strip(40, 12, 6, "LEGATO")),
        48: ("Filter Menu Icons", filter_icons(20, 14)),
        49: ("Filter Menu Items", cells(20, 14, 4, False)),
        50: ("Filter Menu Selected Items", cells(20, 14, 4, True)),
        51: ("Power Button", power(16, 16)),
        52: ("Small Power Button", power(12, 12)),
        53: ("Delay Sync Button", key_strip(30, 12, 4, "SYNC")),
        54: ("Delay Sync LED", sync_leds(6, 6)),
        55: ("Pitchbend Mode", key_strip(40, 12, 4, "HELD")),
        56: ("Level Meter Lit", meter_segment(1, 6, True)),
        57: ("Level Meter Unlit", meter_segment(1, 6, False)),
        58: ("Sidechain Menu", menu_face(60, 13)),
        59: ("Footer", footer(*FOOTER_SIZE)),
        60: ("Pattern Btn", pattern_step(8, 13)),
        67: ("Pattern Length Slider", length_bar(128, 5)),
        70: ("Delay Sync Well", well(64, 18)),
        71: ("Delay Filter Menu Well", well(46, 32)),
        72: ("FX Order Bkgd", fx_order(138, 16)),
        73: ("FX Block", fx_block(44, 14)),
        74: ("Bus Menu Well", well(100, 14)),
        80: ("Triangles", triangles(12, 12)),
        81: ("Patch Background", bar(SETTINGS_SIZE[0], PATCH_HEIGHT)),
        82: ("Save Background", panel(SETTINGS_SIZE[0], VIEW_HEIGHT)),
        83: ("Random Background", panel(SETTINGS_SIZE[0], VIEW_HEIGHT)),
        84: ("Wide Key", key_strip(64, 14, 4)),
    }
    out.update(graph_images())
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for number, (name, img) in sorted(images().items()):
        img.save(os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main()
