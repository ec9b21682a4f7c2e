#!/usr/bin/env python3
"""Draws the two sample hidden-object scenes and writes their game files.

Run from anywhere:  python3 tools/make_hog_scenes.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after changing a scene
here. Every picture is an SVG drawn here in design units (the main shape's 1366 x 768) and rendered at
the density of each of the main shape's image sets (half, one and two pixels per unit); the other
shapes reach them through their fallback chains. Sizes are even, so the half-size set halves exactly.

  data/hog/hog.xml                         the list of games
  data/hog/<game>/game.xml                 a game's description: texts, boxes, unlock elements, scenarios
  resolution/683x384/hog/<game>/visual.xml the layer file and logic.xml the object file, once, in the
                                           last set of every fallback chain
  resolution/<set>/hog/<game>/<layer>.png  the background, the scenery and every findable object, each
                                           object its own picture with a transparent surround, so its
                                           alpha is its hit shape; the front layer, drawn over the
                                           objects, covers one side of each and lets taps through
  resolution/<set>/hog/<game>/contours/<object>.png  the object's silhouette, made from its alpha
  resolution/<set>/hog/<game>/info.png     the whole scene, small: the game's picture in boxes
  aspect/<shape>/message_box/message_box_<game>.xml  the game's play box: its picture beside the
                                           message, one centred button, a close button in the corner
"""

import os
import random
import shutil
import sys
import tempfile

import image_sets
from svg_pictures import document, render, shade, write

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
WIDTH, HEIGHT = 1366, 768
INFO = (340, 192)
SILHOUETTE = ('<filter id="alpha" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="0 0 0 0 0.16 0 0 0 0 0.18 '
              '0 0 0 0 0.24 0 0 0 1 0"/></filter>')


def fail(message):
    sys.stderr.write("make_hog_scenes: %s\n" % message)
    sys.exit(1)


# --- object shapes, each in its own box of w x h units --------------------------------------------

def key(w, h, c):
    return ('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="%g"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/><rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
            % (h / 2, h / 2, h * 0.32, c, h * 0.14, h * 0.8, h * 0.42, w - h * 0.85, h * 0.16, c,
               w - h * 0.35, h * 0.5, h * 0.12, h * 0.3, c, w - h * 0.65, h * 0.5, h * 0.12, h * 0.22, c))


def hammer(w, h, c):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="#8a5a2b"/>'
            '<rect x="%g" y="4" width="%g" height="%g" rx="6" fill="%s"/>'
            % (w * 0.42, h * 0.2, w * 0.16, h * 0.78, w * 0.08, w * 0.84, h * 0.26, c))


def cup(w, h, c):
    return ('<path d="M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" fill="%s"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="%g"/>'
            % (w * 0.05, h * 0.15, w * 0.72, h * 0.15, w * 0.72, h * 0.95, w * 0.5, h * 0.95, w * 0.27, h * 0.95,
               w * 0.05, h * 0.95, w * 0.05, h * 0.15, c, w * 0.78, h * 0.5, h * 0.18, c, h * 0.08))


def star(w, h, c):
    import math
    points = []
    for i in range(10):
        r = (min(w, h) / 2 - 2) * (1.0 if i % 2 == 0 else 0.45)
        a = math.pi / 5 * i - math.pi / 2
        points.append("%.2f,%.2f" % (w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="#5a4410" stroke-width="2"/>' % (" ".join(points), c)


def ball(w, h, c):
    r = min(w, h) / 2 - 2
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s"/><path d="M%g,%g Q%g,%g %g,%g" stroke="#ffffff" '
            'stroke-width="5" fill="none"/>' % (w / 2, h / 2, r, c, w / 2 - r, h / 2, w / 2, h / 2 - r * 0.6,
                                                w / 2 + r, h / 2))


def bell(w, h, c):
    return ('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" fill="%s"/><circle cx="%g" cy="%g" r="%g" fill="#5a4410"/>'
            % (w * 0.06, h * 0.8, w * 0.5, -h * 0.55, w * 0.94, h * 0.8, w * 0.5, h * 0.9, w * 0.06, h * 0.8, c,
               w / 2, h * 0.86, h * 0.1))


def leaf(w, h, c):
    return ('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" fill="%s"/><path d="M%g,%g L%g,%g" stroke="#24501c" '
            'stroke-width="3"/>' % (w * 0.05, h * 0.95, w * 0.1, h * 0.05, w * 0.95, h * 0.05, w * 0.9, h * 0.9,
                                    w * 0.05, h * 0.95, c, w * 0.05, h * 0.95, w * 0.8, h * 0.2))


def apple(w, h, c):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s"/><rect x="%g" y="2" width="6" height="%g" fill="#5b3a1a"/>'
            % (w / 2, h * 0.58, min(w, h) * 0.4, c, w / 2 - 3, h * 0.25))


def book(w, h, c):
    return ('<rect x="2" y="2" width="%g" height="%g" rx="4" fill="%s"/><rect x="%g" y="6" width="%g" height="%g" '
            'fill="#f4ecd8"/>' % (w - 4, h - 4, c, w * 0.75, w * 0.15, h - 12))


def clock(w, h, c):
    r = min(w, h) / 2 - 3
    return ('<circle cx="%g" cy="%g" r="%g" fill="#f4ecd8" stroke="%s" stroke-width="6"/>'
            '<path d="M%g,%g L%g,%g L%g,%g" stroke="#333" stroke-width="4" fill="none"/>'
            % (w / 2, h / 2, r, c, w / 2, h / 2 - r * 0.7, w / 2, h / 2, w / 2 + r * 0.5, h / 2))


def candle(w, h, c):
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/><path d="M%g,%g Q%g,%g %g,2 Q%g,%g %g,%g Z" '
            'fill="#ffb020"/>' % (w * 0.25, h * 0.35, w * 0.5, h * 0.63, c, w / 2, h * 0.33, w * 0.2, h * 0.2,
                                  w / 2, w * 0.8, h * 0.2, w / 2, h * 0.33))


def bottle(w, h, c):
    return ('<path d="M%g,2 L%g,2 L%g,%g Q%g,%g %g,%g L%g,%g L%g,%g L%g,%g Q%g,%g %g,%g Z" fill="%s"/>'
            % (w * 0.38, w * 0.62, w * 0.62, h * 0.3, w * 0.95, h * 0.38, w * 0.95, h * 0.5, w * 0.95, h * 0.98,
               w * 0.05, h * 0.98, w * 0.05, h * 0.5, w * 0.05, h * 0.38, w * 0.38, h * 0.3, c))


def scissors(w, h, c):
    return ('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="6"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="6"/>'
            '<path d="M%g,%g L%g,4 M%g,%g L%g,4" stroke="#8090a0" stroke-width="8"/>'
            % (w * 0.28, h * 0.78, w * 0.18, c, w * 0.72, h * 0.78, w * 0.18, c, w * 0.35, h * 0.62, w * 0.7,
               w * 0.65, h * 0.62, w * 0.3))


def spoon(w, h, c):
    return ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/><rect x="%g" y="%g" width="%g" height="%g" '
            'rx="4" fill="%s"/>' % (w * 0.2, h / 2, w * 0.18, h * 0.42, c, w * 0.35, h * 0.4, w * 0.63, h * 0.2, c))


def glasses(w, h, c):
    return ('<circle cx="%g" cy="%g" r="%g" fill="#bfe3f0" stroke="%s" stroke-width="6"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="#bfe3f0" stroke="%s" stroke-width="6"/>'
            '<path d="M%g,%g Q%g,%g %g,%g" stroke="%s" stroke-width="6" fill="none"/>'
            % (w * 0.25, h / 2, w * 0.2, c, w * 0.75, h / 2, w * 0.2, c, w * 0.42, h / 2, w / 2, h * 0.3, w * 0.58,
               h / 2, c))


def lantern(w, h, c):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="#ffe28a" stroke="%s" stroke-width="6"/>'
            '<path d="M%g,%g Q%g,2 %g,%g" stroke="%s" stroke-width="5" fill="none"/>'
            % (w * 0.15, h * 0.25, w * 0.7, h * 0.72, c, w * 0.3, h * 0.25, w / 2, w * 0.7, h * 0.25, c))


def mushroom(w, h, c):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="#f4ecd8"/><path d="M2,%g Q%g,-%g %g,%g Z" '
            'fill="%s"/><circle cx="%g" cy="%g" r="6" fill="#ffffff"/>'
            % (w * 0.38, h * 0.45, w * 0.24, h * 0.53, h * 0.5, w / 2, h * 0.45, w - 2, h * 0.5, c, w * 0.4,
               h * 0.3))


def flower(w, h, c):
    petals = "".join('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (w / 2 + dx * w * 0.2, h * 0.35 + dy * w * 0.2,
                                                                     w * 0.16, c)
                     for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    return ('<rect x="%g" y="%g" width="6" height="%g" fill="#3d7a2a"/>%s<circle cx="%g" cy="%g" r="%g" '
            'fill="#ffd23a"/>' % (w / 2 - 3, h * 0.4, h * 0.58, petals, w / 2, h * 0.35, w * 0.12))


def snail(w, h, c):
    return ('<rect x="4" y="%g" width="%g" height="%g" rx="%g" fill="#c9b27a"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/><circle cx="%g" cy="%g" r="%g" fill="none" '
            'stroke="#5a3a1a" stroke-width="4"/>' % (h * 0.72, w - 8, h * 0.24, h * 0.12, w * 0.55, h * 0.45,
                                                    h * 0.38, c, w * 0.55, h * 0.45, h * 0.18))


def feather(w, h, c):
    return ('<path d="M%g,%g Q%g,%g %g,2 Q%g,%g %g,%g Z" fill="%s"/><path d="M%g,%g L%g,%g" stroke="#555" '
            'stroke-width="3"/>' % (w * 0.1, h * 0.98, w * 0.05, h * 0.3, w * 0.9, w * 0.95, h * 0.5, w * 0.1,
                                    h * 0.98, c, w * 0.1, h * 0.98, w * 0.7, h * 0.2))


SHAPES = {f.__name__: f for f in (key, hammer, cup, star, ball, bell, leaf, apple, book, clock, candle, bottle,
                                  scissors, spoon, glasses, lantern, mushroom, flower, snail, feather)}

# Reactions of the sample game's first episode, the result hidden.
REACTIONS = ["Fire;Water;?", "Water;Air;?", "Fire;Air;?", "Air;Air;?", "Earth;Earth;?", "Earth;Water;?",
             "Earth;Fire;?", "Earth;Air;?", "Gust;Gust;?", "Hiss;Air;?", "Gust;Drizzle;?", "Dustwhirl;Fire;?",
             "Gravel;Gravel;?"]

# (object, shape, x, y, width, height, colour, by_rect); positions in design units, no two overlapping.
SCENES = {
    "hog_game_1": {
        "texts": ("The Tinker's Bench", "Die Bastelbank",
                  "A tinkerer's bench, crowded with tools and trinkets.",
                  "Eine Bastlerbank voller Werkzeuge und Kleinkram."),
        "unlock": "Hiss, Drizzle",
        "sky": ("#c9a778", "#8c6a44"),
        "clutter": ("#8a6a4a", "#a07850", "#6b4e33", "#b89468", "#7d8b99", "#5a7a3a", "#8a3a3a"),
        "scenery": [
            ("shelf", '<rect x="80" y="150" width="1206" height="24" fill="#6b4423"/>'
                      '<rect x="80" y="330" width="1206" height="24" fill="#6b4423"/>'),
            ("bench", '<rect x="0" y="600" width="1366" height="168" fill="#7a5230"/>'
                      '<rect x="0" y="600" width="1366" height="14" fill="#9a6c40"/>'),
        ],
        "front": '<rect x="1240" y="420" width="60" height="180" fill="#4e5d6c" opacity="0.8"/>',
        "cover": {"crate": ("#8a6a4a", "#b89468", "#7d8b99"), "rag": ("#8a3a3a", "#5a7a3a", "#7d8b99", "#c9a060"),
                  "tin": ("#8a3a3a", "#5a7a3a", "#3a6a8a"), "post": ("#8a6a4a", "#b89468")},
        "covers": {
            "hammer": ("rag", "bottom", 0.5), "key": ("tin", "right", 0.35), "cup": ("crate", "bottom", 0.4),
            "clock": ("post", "left", 0.3), "candle": ("tin", "bottom", 0.35), "book": ("rag", "right", 0.35),
            "bottle": ("crate", "bottom", 0.35), "scissors": ("rag", "left", 0.4), "bell": ("tin", "left", 0.35),
            "spoon": ("rag", "right", 0.4), "glasses": ("crate", "bottom", 0.45), "lantern": ("post", "right", 0.3),
            "star": ("rag", "left", 0.35),
        },
        "objects": [
            ("hammer", "hammer", 120, 460, 120, 132, "#7d8b99", False),
            ("key", "key", 300, 540, 140, 52, "#d8a83a", False),
            ("cup", "cup", 500, 500, 112, 92, "#3a78b8", False),
            ("clock", "clock", 680, 176, 140, 140, "#8a3a3a", True),
            ("candle", "candle", 900, 190, 64, 136, "#f2e6c8", False),
            ("book", "book", 1040, 212, 120, 112, "#5a7a3a", True),
            ("bottle", "bottle", 160, 200, 72, 126, "#3a8a6a", False),
            ("scissors", "scissors", 700, 492, 116, 100, "#b83a3a", False),
            ("bell", "bell", 880, 480, 100, 112, "#d8b83a", False),
            ("spoon", "spoon", 1040, 552, 140, 40, "#a0a8b0", False),
            ("glasses", "glasses", 340, 240, 140, 68, "#333333", False),
            ("lantern", "lantern", 540, 188, 88, 132, "#5a4a3a", False),
            ("star", "star", 1180, 20, 108, 108, "#ffcf3a", False),
        ],
    },
    "hog_game_2": {
        "texts": ("The Garden", "Der Garten",
                  "Beds, paths and a pond, where small things hide in the green.",
                  "Beete, Wege und ein Teich, wo sich kleine Dinge im Grün verstecken."),
        "unlock": "Gravel, Slick, Squall",
        "sky": ("#a8d8f0", "#dff2c8"),
        "clutter": ("#5f9e3f", "#7cb85a", "#3d7a2a", "#c9b27a", "#d86aa8", "#e8e0a0", "#4a8ac8"),
        "scenery": [
            ("lawn", '<rect x="0" y="380" width="1366" height="388" fill="#6fae4a"/>'
                     '<path d="M560,768 Q660,560 620,380 L760,380 Q720,560 820,768 Z" fill="#c9b27a"/>'),
            ("pond", '<ellipse cx="1120" cy="620" rx="200" ry="80" fill="#4a8ac8"/>'),
        ],
        "front": '<path d="M0,768 Q60,640 120,768 Z M40,768 Q110,600 180,768 Z" fill="#3d7a2a"/>',
        "cover": {"leaves": ("#3d7a2a", "#5f9e3f", "#4f8a34"), "grass": ("#5f9e3f", "#4f8a34"),
                  "stone": ("#8c8a80", "#a09a8a"), "bush": ("#3d7a2a", "#4f8a34")},
        "covers": {
            "apple": ("leaves", "top", 0.5), "leaf": ("grass", "bottom", 0.55), "mushroom": ("grass", "bottom", 0.6),
            "flower": ("leaves", "left", 0.5), "snail": ("stone", "right", 0.35), "ball": ("bush", "bottom", 0.45),
            "feather": ("leaves", "right", 0.4), "cup": ("grass", "bottom", 0.45), "key": ("stone", "left", 0.35),
            "star": ("leaves", "bottom", 0.4), "bottle": ("stone", "bottom", 0.35), "lantern": ("leaves", "right", 0.35),
            "bell": ("leaves", "top", 0.5),
        },
        "objects": [
            ("apple", "apple", 100, 420, 84, 92, "#c83a2a", True),
            ("leaf", "leaf", 260, 520, 100, 80, "#4a9a3a", False),
            ("mushroom", "mushroom", 420, 440, 96, 100, "#c8402a", False),
            ("flower", "flower", 880, 420, 96, 132, "#d86aa8", False),
            ("snail", "snail", 240, 660, 124, 84, "#b8804a", False),
            ("ball", "ball", 1000, 420, 92, 92, "#e8502a", True),
            ("feather", "feather", 440, 600, 92, 120, "#f0f0f0", False),
            ("cup", "cup", 860, 640, 108, 88, "#e0e0e0", False),
            ("key", "key", 1180, 440, 132, 48, "#b0b8c0", False),
            ("star", "star", 120, 60, 96, 96, "#ffffff", False),
            ("bottle", "bottle", 1240, 560, 60, 104, "#5ab0d0", False),
            ("lantern", "lantern", 1080, 120, 84, 124, "#3a3a3a", False),
            ("bell", "bell", 700, 120, 92, 100, "#d8b83a", False),
        ],
    },
}

WORDS = {  # object: (English, German)
    "hammer": ("Hammer", "Hammer"), "key": ("Key", "Schlüssel"), "cup": ("Cup", "Tasse"),
    "clock": ("Clock", "Uhr"), "candle": ("Candle", "Kerze"), "book": ("Book", "Buch"),
    "bottle": ("Bottle", "Flasche"), "scissors": ("Scissors", "Schere"), "bell": ("Bell", "Glocke"),
    "spoon": ("Spoon", "Löffel"), "glasses": ("Glasses", "Brille"), "lantern": ("Lantern", "Laterne"),
    "star": ("Star", "Stern"), "apple": ("Apple", "Apfel"), "leaf": ("Leaf", "Blatt"),
    "mushroom": ("Mushroom", "Pilz"), "flower": ("Flower", "Blume"), "snail": ("Snail", "Schnecke"),
    "ball": ("Ball", "Ball"), "feather": ("Feather", "Feder"),
}


def clutter(scene):
    """Things that are no targets, strewn over the whole scene above its scenery and behind the
    objects, in the scene's own colours, so that the targets hide among them: only shapes that no
    target of the scene has, from a generator seeded by the scene's name, so every run draws the same
    picture."""
    targets = {entry[1] for entry in scene["objects"]}
    decoys = sorted(name for name in SHAPES if name not in targets)
    colours = scene["clutter"]
    rng = random.Random(scene["texts"][0])
    parts = []
    for _ in range(70):
        shape = rng.choice(decoys)
        w = rng.randrange(36, 104, 2)
        h = rng.randrange(36, 104, 2)
        x = rng.randrange(-20, WIDTH - w + 20)
        y = rng.randrange(0, HEIGHT - h)
        angle = rng.randrange(-35, 36)
        parts.append('<g transform="translate(%d,%d) rotate(%d %d %d)" opacity="0.8">%s</g>' % (
            x, y, angle, w // 2, h // 2, SHAPES[shape](w, h, rng.choice(colours))))
    return "".join(parts)


# --- the front layer: pieces of the scene drawn over part of each object ---------------------------

def darker(colour, factor=0.7):
    return shade(colour, factor)


def lighter(colour, share=0.35):
    return shade(colour, 1 + share)


def crate(x, y, w, h, c, rng, side):
    """A wooden box with planks, nails and a dark rim."""
    parts = ['<rect x="%g" y="%g" width="%g" height="%g" rx="3" fill="%s" stroke="%s" stroke-width="3"/>'
             % (x, y, w, h, c, darker(c, 0.5))]
    step = 16
    for i, top in enumerate(range(int(y) + step, int(y + h) - 4, step)):
        parts.append('<path d="M%g,%d L%g,%d" stroke="%s" stroke-width="2"/>' % (x + 2, top, x + w - 2, top,
                                                                              darker(c, 0.6)))
    for i in range(int(w // 28)):
        gx = x + 10 + i * 28 + rng.randrange(0, 8)
        parts.append('<path d="M%g,%g q6,%g 0,%g" stroke="%s" stroke-width="1.5" fill="none" opacity="0.6"/>'
                     % (gx, y + 4, h / 4, h - 8, darker(c, 0.8)))
    parts.append('<rect x="%g" y="%g" width="%g" height="5" fill="%s"/>' % (x + 3, y + 3, w - 6, lighter(c)))
    for nx in (x + 7, x + w - 7):
        for ny in (y + 8, y + h - 8):
            parts.append('<circle cx="%g" cy="%g" r="2.5" fill="#3a3a3a"/>' % (nx, ny))
    return "".join(parts)


def wavy_outline(x, y, w, h, rng, amplitude):
    """A closed path round the rectangle whose edges wobble, as cloth or a bush edge does."""
    points = []
    n = max(3, int(w // 22))
    m = max(3, int(h // 22))
    for i in range(n + 1):
        points.append((x + w * i / n, y + rng.uniform(-amplitude, amplitude)))
    for i in range(1, m + 1):
        points.append((x + w + rng.uniform(-amplitude, amplitude), y + h * i / m))
    for i in range(n - 1, -1, -1):
        points.append((x + w * i / n, y + h + rng.uniform(-amplitude, amplitude)))
    for i in range(m - 1, 0, -1):
        points.append((x + rng.uniform(-amplitude, amplitude), y + h * i / m))
    d = "M%.1f,%.1f" % points[0]
    for (px, py), (qx, qy) in zip(points, points[1:] + points[:1]):
        d += " Q%.1f,%.1f %.1f,%.1f" % (px, py, (px + qx) / 2, (py + qy) / 2)
    return d + " Z"


def rag(x, y, w, h, c, rng, side):
    """A cloth thrown over the object's side: a wobbling edge, folds and a striped hem."""
    parts = ['<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (wavy_outline(x, y, w, h, rng, 5), c,
                                                                          darker(c, 0.55))]
    vertical = side in ("left", "right")
    for i in range(1, 4):
        if vertical:
            fy = y + h * i / 4
            parts.append('<path d="M%g,%g q%g,%g %g,%g" stroke="%s" stroke-width="3" fill="none"/>'
                         % (x + 6, fy, w / 2, rng.uniform(-12, 12), w - 12, 0, darker(c, 0.75)))
        else:
            fx = x + w * i / 4
            parts.append('<path d="M%g,%g q%g,%g %g,%g" stroke="%s" stroke-width="3" fill="none"/>'
                         % (fx, y + 6, rng.uniform(-12, 12), h / 2, 0, h - 12, darker(c, 0.75)))
    if vertical:
        hx = x + (w - 10 if side == "left" else 6)
        parts.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="4" stroke-dasharray="8 6"/>'
                     % (hx, y + 6, hx, y + h - 6, lighter(c, 0.5)))
    else:
        hy = y + (10 if side == "bottom" else h - 10)
        parts.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="4" stroke-dasharray="8 6"/>'
                     % (x + 6, hy, x + w - 6, hy, lighter(c, 0.5)))
    return "".join(parts)


def tin(x, y, w, h, c, rng, side):
    """A tin can: its body, a lighter lid, a label band and a shine."""
    lid = min(10, h * 0.12)
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="%s" stroke="%s" stroke-width="3"/>'
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" stroke="%s" stroke-width="3"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="#ffffff" opacity="0.3"/>'
            '<path d="M%g,%g L%g,%g M%g,%g L%g,%g" stroke="%s" stroke-width="2"/>'
            % (x, y + lid, w, h - lid, c, darker(c, 0.5), x + w / 2, y + lid, w / 2, lid, lighter(c, 0.4),
               darker(c, 0.5), x + 2, y + h * 0.45, w - 4, h * 0.25, lighter(c, 0.6), x + w * 0.2, y + lid * 2,
               max(3, w * 0.12), h - lid * 3, x + 4, y + h * 0.45, x + w - 4, y + h * 0.45, x + 4, y + h * 0.7,
               x + w - 4, y + h * 0.7, darker(c, 0.6)))


def post(x, y, w, h, c, rng, side):
    """An upright beam of wood with its grain and a knot."""
    parts = ['<rect x="%g" y="%g" width="%g" height="%g" fill="%s" stroke="%s" stroke-width="3"/>'
             % (x, y, w, h, c, darker(c, 0.5))]
    for i in range(1, 4):
        gx = x + w * i / 4
        parts.append('<path d="M%g,%g q%g,%g 0,%g" stroke="%s" stroke-width="2" fill="none"/>'
                     % (gx, y + 3, rng.uniform(-6, 6), h / 2, h - 6, darker(c, 0.75)))
    parts.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-width="2"/>'
                 % (x + w / 2, y + h * 0.6, w * 0.2, h * 0.05, darker(c, 0.55)))
    parts.append('<rect x="%g" y="%g" width="4" height="%g" fill="%s"/>' % (x + 3, y + 3, h - 6, lighter(c)))
    return "".join(parts)


def leaf_shape(cx, cy, length, angle, c):
    return ('<g transform="translate(%.1f,%.1f) rotate(%d)"><path d="M%g,0 Q0,%g %g,0 Q0,%g %g,0 Z" fill="%s" '
            'stroke="%s" stroke-width="2"/><path d="M%g,0 L%g,0" stroke="%s" stroke-width="2"/></g>'
            % (cx, cy, angle, -length / 2, -length * 0.32, length / 2, length * 0.32, -length / 2, c, darker(c, 0.55),
               -length / 2, length * 0.4, darker(c, 0.6)))


def leaves(x, y, w, h, c, rng, side):
    """A spray of broad overlapping leaves on a stem, in the greens of the scene."""
    parts = ['<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
        wavy_outline(x + 4, y + 4, w - 8, h - 8, rng, 6), darker(c, 0.75), darker(c, 0.5))]
    size = min(64, max(34, max(w, h) * 0.45))
    tones = (c, lighter(c, 0.2), darker(c, 0.85))
    cols = max(1, round(w / (size * 0.55)))
    rows = max(1, round(h / (size * 0.55)))
    for j in range(rows):
        for i in range(cols):
            cx = x + w * (i + 0.5) / cols + rng.uniform(-3, 3)
            cy = y + h * (j + 0.5) / rows + rng.uniform(-3, 3)
            angle = rng.randrange(-40, 40) + (90 if side in ("left", "right") else 0)
            parts.append(leaf_shape(cx, cy, size * rng.uniform(0.8, 1.0), angle, rng.choice(tones)))
    return "".join(parts)


def grass(x, y, w, h, c, rng, side):
    """A tuft of grass: a dense foot and broad blades that reach up past it."""
    foot = y + h * 0.4
    parts = ['<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
        wavy_outline(x, foot, w, y + h - foot, rng, 5), darker(c, 0.8), darker(c, 0.55))]
    blades = max(4, int(w / 11))
    for i in range(blades):
        bx = x + w * (i + 0.5) / blades
        tip = y + rng.uniform(0, h * 0.25)
        lean = rng.uniform(-12, 12)
        parts.append('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s" stroke="%s" '
                     'stroke-width="1.5"/>'
                     % (bx - 8, y + h, bx - 4 + lean / 2, (tip + y + h) / 2, bx + lean, tip, bx + 4 + lean / 2,
                        (tip + y + h) / 2, bx + 8, y + h, rng.choice((c, lighter(c, 0.2), darker(c, 0.85))),
                        darker(c, 0.55)))
    return "".join(parts)


def stone(x, y, w, h, c, rng, side):
    """A rounded stone with a lit top, a shadowed foot, a crack and a patch of moss."""
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>'
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>'
            '<path d="M%g,%g l%g,%g l%g,%g" stroke="%s" stroke-width="2" fill="none"/>'
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#5f9e3f" opacity="0.9"/>'
            % (wavy_outline(x + 4, y + 4, w - 8, h - 8, rng, 3), c, darker(c, 0.5), x + w * 0.42, y + h * 0.32,
               w * 0.26, h * 0.14, lighter(c, 0.35), x + w * 0.6, y + h * 0.3, -w * 0.1, h * 0.25, w * 0.12,
               h * 0.2, darker(c, 0.55), x + w * 0.3, y + h * 0.82, w * 0.2, h * 0.08))


def bush(x, y, w, h, c, rng, side):
    """A low bush: overlapping round clumps, each lit on top, with berries."""
    parts = ['<path d="%s" fill="%s"/>' % (wavy_outline(x + 4, y + h * 0.3, w - 8, h * 0.7 - 4, rng, 5), darker(c, 0.7))]
    clumps = max(3, int(w / 30))
    for i in range(clumps):
        cx = x + w * (i + 0.5) / clumps
        cy = y + h * rng.uniform(0.35, 0.6)
        r = h * rng.uniform(0.3, 0.42)
        parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="2"/>'
                     '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>'
                     % (cx, cy, r, c, darker(c, 0.6), cx - r * 0.3, cy - r * 0.35, r * 0.35, lighter(c, 0.25)))
    for _ in range(clumps):
        parts.append('<circle cx="%.1f" cy="%.1f" r="3.5" fill="#c83a4a"/>' % (rng.uniform(x + 8, x + w - 8),
                                                                             rng.uniform(y + h * 0.45, y + h - 8)))
    return "".join(parts)


PIECES = {f.__name__: f for f in (crate, rag, tin, post, leaves, grass, stone, bush)}


def cover_box(x, y, w, h, side, share, pad=12):
    """The box a piece covers: the given share of the object's box from one side, a little past it."""
    if side == "bottom":
        return x - pad, y + h * (1 - share), w + 2 * pad, h * share + pad
    if side == "top":
        return x - pad, y - pad, w + 2 * pad, h * share + pad
    if side == "left":
        return x - pad, y - pad, w * share + pad, h + 2 * pad
    return x + w * (1 - share), y - pad, w * share + pad, h + 2 * pad


def front(scene):
    """The front layer: the scene's own front pieces and, over every object, a piece of the scene that
    hides one side of it, so each object is partly covered and partly in view."""
    rng = random.Random(scene["texts"][1])
    parts = [scene["front"]]
    for name, _shape, x, y, w, h, _colour, _rect in scene["objects"]:
        kind, side, share = scene["covers"][name]
        box = cover_box(x, y, w, h, side, share)
        parts.append(PIECES[kind](*box, rng.choice(scene["cover"][kind]), rng, side))
    return "".join(parts)


def background(scene):
    top, bottom = scene["sky"]
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (top, bottom))
    return defs, '<rect width="%d" height="%d" fill="url(#sky)"/>' % (WIDTH, HEIGHT)


def object_body(entry):
    _name, shape, _x, _y, w, h, colour, _rect = entry
    return SHAPES[shape](w, h, colour)


def whole_scene(scene):
    defs, body = background(scene)
    for _name, part in scene["scenery"]:
        body += part
    for entry in scene["objects"]:
        body += '<g transform="translate(%d,%d)">%s</g>' % (entry[2], entry[3], object_body(entry))
    return defs, body + front(scene)


def pictures(game, scene):
    """{relative path: (width, height, svg)} of the scene's pictures in design units."""
    out = {}
    defs, body = background(scene)
    out["hog/%s/background.png" % game] = (WIDTH, HEIGHT, document(WIDTH, HEIGHT, body, defs))
    for name, part in scene["scenery"]:
        out["hog/%s/%s.png" % (game, name)] = (WIDTH, HEIGHT, document(WIDTH, HEIGHT, part))
    out["hog/%s/front.png" % game] = (WIDTH, HEIGHT, document(WIDTH, HEIGHT, front(scene)))
    for entry in scene["objects"]:
        name, w, h = entry[0], entry[4], entry[5]
        if w % 2 or h % 2:
            fail("%s/%s: sizes must be even" % (game, name))
        shape = object_body(entry)
        out["hog/%s/%s.png" % (game, name)] = (w, h, document(w, h, shape))
        out["hog/%s/contours/%s.png" % (game, name)] = (w, h, document(w, h, '<g filter="url(#alpha)">%s</g>' % shape,
                                                                      SILHOUETTE))
    defs, body = whole_scene(scene)
    small = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s'
             '</svg>' % (INFO[0], INFO[1], WIDTH, HEIGHT, defs, body))
    out["hog/%s/info.png" % game] = (INFO[0], INFO[1], small)
    return out


def visual_file(game, scene):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Layers>",
             '\t<Layer class="image_layer" name="background" path="./background" transparent="1"/>']
    for name, _part in scene["scenery"]:
        lines.append('\t<Layer class="image_layer" name="%s" path="./%s" transparent="1"/>' % (name, name))
    for name, _shape, x, y, _w, _h, _colour, by_rect in scene["objects"]:
        extra = ' by_rect="1"' if by_rect else ""
        lines.append('\t<Layer class="image_layer" name="%s" path="./%s" x="%d" y="%d"%s/>' % (name, name, x, y, extra))
    lines.append('\t<Layer class="image_layer" name="front" path="./front" transparent="1"/>')
    lines.append("</Layers>")
    return "\n".join(lines) + "\n"


def logic_file(game, scene):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Objects>", '\t<Object class="hog_object" name="background"/>']
    for i, entry in enumerate(scene["objects"]):
        name = entry[0]
        lines += ['\t<Object class="hog_item" name="%s">' % name, "\t\t<Clicker/>",
                  "\t\t<World>HOG_%s</World>" % name.upper(),
                  '\t\t<Contours file="hog/%s/contours/%s.png"/>' % (game, name),
                  "\t\t<Reaction>%s</Reaction>" % REACTIONS[i % len(REACTIONS)], "\t</Object>"]
    lines.append("</Objects>")
    return "\n".join(lines) + "\n"


def description(game, scene):
    number = game.rsplit("_", 1)[1]
    count = len(scene["objects"])
    params = ('{"game": "%s", "unlockMsg": "HOG_UNLOCK_MSG", "promoMsg": "HOG_PROMO_MSG", '
              '"sellMode": ["PAID", "FREE"]}' % game)
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<Game id="%s">' % game,
        "\t<Info>", "\t\t<Name>HOG_GAME_%s_NAME</Name>" % number, "\t\t<Desc>HOG_GAME_%s_DESC</Desc>" % number, "\t</Info>",
        '\t<Data visual="hog/%s/visual.xml" logic="hog/%s/logic.xml"/>' % (game, game),
        "\t<Unlocked>0</Unlocked>",
        "\t<UnlockedElements>%s</UnlockedElements>" % scene["unlock"],
        "\t<Properties>",
        '\t\t<Property key="unlock_params">%s</Property>' % params.replace('"', "&quot;"),
        '\t\t<Property key="info_bkg">hog/%s/info.png</Property>' % game,
        "\t</Properties>",
        "\t<MBoxNotice>", "\t\t<File>message_box/message_box_%s.xml</File>" % game,
        "\t\t<Msg>HOG_GAME_%s_NOTICE</Msg>" % number, "\t</MBoxNotice>",
        "\t<MBoxComplete>", "\t\t<Msg>HOG_GAME_%s_COMPLETE</Msg>" % number, "\t\t<Reward>1</Reward>", "\t</MBoxComplete>",
        '\t<Scenario id="words" objects="5" of="9" mode="1" repeat="2" next="silhouettes"/>',
        '\t<Scenario id="silhouettes" objects="4" of="10" mode="2" next="reactions"/>',
        '\t<Scenario id="reactions" objects="3" of="%d" mode="4"/>' % count,
        "</Game>", ""])


# Where a 640 x 360 box stands in each shape's design area.
BOX_PLACES = {"1366x768": (363, 204), "1024x768": (192, 204), "768x1024": (64, 332)}


def play_box(game, place):
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The play box of a hidden-object game that has just opened: the scene's picture beside the",
        "     message, one centred button that starts the game, the corner closes the box. The code that",
        "     shows it sets the message and the button's text. -->",
        '<Dialog name="HOGPlay" x="%d" y="%d" width="640" height="360" animate="EfxAlpha">' % place,
        '  <Image name="panel" image="panel.png" x="0" y="0" width="640" height="360"/>',
        '  <Image name="level_picture" image="../hog/%s/info.png" x="32" y="56" width="272" height="154"/>' % game,
        '  <Widget name="message_field" x="320" y="48" width="288" height="180">',
        '    <Text name="message" font="medium" color="FFF6F1E7" align="C" x="0" y="0" width="288" height="52"/>',
        "  </Widget>",
        '  <Button name="middle" image="../menu/button.png" pressed="../menu/button_pressed.png" x="180" y="250" '
        'width="280" height="80">',
        '    <Text name="middle_text" text="MESSAGEBOX_PLAY" font="button" color="FFF6F1E7" align="C" x="0" y="0" '
        'width="280" height="75"/>',
        "  </Button>",
        '  <Button name="close" image="close.png" pressed="close_pressed.png" x="580" y="12" width="48" height="48"/>',
        "</Dialog>", ""])


def texts(language):
    index = 0 if language == "en" else 1
    notice = ("A new hidden-object scene is open: %s!", "Eine neue Suchszene ist offen: %s!")[index]
    complete = ("You found everything in %s.", "Du hast alles gefunden: %s.")[index]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Localization>"]
    for game, scene in SCENES.items():
        number = game.rsplit("_", 1)[1]
        name = scene["texts"][index]
        lines.append('    <String name="HOG_GAME_%s_NAME">%s</String>' % (number, name))
        lines.append('    <String name="HOG_GAME_%s_DESC">%s</String>' % (number, scene["texts"][2 + index]))
        lines.append('    <String name="HOG_GAME_%s_NOTICE">%s</String>' % (number, notice % name))
        lines.append('    <String name="HOG_GAME_%s_COMPLETE">%s</String>' % (number, complete % name))
    lines.append('    <String name="HOG_UNLOCK_MSG">%s</String>' % ("This scene opens with these elements.",
                                                                   "Die Szene öffnet sich mit diesen Elementen.")[index])
    lines.append('    <String name="HOG_PROMO_MSG">%s</String>' % ("A hidden-object scene is waiting for you.",
                                                                  "Eine Suchszene wartet auf dich.")[index])
    lines.append('    <String name="MESSAGEBOX_PLAY">%s</String>' % ("Play", "Spielen")[index])
    for word, pair in sorted(WORDS.items()):
        lines.append('    <String name="HOG_%s">%s</String>' % (word.upper(), pair[index]))
    for key, pair in PLAY_TEXTS:
        lines.append('    <String name="%s">%s</String>' % (key, pair[index]))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


# The texts of the mode's screens, boxes and tutorials, in English and German.
PLAY_TEXTS = [
    ("HOG_WIN_MSG", ("Well done! You found everything.", "Gut gemacht! Du hast alles gefunden.")),
    ("HOG_NO_TIPS", ("You have no hints left. Get more in the shop?",
                     "Du hast keine Tipps mehr. Im Laden welche holen?")),
    ("HOG_TUT_01", ("Click a scene to play it.", "Klicke auf eine Szene, um sie zu spielen.")),
    ("HOG_TUT_02", ("Back to the main game for more scenes.", "Zurück zum Hauptspiel: mehr Szenen.")),
    ("HOG_MENU_TITLE", ("Hidden-object scenes", "Wimmelbilder")),
    ("HOG_HINT", ("Hint", "Tipp")),
    ("HOG_NEED_TO_CREATE", ("Still to make:", "Noch zu erschaffen:")),
    ("HOG_PLAY_MENU_TILE", ("Hidden objects", "Wimmelbilder")),
    ("HOG_TO_MAIN_GAME", ("Main game", "Hauptspiel")),
]


def main():
    if shutil.which("rsvg-convert") is None:
        fail("rsvg-convert not found (Debian package librsvg2-bin)")
    files_set = image_sets.set_name(image_sets.MAIN_SHAPE, 0.5)
    for scene in SCENES.values():
        scene["scenery"] = scene["scenery"] + [("clutter", clutter(scene))]
    with tempfile.TemporaryDirectory() as scratch:
        for game, scene in SCENES.items():
            write(os.path.join(ROOT, "hog", game, "game.xml"), description(game, scene))
            write(os.path.join(ROOT, "resolution", files_set, "hog", game, "visual.xml"), visual_file(game, scene))
            write(os.path.join(ROOT, "resolution", files_set, "hog", game, "logic.xml"), logic_file(game, scene))
            for folder, shape, density, _chain in image_sets.image_sets():
                if shape != image_sets.MAIN_SHAPE:
                    continue
                for name, (w, h, svg) in pictures(game, scene).items():
                    render(svg, (round(w * density), round(h * density)),
                           os.path.join(ROOT, "resolution", folder, name), scratch)
    for game in SCENES:
        for shape, place in BOX_PLACES.items():
            write(os.path.join(ROOT, "aspect", shape, "message_box", "message_box_%s.xml" % game), play_box(game, place))
    write(os.path.join(ROOT, "hog", "hog.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<Games>\n' +
          "".join("\t<Game>data/hog/%s/game.xml</Game>\n" % game for game in SCENES) + "</Games>\n")
    for language in ("en", "de"):
        write(os.path.join(ROOT, "localization", language, "hog.xml"), texts(language))


if __name__ == "__main__":
    main()
