#!/usr/bin/env python3
"""Draws the element, group and frame pictures of the sample game under data/resolution/.

Run from anywhere:  /usr/bin/python3 tools/make_pictures.py
The output is committed; run again after the element tables change (tools/make_sample_game.py).

The elements and their groups are read from the game's own files: the package list
data/zentri_alto.xml, each episode it names and each episode's element table. Every element gets a
badge in its group's colour and shape with a glyph of simple geometric figures picked from its
name; every group gets a larger badge with its own glyph. Pictures are cells of sprite sheets, one
sheet of elements per group and one sheet of groups, described by elements/elements.xml and
groups/groups.xml of each image set:

  resolution/1366x768/   full size: element cells 96 x 96, group cells 120 x 120, frames 116 x 146,
                         and one pencil sketch of each group, groups/sketch/<group>.png, 240 x 240
  resolution/683x384/    the same at half size (its fallback for shrink rules of 2.0)

Every other image set (tools/image_sets.py) gets only the two descriptions, with the cells in its own
pixels: the sheets come through its fallback chain, enlarged by the folder's upscale factor. The
fallback.xml files are written by tools/make_interface_pictures.py.

Each element and group whose name has a picture in the PICTURES or GROUP_PICTURES table of
tools/make_sample_game.py shows that picture on its badge: one or two glyphs of the Noto Color Emoji
font (Debian fonts-noto-color-emoji, SIL Open Font License; its licence is copied to
data/EMOJI_LICENSE), rendered with Pillow (Debian python3-pil; run the script with the
system's /usr/bin/python3 when another python3 comes first). The others keep their geometric glyph.
PNGs are written with zlib.
"""

import colorsys
import math
import multiprocessing
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

import image_sets
import make_sample_game

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_SIZE = 109  # the one size of the font's bitmaps
EMOJI_LICENSE = "/usr/share/doc/fonts-noto-color-emoji/copyright"

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))

# Image sets that hold the sheets: folder and pixel scale against the full set.
FULL_SET = "1366x768"
HALF_SET = "683x384"
SETS = [(FULL_SET, 1), (HALF_SET, 2)]

ELEMENT = 96  # element cell side at full size
GROUP = 120  # group cell side at full size
FRAME = (116, 146)  # frame pictures (width, height): the element cell plus room for the name
SKETCH = 240  # group sketch side at full size
ELEMENT_COLUMNS = 8
GROUP_COLUMNS = 5

# Colour (RGB) and badge shape of the sample groups; other groups get both from their name.
GROUP_STYLE = {
    "Primal": ((0x7D, 0x85, 0x97), "circle"),
    "Weather": ((0x4F, 0x8F, 0xD0), "hexagon"),
    "Stone": ((0x9A, 0x7B, 0x5C), "octagon"),
    "Sky": ((0xE0, 0xB5, 0x3A), "circle"),
    "Growth": ((0x5A, 0xA6, 0x4A), "leaf"),
    "Tide": ((0x2A, 0xA3, 0x9A), "drop"),
    "Beasts": ((0xC9, 0x76, 0x3A), "shield"),
    "Forge": ((0xC2, 0x4B, 0x3A), "square"),
    "Craft": ((0xB0, 0x8A, 0x4A), "diamond"),
    "Lore": ((0x7A, 0x5C, 0xC0), "hexagon"),
    "Cellar": ((0x9C, 0x3E, 0x66), "octagon"),
    "Reverie": ((0x5C, 0x6F, 0xD1), "leaf"),
    "Starwell": ((0x2F, 0x3F, 0x8F), "circle"),
    "Lantern": ((0xE3, 0x9A, 0x2C), "shield"),
    "Riddle": ((0x3E, 0x9C, 0x6C), "diamond"),
    # Light enough that the dark pictures of the group stand out.
    "Shadows": ((0x9C, 0x9E, 0xC8), "circle"),
}
BADGES = ["circle", "square", "hexagon", "octagon", "shield", "diamond", "leaf", "drop"]
FIGURES = ["circle", "ring", "triangle", "square", "diamond", "star5", "star6", "cross", "crescent",
           "hexagon", "drop", "chevron", "eye", "bars"]
ARRANGEMENTS = ["single", "orbit", "pair", "trio", "hollow", "crowned", "core"]


def fail(message):
    sys.exit("make_pictures: " + message)


# --- the game's elements ---------------------------------------------------------------------------


def read_xml(path):
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        fail("%s: %s" % (path, error))


def join_data(base_file, reference):
    """A path named in a data file: from the data root when it starts with "/", else beside the file."""
    if reference.startswith("/"):
        return reference[1:]
    folder = os.path.dirname(base_file)
    return os.path.normpath(os.path.join(folder, reference)).replace(os.sep, "/")


def read_game():
    """Groups in order of first appearance, each with its elements in table order."""
    groups = {}
    group_of = {}
    game = read_xml(os.path.join(ROOT, "zentri_alto.xml"))
    for package in game.findall("Package"):
        episode_path = package.get("file", "")
        episode = read_xml(os.path.join(ROOT, episode_path))
        table = episode.findtext("Elements", "").strip()
        if not table:
            continue
        elements = read_xml(os.path.join(ROOT, join_data(episode_path, table)))
        for element in elements.findall("Element"):
            name = (element.text or "").strip()
            group = element.get("group", "")
            if not name or name in group_of:
                continue
            group_of[name] = group
            groups.setdefault(group, []).append(name)
    if not groups:
        fail("no elements found below %s" % ROOT)
    return groups


def file_part(name):
    return "".join(c if c.isalnum() else "_" for c in name.lower()) or "unnamed"


def name_hash(text, salt=0):
    return zlib.crc32(("%s#%d" % (text, salt)).encode("utf-8"))


def group_style(group):
    if group in GROUP_STYLE:
        return GROUP_STYLE[group]
    h = name_hash(group)
    r, g, b = colorsys.hsv_to_rgb((h % 360) / 360.0, 0.55, 0.8)
    return (int(r * 255), int(g * 255), int(b * 255)), BADGES[(h >> 9) % len(BADGES)]


def glyph_designs(names):
    """A distinct (arrangement, figure, second figure, turn) for every name, picked from its hash."""
    taken = set()
    designs = {}
    for name in names:
        for salt in range(1000):
            h = name_hash(name, salt)
            design = (ARRANGEMENTS[h % len(ARRANGEMENTS)], FIGURES[(h >> 4) % len(FIGURES)],
                      FIGURES[(h >> 10) % len(FIGURES)], (h >> 16) % 4)
            if design not in taken:
                break
        taken.add(design)
        designs[name] = design
    return designs


# --- distance fields (negative inside), in badge units: the cell spans -1 .. 1 ---------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polygon(points):
    """Signed distance to a simple polygon."""
    n = len(points)

    def field(x, y):
        best = float("inf")
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            length = ex * ex + ey * ey
            t = 0.0 if length == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / length))
            dx, dy = wx - ex * t, wy - ey * t
            best = min(best, dx * dx + dy * dy)
            if (yi <= y < yj or yj <= y < yi) and x < xi + (y - yi) * ex / (ey or 1e-12):
                sign = -sign
            j = i
        return sign * math.sqrt(best)

    return field


def regular(n, cx, cy, r, turn=0.0, inner=None):
    """A regular n-gon (or an n-pointed star with inner radius inner), a corner pointing up."""
    points = []
    steps = n * 2 if inner else n
    for k in range(steps):
        a = turn - math.pi / 2 + 2 * math.pi * k / steps
        radius = inner if inner and k % 2 else r
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return polygon(points)


def rounded_box(cx, cy, hw, hh, radius):
    def field(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    return field


def union(*fields):
    return lambda x, y: min(f(x, y) for f in fields)


def intersect(*fields):
    return lambda x, y: max(f(x, y) for f in fields)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def figure(kind, cx, cy, s, turn):
    """One glyph figure of size s (about its radius) centred at (cx, cy)."""
    q = turn * math.pi / 2
    if kind == "circle":
        return circle(cx, cy, s * 0.85)
    if kind == "ring":
        c = circle(cx, cy, s * 0.8)
        return lambda x, y: abs(c(x, y)) - s * 0.2
    if kind == "triangle":
        return regular(3, cx, cy + s * 0.15, s * 1.05)
    if kind == "square":
        return rounded_box(cx, cy, s * 0.72, s * 0.72, s * 0.18)
    if kind == "diamond":
        return regular(4, cx, cy, s)
    if kind == "star5":
        return regular(5, cx, cy + s * 0.05, s, 0.0, s * 0.45)
    if kind == "star6":
        return regular(6, cx, cy, s, 0.0, s * 0.55)
    if kind == "cross":
        w = s * 0.3
        return union(rounded_box(cx, cy, s * 0.9, w, w * 0.4), rounded_box(cx, cy, w, s * 0.9, w * 0.4))
    if kind == "crescent":
        ox, oy = math.cos(q - 0.6) * s * 0.45, math.sin(q - 0.6) * s * 0.45
        return subtract(circle(cx, cy, s * 0.9), circle(cx + ox, cy + oy, s * 0.72))
    if kind == "hexagon":
        return regular(6, cx, cy, s * 0.92, math.pi / 6)
    if kind == "drop":
        return union(circle(cx, cy + s * 0.25, s * 0.6),
                     polygon([(cx, cy - s * 0.95), (cx + s * 0.52, cy - s * 0.05), (cx - s * 0.52, cy - s * 0.05)]))
    if kind == "chevron":
        t = s * 0.32
        points = [(cx - s, cy + s * 0.1), (cx, cy - s * 0.7), (cx + s, cy + s * 0.1),
                  (cx + s, cy + s * 0.1 + 2 * t), (cx, cy - s * 0.7 + 2 * t), (cx - s, cy + s * 0.1 + 2 * t)]
        return polygon(points)
    if kind == "eye":
        return intersect(circle(cx, cy - s * 0.55, s), circle(cx, cy + s * 0.55, s))
    if kind == "bars":
        h = s * 0.17
        return union(*(rounded_box(cx, cy + k * s * 0.58, s * 0.85, h, h) for k in (-1, 0, 1)))
    fail("unknown figure " + kind)


def glyph(design):
    arrangement, first, second, turn = design
    if arrangement == "single":
        return figure(first, 0.0, 0.0, 0.46, turn)
    if arrangement == "orbit":
        parts = [figure(first, 0.0, 0.0, 0.3, turn)]
        for k in range(3):
            a = -math.pi / 2 + turn * 0.4 + 2 * math.pi * k / 3
            parts.append(figure(second, math.cos(a) * 0.5, math.sin(a) * 0.5, 0.13, turn))
        return union(*parts)
    if arrangement == "pair":
        return union(figure(first, -0.26, 0.04, 0.24, turn), figure(second, 0.26, 0.04, 0.24, turn))
    if arrangement == "trio":
        parts = []
        for k in range(3):
            a = -math.pi / 2 + 2 * math.pi * k / 3
            parts.append(figure(first, math.cos(a) * 0.27, 0.04 + math.sin(a) * 0.27, 0.2, turn))
        return union(*parts)
    if arrangement == "hollow":
        return subtract(figure(first, 0.0, 0.0, 0.48, turn), figure(second, 0.0, 0.02, 0.2, turn))
    if arrangement == "crowned":
        return union(figure(first, 0.0, 0.12, 0.32, turn), figure(second, 0.0, -0.38, 0.13, turn))
    if arrangement == "core":
        ring = circle(0.0, 0.0, 0.46)
        return union(lambda x, y: abs(ring(x, y)) - 0.055, figure(first, 0.0, 0.0, 0.24, turn))
    fail("unknown arrangement " + arrangement)


def badge(shape, r):
    if shape == "circle":
        return circle(0.0, 0.0, r)
    if shape == "square":
        return rounded_box(0.0, 0.0, r * 0.88, r * 0.88, r * 0.28)
    if shape == "hexagon":
        return regular(6, 0.0, 0.0, r * 1.02, math.pi / 6)
    if shape == "octagon":
        return regular(8, 0.0, 0.0, r * 1.0, math.pi / 8)
    if shape == "shield":
        return polygon([(-r * 0.86, -r * 0.86), (r * 0.86, -r * 0.86), (r * 0.86, r * 0.1), (0.0, r * 1.0),
                        (-r * 0.86, r * 0.1)])
    if shape == "diamond":
        return rounded_box_turned(r)
    if shape == "leaf":
        return intersect(circle(-r * 0.42, r * 0.42, r * 1.28), circle(r * 0.42, -r * 0.42, r * 1.28))
    if shape == "drop":
        return union(circle(0.0, r * 0.2, r * 0.78), polygon([(0.0, -r * 0.98), (r * 0.66, -r * 0.12), (-r * 0.66, -r * 0.12)]))
    fail("unknown badge " + shape)


def rounded_box_turned(r):
    box = rounded_box(0.0, 0.0, r * 0.7, r * 0.7, r * 0.2)
    c = math.sqrt(0.5)
    return lambda x, y: box(c * (x + y), c * (y - x))


# --- drawing ---------------------------------------------------------------------------------------


def coverage(d, width):
    return min(1.0, max(0.0, 0.5 - d / width))


def over(dst, rgb, a):
    """Straight-alpha source-over of colour rgb with alpha a onto dst [r, g, b, a]."""
    if a <= 0.0:
        return
    da = dst[3]
    out = a + da * (1.0 - a)
    for i in range(3):
        dst[i] = (rgb[i] * a + dst[i] * da * (1.0 - a)) / out
    dst[3] = out


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scaled(rgb, f):
    return tuple(min(1.0, max(0.0, c * f)) for c in rgb)


def draw_badge(size, colour, shape, design, radius):
    """RGBA rows (floats 0..1) of one badge with its glyph, size x size pixels."""
    base = tuple(c / 255.0 for c in colour)
    body = badge(shape, radius)
    mark = glyph(design) if design is not None else None
    px = 2.0 / size
    rim = 0.07
    glyph_fill = mix(base, (1.0, 1.0, 1.0), 0.86)
    glyph_edge = scaled(base, 0.4)
    rows = []
    for j in range(size):
        y = (j + 0.5) * px - 1.0
        row = []
        for i in range(size):
            x = (i + 0.5) * px - 1.0
            p = [0.0, 0.0, 0.0, 0.0]
            # Soft drop shadow below and right.
            over(p, (0.0, 0.0, 0.0), 0.35 * coverage(body(x - 0.03, y - 0.06), 0.12))
            d = body(x, y)
            a = coverage(d, px)
            if a > 0.0:
                shade = 1.16 - 0.3 * (0.45 * x + 0.85 * y) - 0.22 * (x * x + y * y)
                c = scaled(base, shade)
                c = mix(c, scaled(base, 0.6), coverage(-(d + rim), px))
                over(p, c, a)
                # Gloss over the upper half.
                g = coverage(max(math.hypot(x / 0.62, (y + 0.44) / 0.32) - 1.0, d + rim * 1.6), px)
                if g > 0.0:
                    over(p, (1.0, 1.0, 1.0), g * (0.3 - 0.25 * (y + 0.8)))
                m = mark(x, y) if mark is not None else 1.0
                if m < 0.12:
                    over(p, (0.0, 0.0, 0.0), 0.3 * a * coverage(mark(x - 0.025, y - 0.04), px * 1.6))
                    over(p, glyph_edge, a * coverage(m - 0.035, px))
                    over(p, glyph_fill, a * coverage(m, px))
            row.append(p)
        rows.append(row)
    return rows


def draw_frame(kind, width, height):
    """RGBA rows of one frame picture in pixels (full size)."""
    inset = 4.0
    card = rounded_box(width / 2.0, height / 2.0, width / 2.0 - inset, height / 2.0 - inset, 12.0)
    paper = (0.96, 0.93, 0.86)
    edges = {"border_solid": (0.36, 0.24, 0.12), "border_dotted": (0.36, 0.24, 0.12),
             "border_gray": (0.52, 0.52, 0.52), "border_orange": (0.93, 0.52, 0.16)}
    rows = []
    for j in range(height):
        y = j + 0.5
        row = []
        for i in range(width):
            x = i + 0.5
            p = [0.0, 0.0, 0.0, 0.0]
            d = card(x, y)
            if kind == "border_shadow":
                over(p, (0.0, 0.0, 0.0), 0.4 * coverage(card(x - 1.5, y - 3.0), 6.0))
            elif kind == "border_select":
                band = abs(d + 1.0) - 2.5
                over(p, (1.0, 0.85, 0.2), 0.45 * coverage(abs(d + 1.0) - 4.5, 3.0))
                over(p, (1.0, 0.93, 0.45), coverage(band, 1.0))
            elif kind == "substrate":
                shade = 1.0 - 0.08 * (y / height)
                over(p, scaled(paper, shade * 0.97), 0.8 * coverage(d, 1.0))
            else:
                fill = paper if kind != "border_gray" else (0.88, 0.88, 0.88)
                over(p, scaled(fill, 1.02 - 0.08 * (y / height)), coverage(d, 1.0))
                band = abs(d + 2.0) - 1.6
                a = coverage(band, 1.0)
                if kind == "border_dotted":
                    # Dashes along the nearer pair of edges.
                    along = x if min(y, height - y) < min(x, width - x) else y
                    a *= 1.0 if int(along // 6) % 2 == 0 else 0.25
                over(p, edges[kind], a)
            row.append(p)
        rows.append(row)
    return rows


def draw_sketch(size, colour, shape, design):
    """RGBA rows of a group's sketch: the outlines of its badge and glyph in pencil strokes of the
    group's colour, with light hatching inside the badge, on a clear ground."""
    lead = scaled(tuple(c / 255.0 for c in colour), 0.55)
    body = badge(shape, 0.9)
    mark = glyph(design)
    px = 2.0 / size
    rows = []
    for j in range(size):
        y = (j + 0.5) * px - 1.0
        row = []
        for i in range(size):
            x = (i + 0.5) * px - 1.0
            p = [0.0, 0.0, 0.0, 0.0]
            d = body(x, y)
            # A slightly wavering double line along the badge's edge.
            wobble = 0.012 * math.sin(9.0 * math.atan2(y, x) + 3.0 * x)
            over(p, lead, 0.7 * coverage(abs(d + wobble) - 0.012, px))
            over(p, lead, 0.35 * coverage(abs(d - 0.035 - wobble) - 0.008, px))
            if d < 0.0:
                # Hatching at 45 degrees, fading towards the middle.
                band = abs(((x + y) / 0.09) % 1.0 - 0.5) * 0.09 - 0.006
                over(p, lead, 0.18 * min(1.0, (x * x + y * y) * 1.6) * coverage(band, px))
            m = mark(x, y)
            over(p, lead, 0.8 * coverage(abs(m) - 0.014, px))
            row.append(p)
        rows.append(row)
    return rows


def halve(rows):
    """Box-filters to half size, weighting colour by alpha."""
    out = []
    for j in range(0, len(rows) - 1, 2):
        row = []
        for i in range(0, len(rows[0]) - 1, 2):
            quad = (rows[j][i], rows[j][i + 1], rows[j + 1][i], rows[j + 1][i + 1])
            a = sum(q[3] for q in quad)
            if a <= 0.0:
                row.append([0.0, 0.0, 0.0, 0.0])
            else:
                row.append([sum(q[k] * q[3] for q in quad) / a for k in range(3)] + [a / 4.0])
        out.append(row)
    return out


# --- PNG -------------------------------------------------------------------------------------------


def to_bytes(rows):
    """8-bit RGBA scanlines."""
    out = []
    for row in rows:
        line = bytearray()
        for r, g, b, a in row:
            line += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))
        # Fully transparent pixels carry no colour: they compress better.
        for k in range(0, len(line), 4):
            if line[k + 3] == 0:
                line[k:k + 3] = b"\0\0\0"
        out.append(bytes(line))
    return out


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(line, previous, bpp=4):
    """The row under the filter whose bytes sum smallest as signed values."""
    n = len(line)
    left = bytes(bpp) + line[:-bpp]
    upper_left = bytes(bpp) + previous[:-bpp]
    candidates = [
        bytes(line),
        bytes((line[k] - left[k]) & 0xFF for k in range(n)),
        bytes((line[k] - previous[k]) & 0xFF for k in range(n)),
        bytes((line[k] - ((left[k] + previous[k]) >> 1)) & 0xFF for k in range(n)),
        bytes((line[k] - paeth(left[k], previous[k], upper_left[k])) & 0xFF for k in range(n)),
    ]
    scores = [sum(v if v < 128 else 256 - v for v in c) for c in candidates]
    kind = scores.index(min(scores))
    return bytes((kind,)) + candidates[kind]


def png(rows):
    height, width = len(rows), len(rows[0])
    lines = to_bytes(rows)
    raw = bytearray()
    previous = bytes(width * 4)
    for line in lines:
        raw += filtered(line, previous)
        previous = line

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


# --- sheets and descriptions -----------------------------------------------------------------------


def sheet(cells, columns, side):
    """Lays equal cells out on a grid, row after row."""
    count = len(cells)
    width = min(count, columns) * side
    height = ((count + columns - 1) // columns) * side
    rows = [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]
    for k, cell in enumerate(cells):
        ox, oy = (k % columns) * side, (k // columns) * side
        for j in range(side):
            rows[oy + j][ox:ox + side] = cell[j]
    return rows


_emoji_font = []


def emoji_font():
    if _emoji_font:
        return _emoji_font[0]
    try:
        from PIL import ImageFont
    except ImportError:
        fail("Pillow is missing: install Debian's python3-pil and run with /usr/bin/python3")
    if not os.path.exists(EMOJI_FONT):
        fail("%s is missing: install Debian's fonts-noto-color-emoji" % EMOJI_FONT)
    _emoji_font.append(ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE))
    return _emoji_font[0]


def draw_emoji(font, text):
    from PIL import Image, ImageDraw
    canvas = Image.new("RGBA", (EMOJI_SIZE * 3, EMOJI_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((EMOJI_SIZE // 4, EMOJI_SIZE // 4), text, font=font, embedded_color=True)
    return canvas


_missing_glyph = []


def emoji_glyph(font, text):
    """One glyph of the colour font, cropped to its ink. A text the font draws as its missing-glyph box,
    or as more than one glyph, is refused: the picture would not show what it is named."""
    canvas = draw_emoji(font, text)
    box = canvas.getbbox()
    if box is None:
        fail("the emoji font has no glyph for %r" % text)
    if not _missing_glyph:
        _missing_glyph.append(draw_emoji(font, "\U0010FFFD").tobytes())
    if canvas.tobytes() == _missing_glyph[0]:
        fail("the emoji font has no glyph for %r" % text)
    if box[2] - box[0] > EMOJI_SIZE * 1.4:
        fail("the emoji font draws %r as more than one glyph" % text)
    return canvas.crop(box)


def with_picture(rows, spec, main_share):
    """The badge rows with the picture's glyphs over them: the first one large in the middle, a second
    one smaller at the lower right."""
    from PIL import Image
    size = len(rows)
    font = emoji_font()
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    glyphs = spec.split()
    placements = [(main_share, 0.5, 0.48)] if len(glyphs) == 1 else [(main_share * 0.9, 0.44, 0.42),
                                                                     (main_share * 0.55, 0.7, 0.7)]
    for text, (share, cx, cy) in zip(glyphs, placements):
        image = emoji_glyph(font, text)
        scale = share * size / max(image.size)
        w, h = max(1, round(image.width * scale)), max(1, round(image.height * scale))
        image = image.resize((w, h), Image.LANCZOS)
        shadow = Image.new("RGBA", image.size, (0, 0, 0, 0))
        shadow.putalpha(image.getchannel("A").point(lambda a: a * 0.35))
        x, y = round(cx * size - w / 2), round(cy * size - h / 2)
        layer.alpha_composite(shadow, (x + max(1, size // 48), y + max(1, size // 32)))
        layer.alpha_composite(image, (x, y))
    for j, row in enumerate(rows):
        for i, p in enumerate(row):
            r, g, b, a = layer.getpixel((i, j))
            if a:
                over(p, (r / 255.0, g / 255.0, b / 255.0), a / 255.0 * p[3] if p[3] > 0.0 else 0.0)
    return rows


def render_element(job):
    size, colour, shape, design, spec = job
    if spec:
        return with_picture(draw_badge(size, colour, shape, None, 0.84), spec, 0.62)
    return draw_badge(size, colour, shape, design, 0.84)


def render_group(job):
    size, colour, shape, design, spec = job
    if spec:
        return with_picture(draw_badge(size, colour, shape, None, 0.9), spec, 0.56)
    return draw_badge(size, colour, shape, design, 0.9)


def render_sketch(job):
    size, colour, shape, design = job
    return draw_sketch(size, colour, shape, design)


def render_frame(kind):
    return draw_frame(kind, *FRAME)


def xml_attr(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as out:
        out.write(data)


def clear_generated(folder):
    """Removes what an earlier run wrote, so renamed groups leave no stale sheets."""
    for sub in ("elements", "groups"):
        path = os.path.join(folder, sub)
        if not os.path.isdir(path):
            continue
        for name in os.listdir(path):
            if name.startswith("sheet_") and name.endswith(".png"):
                os.remove(os.path.join(path, name))
    sketches = os.path.join(folder, "groups", "sketch")
    if os.path.isdir(sketches):
        for name in os.listdir(sketches):
            if name.endswith(".png"):
                os.remove(os.path.join(sketches, name))


def write_descriptions(base, groups, element_side, group_side):
    """elements/elements.xml and groups/groups.xml of an image set, with cells of the given sides."""
    element_xml = ['<?xml version="1.0" encoding="UTF-8"?>',
                   "<!-- Written by tools/make_pictures.py: element cells, one sheet per group. -->",
                   "<Background>",
                   '  <Size width="%d" height="%d"/>' % (element_side, element_side)]
    for group, names in groups.items():
        sheet_name = "sheet_" + file_part(group)
        for k, name in enumerate(names):
            element_xml.append('  <Layer name="%s" x="%d" y="%d" path="%s"/>' % (
                xml_attr(name), k % ELEMENT_COLUMNS, k // ELEMENT_COLUMNS, sheet_name))
    element_xml.append("</Background>")
    write(os.path.join(base, "elements", "elements.xml"), "\n".join(element_xml) + "\n")

    group_xml = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<!-- Written by tools/make_pictures.py: group cells and background colours. -->",
                 "<Background>",
                 '  <Size width="%d" height="%d"/>' % (group_side, group_side)]
    for k, group in enumerate(groups):
        r, g, b = group_style(group)[0]
        group_xml.append('  <Layer name="%s" x="%d" y="%d" path="sheet_groups" bgcolor="FF%02X%02X%02X"/>' % (
            xml_attr(group), k % GROUP_COLUMNS, k // GROUP_COLUMNS, r, g, b))
    group_xml.append("</Background>")
    write(os.path.join(base, "groups", "groups.xml"), "\n".join(group_xml) + "\n")


FRAMES = ["border_solid", "border_dotted", "border_gray", "border_orange", "border_shadow", "border_select",
          "substrate"]


def main():
    groups = read_game()
    make_sample_game.check_pictures(groups)
    group_names = list(groups)
    elements = [name for names in groups.values() for name in names]
    designs = glyph_designs(elements)
    group_designs = glyph_designs(["group:" + g for g in group_names])
    # A group glyph differs from every element's: groups always show three figures.
    for key, (arrangement, first, second, turn) in group_designs.items():
        group_designs[key] = ("trio" if arrangement != "orbit" else "orbit", first, second, turn)

    with multiprocessing.Pool() as pool:
        element_cells = pool.map(render_element, [
            (ELEMENT, group_style(g)[0], group_style(g)[1], designs[name], make_sample_game.PICTURES.get(name))
            for g in group_names for name in groups[g]])
        group_cells = pool.map(render_group, [
            (GROUP, group_style(g)[0], group_style(g)[1], group_designs["group:" + g],
             make_sample_game.GROUP_PICTURES.get(g)) for g in group_names])
        frame_pictures = pool.map(render_frame, FRAMES)
        sketches = pool.map(render_sketch, [
            (SKETCH, group_style(g)[0], group_style(g)[1], group_designs["group:" + g]) for g in group_names])
    cell_of = dict(zip(elements, element_cells))

    total = 0
    for folder, factor in SETS:
        base = os.path.join(ROOT, "resolution", folder)
        clear_generated(base)
        shrink = (lambda rows: rows) if factor == 1 else halve
        write_descriptions(base, groups, ELEMENT // factor, GROUP // factor)
        for group in group_names:
            data = png(sheet([shrink(cell_of[n]) for n in groups[group]], ELEMENT_COLUMNS, ELEMENT // factor))
            write(os.path.join(base, "elements", "sheet_" + file_part(group) + ".png"), data)
            total += len(data)
        data = png(sheet([shrink(c) for c in group_cells], GROUP_COLUMNS, GROUP // factor))
        write(os.path.join(base, "groups", "sheet_groups.png"), data)
        total += len(data)
        for kind, rows in zip(FRAMES, frame_pictures):
            data = png(shrink(rows))
            write(os.path.join(base, "elements", kind + ".png"), data)
            total += len(data)
        # Named as the elements pane asks for them: the group's own name.
        for group, rows in zip(group_names, sketches):
            data = png(shrink(rows))
            write(os.path.join(base, "groups", "sketch", group + ".png"), data)
            total += len(data)

    holders = {folder for folder, _ in SETS}
    others = [(folder, density) for folder, _, density, _ in image_sets.image_sets() if folder not in holders]
    for folder, density in others:
        write_descriptions(os.path.join(ROOT, "resolution", folder), groups,
                           round(ELEMENT * density), round(GROUP * density))

    with open(EMOJI_LICENSE, encoding="utf-8") as licence:
        write(os.path.join(ROOT, "EMOJI_LICENSE"),
              "The element and group pictures of the image sets carry glyphs of the Noto Color Emoji font,\n"
              "drawn by tools/make_pictures.py. The font's licence, as Debian's fonts-noto-color-emoji gives it:\n\n" +
              licence.read())
    print("pictures: %d elements in %d groups, %d image sets with sheets, %d with descriptions only, %d KB of PNG" % (
        len(elements), len(group_names), len(SETS), len(others), total // 1024))


if __name__ == "__main__":
    main()
