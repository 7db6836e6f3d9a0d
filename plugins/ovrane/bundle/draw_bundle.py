#!/usr/bin/env python3
"""Draws Ovrane's bundle: the editor's layout ("Layout.xml", rectangle set 0) and its 34
images, all from the geometry below, so that every image fits the rectangle it is shown in.

    draw_bundle.py OUTPUT_FOLDER

writes OUTPUT_FOLDER/Layout.xml and OUTPUT_FOLDER/Images/<name>.png. Rectangles are
(top, left, bottom, right) in the coordinates of the pane they are placed in.
"""
import math
import os
import sys

import cairo

# ---- geometry -------------------------------------------------------------------------------

WIDTH, HEIGHT = 1088, 700
PANEL_TOP, PANEL_LEFT = 448, 4  # the modulator panel; its pages and connectors sit at its origin
PAGE_W, PAGE_H = 800, 248
ROUTING_W, ROUTING_H = 260, 300  # the routing window, at the editor's origin
UNIT_W, UNIT_H = 108, 218  # one modulatable parameter
TITLE_W = 24  # the vertical title of a section
KNOB = 60  # large knob strips
SMALL = 34  # small knob strips
RING = 96  # the ring around a large knob
JACK = 26  # sources, destinations and connectors
MENU_W, MENU_H = 170, 26
TAB_W, TAB_H = 120, 26
WAVE_W, WAVE_H = 44, 30
STEP_W, STEP_H = 30, 44
LAMP = 12
LED = 14
STAGE_W, STAGE_H = 25, 5

R = {}


def rect(i, top, left, w, h):
    R[i] = (top, left, top + h, left + w)


# the editor (MainPane and ModAssignHelper)
rect(0, 0, 0, WIDTH, HEIGHT)
rect(1, PANEL_TOP, PANEL_LEFT, WIDTH - 2 * PANEL_LEFT, HEIGHT - PANEL_TOP - 4)
rect(2, 0, 0, PAGE_W, PAGE_H)
rect(3, 0, 0, PAGE_W, PAGE_H)
for n in range(3):  # tab buttons and their titles, in the page area
    rect(4 + 2 * n, 6, 10 + n * (TAB_W + 6), TAB_W, TAB_H)
    rect(5 + 2 * n, 6, 10 + n * (TAB_W + 6), TAB_W, TAB_H)

# envelope page
ADSR_W, ADSR_H = 90, 56
ROWS_TOP, ROWS_LEFT = 66, 64
rect(10, ROWS_TOP, ROWS_LEFT, 4 * ADSR_W, 2 * ADSR_H)
rect(11, 0, 0, 4 * ADSR_W, ADSR_H)
rect(12, 0, 0, 4 * ADSR_W, ADSR_H)
rect(13, 0, 0, ADSR_W, ADSR_H)
rect(14, 16, (ADSR_W - SMALL) // 2, SMALL, SMALL)
rect(15, ROWS_TOP - 24, ROWS_LEFT, 4 * ADSR_W, 22)
rect(16, 0, 0, ADSR_W, 22)
rect(17, 0, 0, ADSR_W, 16)
rect(18, 16, ADSR_W // 2 - STAGE_W - 2, STAGE_W, STAGE_H)
rect(19, 16, ADSR_W // 2 + 2, STAGE_W, STAGE_H)
rect(20, ROWS_TOP, 36, 22, ADSR_H)
rect(21, ROWS_TOP + ADSR_H, 36, 22, ADSR_H)
FOLLOW_LEFT = 510
rect(22, 40, FOLLOW_LEFT, 250, 22)
rect(23, 72, FOLLOW_LEFT + 20, KNOB, KNOB)
rect(24, 136, FOLLOW_LEFT, 100, 18)
rect(25, 70, FOLLOW_LEFT + 84, LED, LED)
rect(26, 72, FOLLOW_LEFT + 140, KNOB, KNOB)
rect(27, 136, FOLLOW_LEFT + 120, 100, 18)

# LFO page
LFO_MENU_LEFT = 196
rect(28, ROWS_TOP, ROWS_LEFT, 380, 2 * ADSR_H)
rect(29, 0, 0, 380, ADSR_H)
for w in range(4):
    rect(30 + w, 13, w * (WAVE_W + 2), WAVE_W, WAVE_H)
for a in range(2):
    rect(34 + 2 * a, 15, LFO_MENU_LEFT, MENU_W, MENU_H)
    rect(35 + 2 * a, 0, 0, MENU_W - 22, MENU_H)
rect(38, ROWS_TOP - 24, ROWS_LEFT + LFO_MENU_LEFT, MENU_W, 18)

# pattern page
STEPS_LEFT = 210
rect(39, 44, STEPS_LEFT, 16 * 34, 72)
rect(40, 0, 0, 16 * 34, 72)
rect(41, 0, 0, 34, 72)
rect(42, 4, 2, STEP_W, STEP_H)
rect(43, 54, 11, LAMP, LAMP)
rect(44, 48, 40, KNOB, KNOB)
rect(45, 112, 40, KNOB, 18)
rect(46, 48, 120, KNOB, KNOB)
rect(47, 112, 120, KNOB, 18)
rect(48, 182, STEPS_LEFT, MENU_W, MENU_H)
rect(49, 0, 0, MENU_W - 22, MENU_H)
rect(50, 210, STEPS_LEFT, MENU_W, 18)
rect(51, 182, STEPS_LEFT + 190, MENU_W, MENU_H)
rect(52, 0, 0, MENU_W - 22, MENU_H)
rect(53, 210, STEPS_LEFT + 190, MENU_W, 18)

# macros, in the modulator panel
MACRO_LEFT = PAGE_W + 8
MACRO_W = WIDTH - 2 * PANEL_LEFT - MACRO_LEFT
rect(54, 0, MACRO_LEFT, MACRO_W, PAGE_H)
rect(55, 0, 0, MACRO_W, PAGE_H)
rect(56, 10, 0, MACRO_W, 22)
MACRO_CELL = 112
MACRO_GRID_LEFT = (MACRO_W - 2 * MACRO_CELL) // 2
rect(57, 44, MACRO_GRID_LEFT, 2 * MACRO_CELL, 96)
rect(58, 0, 0, MACRO_CELL, 96)
rect(59, 18, (MACRO_CELL - KNOB) // 2, KNOB, KNOB)
rect(60, 142, MACRO_GRID_LEFT, MACRO_CELL, 18)
rect(61, 142, MACRO_GRID_LEFT + MACRO_CELL, MACRO_CELL, 18)

# the signal-flow sections: four sources in the first row, the filters, the amplifier and
# the output in the second
SECTION_LEFT = 268
ROW1_TOP, ROW2_TOP, ROW_H = 4, 226, 218
VOICE_W = TITLE_W + UNIT_W
MODULE_W = TITLE_W + 2 * UNIT_W
voice_x = [SECTION_LEFT + k * (VOICE_W + 4) for k in range(4)]
# sub octave, input, octave and square wave from left to right
for k, rid in enumerate((65, 64, 63, 62)):
    rect(rid, ROW1_TOP, voice_x[k], VOICE_W, ROW_H)
module_x = [SECTION_LEFT + k * (MODULE_W + 4) for k in range(3)]
for k, rid in enumerate((66, 67, 68)):
    rect(rid, ROW2_TOP, module_x[k], MODULE_W, ROW_H)
rect(69, 0, 0, MODULE_W, ROW_H)
rect(70, 0, 0, TITLE_W, ROW_H)
rect(71, 0, TITLE_W, UNIT_W, ROW_H)
rect(73, 0, 0, TITLE_W, ROW_H)
rect(74, 0, TITLE_W, UNIT_W, ROW_H)
rect(75, 0, TITLE_W + UNIT_W, UNIT_W, ROW_H)
# inside a unit
rect(76, 0, 0, UNIT_W, UNIT_H)
RING_TOP, RING_LEFT = 6, (UNIT_W - RING) // 2
rect(83, RING_TOP, RING_LEFT, RING, RING)
rect(84, 0, 0, RING, RING)
rect(77, RING_TOP + (RING - KNOB) // 2, RING_LEFT + (RING - KNOB) // 2, KNOB, KNOB)
rect(78, 104, 0, UNIT_W, 18)
rect(80, 133, 2, 70, 16)
rect(79, 124, 70, SMALL, SMALL)
rect(82, 173, 2, 70, 16)
rect(81, 164, 70, SMALL, SMALL)
# the output section
OUT_LEFT = module_x[2] + MODULE_W + 4
OUT_W = WIDTH - 4 - OUT_LEFT
rect(85, ROW2_TOP, OUT_LEFT, TITLE_W, ROW_H)
rect(86, ROW2_TOP + 96, OUT_LEFT + TITLE_W + (OUT_W - TITLE_W - SMALL) // 2, SMALL, SMALL)
rect(87, ROW2_TOP + 134, OUT_LEFT + TITLE_W - 6, OUT_W - TITLE_W + 8, 18)
# the output jack, a picture of a routed jack
OUT_JACK = (ROW2_TOP + 40, OUT_LEFT + TITLE_W + (OUT_W - TITLE_W - JACK) // 2)
rect(114, OUT_JACK[0], OUT_JACK[1], JACK, JACK)

# the readout, under the routing window
READOUT_TOP = ROUTING_H + 4
READOUT_W, READOUT_H = ROUTING_W, ROW2_TOP + ROW_H - READOUT_TOP
rect(88, READOUT_TOP, 0, READOUT_W, READOUT_H)
rect(91, 10, 0, READOUT_W, 20)
rect(92, 36, 0, READOUT_W, 18)
rect(93, 56, 0, READOUT_W, 20)
rect(89, 46, 0, READOUT_W // 2 - 4, 18)
rect(90, 46, READOUT_W // 2 + 4, READOUT_W // 2 - 4, 18)
rect(94, 86, 0, READOUT_W // 2 - 4, 18)
rect(95, 86, READOUT_W // 2 + 4, READOUT_W // 2 - 4, 18)
rect(96, 108, 0, READOUT_W // 2 - 4, 18)
rect(97, 108, READOUT_W // 2 + 4, READOUT_W // 2 - 4, 18)
rect(98, 36, 12, READOUT_W - 24, 80)

# dimming boxes over the modules (in the editor's coordinates)
for box, rid in zip(range(99, 106), (62, 63, 64, 65, 66, 67, 68)):
    R[box] = R[rid]
OUT_MID = ROW2_TOP + ROW_H // 2
R[106] = (ROW2_TOP, OUT_LEFT, OUT_MID, OUT_LEFT + OUT_W)
R[107] = (OUT_MID, OUT_LEFT, ROW2_TOP + ROW_H, OUT_LEFT + OUT_W)

# the routing window: six sources on the left, four destinations on the right
SRC_X, DST_X = 92, 176
src_y = [52 + 40 * i for i in range(6)]
dst_y = [72 + 50 * j for j in range(4)]
for i in range(6):
    rect(108 + i, src_y[i], SRC_X, JACK, JACK)
for j in range(4):
    rect(115 + j, dst_y[j], DST_X, JACK, JACK)
rect(119, 0, 0, ROUTING_W, ROUTING_H)

# connectors: 120-122 in the modulator pages, 123-124 beside the macro knobs
CONN_LEFT = ROWS_LEFT + 4 * ADSR_W + 16
rect(120, ROWS_TOP + (ADSR_H - JACK) // 2, CONN_LEFT, JACK, JACK)
rect(121, ROWS_TOP + ADSR_H + (ADSR_H - JACK) // 2, CONN_LEFT, JACK, JACK)
rect(122, 96, FOLLOW_LEFT + 214, JACK, JACK)
for n, rid in enumerate((123, 124)):
    cx = MACRO_LEFT + MACRO_GRID_LEFT + MACRO_CELL * n + MACRO_CELL // 2
    rect(rid, 176, cx - JACK // 2, JACK, JACK)


def centre(rid, dx=0, dy=0):
    t, l, b, r = R[rid]
    return ((l + r) / 2 + dx, (t + b) / 2 + dy)


# ---- colours --------------------------------------------------------------------------------

GREEN1 = (0.208, 0.929, 0.208)
GREEN2 = (0.086, 0.702, 0.086)
GREEN3 = (0.051, 0.459, 0.051)
MAGENTA1 = (0.871, 0.494, 0.949)
MAGENTA2 = (0.741, 0.349, 0.824)
YELLOW = (0.953, 1.0, 0.443)
BLUE1 = (0.361, 0.788, 1.0)
BLUE2 = (0.0, 0.565, 1.0)
LIGHT_GREEN = (0.443, 1.0, 0.443)
LILAC = (0.922, 0.549, 1.0)
GREY = (0.592, 0.592, 0.592)
RED = (1.0, 0.251, 0.251)
CONNECTOR_COLOURS = [GREEN1, GREEN2, GREEN3, MAGENTA1, MAGENTA2, YELLOW, BLUE1, BLUE2]
FACE = "Liberation Sans"


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, (1, 1, 1), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


# ---- drawing helpers ------------------------------------------------------------------------


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def rounded(cr, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def vgradient(y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top, alpha)
    g.add_color_stop_rgba(1, *bottom, alpha)
    return g


def panel(cr, x, y, w, h, radius=6, top=(0.25, 0.265, 0.285), bottom=(0.19, 0.2, 0.215)):
    """A raised module panel: gradient face, light top edge, dark outline."""
    rounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius)
    cr.set_source(vgradient(y, y + h, top, bottom))
    cr.fill_preserve()
    cr.set_line_width(1)
    cr.set_source_rgba(0, 0, 0, 0.7)
    cr.stroke()
    rounded(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius - 1)
    cr.set_source(vgradient(y, y + h, (1, 1, 1), (1, 1, 1), 0.0))
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.12)
    g.add_color_stop_rgba(0.08, 1, 1, 1, 0.03)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    cr.set_source(g)
    cr.stroke()


def inset(cr, x, y, w, h, radius=4, face=(0.06, 0.07, 0.075)):
    """A recessed area (display windows, slots)."""
    rounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius)
    cr.set_source(vgradient(y, y + h, darker(face, 0.3), face))
    cr.fill_preserve()
    cr.set_line_width(1)
    cr.set_source_rgba(0, 0, 0, 0.8)
    cr.stroke()
    cr.move_to(x + radius, y + h - 0.5)
    cr.line_to(x + w - radius, y + h - 0.5)
    cr.set_source_rgba(1, 1, 1, 0.08)
    cr.stroke()


def text(cr, s, x, y, size, colour, align="left", bold=True, alpha=1.0):
    cr.select_font_face(FACE, cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    ext = cr.text_extents(s)
    if align == "centre":
        x -= ext.x_advance / 2
    elif align == "right":
        x -= ext.x_advance
    cr.move_to(x, y)
    cr.set_source_rgba(*colour, alpha)
    cr.show_text(s)


def screw(cr, x, y, r=4):
    g = cairo.RadialGradient(x - r / 3, y - r / 3, 0, x, y, r)
    g.add_color_stop_rgb(0, 0.75, 0.76, 0.78)
    g.add_color_stop_rgb(1, 0.32, 0.33, 0.35)
    cr.arc(x, y, r, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.set_line_width(0.8)
    cr.stroke()
    cr.move_to(x - r * 0.6, y - r * 0.6)
    cr.line_to(x + r * 0.6, y + r * 0.6)
    cr.set_source_rgba(0.15, 0.15, 0.16, 0.9)
    cr.set_line_width(1.2)
    cr.stroke()


def save(s, folder, name):
    s.write_to_png(os.path.join(folder, name + ".png"))


def strip(cell_w, cell_h, columns, count, draw):
    """An image of `count` frames in `columns` columns; draw(cr, frame, w, h) paints a frame
    at the origin."""
    rows = (count + columns - 1) // columns
    s, cr = surface(cell_w * columns, cell_h * rows)
    for n in range(count):
        cr.save()
        cr.translate((n % columns) * cell_w, (n // columns) * cell_h)
        cr.rectangle(0, 0, cell_w, cell_h)
        cr.clip()
        draw(cr, n, cell_w, cell_h)
        cr.restore()
    return s


# ---- knobs ----------------------------------------------------------------------------------

START, TRAVEL = 4.102, 5.062185589467184  # radians, y up: position p points at START - p*TRAVEL


def pointer_angle(p):
    """The pointer's angle in cairo's y-down coordinates."""
    return -(START - p * TRAVEL)


def knob(cr, size, p, accent, body=(0.16, 0.165, 0.175), white=False):
    c = size / 2
    r = size / 2 - 1.5
    # shadow
    g = cairo.RadialGradient(c, c + 2, r * 0.6, c, c + 2, r + 1.5)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.6)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    cr.arc(c, c + 1.5, r + 1.5, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()
    # outer skirt with an accent ring
    skirt = lighter(body, 0.55) if white else body
    cr.arc(c, c, r, 0, 2 * math.pi)
    g = cairo.LinearGradient(0, 0, 0, size)
    g.add_color_stop_rgb(0, *lighter(skirt, 0.25))
    g.add_color_stop_rgb(1, *darker(skirt, 0.4))
    cr.set_source(g)
    cr.fill()
    ring_w = max(1.5, size * 0.06)
    cr.arc(c, c, r - ring_w / 2, 0, 2 * math.pi)
    cr.set_line_width(ring_w)
    cr.set_source_rgba(*accent, 0.95)
    cr.stroke()
    # grip: a fluted cap
    cap = r * 0.74
    flutes = 18
    for k in range(flutes):
        a = k * 2 * math.pi / flutes + pointer_angle(p)
        cr.move_to(c + math.cos(a) * cap * 0.9, c + math.sin(a) * cap * 0.9)
        cr.line_to(c + math.cos(a) * (cap + ring_w * 0.2), c + math.sin(a) * (cap + ring_w * 0.2))
    cr.set_line_width(max(0.6, size * 0.012))
    cr.set_source_rgba(0, 0, 0, 0.35)
    cr.stroke()
    cr.arc(c, c, cap, 0, 2 * math.pi)
    g = cairo.RadialGradient(c - cap * 0.35, c - cap * 0.45, cap * 0.1, c, c, cap)
    face = lighter(body, 0.75) if white else lighter(body, 0.22)
    g.add_color_stop_rgb(0, *lighter(face, 0.35))
    g.add_color_stop_rgb(0.7, *face)
    g.add_color_stop_rgb(1, *darker(face, 0.35))
    cr.set_source(g)
    cr.fill()
    cr.arc(c, c, cap, 0, 2 * math.pi)
    cr.set_line_width(0.8)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.stroke()
    # pointer
    a = pointer_angle(p)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(c + math.cos(a) * cap * 0.25, c + math.sin(a) * cap * 0.25)
    cr.line_to(c + math.cos(a) * (r - ring_w * 0.3), c + math.sin(a) * (r - ring_w * 0.3))
    cr.set_line_width(max(2.0, size * 0.07))
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.stroke_preserve()
    cr.set_line_width(max(1.2, size * 0.045))
    pointer = (0.1, 0.1, 0.12) if white else lighter(accent, 0.55)
    cr.set_source_rgb(*pointer)
    cr.stroke()


def knob_strip(size, accent, white=False):
    return strip(size, size, 8, 61, lambda cr, n, w, h: knob(cr, size, n / 60.0, accent,
                                                             white=white))


KNOB_IMAGES = [  # index, name, size, accent
    (4, "knobgray", KNOB, (0.62, 0.63, 0.65)),
    (5, "smallknobgray", SMALL, (0.45, 0.46, 0.48)),
    (6, "knobwhite", KNOB, (1.0, 1.0, 1.0)),
    (7, "knobgreen1", KNOB, GREEN1),
    (8, "smallknobgreen1", SMALL, GREEN1),
    (9, "knobgreen2", KNOB, GREEN2),
    (10, "smallknobgreen2", SMALL, GREEN2),
    (11, "knobgreen3", KNOB, GREEN3),
    (12, "smallknobgreen3", SMALL, GREEN3),
    (13, "knobmagenta1", KNOB, MAGENTA1),
    (14, "smallknobmagenta1", SMALL, MAGENTA1),
    (15, "knobmagenta2", KNOB, MAGENTA2),
    (16, "smallknobmagenta2", SMALL, MAGENTA2),
    (17, "knobyellow", KNOB, YELLOW),
    (18, "smallknobyellow", SMALL, YELLOW),
    (19, "knobblue1", KNOB, BLUE1),
    (20, "smallknobblue1", SMALL, BLUE1),
    (21, "knobblue2", KNOB, BLUE2),
    (22, "smallknobblue2", SMALL, BLUE2),
]

# ---- rings ----------------------------------------------------------------------------------

MOD_RING = (36.5, 40.0)  # the modulator's ring, outside the macro's
MACRO_RING = (31.5, 35.0)


def annulus(cr, inner, outer, a0, a1):
    """Part of a ring between cairo angles a0 and a1 (clockwise on screen)."""
    c = RING / 2
    cr.new_path()
    cr.arc(c, c, outer, a0, a1)
    cr.arc_negative(c, c, inner, a1, a0)
    cr.close_path()


TRAVEL_A0, TRAVEL_A1 = pointer_angle(0.0), pointer_angle(1.0)


def ring_frame(cr, n, w, h):
    colours = [BLUE1, BLUE2, GREEN1, GREEN2, GREEN3, MAGENTA1, MAGENTA2, YELLOW]
    if n < 24:
        colour = colours[n // 3]
        inner, outer = MACRO_RING if n < 6 else MOD_RING
        kind = n % 3
        annulus(cr, inner, outer, TRAVEL_A0, TRAVEL_A1)
        if kind == 0:  # the bright arc, shown where the modulation reaches
            cr.set_source_rgba(*lighter(colour, 0.1), 1.0)
            cr.fill_preserve()
            cr.set_source_rgba(*lighter(colour, 0.6), 0.6)
            cr.set_line_width(0.6)
            cr.stroke()
        elif kind == 1:  # the dim ring over the whole travel
            cr.set_source_rgba(*colour, 0.22)
            cr.fill()
        else:  # the other direction of an LFO: paler
            cr.set_source_rgba(*lighter(colour, 0.45), 0.55)
            cr.fill()
    elif n in (24, 25):  # overflow marks, shown just past the ends of the travel
        inner, outer = MACRO_RING if n == 24 else MOD_RING
        annulus(cr, inner - 1, outer, 0, 2 * math.pi - 1e-6)
        cr.set_source_rgba(1.0, 0.42, 0.25, 1.0)
        cr.fill()


# ---- jacks: routing sources, destinations and connectors ------------------------------------


def jack(cr, size, ring, fill_alpha=0.0, glow=0.0, pressed=False, dim=False, cross=False):
    c = size / 2
    r = size / 2 - 1
    if glow > 0:
        g = cairo.RadialGradient(c, c, r * 0.4, c, c, r + 1)
        g.add_color_stop_rgba(0, *ring, glow)
        g.add_color_stop_rgba(1, *ring, 0)
        cr.arc(c, c, r + 1, 0, 2 * math.pi)
        cr.set_source(g)
        cr.fill()
    # nut
    cr.arc(c, c, r - 1, 0, 2 * math.pi)
    g = cairo.LinearGradient(0, 0, 0, size)
    shade = 0.4 if dim else 1.0
    g.add_color_stop_rgb(0, *(x * shade for x in (0.62, 0.63, 0.66)))
    g.add_color_stop_rgb(1, *(x * shade for x in (0.25, 0.26, 0.28)))
    cr.set_source(g)
    cr.fill()
    # coloured collar
    cr.arc(c, c, r - 2.5, 0, 2 * math.pi)
    cr.set_line_width(3.0)
    cr.set_source_rgba(*(darker(ring, 0.55) if dim else ring), 1.0)
    cr.stroke()
    # socket
    hole = r * (0.42 if not pressed else 0.5)
    cr.arc(c, c + (0.8 if pressed else 0), hole, 0, 2 * math.pi)
    cr.set_source_rgb(0.03, 0.03, 0.035)
    cr.fill()
    if fill_alpha > 0:
        cr.arc(c, c, hole * 0.6, 0, 2 * math.pi)
        cr.set_source_rgba(*ring, fill_alpha)
        cr.fill()
    if cross:
        cr.set_line_width(1.6)
        cr.set_source_rgba(0.85, 0.2, 0.2, 0.9)
        d = r * 0.5
        cr.move_to(c - d, c - d)
        cr.line_to(c + d, c + d)
        cr.move_to(c + d, c - d)
        cr.line_to(c - d, c + d)
        cr.stroke()


SOURCE_RING = (0.72, 0.72, 0.74)


def assign_frame(cr, n, w, h):
    state = n % 4  # normal, dimmed, under the mouse, pressed
    if n < 8:  # routing sources: without, then with a routing
        routed = n >= 4
        ring = RED if routed else SOURCE_RING
        jack(cr, w, ring, fill_alpha=0.9 if routed else 0.0, glow=0.55 if state == 2 else 0.0,
             pressed=state == 3, dim=state == 1)
    elif n < 12:  # destinations: at rest, not allowed, allowed, allowed under the mouse
        if state == 0:
            jack(cr, w, SOURCE_RING)
        elif state == 1:
            jack(cr, w, (0.45, 0.2, 0.2), dim=True, cross=True)
        elif state == 2:
            jack(cr, w, (0.35, 0.95, 0.45), glow=0.25)
        else:
            jack(cr, w, (0.55, 1.0, 0.6), fill_alpha=0.9, glow=0.8)
    else:
        colour = CONNECTOR_COLOURS[(n - 12) // 4]
        jack(cr, w, colour, fill_alpha=0.35 if state != 1 else 0.0,
             glow=0.6 if state == 2 else (0.35 if state == 3 else 0.0), pressed=state == 3,
             dim=state == 1)


# ---- the routing window ---------------------------------------------------------------------

SOURCE_NAMES = ["SQUARE", "OCTAVE", "INPUT", "SUB OCT", "FILTER 1", "FILTER 2"]
DEST_NAMES = ["FILTER 1", "FILTER 2", "AMP", "OUT"]


def cable(cr, i, c, colour=RED, alpha=0.9, width=3.0):
    x0, y0 = centre(108 + i)
    x1, y1 = centre(115 + c - 1)
    x0 += JACK / 2 - 4
    x1 -= JACK / 2 - 4
    sag = 10 + abs(y1 - y0) * 0.15
    cr.move_to(x0, y0)
    cr.curve_to(x0 + 30, y0 + sag, x1 - 30, y1 + sag, x1, y1)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(width + 2)
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.stroke_preserve()
    cr.set_line_width(width)
    cr.set_source_rgba(*colour, alpha)
    cr.stroke()


def routing_frame(cr, n, w, h):
    if n < 24:
        i, c = n // 4, n % 4 + 1
        cable(cr, i, c)
        # the plug heads
        for rid in (108 + i, 115 + c - 1):
            x, y = centre(rid)
            cr.arc(x, y, 5, 0, 2 * math.pi)
            cr.set_source_rgba(*RED, 0.95)
            cr.fill()
    elif n == 24:  # the window itself
        panel(cr, 0, 0, w, h, 8, (0.2, 0.21, 0.225), (0.15, 0.155, 0.165))
        text(cr, "ROUTING", 14, 26, 14, GREY)
        inset(cr, 8, 38, w - 16, h - 46, 6, (0.09, 0.095, 0.1))
        for i, name in enumerate(SOURCE_NAMES):
            x, y = centre(108 + i)
            text(cr, name, SRC_X - 8, y + 4, 10, (0.78, 0.78, 0.8), "right")
        for j, name in enumerate(DEST_NAMES):
            x, y = centre(115 + j)
            text(cr, name, DST_X + JACK + 8, y + 4, 10, (0.78, 0.78, 0.8))
        # guides from each source towards the destinations
        cr.set_line_width(1)
        for i in range(6):
            x, y = centre(108 + i)
            cr.move_to(x + JACK / 2 + 2, y)
            cr.line_to(x + JACK / 2 + 12, y)
            cr.set_source_rgba(1, 1, 1, 0.12)
            cr.stroke()


# ---- small parts ----------------------------------------------------------------------------


def lfo_wave(cr, n, w, h):
    wave, column = n // 4, n % 4
    lfo, on = column // 2, column % 2
    colour = MAGENTA1 if lfo == 0 else MAGENTA2
    rounded(cr, 1.5, 1.5, w - 3, h - 3, 4)
    if on:
        cr.set_source(vgradient(0, h, mix(colour, (0.1, 0.1, 0.1), 0.55),
                                mix(colour, (0.05, 0.05, 0.05), 0.75)))
    else:
        cr.set_source(vgradient(0, h, (0.2, 0.205, 0.215), (0.13, 0.135, 0.14)))
    cr.fill_preserve()
    cr.set_line_width(1.2)
    cr.set_source_rgba(*(colour if on else (0.05, 0.05, 0.05)), 1.0 if on else 0.9)
    cr.stroke()
    # the waveform
    x0, x1, ym, a = 9, w - 9, h / 2, h * 0.26
    cr.new_path()
    steps = 64
    for k in range(steps + 1):
        t = k / steps
        if wave == 0:
            v = math.sin(2 * math.pi * t)
        elif wave == 1:
            v = 1 if t < 0.5 else -1
        elif wave == 2:
            v = 1 - 4 * abs(t - 0.25) if t < 0.75 else -1 + 4 * (t - 0.75)
        else:
            v = 1 - 2 * t
        x, y = x0 + t * (x1 - x0), ym - v * a
        if k == 0:
            cr.move_to(x, y)
        elif wave == 1 and k == steps // 2:
            cr.line_to(x, ym - a)
            cr.line_to(x, ym + a)
        elif wave == 3 and k == steps:
            cr.line_to(x, y)
            cr.line_to(x, ym - a)
        else:
            cr.line_to(x, y)
    cr.set_line_width(1.8)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_source_rgba(*(lighter(colour, 0.35) if on else (0.55, 0.55, 0.58)), 1.0)
    cr.stroke()


def menu_frame(cr, n, w, h):
    accent = [MAGENTA1, MAGENTA2, YELLOW, YELLOW][n]
    rounded(cr, 0.5, 0.5, w - 1, h - 1, 4)
    cr.set_source(vgradient(0, h, (0.86, 0.87, 0.84), (0.7, 0.72, 0.68)))
    cr.fill_preserve()
    cr.set_line_width(1)
    cr.set_source_rgba(0.05, 0.05, 0.05, 0.9)
    cr.stroke()
    # the accent edge and the drop-down arrow
    cr.rectangle(3, h - 3, w - 6, 1.5)
    cr.set_source_rgba(*darker(accent, 0.2), 0.9)
    cr.fill()
    cr.move_to(w - 16, h / 2 - 3)
    cr.line_to(w - 8, h / 2 - 3)
    cr.line_to(w - 12, h / 2 + 3)
    cr.close_path()
    cr.set_source_rgb(0.12, 0.12, 0.13)
    cr.fill()


TAB_COLOURS = [LIGHT_GREEN, LILAC, YELLOW]


def tab_frame(cr, n, w, h):
    tab, selected = n // 2, n % 2
    colour = TAB_COLOURS[tab]
    rounded(cr, 0.5, 0.5, w - 1, h + 6, 6)
    if selected:
        cr.set_source(vgradient(0, h, (0.3, 0.31, 0.33), (0.2, 0.205, 0.215)))
    else:
        cr.set_source(vgradient(0, h, (0.14, 0.145, 0.155), (0.1, 0.103, 0.11)))
    cr.fill_preserve()
    cr.set_line_width(1)
    cr.set_source_rgba(0, 0, 0, 0.8)
    cr.stroke()
    if selected:
        cr.rectangle(6, h - 3, w - 12, 2.5)
        cr.set_source_rgba(*colour, 0.95)
        cr.fill()


def step_frame(cr, n, w, h):
    on = n == 1
    rounded(cr, 1.5, 1.5, w - 3, h - 3, 4)
    if on:
        g = vgradient(0, h, lighter(YELLOW, 0.25), darker(YELLOW, 0.25))
    else:
        g = vgradient(0, h, (0.2, 0.205, 0.215), (0.12, 0.125, 0.13))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_line_width(1.2)
    cr.set_source_rgba(*(darker(YELLOW, 0.5) if on else (0.03, 0.03, 0.03)), 1.0)
    cr.stroke()
    if on:
        rounded(cr, 3, 3, w - 6, h * 0.35, 3)
        cr.set_source_rgba(1, 1, 1, 0.25)
        cr.fill()


def led(cr, size, colour, lit):
    c = size / 2
    r = size / 2 - 1
    cr.arc(c, c, r, 0, 2 * math.pi)
    cr.set_source_rgb(0.05, 0.05, 0.05)
    cr.fill()
    g = cairo.RadialGradient(c - r * 0.3, c - r * 0.3, 0, c, c, r * 0.8)
    if lit:
        g.add_color_stop_rgb(0, *lighter(colour, 0.7))
        g.add_color_stop_rgb(1, *colour)
    else:
        g.add_color_stop_rgb(0, *darker(colour, 0.55))
        g.add_color_stop_rgb(1, *darker(colour, 0.8))
    cr.arc(c, c, r * 0.8, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()


def stage_bar(colour):
    s, cr = surface(STAGE_W, STAGE_H)
    rounded(cr, 0, 0, STAGE_W, STAGE_H, 2)
    g = cairo.LinearGradient(0, 0, 0, STAGE_H)
    g.add_color_stop_rgb(0, *lighter(colour, 0.5))
    g.add_color_stop_rgb(1, *colour)
    cr.set_source(g)
    cr.fill()
    return s


# ---- backgrounds ----------------------------------------------------------------------------


def page_background(kind):
    s, cr = surface(PAGE_W, PAGE_H)
    panel(cr, 0, 0, PAGE_W, PAGE_H, 8, (0.19, 0.2, 0.215), (0.14, 0.145, 0.155))
    # the tab strip
    cr.rectangle(1, 1, PAGE_W - 2, TAB_H + 10)
    cr.set_source_rgba(0, 0, 0, 0.25)
    cr.fill()
    cr.move_to(1, TAB_H + 11.5)
    cr.line_to(PAGE_W - 1, TAB_H + 11.5)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.set_line_width(1)
    cr.stroke()
    if kind == "envelope":
        t, l, b, r = R[10]
        inset(cr, l - 34, t - 30, r - l + 70, b - t + 40, 6)
        t2, l2, b2, r2 = R[22]
        inset(cr, l2 - 6, t2 - 4, r2 - l2 + 12, 134, 6)
        for row in range(2):
            y = t + row * ADSR_H + ADSR_H - 0.5
            if row == 0:
                cr.move_to(l - 2, y)
                cr.line_to(r + 2, y)
                cr.set_source_rgba(1, 1, 1, 0.06)
                cr.set_line_width(1)
                cr.stroke()
    elif kind == "lfo":
        t, l, b, r = R[28]
        inset(cr, l - 34, t - 30, r - l + 70 - 6, b - t + 40, 6)
    else:
        inset(cr, 28, 38, 172, 110, 6)
        # the step row, with the pattern's connector under it
        t, l, b, r = R[39]
        bottom = max(b + 6, R[121][2] + 8)
        inset(cr, l - 8, t - 6, r - l + 16, bottom - t + 6, 6)
        inset(cr, R[48][1] - 8, R[48][0] - 8, 2 * MENU_W + 36, 56, 6)
    return s


def background():
    s, cr = surface(WIDTH, HEIGHT)
    g = cairo.LinearGradient(0, 0, 0, HEIGHT)
    g.add_color_stop_rgb(0, 0.115, 0.12, 0.13)
    g.add_color_stop_rgb(1, 0.07, 0.072, 0.078)
    cr.rectangle(0, 0, WIDTH, HEIGHT)
    cr.set_source(g)
    cr.fill()
    # brushed texture
    for k in range(0, HEIGHT, 2):
        cr.rectangle(0, k, WIDTH, 1)
        cr.set_source_rgba(1, 1, 1, 0.012 if (k // 2) % 3 else 0.02)
        cr.fill()
    # the readout's display
    t, l, b, r = R[88]
    panel(cr, l, t, r - l, b - t, 8, (0.2, 0.21, 0.225), (0.15, 0.155, 0.165))
    inset(cr, l + 6, t + 6, r - l - 12, b - t - 12, 6, (0.04, 0.05, 0.055))
    # the signal-flow modules
    for rid in (62, 63, 64, 65, 66, 67, 68):
        t, l, b, r = R[rid]
        panel(cr, l, t, r - l, b - t, 7)
        cr.rectangle(l + 2, t + 2, TITLE_W - 3, b - t - 4)
        cr.set_source_rgba(0, 0, 0, 0.22)
        cr.fill()
        if rid in (66, 67, 68):  # two units: a divider
            x = l + TITLE_W + UNIT_W + 0.5
            cr.move_to(x, t + 10)
            cr.line_to(x, b - 10)
            cr.set_source_rgba(0, 0, 0, 0.4)
            cr.set_line_width(1)
            cr.stroke()
            cr.move_to(x + 1, t + 10)
            cr.line_to(x + 1, b - 10)
            cr.set_source_rgba(1, 1, 1, 0.05)
            cr.stroke()
        for x, y in ((l + TITLE_W + 6, t + 6), (r - 7, t + 6), (l + TITLE_W + 6, b - 7),
                     (r - 7, b - 7)):
            screw(cr, x, y, 3)
    # the output
    t, l, b, r = R[106][0], R[106][1], R[107][2], R[107][3]
    panel(cr, l, t, r - l, b - t, 7)
    cr.rectangle(l + 2, t + 2, TITLE_W - 3, b - t - 4)
    cr.set_source_rgba(0, 0, 0, 0.22)
    cr.fill()
    ox, oy = centre(114)
    for rr, a in ((19, 0.35), (16, 0.8)):
        cr.arc(ox, oy, rr, 0, 2 * math.pi)
        cr.set_source_rgba(0.04, 0.04, 0.045, a)
        cr.fill()
    # the unit's menus sit in slots
    for rid in (62, 63, 64, 65, 66, 67, 68):
        t, l, b, r = R[rid]
        for slot in range(1 if rid < 66 else 2):
            ux, uy = l + TITLE_W + slot * UNIT_W, t
            for menu in (80, 82):
                mt, ml, mb, mr = R[menu]
                inset(cr, ux + ml - 1, uy + mt - 1, mr - ml + 2, mb - mt + 2, 3,
                      (0.09, 0.095, 0.1))
    # the maker's plate
    lx, ly, lw, lh = voice_x[3] + VOICE_W + 4, ROW1_TOP, WIDTH - 4 - (voice_x[3] + VOICE_W + 4), ROW_H
    panel(cr, lx, ly, lw, lh, 7, (0.16, 0.165, 0.18), (0.1, 0.103, 0.11))
    g = cairo.LinearGradient(lx, 0, lx + lw, 0)
    g.add_color_stop_rgb(0, *GREEN1)
    g.add_color_stop_rgb(0.5, *MAGENTA1)
    g.add_color_stop_rgb(1, *BLUE1)
    cr.select_font_face(FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(44)
    ext = cr.text_extents("OVRANE")
    cr.move_to(lx + (lw - ext.x_advance) / 2, ly + 96)
    cr.text_path("OVRANE")
    cr.set_source(g)
    cr.fill()
    text(cr, "SYNTHESIZER FOR YOUR INSTRUMENT", lx + lw / 2, ly + 122, 9.5, (0.62, 0.63, 0.66),
         "centre")
    for k, colour in enumerate(CONNECTOR_COLOURS):
        cx = lx + lw / 2 + (k - 3.5) * 18
        cr.arc(cx, ly + 160, 5, 0, 2 * math.pi)
        cr.set_source_rgba(*colour, 0.9)
        cr.fill()
    for x, y in ((lx + 8, ly + 8), (lx + lw - 8, ly + 8), (lx + 8, ly + lh - 8),
                 (lx + lw - 8, ly + lh - 8)):
        screw(cr, x, y, 3.5)
    # the modulator panel behind the pages, and the macros
    t, l, b, r = R[1]
    panel(cr, l, t, r - l, b - t, 9, (0.17, 0.175, 0.19), (0.11, 0.113, 0.12))
    mt, ml, mb, mr = R[54]
    inset(cr, l + ml + 6, t + 40, mr - ml - 12, 190, 8, (0.08, 0.085, 0.09))
    return s


# ---- output ---------------------------------------------------------------------------------


def write_layout(folder):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Ovrane editor layout: rectangle set 0, top, left, bottom, right in the"
             " coordinates of each pane's parent. Drawn by draw_bundle.py. -->",
             "<Layout>", '  <RectSet id="0">']
    for rid in sorted(R):
        t, l, b, r = R[rid]
        lines.append('    <TLBR id="%d">%d, %d, %d, %d</TLBR>' % (rid, t, l, b, r))
    lines += ["  </RectSet>", "</Layout>", ""]
    with open(os.path.join(folder, "Layout.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_bundle.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    images = os.path.join(folder, "Images")
    os.makedirs(images, exist_ok=True)
    write_layout(folder)
    save(background(), images, "background")
    save(page_background("envelope"), images, "modbackgroundenvelope")
    save(page_background("lfo"), images, "modbackgroundlfo")
    save(page_background("pattern"), images, "modbackgroundpattern")
    for _, name, size, accent in KNOB_IMAGES:
        save(knob_strip(size, accent, white=name == "knobwhite"), images, name)
    save(strip(RING, RING, 3, 27, ring_frame), images, "knobrings")
    save(strip(ROUTING_W, ROUTING_H, 4, 28, routing_frame), images, "routingassignments")
    save(strip(JACK, JACK, 4, 44, assign_frame), images, "assignbtns")
    save(strip(WAVE_W, WAVE_H, 4, 16, lfo_wave), images, "lfowaves")
    save(strip(STEP_W, STEP_H, 2, 2, lambda cr, n, w, h: step_frame(cr, n, w, h)), images, "steps")
    lamp, cr = surface(LAMP, LAMP)
    led(cr, LAMP, YELLOW, True)
    save(lamp, images, "currentstep")
    save(strip(MENU_W, MENU_H, 1, 4, menu_frame), images, "menu")
    save(strip(TAB_W, TAB_H, 2, 6, tab_frame), images, "tabs")
    save(strip(LED, LED, 2, 2, lambda cr, n, w, h: led(cr, LED, LIGHT_GREEN, n == 0)), images,
         "triggerled")
    save(stage_bar(GREEN1), images, "env1stage")
    save(stage_bar(GREEN2), images, "env2stage")


if __name__ == "__main__":
    main()
