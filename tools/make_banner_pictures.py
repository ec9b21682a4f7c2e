#!/usr/bin/env python3
"""Draws the featured-banner pictures that the stand-in game server hands out, into
tests/fixtures/online/banners/.

Run from anywhere:  python3 tools/make_banner_pictures.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after changing a
banner here.

A banner is 360 x 100 design units, drawn at two pixels per unit (720 x 200); the main menu shows
it at that shape's banner place, scaled to fit. It uses the palette and fonts of the interface
pictures (tools/make_interface_pictures.py):

  first.png    the title's three circles beside "New quests every week"
  second.png   a spark of rays beside "Mini-games: play now"
"""

import math
import os
import tempfile

import make_interface_pictures as base

TARGET = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures",
                                       "online", "banners"))
BANNER = (360, 100)
DENSITY = 2


def frame(width, height, seed):
    """The night tile with its glow, a few stars and the teal edge."""
    defs = [base.vertical_gradient("night", [(0, base.NIGHT_TOP, 1), (1, base.NIGHT_BOTTOM, 1)]),
            base.radial_gradient("glow", base.TEAL, 0.4),
            '<clipPath id="tile">%s</clipPath>' % base.rounded(1, 1, width - 2, height - 2, "")]
    body = [base.rounded(1, 1, width - 2, height - 2, 'fill="url(#night)"'),
            '<g clip-path="url(#tile)">',
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#glow)"/>' % (width * 0.2, height * 0.55, 90, 70)]
    body += base.stars(width, height, 24, seed)
    body.append("</g>")
    return defs, body


def caption(body, lines, x):
    title, line = lines
    body.append('<text x="%g" y="42" font-family="DejaVu Sans" font-weight="bold" font-size="26" fill="%s">%s</text>'
                % (x, base.AMBER, title))
    body.append('<text x="%g" y="72" font-family="DejaVu Sans" font-size="17" fill="%s">%s</text>'
                % (x, base.CREAM, line))


def edge(body, width, height):
    body.append(base.rounded(1, 1, width - 2, height - 2,
                             'fill="none" stroke="%s" stroke-opacity="0.85" stroke-width="2"' % base.TEAL))


def first():
    width, height = BANNER
    defs, body = frame(width, height, seed=361)
    cx, cy = 62, 54
    for colour, dx, dy in ((base.TEAL, -14, 9), (base.AMBER, 14, 9), (base.CREAM, 0, -16)):
        body.append('<circle cx="%g" cy="%g" r="23" fill="%s" fill-opacity="0.7"/>' % (cx + dx, cy + dy, colour))
    caption(body, ("Zentri Alto", "New quests every week"), 118)
    edge(body, width, height)
    return base.document(width, height, defs, body)


def second():
    width, height = BANNER
    defs, body = frame(width, height, seed=362)
    cx, cy = 62, 50
    for k in range(10):
        angle = 2 * math.pi * k / 10
        body.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="4" '
                    'stroke-linecap="round" stroke-opacity="0.8"/>' % (
                        cx + 16 * math.cos(angle), cy + 16 * math.sin(angle),
                        cx + 34 * math.cos(angle), cy + 34 * math.sin(angle),
                        base.AMBER if k % 2 == 0 else base.TEAL_LIGHT))
    body.append('<circle cx="%g" cy="%g" r="11" fill="%s"/>' % (cx, cy, base.CREAM))
    caption(body, ("Mini-games", "Play one now"), 118)
    edge(body, width, height)
    return base.document(width, height, defs, body)


def main():
    if base.shutil.which("rsvg-convert") is None:
        base.fail("rsvg-convert not found (Debian package librsvg2-bin)")
    pixels = (BANNER[0] * DENSITY, BANNER[1] * DENSITY)
    with tempfile.TemporaryDirectory() as scratch:
        environment = dict(os.environ, FONTCONFIG_FILE=base.private_fontconfig(scratch))
        for name, svg in (("first.png", first()), ("second.png", second())):
            base.render(svg, pixels, os.path.join(TARGET, name), scratch, environment)
    print("banner pictures: 2 PNGs of %d x %d in %s" % (pixels[0], pixels[1], os.path.relpath(TARGET)))


if __name__ == "__main__":
    main()
