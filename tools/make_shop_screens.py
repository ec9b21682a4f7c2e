#!/usr/bin/env python3
"""Writes shop.xml, the shop screen where goods are bought for mana, of every shape under data/aspect/.

Run from anywhere:  python3 tools/make_shop_screens.py
The output is committed; run again after changing the goods or the tile here.

The screen holds one row of items, one per good sold, in a sideways scrolling view named
"scroll_field" (the hint bubble asks it to scroll to a hint's item), followed by the extra panels.
Each item is a 200 x 300 tile: the big icon (a button that opens the good's information) with
its flying copy "anim_icon" (transparent until it flies), the title, the short description, the quantity, the price or the
discount with the old price crossed out, and the four state buttons (buy, sell, timer, disabled).
The mana read-out stands after its caption at the top; below the row, the status bar shows the
two frames and the repetition refusal, which bought icons fly into, with the "wah" flash over the
target. A button leads to the bank, another one back.
"""

import os
import re

import shop_screens

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))

TILE_W = 200
TILE_H = 300
GAP = 16

# good, big icon, buy message, sell message, bought message
GOODS = [
    ("hint1", "hint1_big", "SHOP_BUY_MSG", "", ""),
    ("hint2", "hint2_big", "SHOP_BUY_MSG", "", ""),
    ("hint3", "hint3_big", "SHOP_BUY_MSG", "", ""),
    ("dotted", "dotted_big", "SHOP_BUY_MSG", "SHOP_SELL_FRAME_MSG", ""),
    ("gray", "gray_big", "SHOP_BUY_MSG", "SHOP_SELL_FRAME_MSG", ""),
    ("disable_repetitions", "no_repeat_big", "SHOP_BUY_MSG", "SHOP_SELL_REFUSAL_MSG", ""),
    ("undo1", "undo_big", "SHOP_BUY_MSG", "", ""),
    ("ha_fifty_fifty", "ha_fifty_big", "SHOP_BUY_MSG", "", ""),
    ("ha_show_group", "ha_group_big", "SHOP_BUY_MSG", "", ""),
    ("ha_show_ele", "ha_element_big", "SHOP_BUY_MSG", "", ""),
    ("key", "key_big", "SHOP_BUY_MSG", "", ""),
    ("luck", "luck_big", "SHOP_BUY_MSG", "", "SHOP_LUCK_BOUGHT_MSG"),
    ("hog_hint", "magnifier_big", "SHOP_BUY_MSG", "", ""),
]

# The goods of the status bar: the frames and the refusal (the items' names are theirs, so the bought
# icons fly there), then the counts of the hints.
STATUS = [("dotted", "dotted"), ("gray", "gray"), ("disable_repetitions", "no_repeat")]
COUNTS = [("hint1", "hint1"), ("hint2", "hint2"), ("hint3", "hint3")]

# The extra panels: name, icon, caption.
PANELS = [
    ("add_bonuspack", "gift_big", "SHOP_EXTRA_BONUSPACK"),
    ("add_bonuspack_rm", "gift_big", "SHOP_EXTRA_BONUSPACK_RM"),
    ("add_pentagram_rm", "ha_element_big", "SHOP_EXTRA_PENTAGRAM"),
]

# name: (width, height, row y, status bar y, bottom buttons y, title y, columns: 0 for one sideways row,
# else a grid that scrolls down, two rows high)
SHAPES = {
    "1366x768": (1366, 768, 108, 440, 650, 26, 0),
    "1024x768": (1024, 768, 108, 440, 650, 26, 0),
    "768x1024": (768, 1024, 140, 792, 922, 20, 3),
}

BUTTONS = [("buy", "SHOP_BUY", "FFF6F1E7"), ("sell", "SHOP_SELL", "FFF6F1E7"), ("timer", "SHOP_OWNED", "FF7FD6C2"),
           ("disabled", "SHOP_BUY", "FF8A8478")]


def titles():
    """The title key of each good, from the goods' file."""
    found = {}
    with open(os.path.join(ROOT, "shop", "commodities.xml"), encoding="utf-8") as f:
        for line in f:
            name = re.search(r'<Commodity name="([^"]+)"[^>]* title="([^"]+)"', line)
            if name:
                found[name.group(1)] = name.group(2)
    return found


TITLES = titles()


def item(good, x, indent, y=0):
    name, icon, buy, sell, bought = good
    p = " " * indent
    attrs = (f'name="{name}" commodity="{name}" image="shop/icons/{icon}.png" title="{TITLES[name]}" '
             f'buy_message="{buy}"')
    if sell:
        attrs += f' sell_message="{sell}"'
    if bought:
        attrs += f' bought_message="{bought}"'
    lines = [
        f'{p}<ShopItem {attrs} x="{x}" y="{y}" width="{TILE_W}" height="{TILE_H}">',
        f'{p}  <Image name="back" image="menu/tile.png" x="0" y="0" width="{TILE_W}" height="{TILE_H}"/>',
        f'{p}  <Image name="glow" image="interface/group_select.png" color="FFF2B84B" x="40" y="6" width="120" height="120"/>',
        f'{p}  <Button name="icon" x="52" y="18" width="96" height="96"/>',
        f'{p}  <Image name="anim_icon" color="00FFFFFF" x="52" y="18" width="96" height="96"/>',
        f'{p}  <Text name="title" font="medium" color="FFF2B84B" align="C" x="8" y="118" width="184" height="30"/>',
        f'{p}  <Text name="description" font="verysmall" color="FFF6F1E7" align="C" x="12" y="148" width="176" height="44"/>',
        f'{p}  <Text name="qty" font="small" color="FF7FD6C2" align="W" x="16" y="196" width="60" height="28"/>',
        f'{p}  <Text name="price" font="small" color="FFF6F1E7" align="W" x="120" y="196" width="72" height="28">',
        f'{p}    <Image name="price_icon" image="shop/lightning.png" x="-24" y="4" width="20" height="20"/>',
        f'{p}  </Text>',
        f'{p}  <Widget name="discount" x="70" y="192" width="130" height="36">',
        f'{p}    <Text name="d_old_price" font="verysmall" color="FFB9B2A6" align="C" x="0" y="6" width="46" height="24"/>',
        f'{p}    <RectWidget name="cross_out" color="FFE0605A" x="6" y="18" width="34" height="2"/>',
        f'{p}    <Image name="price_icon" image="shop/lightning.png" x="50" y="8" width="20" height="20"/>',
        f'{p}    <Text name="d_price" font="small" color="FFF2B84B" align="W" x="72" y="4" width="58" height="28"/>',
        f'{p}  </Widget>',
    ]
    for button, text, colour in BUTTONS:
        lines += [
            f'{p}  <Button name="{button}" image="menu/button.png" pressed="menu/button_pressed.png" x="20" y="238" width="160" height="48">',
            f'{p}    <Text name="label" text="{text}" font="button" color="{colour}" align="C" x="0" y="0" width="160" height="44"/>',
            f'{p}  </Button>',
        ]
    lines.append(f'{p}</ShopItem>')
    return lines


def panels(x, indent, y=0, width=TILE_W + 60):
    p = " " * indent
    lines = [f'{p}<AdditionalControll name="extra" x="{x}" y="{y}" width="{width}" height="{TILE_H}">']
    for name, icon, caption in PANELS:
        lines += [
            f'{p}  <Widget name="{name}" x="0" y="0" width="{width}" height="{TILE_H}">',
            f'{p}    <Image name="back" image="menu/tile.png" x="0" y="0" width="{width}" height="{TILE_H}"/>',
            f'{p}    <Image name="icon" image="shop/icons/{icon}.png" x="{width // 2 - 48}" y="30" width="96" height="96"/>',
            f'{p}    <Text name="caption" text="{caption}" font="small" color="FFF6F1E7" align="C" x="16" y="140" width="{width - 32}" height="80"/>',
            f'{p}    <Button name="to_bank" image="menu/button.png" pressed="menu/button_pressed.png" x="{width // 2 - 80}" y="238" width="160" height="48">',
            f'{p}      <Click cmd="show_bank"/>',
            f'{p}      <Text name="label" text="SHOP_TO_BANK" font="button" color="FFF6F1E7" align="C" x="0" y="0" width="160" height="44"/>',
            f'{p}    </Button>',
            f'{p}  </Widget>',
        ]
    lines.append(f'{p}</AdditionalControll>')
    return lines


def status_bar(width, y, indent):
    p = " " * indent
    slot = 118
    bar_w = slot * (len(STATUS) + len(COUNTS)) + 40
    left = (width - bar_w) // 2
    lines = [
        f'{p}<Widget name="status_bar" x="{left}" y="{y}" width="{bar_w}" height="120">',
        f'{p}  <Image name="pane" image="interface/pane.png" x="0" y="0" width="{bar_w}" height="120"/>',
        f'{p}  <Text name="caption" text="SHOP_STATUS_CAPTION" font="verysmall" color="FFB9B2A6" align="C" x="0" y="6" width="{bar_w}" height="24"/>',
    ]
    for index, (good, icon) in enumerate(STATUS):
        x = 20 + index * slot + (slot - 56) // 2
        lines += [
            f'{p}  <Image name="{good}" image="shop/icons/{icon}.png" x="{x}" y="36" width="56" height="56"/>',
            f'{p}  <FrameItemTimer name="{good}_time" commodity="{good}" x="{x - 31}" y="92" width="118" height="24">'
            if good != "disable_repetitions" else
            f'{p}  <CommodityQuantity name="{good}_count" commodity="{good}" x="{x - 31}" y="92" width="118" height="24">',
            f'{p}    <Text name="{"value" if good == "disable_repetitions" else "time"}" font="verysmall" color="FFF6F1E7" align="C" x="0" y="0" width="118" height="24"/>',
            f'{p}  </FrameItemTimer>' if good != "disable_repetitions" else f'{p}  </CommodityQuantity>',
        ]
    for index, (good, icon) in enumerate(COUNTS):
        x = 20 + (len(STATUS) + index) * slot + (slot - 56) // 2
        lines += [
            f'{p}  <CommodityQuantity name="{good}_count" commodity="{good}" x="{x - 31}" y="36" width="118" height="80">',
            f'{p}    <Image name="icon" image="shop/icons/{icon}.png" x="31" y="0" width="56" height="56"/>',
            f'{p}    <Text name="value" font="verysmall" color="FFF6F1E7" align="C" x="0" y="56" width="118" height="24"/>',
            f'{p}  </CommodityQuantity>',
        ]
    lines += [
        f'{p}  <Image name="wah" image="interface/group_select.png" color="FFF2B84B" x="0" y="0" width="90" height="90" visible="0">',
        f'{p}    <AnimController name="flash" autoPlay="0" events="play_wah_anim">',
        f'{p}      <ActionChain>',
        f'{p}        <EfxVisible visible="1"/>',
        f'{p}        <EfxAlpha from="0" to="1" duration="0.12"/>',
        f'{p}        <EfxAlpha from="1" to="0" duration="0.4"/>',
        f'{p}        <EfxVisible visible="0"/>',
        f'{p}      </ActionChain>',
        f'{p}    </AnimController>',
        f'{p}  </Image>',
        f'{p}</Widget>',
    ]
    return lines


def screen(shape):
    width, height, row_y, bar_y, bottom_y, title_y, columns = SHAPES[shape]
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The shop: one row of goods bought for mana, the extra panels after them, the status bar the bought"
        " icons fly into. Written by tools/make_shop_screens.py. -->",
        f'<Widget name="Shop" width="{width}" height="{height}">',
        f'  <Image name="background" image="menu/background.png" x="0" y="0" width="{width}" height="{height}"/>',
        f'  <Text name="title" text="SHOP_TITLE" font="title" color="FFF2B84B" align="C" x="0" y="{title_y}" width="{width}" height="60"/>',
        f'  <Text name="mana_amount_label" text="SHOP_MANA_CAPTION" font="medium" color="FFF6F1E7" align="C" x="{width - 420}" y="{title_y + 70}" width="240" height="40"/>'
        if shape == "768x1024" else
        f'  <Text name="mana_amount_label" text="SHOP_MANA_CAPTION" font="medium" color="FFF6F1E7" align="C" x="{width - 420}" y="{title_y + 10}" width="240" height="40"/>',
        f'  <PriceTag name="mana_amount_tag" font="medium" color="FFF2B84B" align="W" x="{width - 180}" y="{title_y + (70 if shape == "768x1024" else 10)}" width="150" height="40"/>',
    ]
    view_x = 24
    view_w = width - 2 * view_x
    if columns == 0:
        content = len(GOODS) * (TILE_W + GAP) + TILE_W + 60
        view_h = TILE_H + 20
        out.append(f'  <ScrollView name="scroll_field" x="{view_x}" y="{row_y}" width="{view_w}" height="{view_h}" scroll="hor" auto_layout="0">')
        for index, good in enumerate(GOODS):
            out += item(good, 10 + index * (TILE_W + GAP), 4)
        out += panels(10 + len(GOODS) * (TILE_W + GAP), 4)
        assert content > view_w
    else:
        view_h = 2 * (TILE_H + GAP) + 10
        left = (view_w - (columns * TILE_W + (columns - 1) * GAP)) // 2
        out.append(f'  <ScrollView name="scroll_field" x="{view_x}" y="{row_y}" width="{view_w}" height="{view_h}" scroll="ver" auto_layout="0">')
        for index, good in enumerate(GOODS):
            row, column = divmod(index, columns)
            out += item(good, left + column * (TILE_W + GAP), 4, 10 + row * (TILE_H + GAP))
        row, column = divmod(len(GOODS), columns)
        out += panels(left + column * (TILE_W + GAP), 4, 10 + row * (TILE_H + GAP), TILE_W)
    out.append("  </ScrollView>")
    assert row_y + view_h <= bar_y, shape
    out += status_bar(width, bar_y, 2)
    assert bar_y + 120 <= bottom_y, shape
    out += shop_screens.back_button(bottom_y)
    out += [
        f'  <Button name="bank" image="menu/button.png" pressed="menu/button_pressed.png" x="{width - 280}" y="{bottom_y}" width="240" height="80">',
        '    <Click cmd="show_bank" param="crossfade"/>',
        '    <Text name="label" text="SHOP_TO_BANK" font="button" color="FFF6F1E7" align="C" x="0" y="0" width="240" height="75"/>',
        "  </Button>",
        "</Widget>",
    ]
    return "\n".join(out) + "\n"


def main():
    shop_screens.write_screens("shop.xml", SHAPES, screen)


if __name__ == "__main__":
    main()
