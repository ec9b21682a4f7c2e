"""The icons of the goods for tools/make_interface_pictures.py: shop/icons/<icon>.png at 48 x 48 design
units and shop/icons/<icon>_big.png at 96 x 96, for every good of data/shop/commodities.xml, drawn in the
sets of the main shape (the other shapes reach them through their fallback chain).

Each icon is a round night-blue token with a teal rim and a glyph of the palette: the mana crystal, the
three hint bulbs (one, two and three rays), the open (dotted) and the done (grey) frame, the no-repeat
sign, undo, the three artifact hints (a halved disc, three group dots, a star), the key, the clover, the
magnifier and the gift.

The products bought for real money get a picture each, shop/products/<key>.png at 128 x 128 (named in
data/inapp.xml by the product's configuration key): a rounded night tile with a teal rim holding a heap
of mana crystals, more crystals for a larger pack, a gold ring for the unlimited packs and a ribbon for
the kits.

shop_money/sign_viewads.png (64 x 64) is the sign of the offer-wall button on the bank screen: the
token with a teal screen holding an amber play mark over a small mana crystal.
"""

SMALL = (48, 48)
BIG = (96, 96)
SIGN = (64, 64)

# name of the picture -> function drawing the glyph in a 96 x 96 box
ICONS = ["mana", "hint1", "hint2", "hint3", "dotted", "gray", "no_repeat", "undo", "ha_fifty", "ha_group",
         "ha_element", "key", "luck", "magnifier", "gift"]


def _glyph(name, p):
    amber, cream, teal, light, deep = p["AMBER"], p["CREAM"], p["TEAL"], p["TEAL_LIGHT"], p["TEAL_DEEP"]
    if name == "mana":
        return ['<polygon points="48,14 70,38 48,82 26,38" fill="%s" stroke="%s" stroke-width="3" '
                'stroke-linejoin="round"/>' % (light, cream),
                '<polygon points="48,14 58,38 48,82 38,38" fill="%s" fill-opacity="0.55"/>' % cream,
                '<line x1="26" y1="38" x2="70" y2="38" stroke="%s" stroke-width="2"/>' % cream]
    if name.startswith("hint"):
        rays = int(name[-1])
        body = ['<circle cx="48" cy="42" r="20" fill="%s" stroke="%s" stroke-width="3"/>' % (amber, cream),
                '<rect x="38" y="60" width="20" height="14" rx="4" fill="%s"/>' % cream,
                '<rect x="41" y="76" width="14" height="5" rx="2" fill="%s"/>' % cream]
        angles = {1: [0], 2: [-35, 35], 3: [-50, 0, 50]}[rays]
        for angle in angles:
            body.append('<line x1="48" y1="16" x2="48" y2="8" stroke="%s" stroke-width="4" stroke-linecap="round" '
                        'transform="rotate(%d 48 42)"/>' % (amber, angle))
        return body
    if name == "dotted":
        return ['<rect x="24" y="22" width="48" height="52" rx="8" fill="none" stroke="%s" stroke-width="5" '
                'stroke-dasharray="7 6"/>' % amber,
                '<circle cx="48" cy="48" r="8" fill="%s"/>' % cream]
    if name == "gray":
        return ['<rect x="24" y="22" width="48" height="52" rx="8" fill="#8A96A8" fill-opacity="0.6" stroke="%s" '
                'stroke-width="5"/>' % cream,
                '<path d="M 36 48 L 45 57 L 61 39" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % cream]
    if name == "no_repeat":
        return ['<circle cx="48" cy="48" r="26" fill="none" stroke="%s" stroke-width="6"/>' % amber,
                '<text x="48" y="57" font-family="DejaVu Sans" font-weight="bold" font-size="24" text-anchor="middle" '
                'fill="%s">2x</text>' % cream,
                '<line x1="30" y1="66" x2="66" y2="30" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % amber]
    if name == "undo":
        return ['<path d="M 30 44 A 22 22 0 1 1 48 72" fill="none" stroke="%s" stroke-width="7" '
                'stroke-linecap="round"/>' % amber,
                '<polygon points="18,44 42,44 30,28" fill="%s" transform="rotate(-20 30 40)"/>' % amber]
    if name == "ha_fifty":
        return ['<circle cx="48" cy="48" r="24" fill="none" stroke="%s" stroke-width="4"/>' % cream,
                '<path d="M 48 24 A 24 24 0 0 1 48 72 Z" fill="%s"/>' % amber]
    if name == "ha_group":
        return ['<circle cx="34" cy="56" r="11" fill="%s"/>' % amber,
                '<circle cx="62" cy="56" r="11" fill="%s"/>' % light,
                '<circle cx="48" cy="32" r="11" fill="%s"/>' % cream]
    if name == "ha_element":
        return ['<polygon points="48,18 56,40 80,40 61,54 68,77 48,63 28,77 35,54 16,40 40,40" fill="%s" '
                'stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (amber, cream)]
    if name == "key":
        return ['<circle cx="34" cy="48" r="13" fill="none" stroke="%s" stroke-width="7"/>' % amber,
                '<rect x="45" y="44" width="32" height="8" rx="3" fill="%s"/>' % amber,
                '<rect x="64" y="50" width="6" height="12" rx="2" fill="%s"/>' % amber,
                '<rect x="72" y="50" width="5" height="9" rx="2" fill="%s"/>' % amber]
    if name == "luck":
        leaves = []
        for angle in (0, 90, 180, 270):
            leaves.append('<ellipse cx="48" cy="34" rx="10" ry="14" fill="%s" transform="rotate(%d 48 48)"/>' % (
                light, angle))
        return leaves + ['<circle cx="48" cy="48" r="5" fill="%s"/>' % cream,
                         '<path d="M 50 52 Q 58 70 66 78" fill="none" stroke="%s" stroke-width="4" '
                         'stroke-linecap="round"/>' % deep]
    if name == "magnifier":
        return ['<circle cx="42" cy="42" r="18" fill="%s" fill-opacity="0.35" stroke="%s" stroke-width="6"/>' % (
                    light, cream),
                '<line x1="55" y1="55" x2="74" y2="74" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % amber]
    if name == "gift":
        return ['<rect x="24" y="42" width="48" height="34" rx="4" fill="%s"/>' % amber,
                '<rect x="20" y="32" width="56" height="12" rx="3" fill="%s"/>' % amber,
                '<rect x="44" y="32" width="8" height="44" fill="%s"/>' % teal,
                '<path d="M 48 32 C 36 18 24 26 36 32 M 48 32 C 60 18 72 26 60 32" fill="none" stroke="%s" '
                'stroke-width="4"/>' % cream]
    raise ValueError(name)


def icon(name, palette, document):
    """The SVG of a good's icon in a 96 x 96 view box (the renderer scales it to each size)."""
    body = ['<circle cx="48" cy="48" r="45" fill="%s" stroke="%s" stroke-width="3"/>' % (
        palette["PANEL_FILL"], palette["TEAL"])]
    body += _glyph(name, palette)
    svg = document(96, 96, [], body)
    return svg


PRODUCT = (128, 128)

# configuration key -> (crystals in the heap, mark: None, "ring" or "ribbon")
PRODUCTS = [("inapp1", 1, None), ("inapp2", 2, None), ("inapp3", 3, None), ("inapp4", 4, None),
            ("inapp5", 5, None), ("inapp6", 6, None), ("inapp7", 3, "ring"), ("inapp8", 3, "ring"),
            ("inappStarterKit", 2, "ribbon"), ("inapp_bonuspack", 2, "ribbon"), ("inapp_hint3", 1, "ribbon")]

# where the crystals of a heap stand, bottom row first (centre x, base y, scale)
_HEAP = [(64, 100, 1.0), (40, 104, 0.8), (88, 104, 0.8), (52, 80, 0.75), (76, 80, 0.75), (64, 60, 0.7)]


def _crystal(x, base, scale, p):
    h = 44 * scale
    w = 18 * scale
    top = base - h
    mid = base - h * 0.55
    return ['<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="%s" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/>' % (x, top, x + w, mid, x, base, x - w, mid, p["TEAL_LIGHT"], p["CREAM"]),
            '<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="%s" fill-opacity="0.5"/>' % (
                x, top, x + w * 0.45, mid, x, base, x - w * 0.45, mid, p["CREAM"])]


def product(crystals, mark, palette, document):
    """The SVG of a product's picture in a 128 x 128 view box."""
    body = ['<rect x="4" y="4" width="120" height="120" rx="18" fill="%s" stroke="%s" stroke-width="4"/>' % (
        palette["PANEL_FILL"], palette["TEAL"])]
    if mark == "ring":
        body.append('<circle cx="64" cy="72" r="48" fill="none" stroke="%s" stroke-width="6"/>' % palette["AMBER"])
    for x, base, scale in _HEAP[:crystals]:
        body += _crystal(x, base, scale, palette)
    if mark == "ribbon":
        body += ['<rect x="4" y="18" width="120" height="14" fill="%s"/>' % palette["AMBER"],
                 '<rect x="56" y="4" width="16" height="120" fill="%s" fill-opacity="0.8"/>' % palette["AMBER"]]
    return document(128, 128, [], body)


def viewads_sign(palette, document):
    """The offer wall's sign in a 96 x 96 view box."""
    amber, cream, teal, light = palette["AMBER"], palette["CREAM"], palette["TEAL"], palette["TEAL_LIGHT"]
    body = ['<circle cx="48" cy="48" r="45" fill="%s" stroke="%s" stroke-width="3"/>' % (palette["PANEL_FILL"], teal),
            '<rect x="18" y="22" width="60" height="40" rx="8" fill="%s" fill-opacity="0.35" stroke="%s" '
            'stroke-width="4"/>' % (teal, cream),
            '<polygon points="41,31 41,53 59,42" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (
                amber, cream),
            '<polygon points="48,64 58,74 48,88 38,74" fill="%s" stroke="%s" stroke-width="2" '
            'stroke-linejoin="round"/>' % (light, cream)]
    return document(96, 96, [], body)


def pictures(palette, document):
    """(name, design size, SVG) of every icon, small and big, of every product, and the offer wall's sign."""
    out = []
    for name in ICONS:
        svg = icon(name, palette, document)
        out.append(("shop/icons/%s.png" % name, SMALL, svg))
        out.append(("shop/icons/%s_big.png" % name, BIG, svg))
    for key, crystals, mark in PRODUCTS:
        out.append(("shop/products/%s.png" % key, PRODUCT, product(crystals, mark, palette, document)))
    out.append(("shop_money/sign_viewads.png", SIGN, viewads_sign(palette, document)))
    return out


def main():
    """Renders these icons alone into the sets of the main shape (the full generator draws them too)."""
    import os
    import tempfile

    import image_sets
    import make_interface_pictures as base

    with tempfile.TemporaryDirectory() as scratch:
        environment = dict(os.environ, FONTCONFIG_FILE=base.private_fontconfig(scratch))
        for folder, shape, density, _ in image_sets.image_sets():
            if shape != image_sets.MAIN_SHAPE:
                continue
            for name, size, svg in pictures(vars(base), base.document):
                target = os.path.join(base.ROOT, "resolution", folder, name)
                base.render(svg, (round(size[0] * density), round(size[1] * density)), target, scratch, environment)


if __name__ == "__main__":
    main()
