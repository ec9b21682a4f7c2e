"""What the SVG picture generators share: the SVG document, its rendering to a PNG of a given size with
rsvg-convert, a colour made lighter or darker, and the writing of a text file."""

import os
import subprocess


def document(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            "<defs>%s</defs>%s</svg>" % (width, height, width, height, defs, body))


def render(svg, pixels, target, scratch):
    source = os.path.join(scratch, "picture.svg")
    with open(source, "w", encoding="utf-8") as f:
        f.write(svg)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run(["rsvg-convert", "--format=png", "--width=%d" % pixels[0], "--height=%d" % pixels[1],
                    "--output=%s" % target, source], check=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def shade(colour, factor):
    """The colour lighter (factor above 1) or darker (below 1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = (lambda v: min(255, int(v + (255 - v) * (factor - 1)))) if factor > 1 else (lambda v: int(v * factor))
    return "#%02X%02X%02X" % (mix(r), mix(g), mix(b))
