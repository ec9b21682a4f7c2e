#!/usr/bin/env python3
"""Draws the interface pictures of every image set under data/resolution/ and writes each set's
fallback.xml and fontconfig.xml.

Run from anywhere:  python3 tools/make_interface_pictures.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after changing a
picture here, a set in tools/image_sets.py or the font list data/fontconfig.xml.

Every picture is an SVG drawn here in design units and rendered with rsvg-convert at each set's
density (half, one and two pixels per design unit). Text in pictures uses the DejaVu fonts of
data/fonts only (a private fontconfig), so the output does not depend on the fonts of the machine.

  menu/background.png      the screen's backdrop, one per shape, the size of the design area
  menu/panel.png           the rounded panel behind the main menu's buttons, one per shape
  menu/button.png          a button, and menu/button_pressed.png pressed: the same for every shape,
                           drawn in the sets of the main shape and reached by the others through
                           their fallback chain
  splash/splash_1.png      the maker's mark and splash/splash_2.png the title, one per shape
  message_box/semiblack.png  the translucent black stretched over the window behind a message box
  message_box/panel.png    the message box's panel, and message_box/close.png with
                           message_box/close_pressed.png its close button: like the buttons, drawn in
                           the sets of the main shape only (the box has one size in every shape)
  message_box/star_full.png  a chosen star of the rating box, and message_box/star_empty.png one not
                           chosen: five-pointed, amber and filled or a faint outline, drawn in the sets
                           of the main shape only
  interface/waiting.png    the spinner in the middle of a wait screen: a ring of dashes fading
                           round to an amber head, drawn in the sets of the main shape only
  interface/new1.png       the badge on a group icon with one new element, interface/new2.png with
                           two and interface/new3.png with three or more: an amber disc with the
                           count ("3+" for the last); in the sets of the main shape only
  interface/group_select.png  the halo behind a selected group icon: a soft white ring that the
                           game tints with the group's colour; in the sets of the main shape only
  interface/badge_1.png to interface/badge_3.png  the count badges over buttons: an amber disc
                           with the number, and interface/badge_more.png with "+" for larger counts;
                           in the sets of the main shape only
  interface/progress_mark.png  a position on a quest's progress path, a faint teal ring, and
                           interface/progress_here.png the player's position, a filled amber disc;
                           in the sets of the main shape only
  interface/scroller.png   the slider beside a scrolling list: a slim rounded teal bar, and
  interface/arrow_shop_down.png  the amber chevron that points to more of a list below; both in
                           the sets of the main shape only
  interface/pentagram_03_1.png  the reaction's power sign on the reaction screen: an amber
                           five-pointed star drawn in one line inside a teal ring; in the sets of
                           the main shape only
  interface/new_element.png  the rays that turn behind a newly found element on the result screens:
                           twelve soft cream wedges fading out from the middle; in the sets of the
                           main shape only
  tutorial/arrow.png       the tutorial arrow: a broad amber arrow pointing up with a cream edge, which
                           the arrow files turn to every direction; in the sets of the main shape only
  minigames/smoke01.png and minigames/smoke02.png  two soft cream puffs of smoke that the
                           falling-blocks game shows where elements react, and minigames/fall_trace.png
                           the streak it stretches under a dropped element, fading upward; in the
                           sets of the main shape only
  tutorial/dialog_help_small.png  the cream box of the falling-blocks game's help frames (drawn in
                           nine parts, its corners a third of its size), and
                           tutorial/dialog_help_arrow_left.png, _right, _up and _down the amber
                           arrows beside it, each with its tip at the edge it points to; in the sets
                           of the main shape only
  hint/hint_1_recharged.png to hint/hint_3_recharged.png  a hint's sign in an amber ring with an
                           arrow head, for the notice that it has recharged, and
                           interface/artifact_notice.png three shards round a spark for the notice of
                           an artifact to assemble; in the sets of the main shape only
  hint/bubble.png          the hint bubble's panel, hint/tail.png its tail pointing down at the hints
                           button, hint/hint1.png to hint/hint3.png the signs of the three hints (a
                           lens, a pair of discs, a bolt) on teal discs, hint/hint_off.png the grey veil
                           over a sign with no hint left, hint/bar.png and hint/bar_bkg.png the recharge
                           bar, hint/button.png with hint/button_pressed.png the bubble's small buttons,
                           and hint/hints_button.png with hint/hints_button_pressed.png the round hints
                           button of the groups screen's toolbar; in the sets of the main shape only
  menu/switch_on.png       an options switch that is on, a teal pill with its knob at the right, and
                           menu/switch_off.png one that is off, a dark pill with its knob at the
                           left; in the sets of the main shape only
  menu/tile.png            the panel of one episode on the play menu; in the sets of the main shape
                           only
  menu/facebook.png        the round connect buttons of the main menu and the options (a cream "f",
                           menu/microblog.png a speech bubble) and menu/cloud.png the cloud copy's
                           button (a cloud with its two arrows), each with its *_pressed.png face; in
                           the sets of the main shape only
  interface/pane.png       the panel behind a side pane of the landscape groups screen, one per
                           landscape shape
  interface/tool_*.png     the round toolbar buttons of the landscape groups screen, each with its
                           cream glyph (pause, a house as it leads to the menu; back, next_episode,
                           hint, help, universe, log, search and search_close), and
                           interface/tool_pressed.png the darker pressed face drawn under a
                           pressed glyph: in the sets of the main shape only
  interface/empty_cell.png  the place of an element not found yet in an opened group's pane: a faint
                           dashed outline with a question mark, the element frame's size; in the
                           sets of the main shape only
  interface/tool_wiki.png and interface/tool_share.png  the encyclopedia page's article and share
                           buttons, round toolbar buttons with a book and a share glyph
  interface/letter_tab.png  a letter button of an alphabet list's index: a small rounded teal tab
                           (the letter is a label over it), and interface/letter_tab_pressed.png
                           pressed; in the sets of the main shape only
  interface/toggle_on.png  a network toggle of the share box switched on, a teal rounded square with
                           a cream tick, and interface/toggle_off.png switched off, a faint outline;
                           in the sets of the main shape only
  interface/match_board.png  the match game's board: a panel with a faint well under each of its
                           6 x 7 cells (52 units from (4, 35) of the board widget), and
                           interface/match_counter.png the panel behind a head-up counter; in the sets
                           of the main shape only (the screens scale the board)
  interface/notice_panel.png  the panel of the notice that pops up when an achievement is done or a
                           notification comes: opaque, so that what lies under it does not show
                           through; in the sets of the main shape only
  achievements/row.png     the panel of one row of the achievements screen, stretched to the row;
  achievements/locked.png  the faint ring of an achievement not yet done, and achievements/<name>.png
                           the medal of each achievement of data/achievements.xml: a disc of its own
                           hue with its sign and two ribbon tails; in the sets of the main shape
                           only
  artifacts/<id>.png       the picture of each artifact of data/artifacts/artifacts.xml: a framed
                           disc of its own hue with the artifact's sign; in the sets of the main
                           shape only
  artifacts/locked.png     the place of an artifact not yet found on the artifacts menu: a dark disc
                           in a faint dashed ring with a teal question mark, the artifact pictures'
                           size; in the sets of the main shape only
  interface/puzzle_full.png  the sign of the puzzle box for a full slot (a filled jar) and
  interface/puzzle_empty.png the sign for a used-up source (an empty jar); main shape only
  interface/tutorial_hand.png  the pointing hand of the tutorials: a cream hand with its forefinger
                           up, outlined in the night colour over a faint shadow; in the sets of the
                           main shape only
  tutorial/arrow.png       the tutorial arrow: a broad amber arrow pointing up with a cream edge, which
                           the arrow files turn to every direction; in the sets of the main shape only
  hint/bubble.png          the hint bubble's panel, hint/tail.png its tail pointing down at the hints
                           button, hint/hint1.png to hint/hint3.png the signs of the three hints (a
                           lens, a pair of discs, a bolt) on teal discs, hint/hint_off.png the grey veil
                           over a sign with no hint left, hint/bar.png and hint/bar_bkg.png the recharge
                           bar, hint/button.png with hint/button_pressed.png the bubble's small buttons,
                           and hint/hints_button.png with hint/hints_button_pressed.png the round hints
                           button of the groups screen's toolbar; in the sets of the main shape only
  shop/lightning.png       the mana sign before a price: the mana crystal, drawn in
                           the sets of the main shape only (a price tag scales it to its text's line)
  shop/icons/<icon>.png    the icon of each good and shop/icons/<icon>_big.png its large form: see
                           tools/shop_pictures.py; in the sets of the main shape only
  shop/products/<key>.png  the picture of each product for real money, named in data/inapp.xml: see
                           tools/shop_pictures.py; in the sets of the main shape only
  shop_money/sign_viewads.png  the offer wall's sign on the bank screen: see tools/shop_pictures.py;
                           in the sets of the main shape only

The program's icon for the desktop goes outside data/, into packaging/icons/hicolor/ (the layout of
the icon theme it is installed into): the SVG under scalable/apps/ and a PNG at each of ICON_SIZES,
all named by the application id. It is the title's three circles on a rounded night tile.

The layouts under data/aspect/ place the pictures at these design sizes; keep both in step.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import image_sets
import shop_pictures

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
ICON_ROOT = os.path.normpath(os.path.join(ROOT, "..", "packaging", "icons", "hicolor"))
APP_ID = "example.hollin.ZentriAlto"

# One palette, one corner radius for every rounded shape.
NIGHT_TOP = "#1B2A41"
NIGHT_BOTTOM = "#0B1120"
TEAL = "#3FB8AF"
TEAL_LIGHT = "#5CCFC4"
TEAL_DARK = "#2A8F88"
TEAL_DEEP = "#1C6B65"
AMBER = "#F2B84B"
CREAM = "#F6F1E7"
PANEL_FILL = "#16223A"
RADIUS = 16

BUTTON = (280, 80)
BUTTON_DEPTH = 5  # the darker base under the button's face; pressing lowers the face onto it
PANEL = {(1366, 768): (1000, 240), (1024, 768): (952, 240), (768, 1024): (420, 560)}
SWITCH = (96, 48)
TILE = (300, 150)
BOX_PANEL = (640, 360)
CLOSE = (48, 48)
SEMIBLACK = (16, 16)
SPINNER = (96, 96)
STAR = (80, 80)
SPINNER_DASHES = 12
SCROLLER = (8, 48)
ARROW_DOWN = (40, 24)
LIGHTNING = (32, 40)
BADGE = (32, 32)
HALO = (150, 150)  # group icons are 120 x 120: the ring shows round the icon
MARK = (40, 40)
PENTAGRAM = (120, 120)
RAYS = (220, 220)  # element pictures are about 106 x 136: the rays reach past them and grow by half
RAY_COUNT = 12
PANE = {(1366, 768): (640, 600), (1024, 768): (492, 600)}
TOOL = (64, 64)
MATCH_BOARD = (320, 404)  # the board widget: cells of 52 units from (4, 35)
MATCH_CELL = 52
MATCH_ORIGIN = (4, 35)
MATCH_COUNTER = (200, 90)
NOTICE_PANEL = (520, 96)
EMPTY_CELL = (116, 146)  # the element frame's size
HAND = (56, 72)
TUTORIAL_ARROW = (64, 64)
SMOKE = (64, 64)
FALL_TRACE = (32, 128)
HELP_ARROW = (40, 40)
HELP_FRAME = (60, 60)
HINT_BUBBLE = (440, 330)
HINT_TAIL = (40, 24)
HINT_SIGN = (56, 56)
HINT_BAR = (180, 12)
HINT_BUTTON = (120, 44)
HINTS_BUTTON = (80, 80)
LETTER_TAB = (30, 30)
TOGGLE = (48, 48)
ACHIEVEMENT_ROW = (580, 40)
MEDAL = (96, 96)
ARTIFACT = (240, 240)
JAR = (96, 96)
ICON = (128, 128)
ROUND_BUTTON = (72, 72)
ICON_SIZES = (48, 64, 128, 256)
PICTURE_FOLDERS = ("menu", "splash", "message_box", "interface", "shop", "shop_money", "achievements", "artifacts", "tutorial", "hint",
                   "minigames")


def fail(message):
    sys.exit("make_interface_pictures: " + message)


# --- SVG ------------------------------------------------------------------------------------------


def document(width, height, defs, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            "<defs>\n%s\n</defs>\n%s\n</svg>\n" % (width, height, width, height, "\n".join(defs), "\n".join(body)))


def vertical_gradient(ident, stops):
    parts = ['<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">' % ident]
    parts += ['<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % stop for stop in stops]
    parts.append("</linearGradient>")
    return "".join(parts)


def radial_gradient(ident, colour, opacity):
    return ('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (ident, colour, opacity, colour))


def rounded(x, y, w, h, extra):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%d" ry="%d" %s/>' % (x, y, w, h, RADIUS, RADIUS, extra)


def stars(width, height, count, seed):
    """Small dots at fixed pseudo-random places (a linear congruential sequence)."""
    state = seed
    dots = []
    for _ in range(count):
        values = []
        for _ in range(4):
            state = (state * 1103515245 + 12345) % 2147483648
            values.append(state / 2147483648)
        x, y, size, light = values
        dots.append('<circle cx="%.1f" cy="%.1f" r="%.2f" fill="%s" fill-opacity="%.2f"/>' % (
            x * width, y * height * 0.8, 0.8 + size * 1.6, CREAM, 0.25 + light * 0.55))
    return dots


def night(width, height, seed):
    """The shared backdrop: the night gradient, a glow rising from below, orbits and stars."""
    defs = [vertical_gradient("night", [(0, NIGHT_TOP, 1), (1, NIGHT_BOTTOM, 1)]),
            radial_gradient("glow", TEAL, 0.38)]
    cx, cy = width / 2, height * 0.42
    side = min(width, height)
    body = ['<rect width="%d" height="%d" fill="url(#night)"/>' % (width, height),
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#glow)"/>' % (
                width / 2, height * 1.02, width * 0.75, height * 0.5)]
    body += stars(width, height, 90, seed)
    for k, (scale, tilt, opacity) in enumerate([(0.62, -12, 0.16), (0.86, 8, 0.12), (1.12, -4, 0.08)]):
        rx, ry = side * scale, side * scale * 0.34
        body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-opacity="%g" '
                    'stroke-width="2" transform="rotate(%d %g %g)"/>' % (cx, cy, rx, ry, AMBER, opacity, tilt, cx, cy))
        # A body on each orbit, at its right end.
        colour = [TEAL_LIGHT, AMBER, CREAM][k]
        body.append('<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.55" transform="rotate(%d %g %g)"/>' % (
            cx + rx, cy, 5 + 2 * k, colour, tilt, cx, cy))
    return defs, body


def background(shape):
    width, height = shape
    defs, body = night(width, height, seed=width * 7 + height)
    return document(width, height, defs, body)


def panel(size, opacity=0.82):
    width, height = size
    defs = [vertical_gradient("sheen", [(0, "#FFFFFF", 0.07), (0.5, "#FFFFFF", 0)])]
    body = [rounded(1, 1, width - 2, height - 2, 'fill="%s" fill-opacity="%g"' % (PANEL_FILL, opacity)),
            rounded(1, 1, width - 2, height - 2, 'fill="url(#sheen)"'),
            rounded(1, 1, width - 2, height - 2, 'fill="none" stroke="%s" stroke-opacity="0.55" stroke-width="2"' % TEAL)]
    return document(width, height, defs, body)


def button(pressed, size=BUTTON):
    width, height = size
    face_top = BUTTON_DEPTH if pressed else 0
    face_height = height - BUTTON_DEPTH
    if pressed:
        defs = [vertical_gradient("face", [(0, TEAL_DEEP, 1), (0.25, TEAL_DARK, 1), (1, TEAL_DARK, 1)])]
    else:
        defs = [vertical_gradient("face", [(0, TEAL_LIGHT, 1), (1, TEAL_DARK, 1)]),
                vertical_gradient("gloss", [(0, "#FFFFFF", 0.22), (1, "#FFFFFF", 0.04)])]
    body = [rounded(1, 1, width - 2, height - 2, 'fill="%s"' % TEAL_DEEP),
            rounded(1, 1 + face_top, width - 2, face_height - 2, 'fill="url(#face)"')]
    if not pressed:
        body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%d" ry="%d" fill="url(#gloss)"/>' % (
            7, 5, width - 14, face_height * 0.42, RADIUS - 6, RADIUS - 6))
    body.append(rounded(1, 1, width - 2, height - 2, 'fill="none" stroke="%s" stroke-width="2"' % TEAL_DEEP))
    return document(width, height, defs, body)


def switch(on):
    """A pill with a round knob: teal with the knob right when on, dark with it left when off."""
    width, height = SWITCH
    r = height / 2
    fill = TEAL if on else PANEL_FILL
    knob_x = width - r if on else r
    body = ['<rect x="1" y="1" width="%g" height="%g" rx="%g" ry="%g" fill="%s"/>' % (
                width - 2, height - 2, r - 1, r - 1, fill),
            '<rect x="1" y="1" width="%g" height="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-width="2"/>' % (
                width - 2, height - 2, r - 1, r - 1, TEAL_DEEP if on else TEAL),
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (knob_x, r, r - 6, CREAM if on else "#8A96A8")]
    return document(width, height, [], body)


def semiblack():
    width, height = SEMIBLACK
    return document(width, height, [], ['<rect width="%d" height="%d" fill="#000000" fill-opacity="0.6"/>' % (
        width, height)])


def spinner():
    """Dashes round a ring, fading from the amber head back to a faint teal tail."""
    width, height = SPINNER
    c = width / 2
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.55"/>' % (c, c, c - 6, PANEL_FILL)]
    for k in range(SPINNER_DASHES):
        colour = AMBER if k == 0 else TEAL_LIGHT
        opacity = 1.0 - 0.8 * k / SPINNER_DASHES
        body.append('<rect x="%g" y="%g" width="8" height="20" rx="4" ry="4" fill="%s" fill-opacity="%.2f" '
                    'transform="rotate(%g %g %g)"/>' % (c - 4, 12, colour, opacity, -360.0 * k / SPINNER_DASHES, c, c))
    return document(width, height, [], body)


def scroller():
    """A slim bar with fully rounded ends, lighter down its middle."""
    width, height = SCROLLER
    defs = ['<linearGradient id="bar" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (
                TEAL_DARK, TEAL_LIGHT, TEAL_DARK)]
    r = width / 2
    body = ['<rect x="0.5" y="0.5" width="%g" height="%g" rx="%g" ry="%g" fill="url(#bar)" fill-opacity="0.9" '
            'stroke="%s" stroke-opacity="0.6" stroke-width="1"/>' % (width - 1, height - 1, r - 0.5, r - 0.5, TEAL_DEEP)]
    return document(width, height, defs, body)


def arrow_down():
    """A rounded amber chevron pointing down, over a faint dark shadow."""
    width, height = ARROW_DOWN
    c = width / 2
    path = "M %g %g L %g %g L %g %g" % (6, 5, c, height - 7, width - 6, 5)
    body = ['<path d="%s" transform="translate(0 1.5)" fill="none" stroke="%s" stroke-opacity="0.5" '
            'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>' % (path, NIGHT_BOTTOM),
            '<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (path, AMBER)]
    return document(width, height, [], body)


def lightning():
    """The mana sign before a price: the mana crystal of the status bar and the bank, over a faint
    dark shadow."""
    width, height = LIGHTNING
    shadow = ['<g transform="translate(1 1.5)" opacity="0.5">%s</g>' % shop_pictures._crystal(
        width / 2, height - 3, 0.8, {"TEAL_LIGHT": NIGHT_BOTTOM, "CREAM": NIGHT_BOTTOM})[0]]
    return document(width, height, [], shadow + shop_pictures._crystal(width / 2, height - 3, 0.8, globals()))


def new_badge(label):
    """An amber disc with a light rim and the count in dark bold figures."""
    width, height = BADGE
    c = width / 2
    size = 17 if len(label) == 1 else 13
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>' % (c, c, c - 2, AMBER, CREAM),
            '<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="%d" text-anchor="middle" '
            'fill="%s">%s</text>' % (c, c + size * 0.36, size, NIGHT_BOTTOM, label)]
    return document(width, height, [], body)


def group_halo():
    """A soft white ring, brightest just outside a group icon and fading both ways."""
    width, height = HALO
    c = width / 2
    defs = ['<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5"><stop offset="0.62" stop-color="#FFFFFF" '
            'stop-opacity="0"/><stop offset="0.82" stop-color="#FFFFFF" stop-opacity="0.9"/><stop offset="1" '
            'stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>']
    body = ['<circle cx="%g" cy="%g" r="%g" fill="url(#halo)"/>' % (c, c, c)]
    return document(width, height, defs, body)


def progress_mark(here):
    """A place on the progress path: a faint ring, or with here a glowing amber disc."""
    width, height = MARK
    c = width / 2
    if here:
        body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.35"/>' % (c, c, c - 1, AMBER),
                '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (c, c, c - 9, AMBER)]
    else:
        body = ['<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-opacity="0.7" stroke-width="3"/>' % (
            c, c, c - 10, TEAL_LIGHT)]
    return document(width, height, [], body)


def pentagram():
    """A star drawn in one line through every second corner of a pentagon, inside a ring."""
    width, height = PENTAGRAM
    c = width / 2
    radius = c - 14
    corners = []
    for k in range(5):
        angle = math.pi * 2 * ((k * 2) % 5) / 5 - math.pi / 2
        corners.append("%.2f,%.2f" % (c + radius * math.cos(angle), c + radius * math.sin(angle)))
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.6" stroke="%s" stroke-width="4"/>' % (
        c, c, c - 6, PANEL_FILL, TEAL),
            '<polygon points="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        " ".join(corners), AMBER)]
    return document(width, height, [], body)


def rays():
    """Wedges round the middle, brightest near it and gone at the edge."""
    width, height = RAYS
    c = width / 2
    defs = ['<radialGradient id="rays" cx="0.5" cy="0.5" r="0.5"><stop offset="0.15" stop-color="%s" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (CREAM, CREAM)]
    half = math.pi / RAY_COUNT / 2
    wedges = []
    for k in range(RAY_COUNT):
        angle = math.pi * 2 * k / RAY_COUNT
        points = [(c, c)] + [(c + c * math.cos(a), c + c * math.sin(a)) for a in (angle - half, angle + half)]
        wedges.append('<polygon points="%s" fill="url(#rays)"/>' % " ".join("%.2f,%.2f" % p for p in points))
    return document(width, height, defs, wedges)


def tutorial_arrow():
    """A broad arrow pointing up, its tip at the top edge: amber, lighter at the tip, edged in cream,
    over a faint dark shadow."""
    width, height = TUTORIAL_ARROW
    c = width / 2
    points = "%g,3 %g,30 %g,30 %g,%g %g,%g %g,30 %g,30" % (
        c, width - 5, c + 11, c + 11, height - 4, c - 11, height - 4, c - 11, 5)
    defs = [vertical_gradient("arrow", [(0, "#F8D27E", 1), (1, AMBER, 1)])]
    body = ['<polygon points="%s" transform="translate(1.5 2)" fill="%s" fill-opacity="0.5" stroke="%s" '
            'stroke-opacity="0.5" stroke-width="3" stroke-linejoin="round"/>' % (points, NIGHT_BOTTOM, NIGHT_BOTTOM),
            '<polygon points="%s" fill="url(#arrow)" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
                points, CREAM)]
    return document(width, height, defs, body)


def smoke(seed):
    """A soft puff: overlapping cream discs that fade toward the edge."""
    width, height = SMOKE
    defs = [radial_gradient("puff", CREAM, 0.85)]
    body = []
    for i in range(5):
        angle = seed * 1.7 + i * 2 * math.pi / 5
        x = width / 2 + math.cos(angle) * 11
        y = height / 2 + math.sin(angle) * 11
        body.append('<circle cx="%g" cy="%g" r="%g" fill="url(#puff)"/>' % (x, y, 14 + (i + seed) % 3 * 3))
    body.append('<circle cx="%g" cy="%g" r="16" fill="url(#puff)"/>' % (width / 2, height / 2))
    return document(width, height, defs, body)


def fall_trace():
    """A teal streak, clear at its top and strongest at its bottom."""
    width, height = FALL_TRACE
    defs = [vertical_gradient("trace", [(0, TEAL_LIGHT, 0), (1, TEAL_LIGHT, 0.8)])]
    body = [rounded(4, 0, width - 8, height, 'fill="url(#trace)"')]
    return document(width, height, defs, body)


def help_frame():
    """The help box: a cream rounded panel with an amber edge."""
    width, height = HELP_FRAME
    body = [rounded(2, 2, width - 4, height - 4, 'fill="%s" stroke="%s" stroke-width="3"' % (CREAM, AMBER))]
    return document(width, height, [], body)


def help_arrow(direction):
    """An amber arrow with its tip on the edge it points to (left, right, up or down)."""
    width, height = HELP_ARROW
    turn = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    points = "%g,1 %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g" % (
        width / 2, width - 4, height / 2, width / 2 + 7, height / 2, width / 2 + 7, height - 2,
        width / 2 - 7, height - 2, width / 2 - 7, height / 2, 4, height / 2)
    body = ['<polygon points="%s" transform="rotate(%d %g %g)" fill="%s" stroke="%s" stroke-width="2" '
            'stroke-linejoin="round"/>' % (points, turn, width / 2, height / 2, AMBER, CREAM)]
    return document(width, height, [], body)


def hint_tail():
    """A triangle pointing down in the panel's fill, its two upper corners hidden under the panel."""
    width, height = HINT_TAIL
    points = "0,0 %g,0 %g,%g" % (width, width / 2, height - 2)
    body = ['<polygon points="%s" fill="%s" fill-opacity="0.97"/>' % (points, PANEL_FILL),
            '<polyline points="1,1 %g,%g %g,1" fill="none" stroke="%s" stroke-opacity="0.55" stroke-width="2" '
            'stroke-linejoin="round"/>' % (width / 2, height - 2, width - 1, TEAL)]
    return document(width, height, [], body)


def hint_sign(kind):
    """A teal disc with the sign of a hint in amber: a lens (an element), two discs (a pair) or a
    bolt (a reaction)."""
    width, height = HINT_SIGN
    c = width / 2
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>' % (c, c, c - 2, TEAL_DARK, TEAL_LIGHT)]
    if kind == 1:
        body += ['<circle cx="%g" cy="%g" r="10" fill="none" stroke="%s" stroke-width="4"/>' % (c - 3, c - 3, AMBER),
                 '<path d="M %g %g L %g %g" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                     c + 4, c + 4, c + 13, c + 13, AMBER)]
    elif kind == 2:
        body += ['<circle cx="%g" cy="%g" r="9" fill="%s"/>' % (c - 8, c, AMBER),
                 '<circle cx="%g" cy="%g" r="9" fill="none" stroke="%s" stroke-width="4"/>' % (c + 8, c, CREAM)]
    else:
        body.append('<polygon points="31,10 17,30 26,30 22,46 39,24 30,24 35,10" fill="%s" stroke="%s" '
                    'stroke-width="1.5" stroke-linejoin="round"/>' % (AMBER, CREAM))
    return document(width, height, [], body)


def hint_recharged(kind):
    """The sign of a hint inside an amber ring with a gap and an arrow head: the hint is back."""
    width, height = HINT_SIGN
    sign = hint_sign(kind)
    inner = sign[sign.index(">", sign.index("<svg")) + 1:sign.rindex("</svg>")]
    c = width / 2
    body = ['<g transform="translate(%g %g) scale(0.72)">%s</g>' % (c * 0.28, c * 0.28, inner),
            '<path d="M %g %g A %g %g 0 1 1 %g %g" fill="none" stroke="%s" stroke-width="3.5" '
            'stroke-linecap="round"/>' % (c + 23, c - 8, 25, 25, c + 8, c - 23, AMBER),
            '<polygon points="%g,%g %g,%g %g,%g" fill="%s"/>' % (c + 2, c - 27, c + 12, c - 23, c + 3, c - 17, AMBER)]
    return document(width, height, [], body)


def artifact_notice():
    """The notice of an artifact ready to be assembled: three cream shards closing round an amber spark."""
    width, height = HINT_SIGN
    c = width / 2
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>' % (c, c, c - 2, TEAL_DARK, TEAL_LIGHT),
            '<polygon points="%g,%g %g,%g %g,%g" fill="%s"/>' % (c - 16, c - 12, c - 4, c - 4, c - 14, c + 4, CREAM),
            '<polygon points="%g,%g %g,%g %g,%g" fill="%s"/>' % (c + 16, c - 12, c + 4, c - 4, c + 14, c + 4, CREAM),
            '<polygon points="%g,%g %g,%g %g,%g" fill="%s"/>' % (c - 8, c + 17, c, c + 6, c + 8, c + 17, CREAM),
            '<circle cx="%g" cy="%g" r="5" fill="%s"/>' % (c, c, AMBER)]
    return document(width, height, [], body)


def hint_off():
    """A grey veil the size of a hint sign."""
    width, height = HINT_SIGN
    c = width / 2
    return document(width, height, [], ['<circle cx="%g" cy="%g" r="%g" fill="#5A6270" fill-opacity="0.8"/>' % (
        c, c, c - 1)])


def hint_bar(full):
    """The recharge bar: amber when full, a dark teal groove behind it."""
    width, height = HINT_BAR
    colour, opacity = (AMBER, 1) if full else (TEAL_DEEP, 1)
    return document(width, height, [], ['<rect x="0.5" y="0.5" width="%g" height="%g" rx="%g" ry="%g" fill="%s" '
                                        'fill-opacity="%g"/>' % (width - 1, height - 1, height / 2 - 0.5,
                                                                 height / 2 - 0.5, colour, opacity)])


def hints_button(pressed):
    """A round toolbar button with a question mark; pressed, the face darkens and the mark sinks."""
    width, height = HINTS_BUTTON
    c = width / 2
    face = TEAL_DEEP if pressed else TEAL_DARK
    dy = 2 if pressed else 0
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="3"/>' % (
        c, c, c - 3, face, TEAL_LIGHT if not pressed else TEAL_DARK),
            '<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="44" text-anchor="middle" '
            'fill="%s">?</text>' % (c, c + 16 + dy, AMBER)]
    return document(width, height, [], body)


def hue_colour(hue, saturation, lightness):
    """An "#rrggbb" colour of a hue in degrees."""
    c = (1 - abs(2 * lightness - 1)) * saturation
    x = c * (1 - abs((hue / 60.0) % 2 - 1))
    m = lightness - c / 2
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(hue // 60) % 6]
    return "#%02X%02X%02X" % tuple(round((v + m) * 255) for v in (r, g, b))


def achievement_row():
    """A dark rounded strip with a thin teal edge."""
    width, height = ACHIEVEMENT_ROW
    body = [rounded(1, 1, width - 2, height - 2, 'fill="%s" fill-opacity="0.78" stroke="%s" stroke-opacity="0.7" '
                    'stroke-width="1.5"' % (PANEL_FILL, TEAL_DARK))]
    return document(width, height, [], body)


def locked_medal():
    """A faint dashed ring: a place for a medal still to come."""
    width, height = MEDAL
    c = width / 2
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.5" stroke="%s" stroke-opacity="0.6" '
            'stroke-width="4" stroke-dasharray="10 7"/>' % (c, c, c - 8, PANEL_FILL, TEAL)]
    return document(width, height, [], body)


# The sign on each achievement's medal, by the name of its picture: a glyph of DejaVu Sans Bold that
# reads alike in every language.
MEDAL_SIGNS = {
    "lamplighter": "☼", "second_errand": "⚓", "third_errand": "✿", "anniversary_runner": "⚐",
    "finder_of_lost_things": "⚷", "kind_words": "✍", "patron_of_the_lab": "⚗", "mirror_trick": "⇄",
    "hat_trick": "⁂", "first_steps": "✧", "wide_shelves": "☰", "spark_of_life": "⚡", "someone_like_you": "☺",
    "play_time": "♞", "chapter_one": "Ⅰ", "unaided": "✪", "chapter_two": "Ⅱ", "chapter_three": "Ⅲ",
    "chapter_four": "Ⅳ", "self_reliant": "★", "well_stocked_bar": "☕", "into_the_dark": "☾",
    "on_a_roll": "⚄", "onward": "➔", "further_on": "⇉", "far_horizon": "✈",
}


def medal(sign, hue):
    """Two ribbon tails under a disc of the hue, a cream rim and the sign in dark bold."""
    width, height = MEDAL
    c = width / 2
    face = hue_colour(hue, 0.55, 0.55)
    deep = hue_colour(hue, 0.55, 0.35)
    defs = [vertical_gradient("face", [(0, hue_colour(hue, 0.6, 0.68), 1), (1, face, 1)])]
    body = ['<polygon points="%g,%g %g,%g %g,%g %g,%g" fill="%s"/>' % (c - 26, c + 10, c - 8, c + 14, c - 16, height - 2,
                                                                    c - 30, height - 10, deep),
            '<polygon points="%g,%g %g,%g %g,%g %g,%g" fill="%s"/>' % (c + 26, c + 10, c + 8, c + 14, c + 16, height - 2,
                                                                    c + 30, height - 10, deep),
            '<circle cx="%g" cy="%g" r="34" fill="url(#face)" stroke="%s" stroke-width="4"/>' % (c, c - 8, CREAM),
            '<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="26" text-anchor="middle" '
            'fill="%s">%s</text>' % (c, c + 1, NIGHT_BOTTOM, sign)]
    return document(width, height, defs, body)


def medal_pictures():
    """(name, size, SVG) of every achievement's medal, the hue stepping round the wheel."""
    root = ET.parse(os.path.join(ROOT, "achievements.xml")).getroot()
    out = []
    for index, entry in enumerate(root.findall("Achievement")):
        image = entry.get("image", "")
        if not image:
            continue
        stem = os.path.splitext(os.path.basename(image))[0]
        if stem not in MEDAL_SIGNS:
            fail("the medal %s has no sign (MEDAL_SIGNS)" % stem)
        out.append((image if image.endswith(".png") else image + ".png", MEDAL,
                    medal(MEDAL_SIGNS[stem], (index * 137) % 360)))
    return out


ARTIFACT_SIGNS = {
    # A few strokes in a 100 x 100 box: the sign of each artifact of the sample game.
    "weather_vane": "M 50 15 L 50 85 M 30 85 L 70 85 M 50 30 L 80 30 L 72 20 M 50 30 L 22 38",
    "storm_bottle": "M 40 15 L 60 15 L 60 30 Q 80 40 78 60 Q 76 86 50 86 Q 24 86 22 60 Q 20 40 40 30 Z "
                    "M 54 44 L 42 60 L 54 60 L 44 76",
    "ember_lamp": "M 35 80 L 65 80 L 60 45 L 40 45 Z M 50 45 Q 38 30 50 15 Q 62 30 50 45 M 32 45 L 68 45",
    "tide_clock": "M 50 50 m -32 0 a 32 32 0 1 0 64 0 a 32 32 0 1 0 -64 0 M 50 50 L 50 28 M 50 50 L 66 58 "
                  "M 22 84 Q 36 74 50 84 Q 64 94 78 84",
}


def artifact_picture(sign, hue):
    """A framed disc of the hue with the artifact's sign drawn over it in cream."""
    width, height = ARTIFACT
    c = width / 2
    defs = [radial_gradient("glow", hue_colour(hue, 0.6, 0.6), 0.9)]
    scale = width / 140.0
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="8"/>' % (c, c, c - 10, PANEL_FILL, AMBER),
            '<circle cx="%g" cy="%g" r="%g" fill="url(#glow)"/>' % (c, c, c - 18),
            '<g transform="translate(%g %g) scale(%g)"><path d="%s" fill="none" stroke="%s" stroke-width="6" '
            'stroke-linecap="round" stroke-linejoin="round"/></g>' % (c - 50 * scale, c - 50 * scale, scale, sign, CREAM)]
    return document(width, height, defs, body)


def locked_artifact():
    """A dark disc in a faint dashed ring with a question mark: an artifact still to be found."""
    width, height = ARTIFACT
    c = width / 2
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.6" stroke="%s" stroke-opacity="0.6" '
            'stroke-width="8" stroke-dasharray="22 14"/>' % (c, c, c - 10, PANEL_FILL, TEAL),
            '<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="120" text-anchor="middle" '
            'fill="%s" fill-opacity="0.8">?</text>' % (c, c + 42, TEAL)]
    return document(width, height, [], body)


def artifact_pictures():
    root = ET.parse(os.path.join(ROOT, "artifacts", "artifacts.xml")).getroot()
    out = []
    for index, entry in enumerate(root.findall("Artifact")):
        ident, image = entry.get("id", ""), entry.get("image", "")
        if ident not in ARTIFACT_SIGNS or not image:
            fail("artifact %r has no sign here or no picture name" % ident)
        out.append((image, ARTIFACT, artifact_picture(ARTIFACT_SIGNS[ident], (index * 83 + 20) % 360)))
    return out


def jar(full):
    """A rounded jar with a lid: full of amber, or empty with a faint bottom line."""
    width, height = JAR
    body = [rounded(30, 10, 36, 12, 'fill="%s"' % TEAL_DARK),
            rounded(20, 22, 56, 66, 'fill="%s" fill-opacity="0.85" stroke="%s" stroke-width="4"' % (PANEL_FILL, CREAM))]
    if full:
        body.append(rounded(26, 30, 44, 52, 'fill="%s"' % AMBER))
    else:
        body.append('<path d="M 30 78 L 66 78" stroke="%s" stroke-width="4" stroke-linecap="round" '
                    'stroke-opacity="0.6"/>' % TEAL)
    return document(width, height, [], body)


def close_button(pressed):
    """A round button with a cross; pressed, the face darkens and the cross sinks a little."""
    width, height = CLOSE
    c = width / 2
    face = TEAL_DEEP if pressed else TEAL_DARK
    dy = 1.5 if pressed else 0
    arm = 9
    body = ['<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="2"/>' % (
        c, c, c - 2, face, TEAL_LIGHT if not pressed else TEAL_DARK),
            '<path d="M %g %g L %g %g M %g %g L %g %g" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
        c - arm, c - arm + dy, c + arm, c + arm + dy, c + arm, c - arm + dy, c - arm, c + arm + dy, CREAM)]
    return document(width, height, [], body)


TOOL_GLYPHS = {
    # Paths in a 64 x 64 box, stroked in cream; "fill" marks the filled ones.
    # The way to the menu: a house, since it leaves the game rather than pausing it.
    "pause": ("M 19 32 L 32 19 L 45 32 M 23 29 L 23 44 L 41 44 L 41 29 M 29 44 L 29 36 L 35 36 L 35 44", False),
    "back": ("M 36 20 L 24 32 L 36 44", False),
    "next_episode": ("M 22 20 L 34 32 L 22 44 M 34 20 L 46 32 L 34 44", False),
    "hint": ("M 32 18 C 23 18 20 26 23 31 C 25 35 28 36 28 40 L 36 40 C 36 36 39 35 41 31 C 44 26 41 18 32 18 Z "
             "M 28 45 L 36 45", False),
    "help": ("M 25 26 C 25 18 39 18 39 26 C 39 32 32 31 32 37 M 32 44 L 32 45", False),
    "universe": ("M 32 18 A 14 14 0 1 0 32.01 18 M 16 36 C 24 28 40 28 48 28", False),
    "log": ("M 21 22 L 43 22 M 21 32 L 43 32 M 21 42 L 35 42", False),
    "search": ("M 29 19 A 10 10 0 1 0 29.01 19 M 36 36 L 45 45", False),
    "search_close": ("M 23 23 L 41 41 M 41 23 L 23 41", False),
    "wiki": ("M 32 22 C 27 18 21 18 17 20 L 17 44 C 21 42 27 42 32 46 C 37 42 43 42 47 44 L 47 20 "
             "C 43 18 37 18 32 22 L 32 46", False),
    "share": ("M 24 34 L 24 44 L 40 44 L 40 34 M 32 38 L 32 18 M 25 25 L 32 18 L 39 25", False),
}


def tool_button(glyph, pressed=False):
    """A round teal button; a glyph in cream on it, or none for the pressed face."""
    width, height = TOOL
    c = width / 2
    defs = [vertical_gradient("face", [(0, TEAL_DEEP if pressed else TEAL_LIGHT, 1), (1, TEAL_DARK, 1)])]
    body = ['<circle cx="%g" cy="%g" r="%g" fill="url(#face)" stroke="%s" stroke-width="2"/>' % (
        c, c, c - 2, TEAL_DEEP)]
    if glyph is not None:
        path, filled = TOOL_GLYPHS[glyph]
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linecap="round" '
                    'stroke-linejoin="round"/>' % (path, CREAM if filled else "none", CREAM))
    return document(width, height, defs, body)


ROUND_GLYPHS = {
    # (face colour, path in a 72 x 72 box, filled): the connect buttons and the cloud button.
    "facebook": ("#3B5B9A", "M 42 21 C 35 20 32 24 32 30 L 32 53 M 25 36 L 42 36", False),
    "microblog": ("#2B9FD9", "M 20 23 L 52 23 Q 55 23 55 26 L 55 42 Q 55 45 52 45 L 33 45 L 24 52 L 26 45 L 20 45 "
                             "Q 17 45 17 42 L 17 26 Q 17 23 20 23 Z", True),
    "cloud": (TEAL_DARK, "M 23 47 C 14 47 13 35 21 34 C 21 25 33 22 37 29 C 41 22 54 25 51 34 C 60 34 60 47 50 47 Z",
              True),
}


def round_button(kind, pressed):
    """A round button with its glyph in cream; pressed, the face darkens and the glyph sinks a little."""
    width, height = ROUND_BUTTON
    c = width / 2
    face, path, filled = ROUND_GLYPHS[kind]
    dy = 1.5 if pressed else 0
    defs = [vertical_gradient("face", [(0, face, 1), (1, TEAL_DEEP if pressed else face, 1)]),
            vertical_gradient("gloss", [(0, "#FFFFFF", 0.0 if pressed else 0.28), (1, "#FFFFFF", 0.0)])]
    body = ['<circle cx="%g" cy="%g" r="%g" fill="url(#face)" stroke="%s" stroke-width="2"/>' % (c, c, c - 2, TEAL_DEEP),
            '<circle cx="%g" cy="%g" r="%g" fill="url(#gloss)"/>' % (c, c - 6, c - 10),
            '<g transform="translate(0 %g)"><path d="%s" fill="%s" stroke="%s" stroke-width="%d" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (dy, path, CREAM if filled else "none", CREAM, 3 if filled else 7)]
    if kind == "cloud":
        # The two ways of the copy: up and down.
        body.append('<path d="M 31 44 L 31 33 M 27 37 L 31 33 L 35 37 M 41 32 L 41 43 M 37 39 L 41 43 L 45 39" '
                    'fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>' % face)
    body.append("</g>")
    return document(width, height, defs, body)


def round_buttons():
    out = []
    for kind in ROUND_GLYPHS:
        out += [("menu/%s.png" % kind, ROUND_BUTTON, round_button(kind, False)),
                ("menu/%s_pressed.png" % kind, ROUND_BUTTON, round_button(kind, True))]
    return out


def match_board():
    """The match game's board: the panel round the cells and a faint rounded well under each."""
    width, height = MATCH_BOARD
    left, top = MATCH_ORIGIN
    body = [rounded(1, top - 8, width - 2, height - top + 6,
                    'fill="%s" fill-opacity="0.9" stroke="%s" stroke-opacity="0.7" stroke-width="2"' % (PANEL_FILL, TEAL))]
    for column in range(6):
        for row in range(7):
            x = left + column * MATCH_CELL + 3
            y = top + row * MATCH_CELL + 3
            shade = 0.16 if (column + row) % 2 == 0 else 0.08
            body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="8" fill="%s" fill-opacity="%g"/>' % (
                x, y, MATCH_CELL - 6, MATCH_CELL - 6, TEAL_LIGHT, shade))
    return document(width, height, [], body)


def empty_cell():
    """The place of an element not found yet: a faint dashed outline with a question mark."""
    width, height = EMPTY_CELL
    body = [rounded(4, 4, width - 8, height - 8, 'fill="%s" fill-opacity="0.35" stroke="%s" stroke-opacity="0.5" '
                    'stroke-width="2" stroke-dasharray="8 6"' % (PANEL_FILL, TEAL)),
            '<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="40" text-anchor="middle" '
            'fill="%s" fill-opacity="0.45">?</text>' % (width / 2, height / 2 + 14, TEAL_LIGHT)]
    return document(width, height, [], body)


def letter_tab(pressed):
    """A small rounded tab of an index; pressed, its face darkens."""
    width, height = LETTER_TAB
    body = ['<rect x="1" y="1" width="%g" height="%g" rx="7" ry="7" fill="%s" stroke="%s" stroke-width="2"/>' % (
        width - 2, height - 2, TEAL_DEEP if pressed else TEAL_DARK, TEAL_LIGHT if not pressed else TEAL_DARK)]
    return document(width, height, [], body)


def toggle(on):
    """A network toggle: on, a teal square with a cream tick; off, a faint outline."""
    width, height = TOGGLE
    if on:
        body = ['<rect x="3" y="3" width="%g" height="%g" rx="10" ry="10" fill="%s" stroke="%s" stroke-width="2"/>' % (
            width - 6, height - 6, TEAL, TEAL_LIGHT),
                '<path d="M 14 25 L 21 32 L 34 17" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % CREAM]
    else:
        body = ['<rect x="3" y="3" width="%g" height="%g" rx="10" ry="10" fill="%s" fill-opacity="0.6" stroke="%s" '
                'stroke-opacity="0.8" stroke-width="2"/>' % (width - 6, height - 6, PANEL_FILL, TEAL)]
    return document(width, height, [], body)


def star(full):
    """A five-pointed star with rounded joins; full, amber with a light edge, else an outline."""
    width, height = STAR
    c = width / 2
    points = []
    for k in range(10):
        radius = (width / 2 - 5) if k % 2 == 0 else (width / 2 - 5) * 0.45
        angle = math.pi * k / 5 - math.pi / 2
        points.append("%.2f,%.2f" % (c + radius * math.cos(angle), c + 3 + radius * math.sin(angle)))
    shape = " ".join(points)
    if full:
        defs = [vertical_gradient("gold", [(0, "#F8D27E", 1), (1, AMBER, 1)])]
        body = ['<polygon points="%s" fill="url(#gold)" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
            shape, CREAM)]
    else:
        defs = []
        body = ['<polygon points="%s" fill="%s" fill-opacity="0.6" stroke="%s" stroke-opacity="0.8" stroke-width="3" '
                'stroke-linejoin="round"/>' % (shape, PANEL_FILL, TEAL)]
    return document(width, height, defs, body)


def maker_mark(shape):
    """The maker's mark: an H of two bars and a bridge in a ring, the maker's name below."""
    width, height = shape
    defs = [vertical_gradient("night", [(0, NIGHT_TOP, 1), (1, NIGHT_BOTTOM, 1)])]
    cx, cy = width / 2, height / 2 - 50
    body = ['<rect width="%d" height="%d" fill="url(#night)"/>' % (width, height),
            '<circle cx="%g" cy="%g" r="96" fill="none" stroke="%s" stroke-width="8"/>' % (cx, cy, AMBER),
            '<circle cx="%g" cy="%g" r="80" fill="%s" fill-opacity="0.18"/>' % (cx, cy, TEAL)]
    for dx in (-34, 34):
        body.append(rounded(cx + dx - RADIUS, cy - 56, 2 * RADIUS, 112, 'fill="%s"' % CREAM))
    body.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (cx - 20, cy - 9, 40, 18, CREAM))
    body.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="56" '
                'letter-spacing="14" text-anchor="middle" fill="%s">HOLLIN</text>' % (cx + 7, cy + 190, CREAM))
    body.append('<rect x="%g" y="%g" width="160" height="3" fill="%s"/>' % (cx - 80, cy + 215, AMBER))
    return document(width, height, defs, body)


def title_card(shape):
    """The title over the backdrop, under three overlapping circles of the palette."""
    width, height = shape
    defs, body = night(width, height, seed=width * 11 + height)
    portrait = height > width
    size = 88 if portrait else 112
    cx, cy = width / 2, height * (0.36 if portrait else 0.34)
    for colour, dx, dy in ((TEAL, -34, 18), (AMBER, 34, 18), (CREAM, 0, -40)):
        body.append('<circle cx="%g" cy="%g" r="58" fill="%s" fill-opacity="0.55"/>' % (cx + dx, cy + dy, colour))
    ty = cy + 120 + size * 0.7
    text = ('font-family="DejaVu Sans" font-weight="bold" font-size="%d" text-anchor="middle"' % size)
    body.append('<text x="%g" y="%g" %s fill="%s" fill-opacity="0.6">Zentri Alto</text>' % (cx + 3, ty + 4, text, NIGHT_BOTTOM))
    body.append('<text x="%g" y="%g" %s fill="%s">Zentri Alto</text>' % (cx, ty, text, AMBER))
    body.append('<rect x="%g" y="%g" width="240" height="4" rx="2" fill="%s"/>' % (cx - 120, ty + 34, TEAL))
    return document(width, height, defs, body)


def app_icon():
    """The program's icon: the title's three circles on a rounded night tile with a teal edge."""
    width, height = ICON
    inset = 4
    side = width - 2 * inset
    defs = [vertical_gradient("night", [(0, NIGHT_TOP, 1), (1, NIGHT_BOTTOM, 1)]),
            radial_gradient("glow", TEAL, 0.45),
            '<clipPath id="tile">%s</clipPath>' % rounded(inset, inset, side, side, "")]
    body = [rounded(inset, inset, side, side, 'fill="url(#night)"'),
            '<g clip-path="url(#tile)">',
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#glow)"/>' % (width / 2, height, side * 0.7, side * 0.45)]
    body += ['<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="%g"/>' % dot
             for dot in ((24, 24, 1.6, CREAM, 0.7), (102, 30, 1.2, CREAM, 0.5), (108, 98, 1.4, CREAM, 0.45))]
    body.append("</g>")
    cx, cy = width / 2, height / 2 + 6
    for colour, dx, dy in ((TEAL, -17, 10), (AMBER, 17, 10), (CREAM, 0, -19)):
        body.append('<circle cx="%g" cy="%g" r="27" fill="%s" fill-opacity="0.82"/>' % (cx + dx, cy + dy, colour))
    body.append(rounded(inset + 1, inset + 1, side - 2, side - 2,
                        'fill="none" stroke="%s" stroke-opacity="0.8" stroke-width="2"' % TEAL))
    return document(width, height, defs, body)


def tutorial_hand():
    """A hand pointing up: the forefinger raised beside the thumb, the other three fingers folded."""
    width, height = HAND
    finger = '<rect x="13" y="4" width="12" height="40" rx="6" ry="6"/>'
    folded = "".join('<rect x="%g" y="%g" width="10" height="%g" rx="5" ry="5"/>' % (x, y, h)
                     for x, y, h in ((24, 28, 22), (33, 30, 21), (42, 33, 18)))
    palm = '<rect x="12" y="36" width="40" height="32" rx="12" ry="12"/>'
    thumb = '<rect x="2" y="40" width="22" height="11" rx="5.5" ry="5.5" transform="rotate(-32 13 45)"/>'
    shape = finger + folded + palm + thumb
    body = ['<g transform="translate(1.5 2)" fill="%s" fill-opacity="0.45">%s</g>' % (NIGHT_BOTTOM, shape),
            '<g fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round">%s</g>' % (CREAM, NIGHT_BOTTOM, shape),
            '<g fill="%s">%s</g>' % (CREAM, finger + palm),
            '<line x1="19" y1="10" x2="19" y2="16" stroke="%s" stroke-opacity="0.5" stroke-width="2" '
            'stroke-linecap="round"/>' % TEAL_DARK]
    return document(width, height, [], body)


def pictures_of(shape):
    """(name, design size, SVG) of the pictures of a set of that shape."""
    out = [("menu/background.png", shape, background(shape)),
           ("menu/panel.png", PANEL[shape], panel(PANEL[shape])),
           ("splash/splash_1.png", shape, maker_mark(shape)),
           ("splash/splash_2.png", shape, title_card(shape))]
    if shape in PANE:
        out.append(("interface/pane.png", PANE[shape], panel(PANE[shape], opacity=0.72)))
    if shape == image_sets.MAIN_SHAPE:
        out += [("menu/button.png", BUTTON, button(False)), ("menu/button_pressed.png", BUTTON, button(True)),
                ("message_box/semiblack.png", SEMIBLACK, semiblack()),
                ("menu/switch_on.png", SWITCH, switch(True)),
                ("menu/switch_off.png", SWITCH, switch(False)),
                ("menu/tile.png", TILE, panel(TILE, opacity=0.9)),
                ("message_box/panel.png", BOX_PANEL, panel(BOX_PANEL, opacity=0.97)),
                ("message_box/close.png", CLOSE, close_button(False)),
                ("message_box/close_pressed.png", CLOSE, close_button(True)),
                ("message_box/star_full.png", STAR, star(True)),
                ("message_box/star_empty.png", STAR, star(False)),
                ("interface/waiting.png", SPINNER, spinner()),
                ("interface/scroller.png", SCROLLER, scroller()),
                ("interface/arrow_shop_down.png", ARROW_DOWN, arrow_down()),
                ("shop/lightning.png", LIGHTNING, lightning()),
                ("interface/new1.png", BADGE, new_badge("1")),
                ("interface/new2.png", BADGE, new_badge("2")),
                ("interface/new3.png", BADGE, new_badge("3+")),
                ("interface/group_select.png", HALO, group_halo()),

                ("interface/badge_1.png", BADGE, new_badge("1")),
                ("interface/badge_2.png", BADGE, new_badge("2")),
                ("interface/badge_3.png", BADGE, new_badge("3")),
                ("interface/badge_more.png", BADGE, new_badge("+")),
                ("interface/progress_mark.png", MARK, progress_mark(False)),
                ("interface/progress_here.png", MARK, progress_mark(True)),
                ("interface/pentagram_03_1.png", PENTAGRAM, pentagram()),
                ("interface/new_element.png", RAYS, rays()),
                ("tutorial/arrow.png", TUTORIAL_ARROW, tutorial_arrow()),
                ("hint/bubble.png", HINT_BUBBLE, panel(HINT_BUBBLE, opacity=0.97)),
                ("hint/tail.png", HINT_TAIL, hint_tail()),
                ("hint/hint1.png", HINT_SIGN, hint_sign(1)),
                ("hint/hint2.png", HINT_SIGN, hint_sign(2)),
                ("hint/hint3.png", HINT_SIGN, hint_sign(3)),
                ("hint/hint_off.png", HINT_SIGN, hint_off()),
                ("hint/hint_1_recharged.png", HINT_SIGN, hint_recharged(1)),
                ("hint/hint_2_recharged.png", HINT_SIGN, hint_recharged(2)),
                ("hint/hint_3_recharged.png", HINT_SIGN, hint_recharged(3)),
                ("interface/artifact_notice.png", HINT_SIGN, artifact_notice()),
                ("hint/bar.png", HINT_BAR, hint_bar(True)),
                ("hint/bar_bkg.png", HINT_BAR, hint_bar(False)),
                ("hint/button.png", HINT_BUTTON, button(False, HINT_BUTTON)),
                ("hint/button_pressed.png", HINT_BUTTON, button(True, HINT_BUTTON)),
                ("hint/hints_button.png", HINTS_BUTTON, hints_button(False)),
                ("hint/hints_button_pressed.png", HINTS_BUTTON, hints_button(True))]
        out += [("interface/tool_%s.png" % glyph, TOOL, tool_button(glyph)) for glyph in TOOL_GLYPHS]
        out.append(("interface/tool_pressed.png", TOOL, tool_button(None, pressed=True)))
        out += round_buttons()
        out.append(("interface/empty_cell.png", EMPTY_CELL, empty_cell()))
        out += [("interface/match_board.png", MATCH_BOARD, match_board()),
                ("interface/match_counter.png", MATCH_COUNTER, panel(MATCH_COUNTER, opacity=0.85)),
                ("interface/notice_panel.png", NOTICE_PANEL, panel(NOTICE_PANEL, opacity=1.0))]
        out += [("interface/letter_tab.png", LETTER_TAB, letter_tab(False)),
                ("interface/letter_tab_pressed.png", LETTER_TAB, letter_tab(True)),
                ("interface/toggle_on.png", TOGGLE, toggle(True)),
                ("interface/toggle_off.png", TOGGLE, toggle(False))]
        out += [("achievements/row.png", ACHIEVEMENT_ROW, achievement_row()),
                ("achievements/locked.png", MEDAL, locked_medal()),
                ("interface/puzzle_full.png", JAR, jar(True)),
                ("interface/puzzle_empty.png", JAR, jar(False))]
        out += medal_pictures() + artifact_pictures()
        out.append(("artifacts/locked.png", ARTIFACT, locked_artifact()))
        out.append(("interface/tutorial_hand.png", HAND, tutorial_hand()))
        out += [("minigames/smoke01.png", SMOKE, smoke(0)), ("minigames/smoke02.png", SMOKE, smoke(1)),
                ("minigames/fall_trace.png", FALL_TRACE, fall_trace()),
                ("tutorial/dialog_help_small.png", HELP_FRAME, help_frame())]
        out += [("tutorial/dialog_help_arrow_%s.png" % d, HELP_ARROW, help_arrow(d)) for d in ("left", "right", "up", "down")]
        out += shop_pictures.pictures(globals(), document)
    return out


# --- output ---------------------------------------------------------------------------------------


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def private_fontconfig(folder):
    """A fontconfig that knows only the game's own fonts."""
    path = os.path.join(folder, "fonts.conf")
    write_text(path, '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
               "  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n" % (
                   os.path.join(ROOT, "fonts"), os.path.join(folder, "cache")))
    return path


def render(svg, pixels, target, scratch, environment):
    source = os.path.join(scratch, "picture.svg")
    write_text(source, svg)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run(["rsvg-convert", "--format=png", "--width=%d" % pixels[0], "--height=%d" % pixels[1],
                    "--output=" + target, source], check=True, env=environment)


def write_fallback(folder, chain):
    path = os.path.join(ROOT, "resolution", folder, "fallback.xml")
    if not chain:
        if os.path.exists(path):
            os.remove(path)
        return
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Fallback>"]
    lines += ['  <Resolution value="%s" upscale="%.1f"/>' % item for item in chain]
    lines.append("</Fallback>")
    write_text(path, "\n".join(lines) + "\n")


def write_fontconfig(folder, density, fonts):
    """data/fontconfig.xml with sizes and line heights in the set's pixels."""
    def entry(font, indent):
        attributes = dict(font.attrib)
        for key in ("size", "line_height"):
            if key in attributes:
                attributes[key] = "%g" % (float(attributes[key]) * density)
        return indent + "<Font %s/>" % " ".join('%s="%s"' % item for item in attributes.items())

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/make_interface_pictures.py from data/fontconfig.xml:"
             " sizes in this set's pixels (%g per design unit). -->" % density,
             "<Fonts>"]
    lines += [entry(font, "  ") for font in fonts.findall("Font")]
    for language in fonts.findall("Language"):
        lines.append('  <Language name="%s">' % language.get("name"))
        lines += [entry(font, "    ") for font in language.findall("Font")]
        lines.append("  </Language>")
    lines.append("</Fonts>")
    write_text(os.path.join(ROOT, "resolution", folder, "fontconfig.xml"), "\n".join(lines) + "\n")


def main():
    if shutil.which("rsvg-convert") is None:
        fail("rsvg-convert not found (Debian package librsvg2-bin)")
    try:
        fonts = ET.parse(os.path.join(ROOT, "fontconfig.xml")).getroot()
    except (OSError, ET.ParseError) as error:
        fail("data/fontconfig.xml: %s" % error)

    total = 0
    count = 0
    with tempfile.TemporaryDirectory() as scratch:
        environment = dict(os.environ, FONTCONFIG_FILE=private_fontconfig(scratch))
        for folder, shape, density, chain in image_sets.image_sets():
            base = os.path.join(ROOT, "resolution", folder)
            for sub in PICTURE_FOLDERS:
                shutil.rmtree(os.path.join(base, sub), ignore_errors=True)
            for name, size, svg in pictures_of(shape):
                target = os.path.join(base, name)
                render(svg, (round(size[0] * density), round(size[1] * density)), target, scratch, environment)
                total += os.path.getsize(target)
                count += 1
            write_fallback(folder, chain)
            write_fontconfig(folder, density, fonts)
        icon = app_icon()
        shutil.rmtree(ICON_ROOT, ignore_errors=True)
        write_text(os.path.join(ICON_ROOT, "scalable", "apps", APP_ID + ".svg"), icon)
        for pixels in ICON_SIZES:
            render(icon, (pixels, pixels), os.path.join(ICON_ROOT, "%dx%d" % (pixels, pixels), "apps", APP_ID + ".png"),
                   scratch, environment)
    print("interface pictures: %d PNGs in %d image sets, %d KB" % (count, len(image_sets.image_sets()), total // 1024))
    print("icon: SVG and %d PNGs in %s" % (len(ICON_SIZES), os.path.relpath(ICON_ROOT, os.path.dirname(ROOT))))


if __name__ == "__main__":
    main()
