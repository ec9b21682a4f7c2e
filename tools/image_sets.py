"""The image sets under data/resolution/ and their fallback chains, shared by the picture generators.

Each window shape (an aspect folder under data/aspect/) has image sets at half, one and two times its
design size. The element and group sheets and the shape-free interface pictures (buttons) are drawn
only for the sets of the main shape; a set of another shape reaches them through its fallback.xml.
A chain lists the own shape's half-size set first (upscale 2: shrink rules of 2 load from the first such
folder, and a picture of the shape missing here is still found in the right shape), then the main
shape's sets by growing enlargement, from the one of the same density (upscale 1) down.
"""

MAIN_SHAPE = (1366, 768)
SHAPES = [(1366, 768), (1024, 768), (768, 1024)]
DENSITIES = [0.5, 1, 2]


def set_name(shape, density):
    return "%dx%d" % (round(shape[0] * density), round(shape[1] * density))


def fallback_chain(shape, density):
    """[(folder, upscale)] of the set of that shape and density."""
    chain = []
    if shape != MAIN_SHAPE and density / 2 in DENSITIES:
        chain.append((set_name(shape, density / 2), 2.0))
    for factor in (1, 2, 4):
        if density / factor in DENSITIES and (shape, factor) != (MAIN_SHAPE, 1):
            chain.append((set_name(MAIN_SHAPE, density / factor), float(factor)))
    return chain


def image_sets():
    """(folder, shape, density, fallback chain) of every set."""
    return [(set_name(shape, d), shape, d, fallback_chain(shape, d)) for shape in SHAPES for d in DENSITIES]
