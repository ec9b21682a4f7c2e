"""The image sets under data/resolution/ and their fallback chains, shared by the picture generators.

Each window shape (an aspect folder under data/aspect/) has image sets at half, one and two times its
design size. The element and group sheets and the shape-free interface pictures (buttons) are drawn
only for the sets of the main shape; a set of another shape reaches them through its fallback.xml.
A chain lists, by growing enlargement: the main shape's set of the same density (upscale 1), the own
shape's half-size set (the first folder of upscale 2, which shrink rules of 2 load from), then the
main shape's smaller sets.
"""

MAIN_SHAPE = (1366, 768)
SHAPES = [(1366, 768), (1024, 768), (768, 1024)]
DENSITIES = [0.5, 1, 2]


def set_name(shape, density):
    return "%dx%d" % (round(shape[0] * density), round(shape[1] * density))


def fallback_chain(shape, density):
    """[(folder, upscale)] of the set of that shape and density."""
    chain = []
    for factor in (1, 2, 4):
        smaller = density / factor
        if smaller not in DENSITIES:
            continue
        candidates = [MAIN_SHAPE] if factor != 2 or shape == MAIN_SHAPE else [shape, MAIN_SHAPE]
        for candidate in candidates:
            if (candidate, smaller) != (shape, density):
                chain.append((set_name(candidate, smaller), float(factor)))
    return chain


def image_sets():
    """(folder, shape, density, fallback chain) of every set."""
    return [(set_name(shape, d), shape, d, fallback_chain(shape, d)) for shape in SHAPES for d in DENSITIES]
