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
from svg_pictures import document, render, write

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


def shade(colour, factor):
    """The colour lighter (factor above 1) or darker (below 1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = (lambda v: min(255, int(v + (255 - v) * (factor - 1)))) if factor > 1 else (lambda v: int(v * factor))
    return "#%02X%02X%02X" % (mix(r), mix(g), mix(b))


# --- the globe ------------------------------------------------------------------------------------

def globe():
    c = GLOBE / 2
    defs = ('<radialGradient id="sea" cx="0.42" cy="0.38" r="0.62">'
            '<stop offset="0" stop-color="#3C9DB8"/><stop offset="0.7" stop-color="#1F5E7C"/>'
            '<stop offset="1" stop-color="#143A55"/></radialGradient>'
            '<radialGradient id="night" cx="0.3" cy="0.28" r="0.85">'
            '<stop offset="0.55" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#050A16" stop-opacity="0.55"/></radialGradient>'
            '<radialGradient id="air" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.9" stop-color="%s" stop-opacity="0"/>'
            '<stop offset="0.955" stop-color="%s" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
            '<clipPath id="disc"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (
                TEAL_LIGHT, TEAL_LIGHT, TEAL_LIGHT, c, c, RADIUS))
    lands = [
        "M 200 170 C 250 120 330 130 350 180 C 372 236 300 260 262 300 C 228 336 170 320 160 270 "
        "C 150 230 170 200 200 170 Z",
        "M 380 300 C 430 280 490 300 500 350 C 512 410 470 470 420 480 C 380 488 350 450 356 410 "
        "C 362 370 340 318 380 300 Z",
        "M 190 400 C 220 380 270 392 280 430 C 290 470 250 500 215 492 C 180 484 165 430 190 400 Z",
        "M 400 130 C 430 118 470 140 468 170 C 466 196 430 204 410 190 C 392 178 380 140 400 130 Z",
    ]
    body = ['<circle cx="%g" cy="%g" r="%g" fill="url(#air)"/>' % (c, c, RADIUS + 18),
            '<circle cx="%g" cy="%g" r="%g" fill="url(#sea)"/>' % (c, c, RADIUS),
            '<g clip-path="url(#disc)">']
    for index, land in enumerate(lands):
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-opacity="0.5"/>' % (
            land, ["#5E8F4E", "#8C7A4A", "#6E9A55", "#A08A5A"][index], "#2F4A2A"))
    for y in range(120, 560, 60):
        body.append('<path d="M 0 %d Q 320 %d 640 %d" fill="none" stroke="%s" stroke-opacity="0.08" '
                    'stroke-width="2"/>' % (y, y - 30 + (y - 320) * 0.1, y, CREAM))
    body.append('<circle cx="%g" cy="%g" r="%g" fill="url(#night)"/></g>' % (c, c, RADIUS))
    body.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-opacity="0.6" stroke-width="3"/>' % (
        c, c, RADIUS, TEAL_LIGHT))
    return document(GLOBE, GLOBE, "".join(body), defs)


# --- the landmarks, each in a MARK x MARK box -------------------------------------------------------

def outlined(shape, fill, width=3):
    return shape.replace("/>", ' fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>' % (
        fill, OUTLINE, width), 1)


def volcano(colour):
    return (outlined('<path d="M 8 56 L 26 18 L 38 18 L 56 56 Z"/>', "#7A5A44") +
            outlined('<path d="M 26 18 L 38 18 L 35 28 L 32 24 L 29 30 Z"/>', "#E8622C", 2) +
            '<circle cx="30" cy="10" r="5" fill="%s" fill-opacity="0.8"/><circle cx="37" cy="6" r="3" '
            'fill="%s" fill-opacity="0.6"/>' % (AMBER, "#E8622C"))


def sea(colour):
    return (outlined('<ellipse cx="32" cy="36" rx="26" ry="18"/>', "#2E86B0") +
            "".join('<path d="M %d %d q 5 -5 10 0 t 10 0" fill="none" stroke="%s" stroke-width="3" '
                    'stroke-linecap="round"/>' % (x, y, CREAM) for x, y in ((14, 32), (30, 42), (26, 26))))


def mountains(colour):
    return (outlined('<path d="M 4 54 L 22 20 L 34 40 L 42 28 L 60 54 Z"/>', "#8C7358") +
            '<path d="M 22 20 L 17 30 L 27 30 Z M 42 28 L 38 35 L 46 35 Z" fill="%s"/>' % CREAM)


def swirl(colour):
    return ('<path d="M 12 30 C 12 14 40 12 44 26 C 48 38 30 42 28 32 C 26 24 38 24 38 30" fill="none" '
            'stroke="%s" stroke-width="8" stroke-linecap="round"/>'
            '<path d="M 12 30 C 12 14 40 12 44 26 C 48 38 30 42 28 32 C 26 24 38 24 38 30" fill="none" '
            'stroke="%s" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M 10 46 L 50 46 M 18 54 L 44 54" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                OUTLINE, CREAM, CREAM))


def cloud(colour):
    return (outlined('<path d="M 12 40 C 4 40 4 28 14 28 C 14 16 32 14 36 24 C 42 16 56 22 52 32 '
                     'C 60 34 58 44 50 44 L 14 44 C 12 44 12 40 12 40 Z"/>', colour) +
            "".join('<path d="M %d 50 l -3 8" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
                x, TEAL_LIGHT) for x in (22, 32, 42)))


def rocks(colour):
    return (outlined('<path d="M 8 54 L 14 34 L 28 28 L 36 40 L 32 54 Z"/>', colour) +
            outlined('<path d="M 30 54 L 36 36 L 48 30 L 58 42 L 56 54 Z"/>', shade(colour, 1.25)))


def waves(colour):
    return "".join('<path d="M 6 %d q 9 -10 18 0 t 18 0 t 18 0" fill="none" stroke="%s" stroke-width="%d" '
                   'stroke-linecap="round"/>' % (y, c, w)
                   for y in (24, 38, 52) for c, w in ((OUTLINE, 8), (colour, 5)))


def tree(colour):
    return (outlined('<rect x="28" y="36" width="8" height="20"/>', "#7A5A44") +
            outlined('<circle cx="32" cy="28" r="18"/>', colour))


def star(colour):
    points = []
    for i in range(10):
        radius = 26 if i % 2 == 0 else 11
        angle = math.pi * i / 5 - math.pi / 2
        points.append("%.2f,%.2f" % (32 + radius * math.cos(angle), 32 + radius * math.sin(angle)))
    return outlined('<polygon points="%s"/>' % " ".join(points), colour)


def forge(colour):
    return (outlined('<path d="M 10 30 L 54 30 L 46 40 L 40 40 L 44 54 L 20 54 L 24 40 L 18 40 Z"/>', "#5A6270") +
            '<circle cx="32" cy="18" r="8" fill="%s" fill-opacity="0.85"/>' % colour)


def house(colour):
    return (outlined('<rect x="14" y="30" width="36" height="26"/>', "#C9B48A") +
            outlined('<path d="M 8 32 L 32 10 L 56 32 Z"/>', colour) +
            '<rect x="28" y="40" width="9" height="16" fill="%s"/>' % OUTLINE)


def jar(colour):
    return (outlined('<path d="M 22 10 L 42 10 L 40 18 C 54 24 54 50 42 56 L 22 56 C 10 50 10 24 24 18 Z"/>', colour) +
            '<path d="M 18 34 L 46 34" stroke="%s" stroke-width="3"/>' % CREAM)


def tower(colour):
    return (outlined('<path d="M 24 56 L 27 16 L 32 6 L 37 16 L 40 56 Z"/>', colour) +
            '<rect x="29" y="26" width="6" height="8" fill="%s"/>' % AMBER)


def paw(colour):
    return (outlined('<ellipse cx="32" cy="42" rx="14" ry="11"/>', colour) +
            "".join(outlined('<circle cx="%d" cy="%d" r="6"/>' % p, colour, 2)
                    for p in ((16, 26), (27, 18), (38, 18), (48, 26))))


def figure(colour):
    return (outlined('<circle cx="32" cy="16" r="9"/>', "#E2C29A") +
            outlined('<path d="M 18 56 C 18 34 46 34 46 56 Z"/>', colour))


def hole(colour):
    return (outlined('<circle cx="32" cy="32" r="22"/>', "#1A1330") +
            '<ellipse cx="32" cy="32" rx="28" ry="8" fill="none" stroke="%s" stroke-width="4"/>' % colour)


OWN_SHAPES = {"Fire": volcano, "Water": sea, "Earth": mountains, "Air": swirl, "Gust": swirl, "Void": hole}
GROUP_SHAPES = {
    "Primal": (rocks, "#9A8C7A"), "Weather": (cloud, "#C8D4E0"), "Stone": (rocks, "#8E8A86"),
    "Tide": (waves, "#3FA7C9"), "Growth": (tree, "#5FA25A"), "Sky": (star, AMBER), "Forge": (forge, "#F08A3C"),
    "Craft": (house, "#B5553C"), "Cellar": (jar, "#A77B4F"), "Lore": (tower, "#9C8FD0"),
    "Beasts": (paw, "#C49A6C"), "Kin": (figure, TEAL),
}


def landmark(name, group, index):
    shape, colour = GROUP_SHAPES.get(group, (rocks, "#9A8C7A"))
    shape = OWN_SHAPES.get(name, shape)
    colour = shade(colour, 0.85 + 0.1 * (index % 4))
    shadow = '<ellipse cx="32" cy="58" rx="22" ry="4" fill="%s" fill-opacity="0.35"/>' % OUTLINE
    return document(MARK, MARK, shadow + shape(colour))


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
    """A mission slot's frame: a rounded tile that the element sits in."""
    return document(SLOT, SLOT, (
        '<rect x="3" y="3" width="%d" height="%d" rx="14" fill="%s" fill-opacity="0.85" stroke="%s" stroke-width="4"/>'
        % (SLOT - 6, SLOT - 6, TEAL_DEEP, AMBER)))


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
    for index, name in enumerate(ELEMENTS):
        pictures[name.lower()] = ((MARK, MARK), landmark(name, groups.get(name, ""), index), 1.0)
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
