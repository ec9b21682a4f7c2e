#!/usr/bin/env python3
"""Writes shop_money.xml, the bank screen, of every shape under data/aspect/.

Run from anywhere:  python3 tools/make_bank_screens.py
The output is committed; run again after changing the products or the tile here.

The bank holds one offer tile per product key of the configuration ("inapp1" to "inapp8", the starter
kit, the gift box and the spark pack). The starter kit and the gift box share a place: a
ShowStarterKit control shows the kit while it is offered and the gift box otherwise. Each tile is
300 x 150 design units on the play menu's tile picture: the icon and the mana, a caption, the old
price crossed out, the buy button with the store's price, a sale badge, and on the unlimited
products the owned marker. The mana tiles also hold a row under the caption for a running offer:
"abox" shows the extra mana of a doubled-mana offer ("x2box") or of the product's bonus ("small"),
and the InappTimer "timer" counts down to the bonus's end; both stay hidden without one. The buy
button asks for confirmation ("msg_box_buy_inapp"); its
answer sends "buy_energy" with the product key. The player's mana shows at the top. The offer wall's
button (Trialpay, its sign shop_money/sign_viewads.png) sits at the bottom right, beside the back button.

Between them (above them in the portrait shape) a strip of free bonuses ("BonusList"): the items
"free0" to "free4", each with its network's icon, the pack it gives, its text (not in the narrow
1024 x 768 strip) and its button; the list fills and hides them.
"""

import shop_screens

TILE_W = 300

# key, icon, caption, unlimited; a product that gives no mana shows its count instead
COUNTS = {"inapp_hint3": "BANK_SPARKS_COUNT"}

# key, icon, caption, unlimited
PRODUCTS = [
    ("inapp1", "shop/icons/mana_big.png", "BANK_MANA_CAPTION", False),
    ("inapp2", "shop/icons/mana_big.png", "BANK_MANA_CAPTION", False),
    ("inapp3", "shop/icons/mana_big.png", "BANK_MANA_CAPTION", False),
    ("inapp4", "shop/icons/mana_big.png", "BANK_MANA_CAPTION", False),
    ("inapp5", "shop/icons/mana_big.png", "BANK_MANA_CAPTION", False),
    ("inapp6", "shop/icons/mana_big.png", "BANK_MANA_CAPTION", False),
    ("inapp7", "shop/icons/mana_big.png", "BANK_UNLIMITED_CAPTION", True),
    ("inapp8", "shop/icons/mana_big.png", "BANK_UNLIMITED_SALE_CAPTION", True),
    None,  # the starter kit's place
    ("inapp_hint3", "shop/icons/hint3_big.png", "BANK_SPARKS_CAPTION", False),
]
STARTER_KIT = ("inappStarterKit", "shop/icons/gift_big.png", "BANK_STARTER_KIT_CAPTION", False)
GIFT_BOX = ("inapp_bonuspack", "shop/icons/gift_big.png", "BANK_GIFT_CAPTION", False)

# name: (width, height, columns, tile height, gap, top of the grid, back button y, title y)
SHAPES = {
    "1366x768": (1366, 768, 4, 150, 20, 150, 658, 40),
    "1024x768": (1024, 768, 3, 120, 14, 110, 668, 30),
    "768x1024": (768, 1024, 2, 120, 14, 150, 924, 40),
}


# name: (left, top, width, height) of the free bonuses' strip
FREE_STRIPS = {
    "1366x768": (256, 658, 780, 80),
    "1024x768": (252, 668, 440, 80),
    "768x1024": (24, 818, 720, 96),
}
FREE_ITEMS = 5
FREE_GAP = 10
# a bonus kind's icon; the subscription has none of its own and shows the list's fallback
FREE_ICONS = {
    "ICON_FACEBOOK": "menu/facebook.png",
    "ICON_TWITTER": "menu/microblog.png",
    "ICON_VISIT": "menu/facebook.png",
    "ICON_NEWS": "menu/microblog.png",
}


def free_item(index, x, width, height):
    p = "    "
    if width < 120:
        # Too narrow for the text: the icon and the pack over the button.
        return [
            f'{p}<Widget name="free{index}" x="{x}" y="0" width="{width}" height="{height}">',
            f'{p}  <Image name="back" image="menu/tile.png" x="0" y="0" width="{width}" height="{height}"/>',
            f'{p}  <Image name="free_icon" x="4" y="6" width="32" height="32"/>',
            f'{p}  <BonusPackWidget name="box" x="38" y="6" width="{width - 40}" height="32">',
            f'{p}    <Widget name="small" x="0" y="0" width="{width - 40}" height="32">',
            f'{p}      <Text name="mana" text="" font="verysmall" color="FFF2B84B" align="C" x="0" y="0" width="{width - 40}" height="32"/>',
            f'{p}      <CommodityWidget name="bonus" x="0" y="0" width="{width - 40}" height="32">',
            f'{p}        <Image name="img" x="0" y="6" width="20" height="20"/>',
            f'{p}        <Text name="amount" text="" font="verysmall" color="FFF2B84B" align="W" x="20" y="6" width="{width - 60}" height="20"/>',
            f'{p}      </CommodityWidget>',
            f'{p}    </Widget>',
            f'{p}    <Widget name="big" x="0" y="0" width="{width - 40}" height="32">',
            f'{p}      <Text name="mana" text="" font="verysmall" color="FFF2B84B" align="C" x="0" y="0" width="{width - 40}" height="16"/>',
            f'{p}      <CommodityWidget name="bonus1" x="0" y="0" width="{width - 40}" height="16">',
            f'{p}        <Image name="img" x="0" y="0" width="16" height="16"/>',
            f'{p}        <Text name="amount" text="" font="verysmall" color="FFF2B84B" align="W" x="18" y="0" width="{width - 58}" height="16"/>',
            f'{p}      </CommodityWidget>',
            f'{p}      <CommodityWidget name="bonus2" x="0" y="16" width="{width - 40}" height="16">',
            f'{p}        <Image name="img" x="0" y="0" width="16" height="16"/>',
            f'{p}        <Text name="amount" text="" font="verysmall" color="FFF2B84B" align="W" x="18" y="0" width="{width - 58}" height="16"/>',
            f'{p}      </CommodityWidget>',
            f'{p}    </Widget>',
            f'{p}  </BonusPackWidget>',
            f'{p}  <Button name="btn" image="menu/button.png" pressed="menu/button_pressed.png" x="4" y="{height - 36}" width="{width - 8}" height="32">',
            f'{p}    <Text name="price" text="" font="verysmall" color="FFF6F1E7" align="C" x="0" y="0" width="{width - 8}" height="30"/>',
            f'{p}  </Button>',
            f'{p}</Widget>',
        ]
    text_w = width - 50
    return [
        f'{p}<Widget name="free{index}" x="{x}" y="0" width="{width}" height="{height}">',
        f'{p}  <Image name="back" image="menu/tile.png" x="0" y="0" width="{width}" height="{height}"/>',
        f'{p}  <Image name="free_icon" x="6" y="6" width="32" height="32"/>',
        f'{p}  <BonusPackWidget name="box" x="2" y="42" width="40" height="{height - 46}">',
        f'{p}    <Widget name="small" x="0" y="0" width="40" height="{height - 46}">',
        f'{p}      <Text name="mana" text="" font="verysmall" color="FFF2B84B" align="C" x="0" y="0" width="40" height="{height - 46}"/>',
        f'{p}      <CommodityWidget name="bonus" x="0" y="0" width="40" height="{height - 46}">',
        f'{p}        <Image name="img" x="0" y="0" width="20" height="20"/>',
        f'{p}        <Text name="amount" text="" font="verysmall" color="FFF2B84B" align="W" x="20" y="0" width="20" height="20"/>',
        f'{p}      </CommodityWidget>',
        f'{p}    </Widget>',
        f'{p}    <Widget name="big" x="0" y="0" width="40" height="{height - 46}">',
        f'{p}      <Text name="mana" text="" font="verysmall" color="FFF2B84B" align="C" x="0" y="0" width="40" height="16"/>',
        f'{p}      <CommodityWidget name="bonus1" x="0" y="0" width="40" height="16">',
        f'{p}        <Image name="img" x="0" y="0" width="16" height="16"/>',
        f'{p}        <Text name="amount" text="" font="verysmall" color="FFF2B84B" align="W" x="18" y="0" width="22" height="16"/>',
        f'{p}      </CommodityWidget>',
        f'{p}      <CommodityWidget name="bonus2" x="0" y="16" width="40" height="16">',
        f'{p}        <Image name="img" x="0" y="0" width="16" height="16"/>',
        f'{p}        <Text name="amount" text="" font="verysmall" color="FFF2B84B" align="W" x="18" y="0" width="22" height="16"/>',
        f'{p}      </CommodityWidget>',
        f'{p}    </Widget>',
        f'{p}  </BonusPackWidget>',
        f'{p}  <Text name="desc" text="" font="verysmall" color="FFF6F1E7" align="W" x="44" y="2" width="{text_w}" height="{height - 40}"/>',
        f'{p}  <Button name="btn" image="menu/button.png" pressed="menu/button_pressed.png" x="44" y="{height - 36}" width="{text_w}" height="32">',
        f'{p}    <Text name="price" text="" font="verysmall" color="FFF6F1E7" align="C" x="0" y="0" width="{text_w}" height="30"/>',
        f'{p}  </Button>',
        f'{p}</Widget>',
    ]


def free_strip(shape):
    left, top, width, height = FREE_STRIPS[shape]
    item_w = (width - (FREE_ITEMS - 1) * FREE_GAP) // FREE_ITEMS
    out = ['  <BonusList name="free_list" container="free_items" x="0" y="0" width="1" height="1">',
           "    <Properties>"]
    out += [f'      <Property key="{key}">{name}</Property>' for key, name in FREE_ICONS.items()]
    out += ["    </Properties>", "  </BonusList>",
            f'  <Widget name="free_items" x="{left}" y="{top}" width="{width}" height="{height}">']
    for i in range(FREE_ITEMS):
        out += free_item(i, i * (item_w + FREE_GAP), item_w, height)
    out.append("  </Widget>")
    return out


def tile(product, x, y, height, indent, starter_timer=False):
    key, icon, caption, unlimited = product
    p = " " * indent
    compact = height < 150
    icon_size = 56 if compact else 64
    caption_y = 44 if compact else 52
    buy_y = height - 56 if compact else 88
    # The caption ends where the buy button starts.
    caption_h = min(26, buy_y - caption_y)
    old_y = buy_y + 10
    lines = [
        f'{p}<InAppWidget name="{key}" x="{x}" y="{y}" width="{TILE_W}" height="{height}">',
        f'{p}  <Image name="back" image="menu/tile.png" x="0" y="0" width="{TILE_W}" height="{height}"/>',
        f'{p}  <Image name="icon" image="{icon}" x="14" y="10" width="{icon_size}" height="{icon_size}"/>',
        (f'{p}  <Text name="count" text="{COUNTS[key]}" font="large" color="FFF2B84B" align="W" x="90" y="6" width="150" height="40"/>'
         if key in COUNTS else
         f'{p}  <Text name="manna" text="" font="large" color="FFF2B84B" align="W" x="90" y="6" width="150" height="40"/>'),
        f'{p}  <Text name="caption" text="{caption}" font="verysmall" color="FFF6F1E7" align="W" x="90" y="{caption_y}" width="196" height="{caption_h}"/>',
        f'{p}  <Text name="old_price" text="" font="small" color="FFB9B2A6" align="C" x="8" y="{old_y}" width="120" height="28"/>',
        f'{p}  <RectWidget name="cross_out" color="FFE0605A" x="28" y="{old_y + 13}" width="80" height="2"/>',
        f'{p}  <Button name="buy_btn" image="menu/button.png" pressed="menu/button_pressed.png" x="134" y="{buy_y}" width="152" height="50">',
        f'{p}    <Click cmd="msg_box_buy_inapp" handler="msg_box_buy_inapp">',
        f'{p}      <Param value="BANK_CONFIRM"/>',
        f'{p}      <Param value="\'cmd_buy\':\'buy_energy\'"/>',
        f'{p}      <Param value="\'param_buy\':\'{key}\'"/>',
        f'{p}    </Click>',
        f'{p}    <Text name="price" text="---" font="button" color="FFF6F1E7" align="C" x="0" y="0" width="152" height="46"/>',
        f'{p}  </Button>',
    ]
    if unlimited:
        lines += [
            f'{p}  <Widget name="bought_btn" x="134" y="{buy_y}" width="152" height="50">',
            f'{p}    <Text name="label" text="BANK_OWNED" font="button" color="FF7FD6C2" align="C" x="0" y="0" width="152" height="46"/>',
            f'{p}  </Widget>',
        ]
    if not unlimited and key not in COUNTS and not starter_timer:
        row_y = height - 20 if compact else caption_y + 24
        row_h = 20 if compact else 22
        lines += [
            f'{p}  <Widget name="abox" visible="0" x="8" y="{row_y}" width="60" height="{row_h}">',
            f'{p}    <Widget name="small" x="0" y="0" width="60" height="{row_h}">',
            f'{p}      <Text name="mana" text="" font="verysmall" color="FF7FD6C2" align="W" x="0" y="0" width="60" height="{row_h}"/>',
            f'{p}    </Widget>',
            f'{p}    <Widget name="x2box" visible="0" x="0" y="0" width="60" height="{row_h}">',
            f'{p}      <Text name="x2mana" text="" font="verysmall" color="FF7FD6C2" align="W" x="0" y="0" width="60" height="{row_h}"/>',
            f'{p}    </Widget>',
            f'{p}  </Widget>',
            f'{p}  <InappTimer name="timer" visible="0" x="68" y="{row_y}" width="64" height="{row_h}">',
            f'{p}    <Text name="time" text="" font="verysmall" color="FFF2B84B" align="W" x="0" y="0" width="64" height="{row_h}"/>',
            f'{p}  </InappTimer>',
        ]
    if starter_timer:
        lines += [
            # Below the icon, clear of the buy button whatever the language's time units.
            f'{p}  <StarterKitTimer name="kit_timer" x="8" y="{height - 28}" width="120" height="22">',
            f'{p}    <Text name="time" text="" font="verysmall" color="FFF2B84B" align="C" x="0" y="0" width="120" height="22"/>',
            f'{p}  </StarterKitTimer>',
        ]
    lines += [
        f'{p}  <Widget name="stars" x="236" y="-14" width="72" height="72">',
        f'{p}    <Image name="badge" image="message_box/star_full.png" x="0" y="0" width="72" height="72"/>',
        f'{p}    <Text name="text_star" text="" font="small" color="FF2A1F10" align="C" x="6" y="26" width="60" height="26"/>',
        f'{p}  </Widget>',
        f'{p}</InAppWidget>',
    ]
    return lines


def screen(shape):
    width, height, columns, tile_h, gap, top, back_y, mana_y = SHAPES[shape]
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The bank: one offer tile per product, the starter kit in the gift box's place while it is offered."
        " Written by tools/make_bank_screens.py. -->",
        f'<Widget name="ShopMoney" width="{width}" height="{height}">',
        f'  <Image name="background" image="menu/background.png" x="0" y="0" width="{width}" height="{height}"/>',
        f'  <Text name="title" text="BANK_TITLE" font="title" color="FFF2B84B" align="C" x="0" y="{mana_y}" width="{width}" height="60"/>',
        f'  <ManaWidget name="mana" x="{width - 190}" y="{mana_y}" width="160" height="64">',
        '    <Image name="icon" image="shop/icons/mana.png" x="0" y="16" width="32" height="32"/>',
        '    <Text name="value" font="medium" color="FFF2B84B" align="W" x="36" y="12" width="124" height="40"/>',
        "  </ManaWidget>",
    ]
    count = len(PRODUCTS)
    rows = (count + columns - 1) // columns
    for index, product in enumerate(PRODUCTS):
        row, column = divmod(index, columns)
        in_row = min(columns, count - row * columns)
        row_left = (width - (in_row * TILE_W + (in_row - 1) * gap)) // 2
        x = row_left + column * (TILE_W + gap)
        y = top + row * (tile_h + gap)
        if product is None:
            out.append(f'  <ShowStarterKit name="starter_kit" x="{x}" y="{y}" width="{TILE_W}" height="{tile_h}">')
            out += tile(STARTER_KIT, 0, 0, tile_h, 4, starter_timer=True)
            out += tile(GIFT_BOX, 0, 0, tile_h, 4)
            out.append("  </ShowStarterKit>")
        else:
            out += tile(product, x, y, tile_h, 2)
    assert top + rows * (tile_h + gap) - gap <= back_y - 10, shape
    assert columns * TILE_W + (columns - 1) * gap <= width, shape
    strip_left, strip_top, strip_w, strip_h = FREE_STRIPS[shape]
    assert strip_top >= top + rows * (tile_h + gap) - gap + 10, shape
    # Between the back button and the offer wall's button, or above the back row.
    assert (strip_left >= 250 and strip_left + strip_w <= width - 330) or strip_top + strip_h <= back_y - 10, shape
    out += free_strip(shape)
    out += shop_screens.back_button(back_y)
    out += [
        f'  <Trialpay name="offer_wall" x="{width - 320}" y="{back_y}" width="280" height="80">',
        '    <Button name="btn" image="menu/button.png" pressed="menu/button_pressed.png" x="0" y="0" width="280" height="80">',
        '      <Image name="sign" image="shop_money/sign_viewads.png" x="12" y="6" width="64" height="64"/>',
        '      <Text name="label" text="OFFER_WALL_BUTTON" font="button" color="FFF6F1E7" align="C" x="80" y="0" width="190" height="75"/>',
        "    </Button>",
        "  </Trialpay>",
        "</Widget>",
    ]
    return "\n".join(out) + "\n"


def main():
    shop_screens.write_screens("shop_money.xml", SHAPES, screen)


if __name__ == "__main__":
    main()
