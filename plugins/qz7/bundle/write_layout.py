#!/usr/bin/env python3
"""Writes QZ7's "Layout" file: every rectangle set the editor's panes read, as the framework's
layout reader takes it:

    <Layout><RectSet id="set"><TLBR id="rect">top, left, bottom, right</TLBR>...</RectSet></Layout>

A pane's rectangles are in the coordinates of the pane that reads them (its own frame at 0, 0),
except a control's pane rectangle 100 and its widget and caption rectangles 1000 and 3000,
which share the coordinates of the control's frame. draw_images.py draws the settings view's
background from the same plates, so the panels sit on the artwork's sections.

    write_layout.py OUT_FILE
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from draw_graph_images import SIZES as GRAPH_SIZES  # noqa: E402

# The settings view (image 1 "Settings Background") and the effects strip below it.
SETTINGS_SIZE = (1004, 620)
EFFECTS_SIZE = (1004, 110)
FOOTER_SIZE = (1004, 20)

TITLE = 18  # a plate's engraved title band above the pane it carries
EDGE = 4


def box(x, y, w, h):
    """(top, left, bottom, right) of the box at x, y of width w and height h."""
    return (y, x, y + h, x + w)


# The settings view's sections: (rect in set 1029, title, x, y, width, height, light plate).
# The pane of a section lies inside its plate below the title band.
SETTINGS_PLATES = [
    (102, "FILTERS", 6, 6, 536, 226, False),
    (103, "LFO", 546, 6, 200, 226, False),
    (104, "ENVELOPES", 6, 236, 308, 226, False),
    (106, "OSCILLATORS", 318, 236, 428, 226, False),
    (110, "MIXER", 6, 466, 214, 148, True),
    (108, "MASTER", 224, 466, 350, 148, True),
    (107, "MODES", 578, 466, 168, 148, False),
    (105, "MODULATION", 750, 6, 248, 456, False),
    (101, "", 750, 466, 248, 148, False),  # the read-out
]


def plate_pane(x, y, w, h):
    return (y + TITLE, x + EDGE, y + h - EDGE, x + w - EDGE)


def settings_view():
    return {rect: plate_pane(x, y, w, h) for rect, _, x, y, w, h, _ in SETTINGS_PLATES}


def controls():
    """The controls' own sets: pane 100, widget 1000, caption 3000."""
    knob = {100: (0, 0, 46, 40), 1000: (0, 3, 34, 37), 3000: (35, 0, 45, 40)}
    upright = {100: (0, 0, 120, 52), 1000: (4, 19, 104, 33), 3000: (106, 0, 118, 52)}
    # Envelope and filter faders: a shorter travel, the caption under it.
    voice = {100: (0, 0, 84, 40), 1000: (2, 13, 70, 27), 3000: (72, 0, 84, 40)}
    across = {100: (0, 0, 30, 120), 1000: (12, 4, 26, 116), 3000: (1, 4, 11, 120)}
    return {
        1011: knob,     # mixer and distortion knobs
        1030: knob,     # effect knobs
        1009: upright,  # master faders
        1014: voice,    # envelope and filter faders
        1010: across,   # mixer pan (caption centred)
        1026: across,   # master and mixer level faders
        1043: across,   # follower and lag faders
    }


def filters():
    fw, fh = GRAPH_SIZES["filter"]
    filt = {7000: box((200 - fw) // 2, 4, fw, fh)}
    led_y = 4 + fh + 8
    # Mode lamps low, band, notch, high from the left; order lamps 1 to 4 on the right.
    for rect, x in ((7005, 22), (7006, 38), (7008, 54), (7007, 70)):
        filt[rect] = box(x, led_y, 10, 10)
    for i in range(4):
        filt[7001 + i] = box(120 + 16 * i, led_y, 10, 10)
    for i in range(4):
        filt[101 + i] = box(11 + 46 * i, 204 - 86, 40, 84)
    return {
        1023: {300: box(0, 0, 200, 204), 301: box(204, 0, 200, 204), 101: box(408, 0, 120, 204)},
        1006: filt,
        1024: dict(filt),
        # Distortion: two knobs over the 7 x 2 topology menu (cells of 16 x 12).
        1015: {100: box(14, 24, 40, 48), 101: box(66, 24, 40, 48),
               4000: box(4, 110, 112, 24), 3000: box(4, 136, 112, 12)},
    }


def envelopes():
    gw, gh = GRAPH_SIZES["envelope"]
    env = {3000: box(8, 4, 96, 12), 200: box((300 - gw) // 2, 20, gw, gh)}
    for i in range(6):
        env[101 + i] = box(10 + 48 * i, 204 - 86, 40, 84)
    tabs = {100: box(0, 0, 300, 204)}
    for n in range(4):
        tabs[101 + n] = box(210 + 22 * n, 4, 14, 12)
    return {1002: tabs, 1008: env}


def lfos():
    # The arcs ring the round display; their frame is 127 square (centre 63.5, 63.5).
    width = 192
    lw, lh = GRAPH_SIZES["lfo"]
    arcs = box((width - 127) // 2, 28, 127, 127)
    graph = box(arcs[1] + (127 - lw) // 2, arcs[0] + (127 - lh) // 2, lw, lh)
    lfo = {101: graph, 102: arcs,
           4000: box(28, 172, 56, 12), 4001: box(92, 172, 30, 12), 4002: box(132, 172, 30, 12)}
    select = {100: box(0, 0, width, 204)}
    first = (width - (5 * 22 + 14)) // 2
    for i in range(6):
        select[101 + i] = box(first + 22 * i, 4, 14, 12)
    return {1017: select, 1007: lfo}


def oscillators():
    ow, oh = GRAPH_SIZES["oscillator"]
    area = {4000: box(6, 4 + oh + 14, 34, 12)}
    for i in range(3):
        area[101 + i] = box(4 + 138 * i, 0, 132, oh + 8)
    return {1001: area, 1004: {4003: box((132 - ow) // 2, 4, ow, oh)}}


def modulation():
    """The modulation column: captions, sixteen modulator rows and the level meter; a row's
    selection button, source menu and shaper menu."""
    pitch = 24
    column = {6002: box(18, 2, 92, 9), 6003: box(118, 2, 118, 9)}
    for i in range(16):
        column[3000 + i] = box(2, 14 + pitch * i, 236, pitch - 2)
    column[101] = box(18, 14 + pitch * 16 + 6, 218, 6)
    row = {3000: box(1, 4, 12, 12), 3001: box(16, 5, 94, 10), 3002: box(116, 5, 118, 10)}
    return {1003: column, 1019: row}


def mixer():
    return {1005: {
        200: box(8, 6, 40, 48), 201: box(52, 6, 40, 48), 202: box(96, 6, 40, 48),
        203: box(8, 58, 120, 30), 204: box(8, 90, 120, 30),
        4003: box(140, 10, 60, 13), 4000: box(140, 10, 60, 13),  # side-chain menu on its face
        4001: box(144, 30, 10, 10), 4002: box(160, 29, 40, 12),
    }}


def master():
    return {1016: {
        101: box(4, 4, 52, 120), 102: box(56, 4, 52, 120), 103: box(108, 4, 52, 120),
        107: box(160, 4, 52, 120),
        105: box(218, 4, 120, 30), 106: box(218, 36, 120, 30),
        104: box(222, 74, 60, 12), 108: box(288, 74, 40, 12),
        999: box(218, 108, 120, 12),
    }}


def modes():
    return {1025: {
        4009: box(6, 4, 30, 13), 4000: box(44, 4, 30, 13),
        4002: box(4, 22, 34, 12), 4001: box(42, 22, 34, 12),
        4003: box(4, 40, 40, 12), 4004: box(48, 40, 40, 12),
        3000: box(4, 58, 84, 10), 4005: box(8, 70, 30, 13), 4006: box(48, 70, 30, 13),
        3001: box(96, 4, 60, 10), 4008: box(98, 18, 56, 12), 4007: box(111, 36, 30, 13),
    }}


EFFECT_SLOT = (EFFECTS_SIZE[0] // 2, EFFECTS_SIZE[1])


def effects():
    """The effects area under the settings view: two slots side by side, each with its power
    button and mode menu at the top left and the panel of its mode over the whole slot, the
    panel's controls centred in it."""
    sw, sh = EFFECT_SLOT
    area = {100: box(0, 0, 2 * sw, sh), 101: box(0, 0, sw, sh), 102: box(sw, 0, sw, sh)}
    # The power button and the menu keep clear of the panel's corner screw (9, 9), radius 5.
    slot = {100: box(0, 0, sw, sh), 200: box(18, 5, 16, 16), 201: box(38, 7, 70, 12)}
    dx = (sw - 310) // 2  # the panels' controls span 310

    def at(x, y, w, h):
        return box(dx + x, y, w, h)

    # Chorus, flanger and phaser use items 100-103, the reverb 101-104.
    knobs = {100 + i: at(30 + 56 * i, 42, 40, 46) for i in range(5)}
    # The delay: times, feedback and mix on the left under the sync well, the feedback filter
    # on the right.
    delay = {
        3003: at(104, 8, 80, 12),
        204: at(8, 26, 60, 16), 201: at(10, 28, 30, 12),
        202: at(46, 31, 6, 6), 203: at(56, 31, 6, 6),
        100: at(6, 50, 40, 46), 101: at(50, 50, 40, 46), 102: at(94, 50, 40, 46),
        106: at(138, 50, 40, 46),
        3001: at(190, 8, 114, 12), 4001: at(194, 26, 46, 32), 4000: at(196, 28, 42, 28),
        3000: at(194, 60, 46, 10), 103: at(252, 18, 40, 46),
        104: at(208, 64, 40, 46), 105: at(252, 64, 40, 46), 3002: at(186, 76, 22, 10),
    }
    return {1000: area, 1020: slot, 1040: dict(slot), 1031: knobs, 1013: delay}


def mods():
    """Panes of the mods view."""
    lag = {100: box(4, 0, 132, 14), 101: box(8, 20, 120, 30), 102: box(8, 54, 120, 30)}
    follower = {3000: box(4, 4, 132, 14), 3001: box(4, 26, 32, 10), 1000: box(38, 24, 100, 14),
                100: box(8, 44, 120, 30), 101: box(8, 78, 120, 30)}
    # The pattern gate's panel holds the effect order row; the row's three block cells.
    gate = {1004: box(10, 20, 138, 16)}
    order = {1000 + i: box(1 + 46 * i, 1, 44, 14) for i in range(3)}
    # The arpeggiator: the length bar over the sixteen 8-pixel steps, the menus below them
    # (the speed's wide enough for its longest note value), the value boxes and hold on the
    # right.
    arpeggiator = {
        3000: box(26, 5, 94, 12), 1000: box(8, 5, 12, 12),
        1003: box(8, 23, 128, 5), 1002: box(8, 30, 128, 13),
        1001: box(8, 52, 110, 12), 3001: box(8, 65, 110, 10),
        1006: box(124, 52, 76, 12), 3006: box(124, 65, 76, 10),
        1007: box(206, 52, 76, 12), 3007: box(206, 65, 76, 10),
        1005: box(152, 26, 44, 13), 3005: box(152, 40, 44, 10),
        1009: box(206, 26, 44, 13), 3002: box(206, 40, 44, 10),
        1008: box(216, 5, 34, 12),
    }
    return {1036: lag, 1039: follower, 1033: gate, 1045: order, 1041: arpeggiator}


# The editor's own panes: the patch bar above, the lower pane's views below it (set 1050), the
# patch bar's controls (1051), the file view (1052) and the random view (1053).
PATCH_HEIGHT = 32
VIEW_HEIGHT = 120  # the file and random views


def editor_tree():
    w = SETTINGS_SIZE[0]
    tree = {101: box(0, 0, *SETTINGS_SIZE), 103: box(0, 0, w, VIEW_HEIGHT),
            104: box(0, 0, w, VIEW_HEIGHT)}
    patch = {100: box(0, 0, w, PATCH_HEIGHT), 1: box(70, 0, 560, PATCH_HEIGHT),
             20: box(70, 10, 28, 12), 2: box(102, 9, 170, 14),
             21: box(282, 10, 40, 12), 3: box(326, 9, 200, 14),
             4: box(538, 11, 10, 10), 22: box(551, 10, 30, 12), 5: box(586, 10, 40, 12),
             14: box(w - 66, 10, 12, 12), 23: box(w - 51, 10, 44, 12)}
    for i in range(4):
        patch[10 + i] = box(w - 262 + 46 * i, 10, 42, 12)
    save = {1: box(16, 8, w - 32, 12),
            20: box(16, 34, 70, 12), 2: box(92, 33, 220, 14),
            21: box(326, 34, 40, 12), 3: box(372, 33, 240, 14),
            22: box(16, 58, 70, 12), 4: box(92, 57, 220, 14), 6: box(372, 58, 240, 12),
            5: box(630, 33, 64, 14)}
    random = {1: box(16, 6, w - 32, 12), 2: box(16, 24, 200, 12), 3: box(236, 24, 440, 12),
              5: box(700, 56, 64, 14)}
    # Four section switches in one column, seven value switches in two.
    places = [(24, r) for r in range(4)] + [(244, r) for r in range(4)] + \
        [(464, r) for r in range(3)]
    for i, (x, row) in enumerate(places):
        random[10 + i] = box(x, 42 + 16 * row, 10, 10)
        random[30 + i] = box(x + 14, 41 + 16 * row, 190, 12)
    return {1050: tree, 1051: patch, 1052: save, 1053: random}


# The mods view (image 5 "Mods Background", the settings view's size): a plate under each
# source editor, whose title the editor writes itself in the plate's band.
# (rect in set 1032, x, y, width, height)
MODS_PLATES = [
    (102, 6, 6, 330, 56),     # pattern gate and the effect order
    (111, 6, 66, 330, 126),   # trigger sequencer
    (107, 6, 196, 330, 206),  # pattern sequencer
    (110, 6, 406, 330, 120),  # arpeggiator
    (103, 342, 6, 300, 96),   # transform
    (106, 342, 106, 300, 116),  # lag
    (105, 342, 226, 300, 116),  # sample and hold
    (104, 342, 346, 300, 100),  # read-out
    (108, 648, 6, 350, 136),  # quantizer
    (109, 648, 146, 350, 136),  # envelope follower
]


def mods_view():
    """The view's frame and each editor's place on its plate, its title in the band; the lag
    and follower panels, narrower than their plates, centred on theirs."""
    view = {100: box(0, 0, *SETTINGS_SIZE)}
    narrow = {106: 140, 109: 140}
    for rect, x, y, w, h in MODS_PLATES:
        pw = narrow.get(rect, w - 2 * EDGE)
        view[rect] = box(x + (w - pw) // 2, y + 2, pw, h - 2 - EDGE)
    return view


def mod_sources():
    """The source editors' own sets (their panes' coordinates, 8 less than their plates)."""
    def sequencer(knobs):
        rects = {100: box(0, 0, 322, 14), 101: box(8, 24, 100, 14), 102: box(8, 40, 100, 10)}
        for i in range(knobs):
            rects[103 + i] = box(130 + 46 * i, 18, 40, 46)
        return rects

    trigger = sequencer(3)
    for i in range(16):
        trigger[2000 + i] = box(52 + 14 * i, 86, 8, 13)
    pattern = sequencer(2)
    for i in range(16):
        pattern[2000 + i] = box(33 + 16 * i, 72, 14, 110)
    step = {100: box(0, 0, 14, 110), 1000: box(0, 0, 14, 110), 3000: box(0, 110, 14, 0)}
    transform = {100: box(0, 0, 292, 14), 101: box(86, 24, 40, 46), 102: box(166, 24, 40, 46)}
    snh = {100: box(76, 0, 140, 14), 101: box(131, 22, 30, 12), 102: box(86, 44, 120, 30)}
    quantizer = {100: box(0, 0, 342, 14), 101: box(100, 60, 40, 46), 102: box(170, 70, 100, 14),
                 103: box(170, 86, 100, 10)}
    x0 = (342 - (11 * 18 + 8)) // 2
    for i in range(12):
        quantizer[2000 + i] = box(x0 + 18 * i, 26, 8, 13)
        quantizer[2100 + i] = box(x0 + 18 * i - 5, 41, 18, 9)
    return {1032: mods_view(), 1046: trigger, 1047: pattern, 1055: step, 1048: transform,
            1049: snh, 1054: quantizer}


def settings_wells():
    """Wells under the settings view's text menus, which draw no ground of their own:
    (top, left, bottom, right) in the view, one pixel around each menu."""
    sets = rect_sets()
    view = sets[1029]
    menus = [(104, (1008, 3000)), (103, (1007, 4000)), (108, (1016, 104)),
             (107, (1025, 4008))]
    out = []
    for panel, inner in menus:
        top, left = view[panel][0], view[panel][1]
        t, l, b, r = sets[inner[0]][inner[1]]
        out.append((top + t - 1, left + l - 1, top + b + 1, left + r + 1))
    return out


def rect_sets():
    sets = {1029: settings_view()}
    for part in (controls, filters, envelopes, lfos, oscillators, modulation, mixer, master,
                 modes, effects, mods, editor_tree,
                 mod_sources):
        for number, rects in part().items():
            if number in sets:
                raise SystemExit(f"rectangle set {number} written twice")
            sets[number] = rects
    return sets


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Layout>"]
    for number, rects in sorted(rect_sets().items()):
        lines.append(f'  <RectSet id="{number}">')
        for rect, (top, left, bottom, right) in sorted(rects.items()):
            if bottom < top or right < left:
                raise SystemExit(f"set {number} rect {rect}: negative size")
            lines.append(f'    <TLBR id="{rect}">{top}, {left}, {bottom}, {right}</TLBR>')
        lines.append("  </RectSet>")
    lines.append("</Layout>")
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
