#!/usr/bin/env python3
"""Draws the sample planet and writes its description and its screen.

Run from anywhere:  python3 tools/make_planet.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after changing the
planet here. Every picture is an SVG drawn here in design units and rendered at the density of each
of the main shape's image sets (half, one and two pixels per unit); the other sets reach them
through their fallback chains.

  resolution/683x384/planet/planet.xml       one layer per picture: the globe (no name), then one per
                                             element, named as the main game names it, spread over
                                             the globe; once, in the last set of every chain
  resolution/683x384/planet/planet_meta.xml  the scale of the planet's layers
  resolution/<set>/planet/images/<name>.png  the globe, one landmark per element (a volcano for Fire,
                                             a sea for Water, mountains for Earth ...), three clouds,
                                             the two parallax backdrops, the fog, the turn buttons
                                             and the planet tool button of the groups screens
  aspect/<shape>/planet.xml                  the screen "Planet" of every window shape
  aspect/<shape>/planet/cloud_ani.xml        the clouds' slow breathing
"""

import math
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

import image_sets
from svg_pictures import document, render, shade, write

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
GLOBE = 640          # the globe's box, design units
RADIUS = 300         # the globe's radius inside it
MARK = 64            # a landmark's box
SPREAD = 236         # landmarks keep this close to the centre
BACKDROP = 1600      # a backdrop covers the screen of every shape at any turn
CLOUD = (280, 120)
TOOL = 64

NIGHT = "#0B1120"
TEAL = "#3FB8AF"
TEAL_LIGHT = "#5CCFC4"
TEAL_DARK = "#2A8F88"
TEAL_DEEP = "#1C6B65"
AMBER = "#F2B84B"
CREAM = "#F6F1E7"
OUTLINE = "#10192B"

# The planet's elements: the main game's start elements and results of every depth, so that the
# planet shows progress from the first reactions on and missions find targets two and three
# reactions away.
ELEMENTS = [
    "Fire", "Water", "Earth", "Air",
    "Hiss", "Drizzle", "Haze", "Gust", "Gravel", "Slick", "Emberock", "Dustwhirl", "Lagoon",
    "Ashpile", "Boulderkin", "Cloudfleece", "Fogbank", "Glassknot", "Kilnhouse", "Mossrug", "Orelump",
    "Shardling", "Squall", "Sprout", "Void",
    "Brine", "Cliffside", "Frostbloom", "Kelpveil", "Potshard", "Skyglint", "Sunmote", "Thornlet",
    "Coralspire", "Grovehush", "Moonpale", "Life",
    "Dawnglow", "Seedpod", "Hammerlet",
    "Human", "Glowmoth",
]


def fail(message):
    sys.stderr.write("make_planet: %s\n" % message)
    sys.exit(1)


def element_groups():
    """Element name to its group, from the main game's element table."""
    episode = ET.parse(os.path.join(ROOT, "packages", "main_game_1.xml")).getroot()
    table = ET.parse(os.path.join(ROOT, "packages", episode.findtext("Elements"))).getroot()
    return {element.text.strip(): element.get("group", "") for element in table.findall("Element")}


# --- the globe ------------------------------------------------------------------------------------

def globe():
    c = GLOBE / 2
    defs = ('<radialGradient id="sea" cx="0.42" cy="0.38" r="0.62">'
            '<stop offset="0" stop-color="#3C9DB8"/><stop offset="0.7" stop-color="#1F5E7C"/>'
            '<stop offset="1" stop-color="#143A55"/></radialGradient>'
            '<radialGradient id="night" cx="0.3" cy="0.28" r="0.85">'
            '<stop offset="0.55" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#050A16" stop-opacity="0.6"/></radialGradient>'
            '<radialGradient id="shine" cx="0.32" cy="0.26" r="0.3">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.28"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="air" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.9" stop-color="%s" stop-opacity="0"/>'
            '<stop offset="0.955" stop-color="%s" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
            '<clipPath id="disc"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (
                TEAL_LIGHT, TEAL_LIGHT, TEAL_LIGHT, c, c, RADIUS))
    # Each land: its outline, its colour, and where its hills, woods and sands lie.
    lands = [
        ("M 200 170 C 230 138 262 150 286 132 C 318 120 352 150 350 180 C 368 214 330 236 300 252 "
         "C 282 270 276 296 252 306 C 222 330 176 318 162 282 C 146 248 174 232 168 206 C 172 188 186 182 200 170 Z",
         "#5E8F4E", [(230, 190), (280, 170), (300, 220)], [(200, 250), (240, 280), (215, 215)], []),
        ("M 380 300 C 404 284 424 296 446 286 C 480 290 496 318 500 350 C 516 376 498 404 488 426 "
         "C 476 462 446 476 420 480 C 392 486 370 470 362 446 C 352 424 364 408 356 386 C 350 356 352 320 380 300 Z",
         "#8C7A4A", [(430, 330), (460, 360)], [(400, 440)], [(420, 390), (450, 420), (395, 360)]),
        ("M 190 400 C 212 384 236 396 258 388 C 282 398 290 428 280 450 C 286 472 262 496 236 494 "
         "C 208 498 182 482 180 456 C 170 436 178 414 190 400 Z",
         "#6E9A55", [(240, 420)], [(210, 450), (250, 470), (205, 420)], []),
        ("M 400 130 C 420 116 446 126 462 138 C 476 154 470 180 452 192 C 432 204 408 196 398 178 "
         "C 388 160 388 140 400 130 Z",
         "#A08A5A", [(430, 150)], [], [(420, 175), (445, 170)]),
    ]
    body = ['<circle cx="%g" cy="%g" r="%g" fill="url(#air)"/>' % (c, c, RADIUS + 18),
            '<circle cx="%g" cy="%g" r="%g" fill="url(#sea)"/>' % (c, c, RADIUS),
            '<g clip-path="url(#disc)">']
    # Ripples on the sea.
    state = 777
    for _ in range(70):
        state = (state * 1103515245 + 12345) % 2147483648
        x = 40 + state % 560
        state = (state * 1103515245 + 12345) % 2147483648
        y = 40 + state % 560
        body.append('<path d="M %d %d q 5 -4 10 0 t 10 0" fill="none" stroke="%s" stroke-opacity="0.16" '
                    'stroke-width="2" stroke-linecap="round"/>' % (x, y, CREAM))
    for outline, colour, hills, woods, sands in lands:
        # Shallow water round the coast, the land lit from the top left, then its features.
        body.append('<path d="%s" fill="none" stroke="#5FB8C8" stroke-opacity="0.45" stroke-width="18" '
                    'stroke-linejoin="round"/>' % outline)
        body.append('<path d="%s" fill="%s" stroke="#D9C58E" stroke-width="5" stroke-linejoin="round"/>' % (
            outline, lit(colour)))
        body.append('<path d="%s" fill="none" stroke="#2F4A2A" stroke-width="1.5" stroke-opacity="0.7"/>' % outline)
        # Hills and woods are drawn soft, in the land's own shades and without outlines, so they
        # never pass for the elements' landmarks.
        for x, y in hills:
            body.append('<path d="M %d %d q 16 -32 32 0 q 12 -22 24 0 Z" fill="%s" fill-opacity="0.8"/>'
                        '<path d="M %d %d q 6 -14 14 -14" fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.5" '
                        'stroke-linecap="round"/>' % (x - 28, y + 12, shade(colour, 0.72), x - 22, y + 4,
                                                      shade(colour, 1.4)))
        for x, y in woods:
            for dx, dy in ((-8, 0), (0, -6), (8, 0), (0, 5)):
                body.append('<circle cx="%d" cy="%d" r="6" fill="%s" fill-opacity="0.85"/>'
                            '<circle cx="%d" cy="%d" r="2.5" fill="%s" fill-opacity="0.6"/>' % (
                                x + dx, y + dy, shade(colour, 0.68), x + dx - 2, y + dy - 2, shade(colour, 1.25)))
        for x, y in sands:
            body.append('<path d="M %d %d q 8 -6 16 0 M %d %d q 6 -4 12 0" fill="none" stroke="#D9C58E" '
                        'stroke-width="2.5" stroke-linecap="round"/>' % (x - 8, y, x - 4, y + 7))
    # Ice at the poles.
    body.append('<path d="M 150 44 C 180 60 200 52 224 66 C 250 58 280 72 310 62 C 340 76 370 60 400 70 '
                'C 430 58 460 64 500 44 L 500 0 L 150 0 Z" fill="%s" stroke="#B8D8E4" stroke-width="3"/>' % CREAM)
    body.append('<path d="M 170 606 C 200 590 226 598 250 586 C 280 596 310 580 340 590 C 370 578 400 592 430 584 '
                'C 450 592 466 594 480 604 L 480 640 L 170 640 Z" fill="%s" stroke="#B8D8E4" stroke-width="3"/>' % CREAM)
    for y in range(120, 560, 60):
        body.append('<path d="M 0 %d Q 320 %d 640 %d" fill="none" stroke="%s" stroke-opacity="0.06" '
                    'stroke-width="2"/>' % (y, y - 30 + (y - 320) * 0.1, y, CREAM))
    body.append('<circle cx="%g" cy="%g" r="%g" fill="url(#shine)"/>' % (c, c, RADIUS))
    body.append('<circle cx="%g" cy="%g" r="%g" fill="url(#night)"/></g>' % (c, c, RADIUS))
    body.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-opacity="0.6" stroke-width="3"/>' % (
        c, c, RADIUS, TEAL_LIGHT))
    return document(GLOBE, GLOBE, "".join(body), defs + "".join(GRADIENTS.values()))


# --- the landmarks, each in a MARK x MARK box -------------------------------------------------------

# Gradients a landmark's shapes are filled with; landmark() writes them into its picture.
GRADIENTS = {}


def lit(colour):
    """A fill lit from the top left: the colour lighter there, darker at the bottom right."""
    key = "lit%s" % colour[1:]
    GRADIENTS[key] = ('<linearGradient id="%s" x1="0.2" y1="0" x2="0.8" y2="1"><stop offset="0" stop-color="%s"/>'
                      '<stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
                      % (key, shade(colour, 1.35), colour, shade(colour, 0.7)))
    return "url(#%s)" % key


def glow(colour):
    """A round fill that shines from its middle."""
    key = "glow%s" % colour[1:]
    GRADIENTS[key] = ('<radialGradient id="%s" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="%s"/>'
                      '<stop offset="0.6" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
                      % (key, shade(colour, 1.6), colour, shade(colour, 0.65)))
    return "url(#%s)" % key


def outlined(shape, fill, width=3):
    return shape.replace("/>", ' fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>' % (
        fill, OUTLINE, width), 1)


def lines(d, colour, width=2, opacity=1.0):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round" '
            'stroke-opacity="%g"/>' % (d, colour, width, opacity))


def volcano(colour):
    rock = "#7A5A44"
    return (outlined('<path d="M 6 56 L 24 20 L 40 20 L 58 56 Z"/>', lit(rock)) +
            '<path d="M 32 20 L 40 20 L 58 56 L 40 56 Z" fill="%s" fill-opacity="0.35"/>' % OUTLINE +
            outlined('<path d="M 24 20 L 40 20 L 37 24 L 34 22 L 31 25 L 27 22 Z"/>', "#E8622C", 2) +
            lines("M 28 23 Q 24 34 26 42 Q 27 48 22 54 M 36 23 Q 40 32 38 40", "#F2A03C", 3) +
            lines("M 14 48 l 5 -2 M 44 46 l 5 3 M 20 38 l 4 -1", shade(rock, 0.6), 2) +
            '<circle cx="30" cy="12" r="6" fill="#8A8A92" fill-opacity="0.85"/>'
            '<circle cx="37" cy="7" r="4" fill="#A8A8B0" fill-opacity="0.7"/>'
            '<circle cx="26" cy="15" r="2.5" fill="%s"/><circle cx="39" cy="15" r="2" fill="%s"/>' % (AMBER, "#E8622C"))


def sea(colour):
    return (outlined('<ellipse cx="32" cy="36" rx="28" ry="20"/>', "#D9C58E", 2) +
            '<ellipse cx="32" cy="37" rx="23" ry="15" fill="%s"/>' % glow("#2E86B0") +
            "".join(lines("M %d %d q 4 -4 8 0 t 8 0" % (x, y), CREAM, 2.5) for x, y in ((15, 33), (30, 43), (27, 27))) +
            '<ellipse cx="44" cy="32" rx="5" ry="3" fill="#6E9A55" stroke="%s" stroke-width="1.5"/>' % OUTLINE)


def mountains(colour):
    rock = "#8C7358"
    return (outlined('<path d="M 2 56 L 20 18 L 32 38 L 44 24 L 62 56 Z"/>', lit(rock)) +
            '<path d="M 20 18 L 26 56 L 2 56 Z M 44 24 L 46 56 L 34 56 L 38 40 Z" fill="#FFFFFF" fill-opacity="0.15"/>'
            '<path d="M 20 18 L 32 38 L 26 56 Z M 44 24 L 62 56 L 46 56 Z" fill="%s" fill-opacity="0.3"/>' % OUTLINE +
            outlined('<path d="M 20 18 L 14 30 L 18 28 L 21 32 L 24 27 L 26 29 Z"/>', CREAM, 1.5) +
            outlined('<path d="M 44 24 L 39 33 L 42 32 L 45 35 L 47 31 L 49 33 Z"/>', CREAM, 1.5) +
            lines("M 8 50 l 6 -3 M 50 48 l 5 2", shade(rock, 0.6), 2))


def swirl(colour):
    path = "M 12 30 C 12 14 40 12 44 26 C 48 38 30 42 28 32 C 26 24 38 24 38 30"
    return (lines(path, OUTLINE, 8) + lines(path, CREAM, 4) + lines(path, TEAL_LIGHT, 1.5, 0.8) +
            lines("M 10 46 L 50 46 M 18 54 L 44 54", OUTLINE, 7) + lines("M 10 46 L 50 46 M 18 54 L 44 54", CREAM, 4) +
            lines("M 52 20 q 4 2 6 6 M 50 12 q 3 1 5 4", CREAM, 2, 0.7))


def cloud(colour):
    puff = ('<path d="M 12 40 C 4 40 4 28 14 28 C 14 16 32 14 36 24 C 42 16 56 22 52 32 '
            'C 60 34 58 44 50 44 L 14 44 C 12 44 12 40 12 40 Z"/>')
    return (outlined(puff, lit(colour)) +
            '<path d="M 14 30 C 16 22 30 20 33 27" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.7" '
            'stroke-linecap="round"/>'
            '<path d="M 14 43 L 50 43" stroke="%s" stroke-width="3" stroke-opacity="0.25"/>' % OUTLINE +
            "".join('<path d="M %d 50 q -3 5 0 8 q 3 -3 0 -8 Z" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
                x, TEAL_LIGHT, OUTLINE) for x in (22, 32, 42)))


def rocks(colour):
    return (outlined('<path d="M 6 54 L 12 34 L 26 27 L 36 38 L 32 54 Z"/>', lit(colour)) +
            '<path d="M 26 27 L 36 38 L 32 54 L 22 54 L 24 36 Z" fill="%s" fill-opacity="0.3"/>' % OUTLINE +
            outlined('<path d="M 30 54 L 36 36 L 48 29 L 59 42 L 57 54 Z"/>', lit(shade(colour, 1.2))) +
            '<path d="M 48 29 L 59 42 L 57 54 L 48 54 L 50 40 Z" fill="%s" fill-opacity="0.3"/>' % OUTLINE +
            lines("M 15 38 l 6 4 l -2 6 M 40 40 l 4 3", OUTLINE, 1.5, 0.6) +
            lines("M 13 35 L 25 29 M 37 37 L 47 31", "#FFFFFF", 2, 0.5) +
            outlined('<ellipse cx="20" cy="56" rx="4" ry="2.5"/>', shade(colour, 0.8), 1.5))


def waves(colour):
    out = []
    for y in (22, 36, 50):
        d = "M 6 %d q 9 -10 18 0 t 18 0 t 18 0" % y
        out.append(lines(d, OUTLINE, 8) + lines(d, colour, 5) + lines("M 8 %d q 7 -7 14 -2" % (y - 2), CREAM, 2, 0.8))
    return "".join(out)


def tree(colour):
    return (outlined('<path d="M 28 56 L 29 34 L 35 34 L 36 56 Z"/>', lit("#7A5A44")) +
            lines("M 31 52 L 31 40 M 33 48 L 33 38", "#4A3222", 1.5) +
            outlined('<circle cx="22" cy="30" r="12"/>', lit(shade(colour, 0.85))) +
            outlined('<circle cx="42" cy="30" r="12"/>', lit(shade(colour, 0.85))) +
            outlined('<circle cx="32" cy="22" r="15"/>', lit(colour)) +
            '<circle cx="27" cy="16" r="5" fill="#FFFFFF" fill-opacity="0.3"/>' +
            "".join('<circle cx="%d" cy="%d" r="2.5" fill="%s" stroke="%s" stroke-width="1"/>' % (
                x, y, "#E8622C", OUTLINE) for x, y in ((24, 30), (38, 22), (44, 33))))


def pine(colour):
    return (outlined('<rect x="29" y="46" width="6" height="11"/>', lit("#7A5A44")) +
            outlined('<path d="M 32 4 L 44 22 L 38 22 L 50 36 L 42 36 L 54 50 L 10 50 L 22 36 L 14 36 L 26 22 '
                     'L 20 22 Z"/>', lit(colour)) +
            lines("M 32 8 L 22 20 M 30 24 L 18 36 M 28 38 L 14 48", "#FFFFFF", 2, 0.3))


def crystals(colour):
    return (outlined('<path d="M 10 56 L 12 36 L 18 28 L 24 36 L 24 56 Z"/>', lit(shade(colour, 0.9))) +
            outlined('<path d="M 22 56 L 24 22 L 32 8 L 40 22 L 42 56 Z"/>', lit(shade("#8FB8D0", 1.15))) +
            outlined('<path d="M 40 56 L 42 32 L 48 24 L 54 32 L 54 56 Z"/>', lit(colour)) +
            '<path d="M 32 8 L 40 22 L 42 56 L 33 56 Z M 18 28 L 24 36 L 24 56 L 19 56 Z" fill="%s" '
            'fill-opacity="0.3"/>' % OUTLINE +
            lines("M 27 22 L 28 48 M 14 38 L 14 52 M 45 32 L 45 50", "#FFFFFF", 2, 0.55))


def reef(colour):
    return (outlined('<path d="M 4 56 Q 32 46 60 56 Z"/>', lit("#D9C58E"), 2) +
            lines("M 22 52 L 22 34 M 22 42 L 14 32 M 22 38 L 30 26 M 14 32 L 12 24 M 30 26 L 34 20", OUTLINE, 7) +
            lines("M 22 52 L 22 34 M 22 42 L 14 32 M 22 38 L 30 26 M 14 32 L 12 24 M 30 26 L 34 20", "#E87A6A", 4) +
            outlined('<path d="M 36 50 Q 44 30 52 50 Z"/>', lit(colour), 2) +
            lines("M 40 48 L 44 36 L 48 48", CREAM, 1.5, 0.7) +
            "".join('<circle cx="%d" cy="%d" r="2.5" fill="none" stroke="%s" stroke-width="1.5"/>' % (x, y, CREAM)
                    for x, y in ((44, 22), (48, 14), (40, 12))))


def moon(colour):
    return (outlined('<path d="M 40 8 A 24 24 0 1 0 56 44 A 19 19 0 1 1 40 8 Z"/>', glow(colour)) +
            '<circle cx="22" cy="36" r="3" fill="%s" fill-opacity="0.25"/><circle cx="28" cy="48" r="2" fill="%s" '
            'fill-opacity="0.25"/>' % (OUTLINE, OUTLINE) +
            "".join('<path d="M %d %d l 0 6 M %d %d l 6 0" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (
                x, y - 3, x - 3, y, CREAM) for x, y in ((48, 16), (54, 28))))


def star(colour):
    points = []
    for i in range(10):
        radius = 26 if i % 2 == 0 else 11
        angle = math.pi * i / 5 - math.pi / 2
        points.append("%.2f,%.2f" % (32 + radius * math.cos(angle), 32 + radius * math.sin(angle)))
    key = "halo"
    GRADIENTS[key] = ('<radialGradient id="halo"><stop offset="0.3" stop-color="%s" stop-opacity="0.5"/>'
                      '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (colour, colour))
    return ('<circle cx="32" cy="32" r="30" fill="url(#halo)"/>' +
            outlined('<polygon points="%s"/>' % " ".join(points), glow(colour)) +
            lines("M 32 12 L 32 24 M 22 28 L 28 30", "#FFFFFF", 2, 0.6))


def forge(colour):
    iron = "#5A6270"
    return ('<path d="M 32 22 C 22 14 28 6 32 2 C 34 8 42 10 38 20 Z" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M 32 20 C 28 16 30 11 32 8 C 34 12 36 14 34 19 Z" fill="%s"/>' % (glow(colour), OUTLINE, AMBER) +
            outlined('<path d="M 8 28 L 56 28 L 48 38 L 40 38 L 44 54 L 20 54 L 24 38 L 16 38 Z"/>', lit(iron)) +
            '<path d="M 10 29 L 54 29" stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.45"/>'
            '<path d="M 40 38 L 44 54 L 34 54 Z" fill="%s" fill-opacity="0.3"/>' % OUTLINE +
            "".join('<circle cx="%d" cy="%d" r="1.6" fill="%s"/>' % (x, y, AMBER) for x, y in ((18, 20), (46, 16), (50, 24))))


def house(colour):
    return (outlined('<rect x="44" y="8" width="7" height="16"/>', lit("#8E8A86"), 2) +
            '<circle cx="50" cy="5" r="3" fill="#A8A8B0" fill-opacity="0.7"/>' +
            outlined('<rect x="13" y="30" width="38" height="26"/>', lit("#C9B48A")) +
            lines("M 13 38 L 51 38 M 13 46 L 51 46 M 24 30 L 24 38 M 40 38 L 40 46 M 22 46 L 22 56", "#8C7A4A", 1.2) +
            outlined('<path d="M 7 32 L 32 9 L 57 32 Z"/>', lit(colour)) +
            lines("M 15 26 L 49 26 M 22 20 L 42 20 M 27 15 L 37 15", shade(colour, 0.65), 1.5) +
            outlined('<rect x="27" y="40" width="10" height="16" rx="2"/>', "#5A3A1A", 2) +
            outlined('<rect x="41" y="40" width="7" height="7"/>', AMBER, 1.5) +
            '<circle cx="35" cy="48" r="1.2" fill="%s"/>' % AMBER)


def hut(colour):
    return (outlined('<path d="M 10 56 L 10 34 L 54 34 L 54 56 Z"/>', lit("#A08A5A")) +
            lines("M 18 34 L 18 56 M 26 34 L 26 56 M 38 34 L 38 56 M 46 34 L 46 56", "#6B5530", 1.5) +
            outlined('<path d="M 4 36 Q 32 2 60 36 Z"/>', lit(colour)) +
            lines("M 12 30 Q 32 10 52 30 M 20 22 Q 32 12 44 22", shade(colour, 0.65), 1.5) +
            outlined('<path d="M 27 56 L 27 44 Q 32 38 37 44 L 37 56 Z"/>', "#3A2A1A", 2))


def jar(colour):
    return (outlined('<path d="M 22 8 L 42 8 L 40 16 C 54 22 54 50 42 56 L 22 56 C 10 50 10 22 24 16 Z"/>', lit(colour)) +
            outlined('<rect x="20" y="6" width="24" height="5" rx="2"/>', shade(colour, 0.8), 2) +
            '<path d="M 16 30 L 48 30 M 15 40 L 49 40" stroke="%s" stroke-width="3"/>' % CREAM +
            "".join('<path d="M %d 31 l 3 4 l 3 -4" fill="none" stroke="%s" stroke-width="1.5"/>' % (x, shade(colour, 0.6))
                    for x in (19, 26, 33, 40)) +
            '<path d="M 20 22 Q 17 34 20 46" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.4" '
            'stroke-linecap="round"/>')


def tower(colour):
    return (outlined('<path d="M 22 57 L 25 20 L 39 20 L 42 57 Z"/>', lit(colour)) +
            outlined('<path d="M 21 20 L 21 12 L 26 12 L 26 15 L 30 15 L 30 12 L 34 12 L 34 15 L 38 15 L 38 12 L 43 12 '
                     'L 43 20 Z"/>', lit(shade(colour, 1.1)), 2) +
            lines("M 25 28 L 39 28 M 24 38 L 40 38 M 23 48 L 41 48 M 32 20 L 32 28 M 28 28 L 28 38 M 36 38 L 36 48",
                  shade(colour, 0.6), 1.2) +
            outlined('<path d="M 29 34 L 29 30 Q 32 26 35 30 L 35 34 Z"/>', AMBER, 1.5) +
            lines("M 32 12 L 32 3", OUTLINE, 2) + '<path d="M 32 3 L 40 5 L 32 8 Z" fill="#E8622C"/>')


def paw(colour):
    return (outlined('<path d="M 20 44 C 18 32 46 32 44 44 C 43 54 21 54 20 44 Z"/>', lit(colour)) +
            "".join(outlined('<ellipse cx="%d" cy="%d" rx="6" ry="7"/>' % p, lit(colour), 2)
                    for p in ((14, 28), (25, 19), (39, 19), (50, 28))) +
            '<ellipse cx="30" cy="39" rx="6" ry="3" fill="#FFFFFF" fill-opacity="0.3"/>' +
            "".join('<circle cx="%d" cy="%d" r="2" fill="#FFFFFF" fill-opacity="0.35"/>' % (x - 2, y - 3)
                    for x, y in ((14, 28), (25, 19), (39, 19), (50, 28))))


def figure(colour):
    return (outlined('<path d="M 16 56 C 16 34 48 34 48 56 Z"/>', lit(colour)) +
            lines("M 20 44 L 12 52 M 44 44 L 52 50", OUTLINE, 5) + lines("M 20 44 L 12 52 M 44 44 L 52 50", colour, 3) +
            lines("M 32 38 L 32 56", shade(colour, 0.7), 1.5) +
            outlined('<circle cx="32" cy="20" r="10"/>', lit("#E2C29A")) +
            '<path d="M 22 18 C 22 8 42 8 42 18 C 38 13 28 13 22 18 Z" fill="#5A3A1A"/>'
            '<circle cx="28.5" cy="21" r="1.4" fill="%s"/><circle cx="35.5" cy="21" r="1.4" fill="%s"/>'
            '<path d="M 29 25 Q 32 27 35 25" fill="none" stroke="%s" stroke-width="1.2"/>' % (OUTLINE, OUTLINE, OUTLINE))


def hole(colour):
    key = "void"
    GRADIENTS[key] = ('<radialGradient id="void"><stop offset="0" stop-color="#000000"/><stop offset="0.7" '
                      'stop-color="#1A1330"/><stop offset="1" stop-color="#4A3A7A"/></radialGradient>')
    return (outlined('<circle cx="32" cy="32" r="22"/>', "url(#void)") +
            lines("M 32 14 C 46 16 48 32 36 36 C 28 38 26 30 32 28", "#9C8FD0", 2, 0.7) +
            '<ellipse cx="32" cy="32" rx="29" ry="8" fill="none" stroke="%s" stroke-width="4"/>' % colour +
            '<path d="M 4 32 A 28 8 0 0 0 60 32" fill="none" stroke="%s" stroke-width="2" stroke-opacity="0.8"/>' % AMBER)


OWN_SHAPES = {"Fire": volcano, "Water": sea, "Earth": mountains, "Air": swirl, "Gust": swirl, "Void": hole}
# A group's shape, and a second one every other element of the group takes, so the group's
# landmarks differ.
GROUP_SHAPES = {
    "Primal": (rocks, "#9A8C7A"), "Weather": (cloud, "#C8D4E0"), "Stone": (rocks, "#8E8A86"),
    "Tide": (waves, "#3FA7C9"), "Growth": (tree, "#5FA25A"), "Sky": (star, AMBER), "Forge": (forge, "#F08A3C"),
    "Craft": (house, "#B5553C"), "Cellar": (jar, "#A77B4F"), "Lore": (tower, "#9C8FD0"),
    "Beasts": (paw, "#C49A6C"), "Kin": (figure, TEAL),
}
SECOND_SHAPES = {tree: pine, house: hut, rocks: crystals, waves: reef, star: moon}


def landmark(name, group, index, nth):
    """The landmark of an element, the nth of its group on the planet."""
    shape, colour = GROUP_SHAPES.get(group, (rocks, "#9A8C7A"))
    if nth % 2 and shape in SECOND_SHAPES:
        shape = SECOND_SHAPES[shape]
    shape = OWN_SHAPES.get(name, shape)
    colour = shade(colour, 0.85 + 0.1 * (index % 4))
    GRADIENTS.clear()
    shadow = '<ellipse cx="32" cy="58" rx="24" ry="4.5" fill="%s" fill-opacity="0.4"/>' % OUTLINE
    body = shape(colour)
    return document(MARK, MARK, shadow + body, "".join(GRADIENTS.values()))


def placements(count):
    """The top-left corners of the landmarks in the globe's box: a sunflower spiral from the centre."""
    golden = math.pi * (3 - math.sqrt(5))
    out = []
    for i in range(count):
        r = SPREAD * math.sqrt((i + 0.5) / count)
        a = i * golden
        out.append((round(GLOBE / 2 + r * math.sin(a) - MARK / 2), round(GLOBE / 2 - r * math.cos(a) - MARK / 2)))
    return out


# --- the rest of the scene ------------------------------------------------------------------------

def cloud_picture(seed):
    width, height = CLOUD
    # Every puff keeps three blur widths off the edges, so the soft rim is never cut.
    puffs = [(64, 68, 26), (108, 56, 34), (160, 60, 32), (208, 70, 26), (134, 74, 28)]
    body = "".join('<circle cx="%g" cy="%g" r="%g"/>' % (x + (seed * 7) % 13, y - (seed * 5) % 9, r)
                   for x, y, r in puffs)
    defs = ('<filter id="soft" x="-20%%" y="-20%%" width="140%%" height="140%%"><feGaussianBlur stdDeviation="6"/></filter>')
    return document(width, height, '<g fill="%s" fill-opacity="0.8" filter="url(#soft)">%s</g>' % (CREAM, body), defs)


def backdrop(near):
    """Stars (far) or faint teal dust (near) on a square that covers every shape at any turn."""
    size = BACKDROP
    body = [] if near else ['<rect width="%d" height="%d" fill="%s"/>' % (size, size, NIGHT)]
    defs = ""
    if not near:
        defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="%s" '
                'stop-opacity="0.25"/><stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (
                    TEAL_DEEP, NIGHT))
        body.append('<rect width="%d" height="%d" fill="url(#glow)"/>' % (size, size))
    state = 12345 if near else 424242
    count = 90 if near else 260
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2147483648
        x = state % size
        state = (state * 1103515245 + 12345) % 2147483648
        y = state % size
        state = (state * 1103515245 + 12345) % 2147483648
        r = (1.5 + (state % 5) * 0.6) if not near else (3 + state % 6)
        colour = CREAM if not near else TEAL_LIGHT
        opacity = (0.35 + (state % 7) * 0.09) if not near else 0.18
        body.append('<circle cx="%d" cy="%d" r="%.1f" fill="%s" fill-opacity="%.2f"/>' % (x, y, r, colour, opacity))
    return document(size, size, "".join(body), defs)


def fog():
    defs = ('<radialGradient id="fog" cx="0.5" cy="0.5" r="0.75"><stop offset="0" stop-color="%s" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="%s" stop-opacity="1"/></radialGradient>' % (CREAM, "#DDE9EE"))
    return document(684, 384, '<rect width="684" height="384" fill="url(#fog)"/>', defs)


def turn_button(direction):
    c = TOOL / 2
    arrow = ("M 40 22 A 13 13 0 1 0 44 36 M 44 36 L 46 26 M 44 36 L 35 32" if direction == "right" else
             "M 24 22 A 13 13 0 1 1 20 36 M 20 36 L 18 26 M 20 36 L 29 32")
    return document(TOOL, TOOL, (
        '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>'
        '<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>' % (
            c, c, c - 2, TEAL, TEAL_DEEP, arrow, CREAM)))


def tool_planet():
    """The groups screens' way to the planet, in the style of their other tool buttons."""
    c = TOOL / 2
    return document(TOOL, TOOL, (
        '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>'
        '<circle cx="32" cy="32" r="11" fill="none" stroke="%s" stroke-width="4"/>'
        '<ellipse cx="32" cy="32" rx="21" ry="7" fill="none" stroke="%s" stroke-width="3" '
        'transform="rotate(-20 32 32)"/>' % (c, c, c - 2, TEAL_LIGHT, TEAL_DEEP, CREAM, AMBER)))


def mission_slot():
    """A mission slot's frame: a rounded tile lit from the top, with a bevel and studs at its corners,
    that the element sits in."""
    defs = ('<linearGradient id="tile" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (TEAL_DARK, TEAL_DEEP))
    inner = SLOT - 20
    studs = "".join('<circle cx="%d" cy="%d" r="3.5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
        x, y, AMBER, OUTLINE) for x in (11, SLOT - 11) for y in (11, SLOT - 11))
    return document(SLOT, SLOT, (
        '<rect x="3" y="3" width="%d" height="%d" rx="14" fill="url(#tile)" fill-opacity="0.92" stroke="%s" '
        'stroke-width="4"/>'
        '<rect x="10" y="10" width="%d" height="%d" rx="9" fill="%s" fill-opacity="0.35" stroke="%s" '
        'stroke-opacity="0.5" stroke-width="2"/>'
        '<path d="M 14 8 L %d 8" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="2" stroke-linecap="round"/>'
        % (SLOT - 6, SLOT - 6, AMBER, inner, inner, NIGHT, TEAL_LIGHT, SLOT - 14)) + studs, defs)


# --- data files -----------------------------------------------------------------------------------

def planet_xml(groups):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/make_planet.py. The globe first (it names no element), then one layer",
             "     per element of the main game, in design units of the planet's box. -->",
             '<Layer path="planet/globe" name="" x="0" y="0" width="%d" height="%d" prior="0"/>' % (GLOBE, GLOBE)]
    for index, (name, (x, y)) in enumerate(zip(ELEMENTS, placements(len(ELEMENTS)))):
        if name not in groups:
            fail("%s is no element of the main game" % name)
        lines.append('<Layer path="planet/%s" name="%s" x="%d" y="%d" width="%d" height="%d" prior="%d"/>' % (
            name.lower(), name, x, y, MARK, MARK, index + 1))
    return "\n".join(lines) + "\n"


SLOTS = 4
SLOT = 88


def missions(width, height, landscape):
    """The mission panel: four slots in a row, bottom right in landscape, under the title in
    portrait; each slot's animation fades it in."""
    step = SLOT + 12
    panel_w = SLOTS * step - 12
    x, y = (width - panel_w - 28, height - 110 + 11) if landscape else ((width - panel_w) // 2, 96)
    lines = ['  <PlanetMissionWidget name="missions" direction="%s" x="%d" y="%d" width="%d" height="%d">' % (
        "D" if landscape else "U", x, y, panel_w, SLOT)]
    for index in range(SLOTS):
        lines += [
            '    <Button name="slot_%d" image="planet/images/mission_slot.png" x="%d" y="0" width="%d" height="%d">' % (
                index, index * step, SLOT, SLOT),
            '      <Properties>',
            '        <Property key="tutorial_file">tutorial/tutorial_arrow_mission_%s.xml</Property>' % (
                "down" if landscape else "up"),
            '      </Properties>',
            '      <ElementWidget name="element" show_name="0" x="8" y="8" width="%d" height="%d"/>' % (SLOT - 16, SLOT - 16),
            '      <AnimController name="ani" autoPlay="0">',
            '        <ActionChain>',
            '          <EfxWait duration="%.1f"/>' % (0.2 + 0.15 * index),
            '          <EfxAlpha from="0" to="0" duration="0"/>',
            '          <EfxVisible visible="1"/>',
            '          <EfxAlpha from="0" to="1" duration="0.4"/>',
            '        </ActionChain>',
            '      </AnimController>',
            '    </Button>',
        ]
    lines.append('  </PlanetMissionWidget>')
    return lines


def screen(shape):
    width, height = shape
    landscape = width > height
    planet_x = (width - GLOBE) // 2
    planet_y = (height - GLOBE) // 2 - (20 if landscape else 60)
    far = (BACKDROP - width) // 2, (BACKDROP - height) // 2
    clouds = [(40, 110), (330, 220), (150, 420)]
    turn_y = height - 110 + 20 if not landscape else height // 2 - 32
    left_x, right_x = (40, width - 104) if landscape else (width // 2 - 180, width // 2 + 116)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Written by tools/make_planet.py. The planet screen: two backdrops that follow the planet,",
        "     the planet with its clouds, the intro's timing, the turn buttons, the way back, and the fog",
        "     that lifts when the screen opens. -->",
        '<Widget name="Planet" width="%d" height="%d" clip="1">' % (width, height),
        '  <Image name="parallax_far" image="planet/images/backdrop_far.png" x="%d" y="%d" width="%d" height="%d">' % (
            -far[0], -far[1], BACKDROP, BACKDROP),
        '    <Properties>',
        '      <Property key="offset_factor">0.2</Property>',
        '      <Property key="rotate_factor">0.15</Property>',
        '    </Properties>',
        '  </Image>',
        '  <Image name="parallax_near" image="planet/images/backdrop_near.png" x="%d" y="%d" width="%d" height="%d">' % (
            -far[0], -far[1], BACKDROP, BACKDROP),
        '    <Properties>',
        '      <Property key="offset_factor">0.6</Property>',
        '      <Property key="rotate_factor">0.4</Property>',
        '    </Properties>',
        '  </Image>',
        '  <PlanetWidget name="Planet" x="%d" y="%d" width="%d" height="%d">' % (planet_x, planet_y, GLOBE, GLOBE),
    ]
    for index, (x, y) in enumerate(clouds):
        lines.append('    <Image name="cloud_%02d" image="planet/images/cloud_%d.png" x="%d" y="%d" width="%d" height="%d"/>' % (
            index + 1, index + 1, x, y, CLOUD[0], CLOUD[1]))
    lines += [
        '  </PlanetWidget>',
        '  <Widget name="planet_ani" x="0" y="0" width="%d" height="%d"/>' % (width, height),
        '  <Widget name="planet_show_intro" x="0" y="0" width="1" height="1">',
        '    <Properties>',
        '      <Property key="duration_will_appear_intro">4</Property>',
        '      <Property key="d_alfa_showed_element">30</Property>',
        '    </Properties>',
        '    <AnimController name="intro" autoPlay="0" events="e_planet_show_intro">',
        '      <ActionChain>',
        '        <EfxWait duration="4"/>',
        '        <EfxSendEvent event="e_stop_show_intro"/>',
        '        <EfxWait duration="3.2"/>',
        '        <EfxSendEvent event="e_stop_twist_planet"/>',
        '      </ActionChain>',
        '    </AnimController>',
        '  </Widget>',
        '  <Widget name="ui" x="0" y="0" width="%d" height="%d">' % (width, height),
        '    <Text name="title" text="PLANET_TITLE" font="title" color="FFF2B84B" align="C" x="0" y="24" width="%d" height="60"/>' % width,
        '    <Button name="rot_left" image="planet/images/rot_left.png" x="%d" y="%d" width="64" height="64"/>' % (left_x, turn_y),
        '    <Button name="rot_right" image="planet/images/rot_right.png" x="%d" y="%d" width="64" height="64"/>' % (right_x, turn_y),
        '  </Widget>',
    ] + missions(width, height, landscape) + [
        '  <Widget name="toolbar" x="0" y="%d" width="%d" height="110">' % (height - 110, width),
        '    <Button name="back" image="interface/tool_back.png" x="28" y="20" width="64" height="64">',
        '      <Event id="e_planet_back"/>',
        '    </Button>',
        '    <Button name="cinema" image="menu/button.png" pressed="menu/button_pressed.png" x="%d" y="20" width="160" height="64">' % (width - 188),
        '      <Event id="e_show_planet_cinema"/>',
        '      <Text name="label" text="PLANET_CINEMA" font="button" color="FFF6F1E7" align="C" x="0" y="0" width="160" height="60"/>',
        '    </Button>',
        '  </Widget>',
        '  <Image name="fog" image="planet/images/fog.png" x="0" y="0" width="%d" height="%d">' % (width, height),
        '    <AnimController name="lift" autoPlay="1">',
        '      <ActionChain>',
        '        <EfxWait duration="0.2"/>',
        '        <EfxAlpha from="1" to="0" duration="0.8"/>',
        '        <EfxVisible visible="0"/>',
        '        <EfxSendEvent event="e_appear_anim_finish"/>',
        '      </ActionChain>',
        '    </AnimController>',
        '  </Image>',
        '</Widget>',
    ]
    return "\n".join(lines) + "\n"


CLOUD_ANIMATION = """<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by tools/make_planet.py. A cloud of the planet breathes slowly while the planet turns it. -->
<Widget>
  <AnimController name="breathe" autoPlay="1">
    <ActionRepeat repeat="0">
      <ActionChain>
        <EfxAlpha from="0.9" to="0.55" duration="5"/>
        <EfxAlpha from="0.55" to="0.9" duration="5"/>
      </ActionChain>
    </ActionRepeat>
  </AnimController>
</Widget>
"""


def main():
    if shutil.which("rsvg-convert") is None:
        fail("rsvg-convert not found (Debian package librsvg2-bin)")
    groups = element_groups()
    pictures = {"globe": ((GLOBE, GLOBE), globe(), 1.0)}
    seen = {}
    for index, name in enumerate(ELEMENTS):
        group = groups.get(name, "")
        pictures[name.lower()] = ((MARK, MARK), landmark(name, group, index, seen.get(group, 0)), 1.0)
        seen[group] = seen.get(group, 0) + 1
    for n in (1, 2, 3):
        pictures["cloud_%d" % n] = (CLOUD, cloud_picture(n), 1.0)
    # The backdrops and the fog are soft: half the density is enough.
    pictures["backdrop_far"] = ((BACKDROP, BACKDROP), backdrop(False), 0.5)
    pictures["backdrop_near"] = ((BACKDROP, BACKDROP), backdrop(True), 0.5)
    # Even in width, so the half-size set halves it exactly.
    pictures["fog"] = ((684, 384), fog(), 1.0)
    pictures["rot_left"] = ((TOOL, TOOL), turn_button("left"), 1.0)
    pictures["rot_right"] = ((TOOL, TOOL), turn_button("right"), 1.0)
    pictures["tool_planet"] = ((TOOL, TOOL), tool_planet(), 1.0)
    pictures["mission_slot"] = ((SLOT, SLOT), mission_slot(), 1.0)
    last = image_sets.set_name(image_sets.MAIN_SHAPE, 0.5)
    with tempfile.TemporaryDirectory() as scratch:
        for density in image_sets.DENSITIES:
            folder = image_sets.set_name(image_sets.MAIN_SHAPE, density)
            target = os.path.join(ROOT, "resolution", folder, "planet", "images")
            if os.path.isdir(target):
                shutil.rmtree(target)
            for name, (size, svg, share) in sorted(pictures.items()):
                pixels = (round(size[0] * density * share), round(size[1] * density * share))
                render(svg, pixels, os.path.join(target, name + ".png"), scratch)
    write(os.path.join(ROOT, "resolution", last, "planet", "planet.xml"), planet_xml(groups))
    write(os.path.join(ROOT, "resolution", last, "planet", "planet_meta.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<Meta scale="1.0"/>\n')
    for shape in image_sets.SHAPES:
        aspect = os.path.join(ROOT, "aspect", "%dx%d" % shape)
        write(os.path.join(aspect, "planet.xml"), screen(shape))
        write(os.path.join(aspect, "planet", "cloud_ani.xml"), CLOUD_ANIMATION)


if __name__ == "__main__":
    main()
