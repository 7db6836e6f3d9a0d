"""Drawing helpers of the products' artwork scripts (plugins/*/bundle): pictures are drawn at
S times their size and scaled down, so edges are smooth; every coordinate and size a helper
takes is in final pixels. Angles are 0 at the top and run clockwise."""
import math
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFont

S = 4  # drawing scale
FONT_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
SWEEP = math.radians(270)  # a knob's travel, from 7:30 to 4:30 through the top


def read_layout(path, rect_set=None):
    """The layout file's rectangles {id: (top, left, bottom, right)}, of one set when named."""
    rects = {}
    for group in ET.parse(path).getroot().iter("RectSet"):
        if rect_set is not None and group.get("id") != str(rect_set):
            continue
        for tlbr in group.iter("TLBR"):
            top, left, bottom, right = (int(v) for v in tlbr.text.split(","))
            rects[int(tlbr.get("id"))] = (top, left, bottom, right)
    return rects


def size_of(rect):
    top, left, bottom, right = rect
    return right - left, bottom - top


def font(size, bold=True):
    return ImageFont.truetype(FONT_BOLD if bold else FONT, int(size * S))


def canvas(w, h, colour=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w * S, h * S), colour)
    return img, ImageDraw.Draw(img)


def finish(img):
    w, h = img.size
    return img.resize((w // S, h // S), Image.LANCZOS)


def box(x0, y0, x1, y1):
    return [x0 * S, y0 * S, x1 * S, y1 * S]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def text(draw, x, y, s, size, colour, bold=True, anchor="mm"):
    draw.text((x * S, y * S), s, font=font(size, bold), fill=colour, anchor=anchor)


def disc(draw, cx, cy, r, colour):
    draw.ellipse(box(cx - r, cy - r, cx + r, cy + r), fill=colour)


def shaded_disc(draw, cx, cy, radius, edge, centre, light=(-0.3, -0.35)):
    """A disc lit from the upper left: discs from the edge colour to the centre colour, each
    moved a little towards the light."""
    steps = max(2, int(radius * S))
    for k in range(steps):
        t = k / (steps - 1)
        r = radius * (1 - t)
        disc(draw, cx + light[0] * radius * t, cy + light[1] * radius * t, r, mix(edge, centre, t))


def at(cx, cy, r, angle):
    """The point at `angle` on a circle."""
    return cx + r * math.sin(angle), cy - r * math.cos(angle)


def knob_angle(position):
    return -SWEEP / 2 + SWEEP * position


def arc(draw, cx, cy, r, a0, a1, colour, width):
    """An arc from a0 to a1, PIL's angles being from 3 o'clock."""
    if a1 <= a0:
        return
    draw.arc(box(cx - r, cy - r, cx + r, cy + r), math.degrees(a0) - 90, math.degrees(a1) - 90,
             fill=colour, width=max(1, int(width * S)))


def line(draw, p0, p1, colour, width):
    draw.line([p0[0] * S, p0[1] * S, p1[0] * S, p1[1] * S], fill=colour,
              width=max(1, int(width * S)))


def screw(draw, cx, cy):
    shaded_disc(draw, cx, cy, 5, (40, 40, 44, 255), (150, 150, 156, 255))
    line(draw, (cx - 3.5, cy + 1.5), (cx + 3.5, cy - 1.5), (30, 30, 34, 255), 1.3)
