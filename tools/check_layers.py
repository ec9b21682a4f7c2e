#!/usr/bin/env python3
"""Checks that the folders of src/ include only their own layer and the layers below.

usage: check_layers.py [src folder]

The folders are layers, lowest first (a row shares one rank). A file of src/<X>/ may include
"<Y>/..." only when Y ranks at most X; higher layers are reached through interfaces of the lower
floor that the higher one answers. Files right in src/ (main.cpp) sit on top. Prints every offending include and exits 1 when there is one.
"""

import os
import re
import sys

LAYERS = [
    ["kit"],
    ["foundation"],
    ["platform"],
    ["game"],
    ["graphics", "sound"],
    ["ui"],
    ["screens"],
    ["menus"],
    ["modes"],
    ["minigames"],
    ["hog"],
    ["planet"],
    ["shop"],
    ["online"],
    ["app"],
]

RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}
TOP = len(LAYERS)

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def rank_of_file(relative_path):
    """The rank of a file given by its path under src/; None for a folder that is not a layer."""
    parts = relative_path.split("/")
    if len(parts) == 1:
        return TOP
    return RANK.get(parts[0])


def included_lines(text):
    """(line number, included path) of every #include outside block comments."""
    in_comment = False
    for number, line in enumerate(text.splitlines(), start=1):
        if in_comment:
            end = line.find("*/")
            if end < 0:
                continue
            line = line[end + 2:]
            in_comment = False
        start = line.find("/*")
        if start >= 0 and line.find("*/", start + 2) < 0:
            in_comment = True
            line = line[:start]
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def violations(src):
    """Every upward include under src, as (file, line, included path, reason) sorted by file."""
    found = []
    unknown = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            own = rank_of_file(relative)
            if own is None:
                unknown.append(relative)
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for line, included in included_lines(text):
                top = included.split("/")[0]
                if "/" not in included or top not in RANK:
                    continue
                if RANK[top] > own:
                    found.append((relative, line, included,
                                  "%s is above %s" % (top, relative.split("/")[0])))
    return found, sorted(set(f.split("/")[0] for f in unknown))


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1] in ("-h", "--help")):
        print("usage: check_layers.py [src folder]")
        return 2
    src = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       os.pardir, "src")
    if not os.path.isdir(src):
        print("check_layers: no folder %s" % src)
        return 2
    found, unknown = violations(src)
    for folder in unknown:
        print("src/%s: a folder that is not in the layer order" % folder)
    for relative, line, included, reason in found:
        print('src/%s:%d: includes "%s" (%s)' % (relative, line, included, reason))
    if found or unknown:
        print("layers: %d upward include(s), %d unknown folder(s)" % (len(found), len(unknown)))
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
