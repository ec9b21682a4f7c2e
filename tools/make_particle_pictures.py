#!/usr/bin/env python3
"""Draws the particle sprites and writes the particle effect files of every image set.

Run from anywhere:  python3 tools/make_particle_pictures.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after changing a
sprite or an effect here.

Sprites are white shapes (particles tint them with their own colours), drawn as SVG in design units
and rendered at the density of each set of the main shape; the other sets reach them through their
fallback chain:

  particles/gfx_spot_01.png   a soft round spot, 32 x 32, the sprite an effect gets when it names none
  particles/glow.png          a smaller spot with a bright core, 24 x 24
  particles/spark_strip.png   a strip of four 16 x 16 frames of a twinkling four-pointed spark

Effect files are read from the window's own image set only, so every set holds the same copies:

  particles/reaction_burst.ps  the burst in the middle of the reaction screen when the two pictures meet
  particles/element_trail.ps   the trail behind each picture flying to the middle
  particles/new_element.ps     the sparkle around a newly found element on the result screens
  particles/hog_before_flight.ps  the burst around a found hidden object as it swells
  particles/almaz_fly.ps       the sparkling trail of a found hidden object flying to its task board
  particles/hint_kolba_to_obj.ps  the trail of a hint flying from the hint button to its object
  particles/planet_create_element_1.ps  the burst on the planet where a new element is about to appear
  particles/planet_create_element_2.ps  the glitter over the new element's picture while it fades in
  shop/win8_buy_in_shop.ps     the sparkle over a shop item's icon when the good is bought
"""

import os
import shutil
import sys
import tempfile

import image_sets
from svg_pictures import document, render

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))


def fail(message):
    sys.stderr.write("make_particle_pictures: %s\n" % message)
    sys.exit(1)


def spot(size, core):
    """A white disc fading to nothing; core is the share of the radius that stays opaque."""
    defs = ('<radialGradient id="g" cx="50%%" cy="50%%" r="50%%">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="%.2f" stop-color="#FFFFFF" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>' % core)
    half = size / 2.0
    return document(size, size, '<circle cx="%g" cy="%g" r="%g" fill="url(#g)"/>' % (half, half, half), defs)


def spark_strip(frame_size, frames):
    """Four-pointed sparks side by side, each a little longer and brighter than the one before."""
    defs = ('<radialGradient id="c" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    body = []
    for i in range(frames):
        cx = frame_size * i + frame_size / 2.0
        cy = frame_size / 2.0
        reach = frame_size * (0.30 + 0.05 * i)
        waist = frame_size * 0.07
        points = [(cx, cy - reach), (cx + waist, cy - waist), (cx + reach, cy), (cx + waist, cy + waist),
                  (cx, cy + reach), (cx - waist, cy + waist), (cx - reach, cy), (cx - waist, cy - waist)]
        body.append('<circle cx="%g" cy="%g" r="%g" fill="url(#c)" opacity="%.2f"/>'
                    % (cx, cy, frame_size * 0.3, 0.5 + 0.1 * i))
        body.append('<polygon points="%s" fill="#FFFFFF" opacity="%.2f"/>'
                    % (" ".join("%g,%g" % p for p in points), 0.7 + 0.1 * i))
    return document(frame_size * frames, frame_size, "".join(body), defs)


SPRITES = {
    "particles/gfx_spot_01.png": ((32, 32), spot(32, 0.25)),
    "particles/glow.png": ((24, 24), spot(24, 0.45)),
    "particles/spark_strip.png": ((64, 16), spark_strip(16, 4)),
}


def emitter(general, visual, moving, physics, collisions=""):
    def attributes(values):
        return " ".join('%s="%s"' % (k, v) for k, v in values)

    return ("  <ParticleEmitter>\n"
            "    <GeneralSettings %s/>\n"
            "    <VisualParams %s/>\n"
            "    <MovingAandDynamic %s/>\n"
            "    <GravityAndPhisic %s>%s</GravityAndPhisic>\n"
            "  </ParticleEmitter>\n" % (attributes(general), attributes(visual), attributes(moving),
                                        attributes(physics), collisions))


def colours(first, middle, last):
    out = []
    for name, rgba in (("color1", first), ("color2", middle), ("color3", last)):
        for channel, value in zip("RGBA", rgba):
            out.append((name + channel, value))
    return out


def visual(part_type, sprite, sizes, spawn, blend, colour_steps, dt_colour, dt_alpha, frames=None, speed=8,
           at=(0, 0)):
    values = [("partType", part_type), ("posX", at[0]), ("posY", at[1]), ("startSize0", sizes[0]),
              ("startSize1", sizes[1]), ("endSize", sizes[2])]
    values += spawn
    values += [("respMaskName", ""), ("spriteName", sprite)]
    if frames is not None:
        values.append(("numAnimFrame", frames))
    values += [("animSpeed", speed), ("bRndStartFrame", 1), ("blendType", blend)]
    values += colours(*colour_steps)
    values += [("dtColor", dt_colour), ("dtAlpha", dt_alpha)]
    return values


def disc(radius):
    return [("typeResp", 1), ("quadRespSizeX", 0), ("quadRespSizeY", 0), ("sphereRespRad", radius)]


def square(side):
    return [("typeResp", 0), ("quadRespSizeX", side), ("quadRespSizeY", side), ("sphereRespRad", 0)]


def moving(angle, spread, speed, speed_spread, acceleration, spin, pos_type=1):
    return [("startAngleMove0", angle), ("startAngleMove1", spread), ("startSpeed0", speed),
            ("startSpeed1", speed_spread), ("acceleration0", acceleration), ("acceleration1", 0),
            ("posType", pos_type), ("speedRotation", spin), ("bRotateMoveVector", 0)]


def physics(gravity, wind=0.0):
    return [("gravityForce", gravity), ("windDirX", 1), ("windDirY", 0), ("windForce", wind),
            ("bDestroyForCollision", 0)]


def general(name, most, every, burst, shortest, longest):
    return [("name", name), ("maxParticles", most), ("timeForGenerate", every), ("numGenerateParticle", burst),
            ("minLifeTime", shortest), ("maxLifeTime", longest)]


def effect(*emitters):
    return '<?xml version="1.0" encoding="UTF-8"?>\n<ParticleSystem mandatory="0">\n%s</ParticleSystem>\n' % "".join(
        emitters)


AMBER = (1.0, 0.85, 0.45, 0.0)
TEAL = (0.35, 0.8, 0.75, 0.0)
WHITE = (1.0, 1.0, 1.0, 0.0)

EFFECTS = {
    # A ring of sparks thrown out in every direction, over a soft flash.
    "particles/reaction_burst.ps": effect(
        emitter(general("sparks", 240, 0.02, 24, 0.5, 0.9),
                visual(2, "data/particles/spark_strip.png", (10, 22, 4), disc(6), 1,
                       (WHITE, (1.0, 0.8, 0.4, 1.0), (0.95, 0.45, 0.2, 0.0)), 0.35, 0.15, speed=10),
                moving(0.0, 6.28, 90, 110, -0.6, 3.0), physics(4.0)),
        emitter(general("flash", 40, 0.03, 4, 0.3, 0.45),
                visual(1, "data/particles/gfx_spot_01.png", (40, 64, 90), disc(4), 1,
                       (AMBER, (1.0, 0.9, 0.6, 0.8), (1.0, 0.7, 0.3, 0.0)), 0.5, 0.2),
                moving(1.57, 0.0, 0, 0, 0, 0), physics(0.0))),
    # Small glows left behind the flying picture, where they were born.
    "particles/element_trail.ps": effect(
        emitter(general("trail", 120, 0.02, 2, 0.35, 0.6),
                visual(1, "data/particles/glow.png", (10, 16, 2), square(6), 1,
                       (TEAL, (0.55, 0.9, 0.85, 0.9), (0.25, 0.55, 0.7, 0.0)), 0.5, 0.2),
                moving(1.57, 6.28, 4, 10, 0, 0), physics(0.0))),
    # Glitter rising gently on both sides of the new element's picture. The effect is drawn over the
    # picture, so it has no glow of its own and keeps off the picture: the screens put their glow
    # behind it, and the picture stays readable from the first frame.
    "particles/new_element.ps": effect(*(
        emitter(general("glitter_" + side, 30, 0.08, 1, 0.9, 1.6),
                visual(2, "data/particles/spark_strip.png", (8, 14, 4), disc(8), 2,
                       (WHITE, (1.0, 0.9, 0.55, 0.9), (0.6, 0.85, 0.8, 0.0)), 0.5, 0.3, speed=6,
                       at=(x, 30)),
                moving(1.57, 0.3, 8, 14, 0, 1.5), physics(-0.5))
        for side, x in (("left", -86), ("right", 86)))),
    # A short ring of sparks around the found object while it swells on the spot.
    "particles/hog_before_flight.ps": effect(
        emitter(general("burst", 80, 0.03, 8, 0.3, 0.5),
                visual(2, "data/particles/spark_strip.png", (8, 16, 2), disc(20), 1,
                       (WHITE, (1.0, 0.85, 0.45, 1.0), (0.95, 0.55, 0.25, 0.0)), 0.4, 0.15, speed=10),
                moving(0.0, 6.28, 40, 70, -0.4, 2.0), physics(0.0))),
    # Amber glows and sparks left behind the flying object, where they were born.
    "particles/almaz_fly.ps": effect(
        emitter(general("trail", 140, 0.02, 2, 0.3, 0.55),
                visual(1, "data/particles/glow.png", (12, 20, 2), square(10), 1,
                       (AMBER, (1.0, 0.9, 0.6, 0.9), (0.95, 0.6, 0.3, 0.0)), 0.5, 0.2),
                moving(1.57, 6.28, 4, 10, 0, 0), physics(0.0)),
        emitter(general("sparks", 40, 0.06, 1, 0.4, 0.7),
                visual(2, "data/particles/spark_strip.png", (6, 12, 2), square(12), 1,
                       (WHITE, (1.0, 0.95, 0.7, 1.0), (1.0, 0.8, 0.4, 0.0)), 0.5, 0.2, speed=10),
                moving(1.57, 6.28, 6, 14, 0, 1.5), physics(0.0))),
    # Teal glows behind the hint on its way to the object.
    "particles/hint_kolba_to_obj.ps": effect(
        emitter(general("trail", 160, 0.015, 2, 0.4, 0.7),
                visual(1, "data/particles/glow.png", (14, 22, 2), square(6), 1,
                       (TEAL, (0.6, 0.95, 0.9, 1.0), (0.3, 0.6, 0.8, 0.0)), 0.5, 0.2),
                moving(1.57, 6.28, 3, 8, 0, 0), physics(0.0))),
    # One burst of sparks and a flash on the planet where the new element comes up.
    "particles/planet_create_element_1.ps": effect(
        emitter(general("burst", 60, 0.001, 40, 0.5, 0.9),
                visual(2, "data/particles/spark_strip.png", (10, 20, 4), disc(10), 1,
                       (WHITE, (1.0, 0.85, 0.45, 1.0), (0.35, 0.8, 0.75, 0.0)), 0.4, 0.15, speed=10),
                moving(0.0, 6.28, 60, 90, -0.5, 2.5), physics(0.0)),
        emitter(general("flash", 4, 0.001, 2, 0.4, 0.6),
                visual(1, "data/particles/gfx_spot_01.png", (50, 80, 110), disc(2), 1,
                       (AMBER, (1.0, 0.9, 0.6, 0.8), (1.0, 0.75, 0.35, 0.0)), 0.5, 0.2),
                moving(1.57, 0.0, 0, 0, 0, 0), physics(0.0))),
    # Teal glitter rising over the element's picture for a second.
    "particles/planet_create_element_2.ps": effect(
        emitter(general("glitter", 50, 0.04, 2, 0.6, 1.1),
                visual(2, "data/particles/spark_strip.png", (6, 12, 3), disc(24), 1,
                       (WHITE, (0.6, 0.95, 0.9, 1.0), (0.35, 0.8, 0.75, 0.0)), 0.5, 0.25, speed=8),
                moving(4.71, 0.6, 14, 24, 0, 1.5), physics(-0.4))),
    # A quick puff of amber sparks over a bought good's icon, with a soft flash under it.
    "shop/win8_buy_in_shop.ps": effect(
        emitter(general("sparks", 400, 0.02, 10, 0.45, 0.8),
                visual(2, "data/particles/spark_strip.png", (10, 18, 4), disc(24), 1,
                       (WHITE, (1.0, 0.88, 0.5, 1.0), (0.95, 0.6, 0.25, 0.0)), 0.4, 0.2, speed=10),
                moving(0.0, 6.28, 60, 100, -0.5, 2.0), physics(1.5)),
        emitter(general("flash", 60, 0.05, 3, 0.3, 0.45),
                visual(1, "data/particles/gfx_spot_01.png", (50, 80, 100), disc(6), 1,
                       (AMBER, (1.0, 0.92, 0.65, 0.7), (1.0, 0.75, 0.35, 0.0)), 0.5, 0.2),
                moving(1.57, 0.0, 0, 0, 0, 0), physics(0.0))),
}


def main():
    if shutil.which("rsvg-convert") is None:
        fail("rsvg-convert not found (Debian package librsvg2-bin)")
    with tempfile.TemporaryDirectory() as scratch:
        for folder, shape, density, _chain in image_sets.image_sets():
            base = os.path.join(ROOT, "resolution", folder)
            if shape == image_sets.MAIN_SHAPE:
                for name, (size, svg) in SPRITES.items():
                    pixels = (round(size[0] * density), round(size[1] * density))
                    render(svg, pixels, os.path.join(base, name), scratch)
            for name, text in EFFECTS.items():
                target = os.path.join(base, name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "w", encoding="utf-8") as f:
                    f.write(text)


if __name__ == "__main__":
    main()
