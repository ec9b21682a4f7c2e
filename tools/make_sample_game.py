#!/usr/bin/env python3
"""Writes the sample element game under data/ from the one table below.

Run from anywhere:  python3 tools/make_sample_game.py
The output is committed; run again after editing the table.

Table syntax, per package (a line "[package]"):
  @type <game type>            GameType of the episode (default main)
  @reactions xml|csv           reaction table format (default xml)
  @start A B ...               start elements (must be elements of this package)
  @carry A B ...               elements taken over from packages above, with their groups
  @group <Name> [adult]        the group of the elements defined below
  @quest A B ...               marks elements as quest goals
  R1[, R2...] = A + B          a reaction; a result not yet defined is defined in the current group
"""

import os
import sys

TABLE = r"""
[main_game_1]
@start Fire Water Earth Air
@group Primal
Gust = Air + Air
Void = Gust + Gust
@group Weather
Hiss = Fire + Water
Drizzle = Water + Air
Haze = Fire + Air
Squall = Gust + Drizzle
Frostbloom = Water + Void
Thunderhum = Squall + Fire
Sleet = Frostbloom + Drizzle
Fogbank = Hiss + Air
@group Stone
Gravel = Earth + Earth
Slick = Earth + Water
Emberock = Earth + Fire
Dustwhirl = Earth + Air
Glassknot = Dustwhirl + Fire
Boulderkin = Gravel + Gravel
Ashpile = Emberock + Air
Shardling = Glassknot + Frostbloom
Cliffside = Boulderkin + Earth
Geodeheart = Shardling + Boulderkin
@group Sky
Sunmote = Haze + Void
Moonpale = Void + Frostbloom
Cloudfleece = Drizzle + Haze
Skyglint = Void + Glassknot
Dawnglow = Sunmote + Moonpale
Duskveil = Moonpale + Fogbank
Eclipsa = Sunmote + Void
Aurorin = Skyglint + Frostbloom
Comettail = Skyglint + Fire
Zenith, Cloudfleece = Sunmote + Cloudfleece
@group Weather
Prismfall = Drizzle + Sunmote
@group Growth
Sprout = Earth + Drizzle
Mossrug = Sprout + Slick
Reedwhistle = Sprout + Water
Thornlet = Sprout + Gravel
Bloomcup = Sprout + Sunmote
Timberling = Sprout + Sprout
Grovehush = Timberling + Timberling
Pollenmist = Bloomcup + Gust
Sporecap = Mossrug + Fogbank
Vinecoil = Thornlet + Timberling
Seedpod = Bloomcup + Earth
@group Tide
Lagoon = Water + Water
Brine = Water + Ashpile
Surfroll = Lagoon + Gust
Kelpveil = Lagoon + Sprout
Shellcurl = Lagoon + Gravel
Pearlet = Shellcurl + Sunmote
Coralspire = Shellcurl + Kelpveil
Spinwater = Lagoon + Squall
Tidemark = Lagoon + Moonpale
Deepgloam = Lagoon + Void
@group Beasts
Wriggler = Slick + Sunmote
Finnet = Wriggler + Lagoon
Feathling = Wriggler + Gust
Burrowkin = Wriggler + Earth
Shellback = Finnet + Shellcurl
Skitterbug = Wriggler + Bloomcup
Hornhare = Burrowkin + Grovehush
Glowmoth = Skitterbug + Moonpale
Roostwing = Feathling + Timberling
Dunestrider = Burrowkin + Dustwhirl
Tuskmoor = Hornhare + Boulderkin
Howlpup = Hornhare + Moonpale
@group Forge
Orelump = Emberock + Gravel
Smeltpot = Orelump + Fire
Ironvein = Smeltpot + Boulderkin
Coppergleam = Orelump + Sunmote
Tinbell = Orelump + Gust
Bronzebeat = Coppergleam + Tinbell
Runnelmetal = Smeltpot + Lagoon
Steelwhisper = Ironvein + Fire
Rustbloom = Ironvein + Drizzle
Goldhum = Coppergleam + Skyglint
@group Craft
Hammerlet = Ironvein + Timberling
Bladewing = Steelwhisper + Gust
Kilnhouse = Emberock + Slick
Potshard = Kilnhouse + Water
Loomframe = Timberling + Vinecoil
Ropetwist = Vinecoil + Vinecoil
Wheelspin = Timberling + Boulderkin
Lanternet = Glassknot + Sunmote
Compassling = Tinbell + Skyglint
Bellows = Hammerlet + Gust
Anvilroot = Hammerlet + Boulderkin
Sailcloth = Loomframe + Gust
@group Lore
Whisperling = Void + Air
Echohall = Whisperling + Cliffside
Dreamseed = Whisperling + Seedpod
Mindlamp = Lanternet + Whisperling
Runeslab = Boulderkin + Whisperling
Leafscript = Timberling + Runeslab
Memorypool = Deepgloam + Whisperling
Omenbird = Roostwing + Whisperling
Chimesong = Bronzebeat + Whisperling
Sagebeard = Leafscript + Mindlamp
@group Cellar adult
Grainmash = Seedpod + Slick
Mulchbrew = Grainmash + Fire
Meadlight = Mulchbrew + Bloomcup
Ciderfizz = Mulchbrew + Fogbank
Emberale = Mulchbrew + Emberock
Cellarkeg = Mulchbrew + Timberling
Tavernsong = Cellarkeg + Chimesong
Hazebrandy = Emberale + Haze
@group Primal
Gravel, Dustwhirl = Thunderhum + Earth
Surfroll, Spinwater, Brine = Thunderhum + Lagoon
Ashpile, Haze = Fire + Timberling
Hiss, Rustbloom = Smeltpot + Drizzle
Emberock, Ashpile = Boulderkin + Fire
Sleet, Frostbloom = Frostbloom + Frostbloom
Glassknot, Shardling = Gravel + Fire
Sprout, Mossrug = Slick + Drizzle
Gust, Whisperling = Void + Void
Fogbank = Hiss + Hiss
Thornlet, Vinecoil = Thornlet + Thornlet
Lagoon, Tidemark = Water + Moonpale
Pearlet, Shellcurl = Pearlet + Water
Feathling, Roostwing = Feathling + Feathling
Orelump, Smeltpot = Orelump + Emberock
Runnelmetal, Hiss = Runnelmetal + Water
Hammerlet, Anvilroot = Hammerlet + Ironvein
Echohall, Whisperling = Echohall + Air
Cloudfleece, Drizzle = Cloudfleece + Water
Tidemark, Duskveil = Tidemark + Fogbank

[main_game_2]
@reactions csv
@carry Void Whisperling Dreamseed Moonpale Memorypool Glowmoth Mindlamp Cloudfleece
@start Fire Water Earth Air Void Whisperling Dreamseed Moonpale Memorypool Glowmoth Mindlamp Cloudfleece
@group Reverie
Slumberdrift = Dreamseed + Cloudfleece
Nightmarrow = Dreamseed + Void
Lullabye = Whisperling + Moonpale
Pillowmoss = Slumberdrift + Earth
Waketorch = Mindlamp + Fire
Sleepwalker = Slumberdrift + Glowmoth
Visionpool = Memorypool + Mindlamp
Mirrorsleep = Visionpool + Water
Dozecat = Sleepwalker + Lullabye
Yawnwind = Slumberdrift + Air
Fableknot = Lullabye + Dreamseed
Dreamgate = Visionpool + Void
Noddingstar = Lullabye + Glowmoth
Hushcrown = Dreamgate + Fableknot
Yawnwind, Pillowmoss = Nightmarrow + Waketorch
Slumberdrift, Lullabye, Pillowmoss = Dozecat + Yawnwind
Mirrorsleep, Visionpool = Mirrorsleep + Mirrorsleep

[main_game_3]
@carry Void Skyglint Comettail Aurorin Sunmote Hushcrown Goldhum
@start Fire Water Earth Air Void Skyglint Comettail Aurorin Sunmote Hushcrown Goldhum
@group Starwell
Starseed = Skyglint + Void
Nebulin = Starseed + Aurorin
Orbitring = Starseed + Goldhum
Meteorshard = Comettail + Earth
Cosmicdew = Starseed + Water
Solarcrown = Sunmote + Hushcrown
Galaxywhirl = Nebulin + Orbitring
Quasarbell = Galaxywhirl + Goldhum
Voidbloom = Void + Cosmicdew
Altostar = Solarcrown + Galaxywhirl
Starseed, Skyglint = Meteorshard + Fire
Nebulin, Cosmicdew = Nebulin + Water
Orbitring, Meteorshard, Starseed = Orbitring + Orbitring
Voidbloom, Solarcrown = Voidbloom + Sunmote

[quest_1]
@type quest
@start Fire Water Earth Air
@group Lantern
Wick = Earth + Air
Oilpot = Water + Earth
Flicker = Fire + Wick
Glasscase = Fire + Earth
Lostlantern = Flicker + Glasscase
Brightpath = Lostlantern + Oilpot
Flicker, Wick = Wick + Wick
@quest Lostlantern Brightpath

[puzzle_1]
@type puzzle
@start Fire Water Earth Air
@group Riddle
Keystone = Earth + Earth
Lockmist = Water + Air
Doorflame = Fire + Keystone
Openway = Doorflame + Lockmist

[bejoined]
@type bejoined
@start Fire Water Earth Air
@group Primal
Void = Air + Fire
Void, Water = Water + Earth

[matchtrix]
@type matchtrix
@start Fire Water Earth Air
@group Primal
Void = Earth + Fire
Void, Air = Air + Water
"""

# Package list entries: name, episode file, and further attributes.
PACKAGES = [
    ("main_game_1", {"next": "main_game_2", "reset": "next", "unlocked": "1"}),
    ("main_game_2", {"next": "main_game_3", "reset": "next", "inherit_progress": "main_game_1"}),
    ("main_game_3", {"inherit_progress": "main_game_2"}),
    ("quest_1", {"unlocked": "1"}),
    ("puzzle_1", {"unlocked": "1"}),
    ("bejoined", {"unlocked": "1"}),
    ("matchtrix", {"unlocked": "1"}),
]

# Episode folders below data/, by game type.
FOLDERS = {"main": "packages", "quest": "packages/quests", "puzzle": "packages/puzzles",
           "bejoined": "packages/minigames", "matchtrix": "packages/minigames"}

# The condition that finishes each kind of game and the actions it runs.
FINISH = {
    "main_game_1": ("all_elements", [("complete", None), ("unlock", "main_game_2"),
                                     ("inherit_progress", "main_game_1,main_game_2"), ("finish", None),
                                     ("next_episode", "main_game_2")]),
    "main_game_2": ("all_elements", [("complete", None), ("unlock", "main_game_3"), ("finish", None)]),
    "main_game_3": ("all_elements", [("complete", None), ("finish", None)]),
    "quest_1": ("quest_elements", [("complete", None), ("set_status", None), ("finish", None)]),
    "puzzle_1": ("all_elements", [("complete", None), ("finish", None)]),
}

# Further conditions of the episodes, so that every condition kind is used: (class, id, attributes,
# actions).
CONDITIONS = {
    "main_game_1": [
        ("initial", "intro", {}, [("set_status", "exploring"),
                                  ("set_reaction_background", "groups/sheet_groups.png"),
                                  ("show_teaser", "intro"), ("teaser_shown", None)]),
        ("check_elements", "first_weather", {"elements": "Hiss, Drizzle"},
         [("set_status", "weather"), ("open_element", "Fogbank")]),
        ("count_elements", "twenty_found", {"count": "20"},
         [("set_status", "collector"), ("add_element_to_open_list", "Gust")]),
        ("any_element", "sky_seen", {"elements": "Sunmote,Moonpale"},
         [("set_status", "stargazer"), ("promo_dialog", "quest_1")]),
        ("progress_percents", "half_way", {"percents": "50", "game": "main_game_1"},
         [("set_status", "half_way")]),
    ],
    "main_game_2": [
        ("progress_percents", "story_quarter", {"percents": "25"}, [("set_status", "dreaming")]),
        ("initial", "welcome", {}, [("enable_daily_bonus", None), ("show_layout", "Shop")]),
    ],
    "quest_1": [
        ("any_element_reaction", "first_light", {"elements": "Flicker"}, [("set_status", "lit")]),
    ],
}

# Episode properties: display names and the unlock notifications of the later episodes.
PROPERTIES = {
    "main_game_1": {"gameName": "EPISODE_MAIN_GAME_1"},
    "main_game_2": {"gameName": "EPISODE_MAIN_GAME_2", "unlockNotificationMsg": "UNLOCKED_MAIN_GAME_2",
                    "unlockNotificationIcon": "groups/sheet_groups.png"},
    "main_game_3": {"gameName": "EPISODE_MAIN_GAME_3", "unlockNotificationMsg": "UNLOCKED_MAIN_GAME_3",
                    "unlockNotificationIcon": "groups/sheet_groups.png"},
    "quest_1": {"gameName": "QUEST_1"},
}

FORBIDDEN = set(",`;=<>&\"'")


def fail(message):
    sys.exit("make_sample_game: " + message)


def parse(table):
    packages = {}
    order = []
    current = None
    group_of = {}  # element -> (group, adult) across packages, for @carry
    for number, raw in enumerate(table.splitlines(), 1):
        line = raw.strip()
        if not line:
            continue
        if line.startswith("["):
            name = line.strip("[]")
            current = {"name": name, "type": "main", "format": "xml", "start": [], "elements": {},
                       "order": [], "reactions": [], "group": None, "adult": False, "quest": set()}
            packages[name] = current
            order.append(name)
            continue
        words = line.split()
        if words[0] == "@type":
            current["type"] = words[1]
        elif words[0] == "@reactions":
            current["format"] = words[1]
        elif words[0] == "@start":
            current["start"] = words[1:]
            for name in words[1:]:
                if name in ("Fire", "Water", "Earth", "Air") and name not in current["elements"]:
                    define(current, name, "Primal", False)
        elif words[0] == "@carry":
            for name in words[1:]:
                if name not in group_of:
                    fail("line %d: %s is carried but defined nowhere above" % (number, name))
                define(current, name, *group_of[name])
        elif words[0] == "@group":
            current["group"] = words[1]
            current["adult"] = len(words) > 2 and words[2] == "adult"
        elif words[0] == "@quest":
            current["quest"].update(words[1:])
        else:
            left, right = (part.strip() for part in line.split("=", 1))
            results = [r.strip() for r in left.split(",")]
            sources = [s.strip() for s in right.split("+")]
            for name in results + sources:
                if not name or FORBIDDEN & set(name):
                    fail("line %d: bad element name %r" % (number, name))
            for name in sources:
                if name not in current["elements"]:
                    fail("line %d: %s is used before it is made" % (number, name))
            for name in results:
                if name not in current["elements"]:
                    define(current, name, current["group"], current["adult"])
            current["reactions"].append((sources, results))
        if current is not None:
            for name, (group, adult) in current["elements"].items():
                group_of.setdefault(name, (group, adult))
    return [packages[name] for name in order]


def define(package, name, group, adult):
    package["elements"][name] = (group, adult)
    package["order"].append(name)


def check(package):
    seen = {}
    for sources, results in package["reactions"]:
        key = tuple(sorted(sources))
        if key in seen:
            fail("%s: %s is defined twice" % (package["name"], " + ".join(key)))
        seen[key] = results
    reached = set(package["start"])
    changed = True
    while changed:
        changed = False
        for sources, results in package["reactions"]:
            if all(s in reached for s in sources):
                for r in results:
                    if r not in reached:
                        reached.add(r)
                        changed = True
    missing = [name for name in package["order"] if name not in reached]
    if missing:
        fail("%s: not reachable: %s" % (package["name"], ", ".join(missing)))


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def first_pair(package):
    """The first reaction of the table made of two different start elements: (sources, result)."""
    for sources, results in package["reactions"]:
        if len(set(sources)) == 2 and all(s in package["start"] for s in sources):
            return sources, results[0]
    fail("%s: no reaction of two different start elements" % package["name"])


# The tutorials of the first main episode: the create tutorial over the game's first pair of
# start elements, the hint arrow after failed pairs, the recharge box of the hint dialog and the
# search arrow.
TUTORIALS = ("main_game_1",)


def tutorial_conditions(package):
    (first, second), final = first_pair(package)
    elements = package["elements"]
    create = {"final_element": final, "first_element": first, "second_element": second,
              "first_group": elements[first][0], "second_group": elements[second][0]}
    return [("tutorial_create_lava", "tutorial_create", create, []),
            ("tutorial_show_hint", "tutorial_hint", {}, []),
            ("tutorial_hint_dialog", "tutorial_hint_box", {}, []),
            ("tutorial_show_search", "tutorial_search", {}, [])]


def episode_text(package, tables):
    name = package["name"]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<Episode version="1">']
    lines.append("  <Layout>%s</Layout>" % ("Groups" if package["type"] in ("main", "quest") else package["type"]))
    lines.append("  <GameType>%s</GameType>" % package["type"])
    lines.append("  <Elements>tables/%s_elements.xml</Elements>" % name)
    if package["format"] == "csv":
        lines.append('  <Reactions type="csv">tables/%s_reactions.csv</Reactions>' % name)
    else:
        lines.append("  <Reactions>tables/%s_reactions.xml</Reactions>" % name)
    lines.append("  <Save>%s_save.xml</Save>" % name)
    conditions = []
    if name in FINISH:
        kind, actions = FINISH[name]
        conditions.append((kind, "check_finish", {}, actions))
    conditions += CONDITIONS.get(name, [])
    if name in TUTORIALS:
        conditions += tutorial_conditions(package)
    if conditions:
        lines.append("  <Actions>")
        for kind, ident, attributes, actions in conditions:
            extra = "".join(' %s="%s"' % (key, xml_escape(value)) for key, value in attributes.items())
            if not actions:
                lines.append('    <Condition class="%s" id="%s"%s/>' % (kind, ident, extra))
                continue
            lines.append('    <Condition class="%s" id="%s"%s>' % (kind, ident, extra))
            for cmd, param in actions:
                if param is None:
                    lines.append('      <Action cmd="%s"/>' % cmd)
                else:
                    lines.append('      <Action cmd="%s" param="%s"/>' % (cmd, xml_escape(param)))
            lines.append("    </Condition>")
        lines.append("  </Actions>")
    lines.append("  <Start>")
    for element in package["start"]:
        lines.append("    <Element>%s</Element>" % xml_escape(element))
    lines.append("  </Start>")
    lines.append("  <Reset>")
    for element in package["start"]:
        lines.append("    <Element>%s</Element>" % xml_escape(element))
    lines.append("  </Reset>")
    if name in PROPERTIES:
        lines.append("  <Properties>")
        for key, value in sorted(PROPERTIES[name].items()):
            lines.append('    <Property key="%s">%s</Property>' % (key, xml_escape(value)))
        lines.append("  </Properties>")
    lines.append("</Episode>")
    return "\n".join(lines) + "\n"


def elements_text(package):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Elements>"]
    for name in package["order"]:
        group, adult = package["elements"][name]
        attributes = ' group="%s"' % xml_escape(group)
        if adult:
            attributes += ' adult="true"'
        if name in package["quest"]:
            attributes += ' quest="true"'
        lines.append("  <Element%s>%s</Element>" % (attributes, xml_escape(name)))
    lines.append("</Elements>")
    return "\n".join(lines) + "\n"


def reactions_xml(package):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Reactions>"]
    for sources, results in package["reactions"]:
        attributes = "".join(' e%d="%s"' % (i, xml_escape(s)) for i, s in enumerate(sources))
        attributes += "".join(' r%d="%s"' % (i, xml_escape(r)) for i, r in enumerate(results))
        lines.append("  <Reaction%s/>" % attributes)
    lines.append("</Reactions>")
    return "\n".join(lines) + "\n"


def reactions_csv(package):
    return "".join(",".join(sources + results) + "\n" for sources, results in package["reactions"])


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    packages = parse(TABLE)
    by_name = {p["name"]: p for p in packages}
    for package in packages:
        check(package)
    chain = [by_name[n] for n in ("main_game_1", "main_game_2", "main_game_3")]
    names = set().union(*(p["elements"].keys() for p in chain))
    groups = set(g for p in chain for g, _ in p["elements"].values())
    count = sum(len(p["reactions"]) for p in chain)
    print("main game: %d elements, %d groups, %d reactions" % (len(names), len(groups), count))

    list_lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Game>"]
    for name, attributes in PACKAGES:
        package = by_name[name]
        folder = FOLDERS[package["type"]]
        base = os.path.join(root, folder)
        write(os.path.join(base, name + ".xml"), episode_text(package, "tables"))
        write(os.path.join(base, "tables", name + "_elements.xml"), elements_text(package))
        if package["format"] == "csv":
            write(os.path.join(base, "tables", name + "_reactions.csv"), reactions_csv(package))
        else:
            write(os.path.join(base, "tables", name + "_reactions.xml"), reactions_xml(package))
        extra = "".join(' %s="%s"' % item for item in attributes.items())
        list_lines.append('  <Package name="%s" file="%s/%s.xml"%s/>' % (name, folder, name, extra))
    list_lines.append("</Game>")
    write(os.path.join(root, "zentri_alto.xml"), "\n".join(list_lines) + "\n")


if __name__ == "__main__":
    main()
