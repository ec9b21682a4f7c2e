#!/usr/bin/env python3
"""Writes the boxes of the timed offers into every window shape of data/aspect/:

  message_box/message_box_inapp_bonus2.xml  the doubled-mana box: the plain pack's mana crossed out
                                           beside the doubled pack's, "Bonus 100%", to the bank
  message_box/message_box_action_shop.xml  the shop sale: a good's picture with its amount, the old
                                           mana price crossed out, the new one and the percentage
  message_box/message_box_action_bank.xml  the bank sale: the product's picture, its mana, up to two
                                           bonus goods, the old price crossed out and the store's

Each box is 640 x 440 design units, centred in the shape. The code fills the named labels and
pictures; the layouts hold the texts' keys and the places. The sale boxes get their button texts
from the code ("left_text", "right_text"); the doubled-mana box is posted without texts, so its
button's label has a name of its own.
"""

import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "aspect"))
SHAPES = {"1366x768": (1366, 768), "1024x768": (1024, 768), "768x1024": (768, 1024)}
BOX = (640, 440)

CREAM = "FFF6F1E7"
AMBER = "FFF2B84B"
RED = "FFE0605A"
TEAL = "FF5CCFC4"


def text(name, key, font, colour, align, x, y, w, h, extra=""):
    label = ' text="%s"' % key if key else ""
    return '<Text name="%s"%s font="%s" color="%s" align="%s" x="%d" y="%d" width="%d" height="%d"%s/>' % (
        name, label, font, colour, align, x, y, w, h, extra)


def button(name, key, x, y, w=220, label=None):
    return ('<Button name="%s" image="../menu/button.png" pressed="../menu/button_pressed.png" x="%d" y="%d" '
            'width="%d" height="80">\n    %s\n  </Button>' % (
                name, x, y, w, text(label or name + "_text", key, "button", CREAM, "C", 0, 0, w, 75)))


def box(name, comment, body):
    def document(shape):
        width, height = SHAPES[shape]
        x = (width - BOX[0]) // 2
        y = (height - BOX[1]) // 2
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % comment,
                 '<Dialog name="%s" x="%d" y="%d" width="%d" height="%d" animate="EfxAlpha">' % (name, x, y, *BOX),
                 '  <Image name="panel" image="panel.png" x="0" y="0" width="%d" height="%d"/>' % BOX]
        lines += ["  " + part for part in body]
        lines += ['  <Button name="close" image="close.png" pressed="close_pressed.png" x="580" y="12" width="48" '
                  'height="48"/>', "</Dialog>", ""]
        return "\n".join(lines)
    return document


X2 = box("InAppBonus2Box", "The doubled-mana box: the plain pack's mana crossed out, the doubled pack's beside it.", [
    text("title", "ACTION_X2_TITLE", "large", AMBER, "C", 60, 24, 520, 56),
    text("text", "ACTION_X2_MESSAGE", "medium", CREAM, "C", 60, 84, 520, 72),
    '<Image name="mana_icon" image="../shop/icons/mana_big.png" x="72" y="176" width="96" height="96"/>',
    text("old_price", "", "large", CREAM, "C", 184, 196, 140, 56),
    '<RectWidget name="line" color="%s" x="194" y="223" width="120" height="3"/>' % RED,
    text("new_price_shadow", "", "large", "80000000", "C", 362, 198, 180, 56),
    text("new_price", "", "large", AMBER, "C", 360, 196, 180, 56),
    text("sale", "", "medium", TEAL, "C", 184, 268, 356, 40),
    button("middle", "ACTION_X2_BUY", 210, 340, label="go_text"),
])

SHOP = box("ActionShopBox", "The shop sale: one good at a reduced mana price.", [
    text("title", "ACTION_SHOP_TITLE", "large", AMBER, "C", 60, 24, 520, 56),
    text("text", "ACTION_SHOP_MESSAGE", "medium", CREAM, "C", 60, 84, 520, 48),
    '<Widget name="icon" x="80" y="150" width="128" height="128">',
    "  " + text("qty", "", "medium", CREAM, "E", 40, 96, 88, 32),
    "</Widget>",
    '<Image name="price_icon" image="../shop/lightning.png" x="240" y="170" width="24" height="36"/>',
    text("price", "", "large", CREAM, "W", 272, 164, 120, 48),
    '<RectWidget name="line" color="%s" x="268" y="188" width="110" height="3"/>' % RED,
    text("discount_shadow", "", "large", "80000000", "W", 274, 220, 140, 48),
    text("discount", "", "large", AMBER, "W", 272, 218, 140, 48),
    text("discount_percent_shadow", "", "large", "80000000", "C", 432, 190, 120, 56),
    text("discount_percent", "", "large", TEAL, "C", 430, 188, 120, 56),
    button("left", "ACTION_BUY", 80, 340),
    button("right", "ACTION_LATER", 340, 340),
])

BANK = box("ActionBankBox", "The bank sale: an in-app product with the goods of its bonus.", [
    text("title", "ACTION_BANK_TITLE", "large", AMBER, "C", 60, 24, 520, 56),
    text("text", "ACTION_BANK_MESSAGE", "medium", CREAM, "C", 60, 76, 520, 40),
    '<Widget name="bag" x="64" y="124" width="128" height="128"/>',
    '<Image name="mana_icon" image="../shop/icons/mana.png" x="208" y="140" width="48" height="48"/>',
    text("mana", "", "large", AMBER, "W", 264, 140, 140, 48),
    '<Widget name="slot_0" x="420" y="132" width="64" height="64">',
    "  " + text("qty", "", "medium", CREAM, "E", 0, 44, 64, 28),
    "</Widget>",
    '<Widget name="slot_1" x="500" y="132" width="64" height="64">',
    "  " + text("qty", "", "medium", CREAM, "E", 0, 44, 64, 28),
    "</Widget>",
    text("old_price", "", "medium", CREAM, "C", 208, 212, 160, 40),
    '<RectWidget name="line" color="%s" x="224" y="231" width="128" height="3"/>' % RED,
    text("new_price_shadow", "", "large", "80000000", "C", 382, 208, 180, 48),
    text("new_price", "", "large", AMBER, "C", 380, 206, 180, 48),
    button("left", "ACTION_BUY", 80, 340),
    button("right", "ACTION_LATER", 340, 340),
])

FILES = {"message_box_inapp_bonus2.xml": X2, "message_box_action_shop.xml": SHOP,
         "message_box_action_bank.xml": BANK}


def main():
    for shape in SHAPES:
        for name, document in FILES.items():
            with open(os.path.join(ROOT, shape, "message_box", name), "w", encoding="utf-8") as out:
                out.write(document(shape))


if __name__ == "__main__":
    main()
