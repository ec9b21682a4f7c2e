#!/usr/bin/env python3
"""Draws the pictures of the main menu's frame animation and writes its animation files.

Run from anywhere:  python3 tools/make_frame_animation.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after a change here.

The animation is a spark beside the title: a teal core that pulses with four amber petals turning
round it, twelve frames at 12 a second. Every frame places the pictures by 2x3 matrices (the petals
are nested in the core, so they follow its pulse) and tints them by colour.

  anims/spark_core.png     the core, a soft teal disc, 40 x 40 design units
  anims/spark_petal.png    one petal, an amber drop pointing right, 36 x 14 design units

The pictures go into the sets of the main shape only (the others reach them through their fallback
chain); each shape's aspect folder gets the same anims/menu_spark.ani.
"""

import math
import os
import shutil
import sys
import tempfile

import image_sets
import make_interface_pictures as pictures

ROOT = pictures.ROOT
FRAMES = 12
FPS = 12
CORE = (40, 40)
PETAL = (36, 14)


def core():
    w, h = CORE
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.6" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
            % (pictures.CREAM, pictures.TEAL_LIGHT, pictures.TEAL))
    body = '<circle cx="%g" cy="%g" r="%g" fill="url(#glow)"/>' % (w / 2, h / 2, w / 2)
    return pictures.document(w, h, [defs], [body])


def petal():
    w, h = PETAL
    body = ('<path d="M 0 %g Q %g 0 %g %g Q %g %g 0 %g Z" fill="%s"/>'
            % (h / 2, w * 0.55, w, h / 2, w * 0.55, h, h / 2, pictures.AMBER))
    return pictures.document(w, h, [], [body])


def matrix(scale_x, scale_y, degrees, x, y):
    """The six numbers of a node: a scale, then a rotation, then a move."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    values = (c * scale_x, s * scale_y, -s * scale_x, c * scale_y, x, y)
    return " ".join("%.4f" % v for v in values)


def animation():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/make_frame_animation.py: the spark beside the main menu's title. -->",
             "<Animation>", "  <FPS>%d</FPS>" % FPS, "  <Frames>"]
    for i in range(FRAMES):
        phase = 2 * math.pi * i / FRAMES
        pulse = 1.0 + 0.15 * math.sin(phase)
        alpha = 0xC0 + int(0x3F * (0.5 + 0.5 * math.sin(phase)))
        lines.append('    <Frame id="spark_%02d">' % i)
        lines.append('      <Node name="core" texture="anims/spark_core.png" color="%02XFFFFFF" matrix="%s">'
                     % (alpha, matrix(pulse, pulse, 0, 0, 0)))
        for p in range(4):
            turn = 90 * p + 360.0 * i / FRAMES / 4
            a = math.radians(turn)
            # Each petal starts at the core's middle and points outwards.
            x = CORE[0] / 2 + math.cos(a) * 4 - math.sin(a) * -PETAL[1] / 2
            y = CORE[1] / 2 + math.sin(a) * 4 + math.cos(a) * -PETAL[1] / 2
            lines.append('        <Node name="petal_%d" texture="anims/spark_petal.png" color="FFFFFFFF" matrix="%s"/>'
                         % (p, matrix(1, 1, turn, x, y)))
        lines.append("      </Node>")
        lines.append("    </Frame>")
    lines += ["  </Frames>", "</Animation>"]
    return "\n".join(lines) + "\n"


def main():
    if shutil.which("rsvg-convert") is None:
        pictures.fail("rsvg-convert not found (Debian package librsvg2-bin)")
    count = 0
    with tempfile.TemporaryDirectory() as scratch:
        environment = dict(os.environ, FONTCONFIG_FILE=pictures.private_fontconfig(scratch))
        for folder, shape, density, chain in image_sets.image_sets():
            base = os.path.join(ROOT, "resolution", folder, "anims")
            shutil.rmtree(base, ignore_errors=True)
            if shape != image_sets.MAIN_SHAPE:
                continue
            for name, size, svg in (("spark_core.png", CORE, core()), ("spark_petal.png", PETAL, petal())):
                pictures.render(svg, (round(size[0] * density), round(size[1] * density)),
                                os.path.join(base, name), scratch, environment)
                count += 1
    text = animation()
    for shape in image_sets.SHAPES:
        pictures.write_text(os.path.join(ROOT, "aspect", "%dx%d" % shape, "anims", "menu_spark.ani"), text)
    print("frame animation: %d PNGs, %d animation files" % (count, len(image_sets.SHAPES)))


if __name__ == "__main__":
    sys.exit(main())
