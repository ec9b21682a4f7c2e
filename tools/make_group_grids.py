#!/usr/bin/env python3
"""Writes interface/closed_groups_widget.xml of the landscape shapes under data/aspect/.

Run from anywhere:  python3 tools/make_group_grids.py
The output is committed; run again after changing the shapes or the largest group count here.

The groups pane of a landscape side pane places its closed group icons on a grid that it reads
from this file: the root holds one child per group count, named by the count ("1" .. "24"), and
that child holds one cell per group, named by the group's index ("0" .. count - 1), whose x and y
are the cell's column and row. The pane scales the grid to its own size, so only the shape of the
grid matters: columns are chosen so that the cells come out about square in a side pane of the
shape (a wider pane on 16:9 than on 4:3). Cells fill row after row; a short last row is centred
by half columns.
"""

import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))

MAX_GROUPS = 24
# Landscape shape folder -> width / height of one side pane's groups page.
SHAPES = {"1366x768": 1.0, "1024x768": 0.75}


def columns_for(count, aspect):
    """The column count whose cells are closest to square for count groups in a pane of aspect."""
    best, best_error = 1, None
    for columns in range(1, count + 1):
        rows = math.ceil(count / columns)
        error = abs(math.log((columns / rows) / aspect))
        # Ties go to the wider grid.
        if best_error is None or error <= best_error + 1e-9:
            best, best_error = columns, error
    return best


def number(value):
    return ("%g" % value) if value != int(value) else "%d" % value


def grid(aspect):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/make_group_grids.py: the closed groups' grid for each group count;",
             "     a cell's x and y are its column and row. -->",
             "<Widget>"]
    for count in range(1, MAX_GROUPS + 1):
        columns = columns_for(count, aspect)
        rows = math.ceil(count / columns)
        lines.append('  <Widget name="%d">' % count)
        for index in range(count):
            row = index // columns
            in_row = columns if row < rows - 1 else count - columns * (rows - 1)
            column = index % columns + (columns - in_row) / 2.0
            lines.append('    <Widget name="%d" x="%s" y="%d"/>' % (index, number(column), row))
        lines.append("  </Widget>")
    lines.append("</Widget>")
    return "\n".join(lines) + "\n"


def main():
    for shape, aspect in SHAPES.items():
        path = os.path.join(ROOT, "aspect", shape, "interface", "closed_groups_widget.xml")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(grid(aspect))
    print("group grids: 1 to %d groups for %d shapes" % (MAX_GROUPS, len(SHAPES)))


if __name__ == "__main__":
    main()
