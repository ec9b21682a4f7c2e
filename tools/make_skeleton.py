#!/usr/bin/env python3
"""Draws the walking figure of the skeleton sample and writes its skeleton and atlas files.

Run from anywhere:  python3 tools/make_skeleton.py
Needs rsvg-convert (Debian: librsvg2-bin). The output is committed; run again after changing a part,
a bone or an animation here.

  data/skeletons/walker.json                       bones, slots, skin, events and animations
  data/resolution/<set>/skeletons/walker.png        the parts packed on one page, drawn at the set's
                                                    density (half, one or two pixels a unit)
  data/resolution/<set>/skeletons/walker.atlas      where each part lies on that page, in its pixels

Parts are SVG drawn here in design units; the page is one SVG with every part moved to its place
and rendered at each density, so the atlas rectangles are the design rectangles times the density.
The skeleton's units are design units with y up; the widget draws it with y down.
"""
import json
import os
import subprocess
import sys
import tempfile

import image_sets

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
NAME = "walker"

SKIN = "#F2C9A0"
SHIRT = "#2E8B8B"
TROUSERS = "#3B4A6B"
OUTLINE = "#1B2A41"

# name: (width, height, svg body drawn in a box of that size)
PARTS = {
    "head": (48, 48, '<circle cx="24" cy="24" r="21" fill="%s" stroke="%s" stroke-width="3"/>'
                     '<circle cx="17" cy="21" r="3" fill="%s"/><circle cx="31" cy="21" r="3" fill="%s"/>'
                     '<path d="M15 32 Q24 39 33 32" fill="none" stroke="%s" stroke-width="2.5"/>'
             % (SKIN, OUTLINE, OUTLINE, OUTLINE, OUTLINE)),
    "head_blink": (48, 48, '<circle cx="24" cy="24" r="21" fill="%s" stroke="%s" stroke-width="3"/>'
                           '<path d="M13 21 h8 M27 21 h8" stroke="%s" stroke-width="2.5"/>'
                           '<path d="M15 32 Q24 39 33 32" fill="none" stroke="%s" stroke-width="2.5"/>'
                   % (SKIN, OUTLINE, OUTLINE, OUTLINE)),
    "torso": (40, 64, '<rect x="2" y="2" width="36" height="60" rx="10" fill="%s" stroke="%s" '
                      'stroke-width="3"/>' % (SHIRT, OUTLINE)),
    "limb": (16, 48, '<rect x="2" y="2" width="12" height="44" rx="6" fill="%s" stroke="%s" '
                     'stroke-width="2.5"/>' % (TROUSERS, OUTLINE)),
    "shadow": (64, 16, '<ellipse cx="32" cy="8" rx="30" ry="6" fill="#000000" fill-opacity="0.35"/>'),
}
# Where each part lies on the page (design units, multiples of 4 so that every density is whole).
PLACES = {"head": (4, 4), "head_blink": (56, 4), "torso": (108, 4), "limb": (152, 4), "shadow": (4, 72)}
PAGE = (176, 96)


def page_svg():
    groups = []
    for name, (x, y) in PLACES.items():
        w, h, body = PARTS[name]
        groups.append('<g transform="translate(%d %d)">%s</g>' % (x, y, body))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
            % (PAGE[0], PAGE[1], PAGE[0], PAGE[1], "".join(groups)))


def atlas_text(density):
    lines = ["", NAME + ".png", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name, (x, y) in PLACES.items():
        w, h, _ = PARTS[name]
        size = (round(w * density), round(h * density))
        lines += [name, "  rotate: false", "  xy: %d, %d" % (round(x * density), round(y * density)),
                  "  size: %d, %d" % size, "  orig: %d, %d" % size, "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def limb(bone_length):
    # The limb picture stands upright; turned a quarter it lies along its bone.
    return {"x": bone_length / 2, "rotation": 90, "width": 16, "height": 48}


def skeleton():
    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": 48, "length": 8},
        {"name": "leg_back", "parent": "hip", "x": -4, "rotation": -90, "length": 48},
        {"name": "leg_front", "parent": "hip", "x": 4, "rotation": -90, "length": 48},
        {"name": "torso", "parent": "hip", "rotation": 90, "length": 64},
        {"name": "head", "parent": "torso", "x": 64, "length": 44},
        {"name": "arm_back", "parent": "torso", "x": 56, "y": 4, "rotation": 180, "length": 44},
        {"name": "arm_front", "parent": "torso", "x": 56, "y": -4, "rotation": 180, "length": 44},
    ]
    slots = [
        {"name": "shadow", "bone": "root", "attachment": "shadow", "color": "ffffffb0"},
        {"name": "arm_back", "bone": "arm_back", "attachment": "limb", "color": "c8c8c8ff"},
        {"name": "leg_back", "bone": "leg_back", "attachment": "limb", "color": "c8c8c8ff"},
        {"name": "torso", "bone": "torso", "attachment": "torso"},
        {"name": "leg_front", "bone": "leg_front", "attachment": "limb"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "arm_front", "bone": "arm_front", "attachment": "limb"},
        {"name": "hit", "bone": "torso", "attachment": "body"},
    ]
    skin = {
        "shadow": {"shadow": {"width": 64, "height": 16}},
        "arm_back": {"limb": limb(44)},
        "leg_back": {"limb": limb(48)},
        "torso": {"torso": {"x": 32, "rotation": -90, "width": 40, "height": 64}},
        "leg_front": {"limb": limb(48)},
        "head": {"head": {"x": 20, "rotation": -90, "width": 48, "height": 48},
                 "head_blink": {"x": 20, "rotation": -90, "width": 48, "height": 48}},
        "arm_front": {"limb": limb(44)},
        "hit": {"body": {"type": "boundingbox", "vertices": [0, -20, 64, -20, 64, 20, 0, 20]}},
    }
    ease = [0.25, 0.0, 0.75, 1.0]

    def swing(amplitude, phase):
        keys = [(0.0, 0.0), (0.25, amplitude), (0.75, -amplitude), (1.0, 0.0)]
        return [{"time": t, "angle": a * phase, "curve": ease} for t, a in keys]

    animations = {
        "idle": {
            "bones": {
                "torso": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": ease},
                                    {"time": 1, "x": 1.04, "y": 1, "curve": ease}, {"time": 2, "x": 1, "y": 1}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 5}, {"time": 2, "angle": 0}]},
            },
            "slots": {"head": {"attachment": [{"time": 0, "name": "head"}, {"time": 1.8, "name": "head_blink"},
                                              {"time": 1.9, "name": "head"}]}},
        },
        "walk": {
            "bones": {
                "leg_front": {"rotate": swing(25, 1)},
                "leg_back": {"rotate": swing(25, -1)},
                "arm_front": {"rotate": swing(20, -1)},
                "arm_back": {"rotate": swing(20, 1)},
                "hip": {"translate": [{"time": t, "x": 0, "y": y} for t, y in
                                      ((0, 0), (0.25, 3), (0.5, 0), (0.75, 3), (1, 0))]},
            },
            "events": [{"time": 0.25, "name": "walker_step", "string": "front"},
                       {"time": 0.75, "name": "walker_step", "string": "back"}],
        },
        "wave": {
            "bones": {
                "arm_front": {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.4, "angle": -150},
                                         {"time": 0.6, "angle": -120}, {"time": 0.8, "angle": -150,
                                                                        "curve": ease},
                                         {"time": 1.5, "angle": 0}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -8, "curve": "stepped"},
                                    {"time": 1.2, "angle": 0}]},
            },
            "slots": {"head": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "ffd8d8ff"},
                                         {"time": 1.0, "color": "ffffffff"}]}},
            "events": [{"time": 0.5, "name": "walker_wave"}],
            "draworder": [{"time": 0.4, "offsets": [{"slot": "arm_back", "offset": 5}]}, {"time": 1.2}],
        },
    }
    return {"bones": bones, "slots": slots, "skins": {"default": skin},
            "events": {"walker_step": {"string": ""}, "walker_wave": {"int": 1}},
            "animations": animations}


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main():
    if subprocess.run(["which", "rsvg-convert"], capture_output=True).returncode != 0:
        sys.exit("make_skeleton: rsvg-convert not found (Debian package librsvg2-bin)")
    write_text(os.path.join(ROOT, "skeletons", NAME + ".json"), json.dumps(skeleton(), indent=1) + "\n")
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "page.svg")
        write_text(source, page_svg())
        for folder, _shape, density, _chain in image_sets.image_sets():
            base = os.path.join(ROOT, "resolution", folder, "skeletons")
            os.makedirs(base, exist_ok=True)
            subprocess.run(["rsvg-convert", "--format=png", "--width=%d" % round(PAGE[0] * density),
                            "--height=%d" % round(PAGE[1] * density), "--output=" + os.path.join(base, NAME + ".png"),
                            source], check=True)
            write_text(os.path.join(base, NAME + ".atlas"), atlas_text(density))
    print("skeleton: %s with its page in %d image sets" % (NAME, len(image_sets.image_sets())))


if __name__ == "__main__":
    main()
