#!/usr/bin/env python3
"""Writes the sample element game under data/ from the one table below.

Run from anywhere:  python3 tools/make_sample_game.py
It also writes the quotes of the elements, data/localization/{en,de}/quotes.txt.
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

import sample_names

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
@group Cellar adult
Beer = Mulchbrew + Water
Vodka = Grainmash + Frostbloom
Rum = Mulchbrew + Reedwhistle
Tequila = Mulchbrew + Thornlet
Absinthe = Hazebrandy + Mossrug
White russian = Vodka + Cloudfleece
B52 = Hazebrandy + Comettail
@group Kin
Life = Lagoon + Sunmote
Human = Life + Mindlamp
Family = Human + Human
Village = Family + Kilnhouse
Storyteller = Human + Leafscript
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
@group Playroom
Marble = Earth + Noddingstar
Kite = Yawnwind + Fableknot
Spintop = Yawnwind + Earth
Toybox = Marble + Spintop
Dice = Marble + Marble
Cards = Fableknot + Fableknot
Games = Dice + Cards
Puzzlebox = Games + Mindlamp
Playmate = Dozecat + Toybox
Hideandseek = Playmate + Nightmarrow
Dollhouse = Toybox + Pillowmoss
Puppet = Dollhouse + Sleepwalker
Storybook = Fableknot + Waketorch
Bedtime = Storybook + Lullabye
Dragonfable = Storybook + Fire
Knightdream = Dragonfable + Waketorch
@group Nightworld
Starpillow = Noddingstar + Pillowmoss
Moonboat = Moonpale + Slumberdrift
Nightsea = Moonboat + Water
Dreamfish = Nightsea + Glowmoth
Sandman = Lullabye + Earth
Dreamcatcher = Nightmarrow + Fableknot
Nightlight = Waketorch + Pillowmoss
Owlwatch = Noddingstar + Whisperling
Echodream = Memorypool + Whisperling
Dejavu = Echodream + Mirrorsleep
Foresight = Dreamgate + Mindlamp
Prophecy = Foresight + Fableknot
Daydream = Cloudfleece + Waketorch
Wakingworld = Daydream + Dreamgate
Dreambazaar = Nightlight + Toybox
Snorecloud = Cloudfleece + Dozecat
Featherbed = Pillowmoss + Pillowmoss
Dreamcastle = Hushcrown + Dollhouse
Dreamking = Dreamcastle + Sleepwalker
@group Reverie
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
@group Planets
Planet = Starseed + Earth
Moonlet = Planet + Planet
Ringworld = Planet + Orbitring
Gasgiant = Planet + Air
Oceanworld = Planet + Water
Iceworld = Oceanworld + Void
Lavaworld = Planet + Fire
Desertworld = Planet + Sunmote
Gardenworld = Oceanworld + Sunmote
Asteroid = Meteorshard + Void
Asteroidbelt = Asteroid + Orbitring
Craterfield = Meteorshard + Planet
Eclipsering = Moonlet + Sunmote
Solarwind = Sunmote + Air
Aurorastorm = Solarwind + Aurorin
Supernova = Solarcrown + Solarcrown
Blackhole = Supernova + Void
Stardust = Supernova + Air
Pulsar = Quasarbell + Quasarbell
@group Voyage
Rocket = Comettail + Goldhum
Launchpad = Rocket + Earth
Orbiter = Rocket + Orbitring
Spacestation = Orbiter + Orbiter
Lander = Rocket + Moonlet
Moonbase = Lander + Craterfield
Telescope = Skyglint + Goldhum
Observatory = Telescope + Earth
Comethunter = Telescope + Comettail
Starmap = Orbitring + Aurorin
Constellation = Starmap + Starseed
Zodiac = Constellation + Aurorin
Wormhole = Blackhole + Orbitring
Starship = Spacestation + Wormhole
Voyager = Starship + Starmap
@group Starwell
Starseed, Skyglint = Meteorshard + Fire
Nebulin, Cosmicdew = Nebulin + Water
Orbitring, Meteorshard, Starseed = Orbitring + Orbitring
Voidbloom, Solarcrown = Voidbloom + Sunmote

[main_game_4]
@carry Void Duskveil Life Human Nightmarrow Blackhole Stardust
@start Fire Water Earth Air Void Duskveil Life Human Nightmarrow Blackhole Stardust
@group Shadows
Darkness = Duskveil + Void
Shadow = Human + Fire
Nightfall = Darkness + Earth
Bat = Life + Nightfall
Vampire = Bat + Human
Dread = Nightmarrow + Darkness
Fear = Dread + Human
Torchlight = Darkness + Fire
Courage = Fear + Torchlight
Hero = Courage + Human
Abyss = Darkness + Darkness
Silence = Darkness + Void
@group Tumult
Tempest = Air + Water
Quake = Earth + Earth
Wildfire = Fire + Air
Chaos = Tempest + Quake
Maelstrom = Chaos + Water
Vortex = Chaos + Air
Eruption = Quake + Fire
Ashfall = Eruption + Air
Tsunami = Quake + Water
Hourglass = Stardust + Earth
Order = Chaos + Hourglass
Cosmos = Order + Stardust
Genesis = Cosmos + Life
@group Ends
Death = Life + Darkness
Elder = Human + Hourglass
Ghost = Death + Air
Grave = Death + Earth
Graveyard = Grave + Grave
Skeleton = Grave + Hourglass
Reaper = Death + Hourglass
Phantom = Ghost + Darkness
Haunting = Ghost + Graveyard
Doom = Chaos + Death
Apocalypse = Doom + Darkness
Underworld = Abyss + Grave
Styx = Underworld + Water
Ferryman = Styx + Human
Afterlife = Ferryman + Ghost
Sunrise = Nightfall + Wildfire
Rebirth = Death + Sunrise
Phoenix = Rebirth + Wildfire
Torture = Fear + Dread
Darkness, Silence = Silence + Silence
Tempest, Maelstrom = Tempest + Water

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

[quest_2]
@type quest
@start Fire Water Earth Air
@group Ferry
Tree = Earth + Water
Log = Tree + Air
Raft = Log + Log
Paddle = Log + Water
Sailboat = Raft + Air
Crossing = Sailboat + Paddle
@quest Sailboat Crossing

[quest_3]
@type quest
@start Fire Water Earth Air
@group Wrapping
Wood = Earth + Earth
Paper = Wood + Water
Ribbon = Paper + Air
Giftbox = Paper + Ribbon
@group Gifts
Gold = Earth + Fire
Sand = Earth + Air
Glass = Sand + Fire
Sunglasses = Glass + Gold
Crystall ball = Glass + Water
Book = Paper + Wood
Brains = Book + Book
Philosophers stone = Gold + Book
Sacrifice = Gold + Water
Death star = Crystall ball + Fire
Guitar = Wood + Ribbon
Cards = Paper + Paper
Joker = Cards + Cards
@group Presents
Brains present = Brains + Giftbox
Gold present = Gold + Giftbox
Sunglasses present = Sunglasses + Giftbox
Sacrifice present = Sacrifice + Giftbox
Death star present = Death star + Giftbox
Philosophers stone present = Philosophers stone + Giftbox
Crystall ball present = Crystall ball + Giftbox
Guitar present = Guitar + Giftbox
Joker present = Joker + Giftbox
@group Bar adult
Brew = Water + Fire
Beer = Brew + Wood
Vodka = Brew + Glass
Rum = Brew + Gold
Tequila = Brew + Sand
Absinthe = Brew + Book
Rum present = Rum + Giftbox
Absinthe present = Absinthe + Giftbox
Beer present = Beer + Giftbox
Tequila present = Tequila + Giftbox
Vodka present = Vodka + Giftbox
@quest Brains present, Gold present, Sunglasses present, Sacrifice present, Death star present, Philosophers stone present, Crystall ball present, Guitar present, Joker present

[quest_20th]
@type quest
@start Fire Water Earth Air
@group Workshop
Spark = Fire + Air
Engine = Fire + Earth
Wire = Spark + Earth
@group 1900s
Aeroplane = Engine + Air
Motorcar = Engine + Earth
@group 1910s
Radio = Wire + Air
@group 1920s
Jazz = Radio + Fire
@group 1930s
Television = Radio + Spark
@group 1940s
Computer = Television + Wire
@group 1950s
Rock and roll = Jazz + Spark
@group 1960s
Moon landing = Aeroplane + Computer
@group 1970s
Disco = Rock and roll + Fire
@group 1980s
Home computer = Computer + Television
@group 1990s
Internet = Home computer + Home computer
@quest Motorcar, Moon landing, Disco, Internet

[quest_lost]
@type quest
@start Fire Water Earth Air
@group Search
Lamp = Fire + Air
Magnet = Earth + Fire
Puddle = Water + Earth
Dustpile = Earth + Air
Searchlight = Lamp + Lamp
@group Found
Lost key = Magnet + Puddle
Lost ring = Dustpile + Magnet
Lost sock = Searchlight + Dustpile
@quest Lost key, Lost ring, Lost sock

[puzzle_1]
@type puzzle
@start Fire Water Earth Air
@group Riddle
Keystone = Earth + Earth
Lockmist = Water + Air
Doorflame = Fire + Keystone
Openway = Doorflame + Lockmist

"""

# The picture of each element and group (tools/make_pictures.py draws them): one emoji, or two separated
# by a blank (the second drawn smaller, at the lower right). No two pictures are alike: every entry is
# its own, no entry repeats a glyph, and the elements of one group differ in their large glyph
# (check_pictures).
PICTURES = {
    # Primal
    "Fire": "🔥", "Water": "💧", "Earth": "🌍", "Air": "🌬️", "Gust": "💨", "Void": "🕳️",
    # Weather
    "Hiss": "♨️", "Drizzle": "🌦️", "Haze": "🌫️", "Squall": "☔", "Frostbloom": "❄️", "Thunderhum": "⛈️",
    "Sleet": "🌨️", "Fogbank": "🌁", "Prismfall": "🌈",
    # Stone
    "Gravel": "🪨", "Slick": "🐌", "Emberock": "🌋", "Dustwhirl": "🌪️", "Glassknot": "💠", "Boulderkin": "🗿",
    "Ashpile": "⚱️", "Shardling": "💎", "Cliffside": "🧗", "Geodeheart": "💜",
    # Sky
    "Sunmote": "☀️", "Moonpale": "🌙", "Cloudfleece": "☁️", "Skyglint": "✨", "Dawnglow": "🌅", "Duskveil": "🌆",
    "Eclipsa": "🌞 🌑", "Aurorin": "🌌", "Comettail": "☄️", "Zenith": "🌤️",
    # Growth
    "Sprout": "🌱", "Mossrug": "🌿", "Reedwhistle": "🎋", "Thornlet": "🌵", "Bloomcup": "🌷", "Timberling": "🌳",
    "Grovehush": "🌲", "Pollenmist": "🌼", "Sporecap": "🍄", "Vinecoil": "🍇", "Seedpod": "🫘",
    # Tide
    "Lagoon": "🏝️", "Brine": "🧂", "Surfroll": "🏄", "Kelpveil": "🌿 🌊", "Shellcurl": "🐚", "Pearlet": "🦪",
    "Coralspire": "🪸", "Spinwater": "🌀", "Tidemark": "📏 🌊", "Deepgloam": "🦑",
    # Beasts
    "Wriggler": "🪱", "Finnet": "🐟", "Feathling": "🐣", "Burrowkin": "🐹", "Shellback": "🐢", "Skitterbug": "🐞",
    "Hornhare": "🐇", "Glowmoth": "🦋", "Roostwing": "🐓", "Dunestrider": "🐪", "Tuskmoor": "🐗", "Howlpup": "🐺",
    # Forge
    "Orelump": "⛏️", "Smeltpot": "🫕", "Ironvein": "🔩", "Coppergleam": "🥉", "Tinbell": "🔔", "Bronzebeat": "🥁",
    "Runnelmetal": "🫗", "Steelwhisper": "🗡️", "Rustbloom": "🥀", "Goldhum": "🥇",
    # Craft
    "Hammerlet": "🔨", "Bladewing": "⚔️", "Kilnhouse": "🧱", "Potshard": "🏺", "Loomframe": "🧶", "Ropetwist": "🪢",
    "Wheelspin": "🛞", "Lanternet": "🏮", "Compassling": "🧭", "Bellows": "🌬️ 🔥", "Anvilroot": "🪨 🔨",
    "Sailcloth": "🏳️",
    # Lore
    "Whisperling": "💬", "Echohall": "🏛️", "Dreamseed": "💭", "Mindlamp": "💡", "Runeslab": "🪨 ✍️",
    "Leafscript": "📜", "Memorypool": "🎞️", "Omenbird": "🦜", "Chimesong": "🎐", "Sagebeard": "🧙",
    # Cellar
    "Grainmash": "🌾", "Mulchbrew": "🍯", "Meadlight": "🍶", "Ciderfizz": "🍏 🫧", "Emberale": "🔥 🍺",
    "Cellarkeg": "🛢️", "Tavernsong": "🎻", "Hazebrandy": "🥃", "Beer": "🍺", "Vodka": "🍸", "Rum": "⚓ 🥃",
    "Tequila": "🌵 🥃", "Absinthe": "🧚 🍸", "White russian": "🥛", "B52": "✈️ 🥃",
    # Kin
    "Life": "🧬", "Human": "🧑", "Family": "👪", "Village": "🏘️", "Storyteller": "🧓 📖",
    # Reverie
    "Slumberdrift": "😴", "Nightmarrow": "👹", "Lullabye": "🎶", "Pillowmoss": "🛏️", "Waketorch": "🕯️",
    "Sleepwalker": "🚶 💤", "Visionpool": "👁️", "Mirrorsleep": "🪞", "Dozecat": "🐈", "Yawnwind": "🥱",
    "Fableknot": "🪢 📖", "Dreamgate": "🚪 💤", "Noddingstar": "⭐", "Hushcrown": "👑",
    # Playroom
    "Marble": "🎱", "Kite": "🪁", "Spintop": "🪀", "Toybox": "📦 🧸", "Dice": "🎲", "Cards": "🎴", "Games": "🎮",
    "Puzzlebox": "🧩", "Playmate": "🧒", "Hideandseek": "🙈", "Dollhouse": "🏠 🧸", "Puppet": "🪆",
    "Storybook": "📖", "Bedtime": "🌙 📖", "Dragonfable": "🐉", "Knightdream": "🛡️",
    # Nightworld
    "Starpillow": "⭐ 🛏️", "Moonboat": "🛶 🌙", "Nightsea": "🌊 ⭐", "Dreamfish": "🐠", "Sandman": "🌛",
    "Dreamcatcher": "🕸️", "Nightlight": "💡 🌙", "Owlwatch": "🦉", "Echodream": "🔁", "Dejavu": "🔂",
    "Foresight": "🧿", "Prophecy": "📜 🔮", "Daydream": "☁️ 💭", "Wakingworld": "⏰", "Dreambazaar": "🎪",
    "Snorecloud": "💤", "Featherbed": "🪶", "Dreamcastle": "🏰", "Dreamking": "🤴",
    # Starwell
    "Starseed": "🌟", "Nebulin": "☁️ ✨", "Orbitring": "💫", "Meteorshard": "🌠", "Cosmicdew": "💧 ✨",
    "Solarcrown": "☀️ 👑", "Galaxywhirl": "🌀 ✨", "Quasarbell": "🔔 ✨", "Voidbloom": "🌸", "Altostar": "⭐ 👑",
    # Planets
    "Planet": "🪐", "Moonlet": "🌕", "Ringworld": "💫 🪐", "Gasgiant": "💨 🪐", "Oceanworld": "🌊 🪐",
    "Iceworld": "🧊", "Lavaworld": "🌋 🪐", "Desertworld": "🏜️ 🪐", "Gardenworld": "🌳 🪐", "Asteroid": "🪨 ✨",
    "Asteroidbelt": "💍 🪨", "Craterfield": "☄️ 🪨", "Eclipsering": "🌘", "Solarwind": "☀️ 💨",
    "Aurorastorm": "⚡ 🌌", "Supernova": "💥", "Blackhole": "🕳️ ✨", "Stardust": "✨ 💨", "Pulsar": "📡",
    # Voyage
    "Rocket": "🚀", "Launchpad": "🏗️ 🚀", "Orbiter": "🛰️", "Spacestation": "🏠 🛰️", "Lander": "🛬 🌕",
    "Moonbase": "🏕️ 🌕", "Telescope": "🔭", "Observatory": "🏛️ 🔭", "Comethunter": "☄️ 🔭",
    "Starmap": "🗺️ ⭐", "Constellation": "🐻 ⭐", "Zodiac": "♈", "Wormhole": "🕳️ 🪱", "Starship": "🛸",
    "Voyager": "🧭 🚀",
    # Shadows
    "Darkness": "🌑", "Shadow": "👤", "Nightfall": "🌃", "Bat": "🦇", "Vampire": "🧛", "Dread": "😨", "Fear": "😱",
    "Torchlight": "🔥 🌑", "Courage": "💪", "Hero": "🦸", "Abyss": "🕳️ 🌑", "Silence": "🤫",
    # Tumult
    "Tempest": "⛈️ 💨", "Quake": "🏔️ 💥", "Wildfire": "🔥 🌲", "Chaos": "🤯", "Maelstrom": "🌀 🌊",
    "Vortex": "🌪️ 🌀", "Eruption": "🌋 💥", "Ashfall": "⚱️ 💨", "Tsunami": "🌊 🏘️", "Hourglass": "⌛",
    "Order": "⚖️", "Cosmos": "🌌 ⭐", "Genesis": "🥚 ✨",
    # Ends
    "Death": "💀", "Elder": "👴", "Ghost": "👻", "Grave": "⚰️", "Graveyard": "🪦", "Skeleton": "🦴",
    "Reaper": "🌾 💀", "Phantom": "🎭", "Haunting": "🏚️", "Doom": "☠️", "Apocalypse": "☄️ 🌍",
    "Underworld": "🔥 🕳️", "Styx": "🌊 💀", "Ferryman": "🛶 💀", "Afterlife": "😇", "Sunrise": "🌄",
    "Rebirth": "🐣 ✨", "Phoenix": "🦅 🔥", "Torture": "⛓️",
    # the lantern quest
    "Wick": "🧵", "Oilpot": "🫒 🫙", "Flicker": "🔥 🧵", "Glasscase": "🫙", "Lostlantern": "🏮 🌑",
    "Brightpath": "🛤️",
    # the ferry quest
    "Tree": "🌴", "Log": "🪓 🪵", "Raft": "🪵 🌊", "Paddle": "🛶", "Sailboat": "⛵", "Crossing": "⛴️",
    # the gift quest
    "Wood": "🪵", "Paper": "📄", "Ribbon": "🎀", "Giftbox": "🎁", "Gold": "🪙", "Sand": "🏖️", "Glass": "🪟",
    "Sunglasses": "🕶️", "Crystall ball": "🔮", "Book": "📕", "Brains": "🧠", "Philosophers stone": "💎 ✨",
    "Sacrifice": "🙏 🪙", "Death star": "🌑 🔥", "Guitar": "🎸", "Joker": "🃏",
    "Brains present": "🧠 🎁", "Gold present": "🪙 🎁", "Sunglasses present": "🕶️ 🎁",
    "Sacrifice present": "🙏 🎁", "Death star present": "🌑 🎁", "Philosophers stone present": "💎 🎁",
    "Crystall ball present": "🔮 🎁", "Guitar present": "🎸 🎁", "Joker present": "🃏 🎁", "Brew": "🫖",
    "Rum present": "🥃 🎁", "Absinthe present": "🧚 🎁", "Beer present": "🍺 🎁", "Tequila present": "🌵 🎁",
    "Vodka present": "🍸 🎁",
    # the century quest
    "Spark": "⚡", "Engine": "⚙️", "Wire": "🔌", "Aeroplane": "🛩️", "Motorcar": "🚗", "Radio": "📻", "Jazz": "🎷",
    "Television": "📺", "Computer": "🖥️", "Rock and roll": "🎸 ⚡", "Moon landing": "🌕 👣", "Disco": "🪩",
    "Home computer": "💻", "Internet": "🌐",
    # the quest of lost things
    "Lamp": "🪔", "Magnet": "🧲", "Puddle": "💦", "Dustpile": "🧹", "Searchlight": "🔦", "Lost key": "🔑",
    "Lost ring": "💍", "Lost sock": "🧦",
    # the puzzle
    "Keystone": "🗝️", "Lockmist": "🔒", "Doorflame": "🚪 🔥", "Openway": "🏞️",
}

GROUP_PICTURES = {
    "Primal": "⚛️", "Weather": "🌡️", "Stone": "⛰️", "Sky": "🕊️", "Growth": "🪴", "Tide": "🌊", "Beasts": "🐾",
    "Forge": "⚒️", "Craft": "🛠️", "Lore": "📚", "Cellar": "🍷", "Kin": "🫂", "Reverie": "🛌", "Playroom": "🎠",
    "Nightworld": "🎑", "Starwell": "⛲", "Planets": "🪐 🌕", "Voyage": "🧳", "Shadows": "🌚", "Tumult": "🎢",
    "Ends": "🍂", "Lantern": "🔆", "Ferry": "⚓", "Wrapping": "✂️", "Gifts": "💝", "Presents": "🎄", "Bar": "🍹",
    "Workshop": "🔧", "1900s": "🚂", "1910s": "🎩", "1920s": "🎺", "1930s": "🎬", "1940s": "✈️", "1950s": "🎙️",
    "1960s": "☮️", "1970s": "🕺", "1980s": "📼", "1990s": "💾", "Search": "🔍", "Found": "📦", "Riddle": "🔐",
}


def check_pictures(groups_of):
    """Fails unless every element and group has a picture of its own (see PICTURES); groups_of maps
    each group to its elements."""
    seen = {}
    for kind, table, names in (("element", PICTURES, [n for ns in groups_of.values() for n in ns]),
                               ("group", GROUP_PICTURES, list(groups_of))):
        for name in names:
            spec = table.get(name)
            if not spec:
                fail("the %s %s has no picture" % (kind, name))
            glyphs = spec.split()
            if len(set(glyphs)) != len(glyphs) or len(glyphs) > 2:
                fail("the picture of the %s %s repeats a glyph or has more than two" % (kind, name))
            if spec in seen:
                fail("the %s %s has the picture of %s" % (kind, name, seen[spec]))
            seen[spec] = name
    for group, names in groups_of.items():
        large = {}
        for name in names:
            first = PICTURES[name].split()[0]
            if first in large:
                fail("%s and %s of the group %s share their large glyph" % (name, large[first], group))
            large[first] = name


# Package list entries: name, episode file, and further attributes. The quests and the puzzle are
# locked at the start: the first episode unlocks them as the player gets on (UNLOCKS).
PACKAGES = [
    ("main_game_1", {"next": "main_game_2", "reset": "next", "unlocked": "1"}),
    ("main_game_2", {"next": "main_game_3", "reset": "next", "inherit_progress": "main_game_1"}),
    ("main_game_3", {"next": "main_game_4", "reset": "next", "inherit_progress": "main_game_2"}),
    ("main_game_4", {"inherit_progress": "main_game_3"}),
    ("quest_1", {}),
    ("quest_2", {}),
    ("quest_3", {}),
    ("quest_20th", {}),
    ("quest_lost", {}),
    ("puzzle_1", {}),
    ("bejoined", {"unlocked": "1"}),
    ("matchtrix", {"unlocked": "1"}),
]

# Episode folders below data/, by game type.
FOLDERS = {"main": "packages", "quest": "packages/quests", "puzzle": "packages/puzzles",
           "bejoined": "packages/minigames", "matchtrix": "packages/minigames"}

# The packages that the first episode unlocks, each once that many of its elements are open; finishing
# the first episode unlocks every one of them that is still locked.
UNLOCKS = [("quest_1", 10), ("puzzle_1", 20), ("quest_2", 30), ("quest_lost", 45), ("quest_3", 60),
           ("quest_20th", 80)]

# The teaser that tells a package's goal when it starts, and the one that tells the player it is done
# (tools/make_sample_game.py writes both into teaser/ of every aspect): package to the elements
# shown. Their texts are the keys TEASER_<PACKAGE>_GOAL and TEASER_<PACKAGE>_DONE.
GOAL_TEASERS = {
    "quest_1": ["Lostlantern", "Brightpath"],
    "quest_2": ["Sailboat", "Crossing"],
    "quest_3": ["Giftbox"],
    "quest_20th": ["Motorcar", "Moon landing", "Disco", "Internet"],
    "quest_lost": ["Lost key", "Lost ring", "Lost sock"],
    "puzzle_1": ["Openway"],
}
DONE_TEASERS = {
    "main_game_1": ["Village"],
    "main_game_2": ["Dreamking"],
    "main_game_3": ["Voyager"],
    "main_game_4": ["Phoenix"],
    "quest_1": ["Brightpath"],
    "quest_2": ["Crossing"],
    "quest_3": ["Joker present"],
    "quest_20th": ["Internet"],
    "quest_lost": ["Lost sock"],
    "puzzle_1": ["Openway"],
}


def done(name):
    """The actions that end a game: the teaser that says so, then the main menu."""
    return [("show_teaser", name + "_done"), ("finish", None)]


# The condition that finishes each kind of game and the actions it runs.
FINISH = {
    "main_game_1": ("all_elements", [("complete", None), ("unlock", "main_game_2")] +
                    [("unlock", package) for package, _ in UNLOCKS] +
                    [("inherit_progress", "main_game_1,main_game_2")] + done("main_game_1") +
                    [("next_episode", "main_game_2")]),
    "main_game_2": ("all_elements", [("complete", None), ("unlock", "main_game_3")] + done("main_game_2")),
    "main_game_3": ("all_elements", [("complete", None), ("unlock", "main_game_4")] + done("main_game_3")),
    "main_game_4": ("all_elements", [("complete", None)] + done("main_game_4")),
    "quest_1": ("quest_elements", [("complete", None), ("set_status", None)] + done("quest_1")),
    "quest_2": ("quest_elements", [("complete", None)] + done("quest_2")),
    "quest_3": ("quest_elements", [("complete", None)] + done("quest_3")),
    "quest_20th": ("quest_elements", [("complete", None)] + done("quest_20th")),
    "quest_lost": ("quest_elements", [("complete", None)] + done("quest_lost")),
    "puzzle_1": ("all_elements", [("complete", None)] + done("puzzle_1")),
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
    ] + [("count_elements", "unlock_" + package, {"count": str(count)}, [("unlock", package)])
         for package, count in UNLOCKS],
    "main_game_2": [
        ("progress_percents", "story_quarter", {"percents": "25"}, [("set_status", "dreaming")]),
        ("initial", "welcome", {}, [("enable_daily_bonus", None)]),
        # The night market of the dream sells things: the shop opens when the player makes it.
        ("any_element", "night_market", {"elements": "Dreambazaar"}, [("show_layout", "Shop")]),
    ],
    "quest_1": [
        ("any_element_reaction", "first_light", {"elements": "Flicker"}, [("set_status", "lit")]),
    ],
}
# Every quest and puzzle tells its goal when it starts.
for _package in GOAL_TEASERS:
    CONDITIONS.setdefault(_package, []).append(
        ("initial", "goal", {}, [("show_teaser", _package), ("teaser_shown", None)]))

def unlock_params(game, kind):
    """The offer of a game that is locked at the start: sold for mana in the paid edition."""
    return ('{"game":"%s","sellMode":["paid"],"unlockMsg":"UNLOCK_%s_MSG","promoMsg":"UNLOCK_%s_PROMO_MSG",'
            '"buyMsg":"UNLOCK_QUEST_BUY_MSG","bankMsg":"UNLOCK_BANK_MSG",'
            '"promoDialog":"message_box/message_box_quests_advert.xml"}' % (game, kind, kind))


# Locked games that may also be bought for mana before the first episode opens them.
OFFERED = {"quest_2": "QUEST", "quest_3": "QUEST", "puzzle_1": "PUZZLE"}

# Episode properties: display names (the key "EPISODE_" and the package name in capitals, as the play
# menu names its tiles), the unlock notifications of the episodes that open later and the offers of
# "unlock_params".
PROPERTIES = {}
for _package, _ in PACKAGES:
    PROPERTIES[_package] = {"gameName": "EPISODE_" + _package.upper()}
    if _package not in ("main_game_1", "bejoined", "matchtrix"):
        PROPERTIES[_package].update({"unlockNotificationMsg": "UNLOCKED_" + _package.upper(),
                                     "unlockNotificationIcon": "groups/sheet_groups.png"})
    if _package in OFFERED:
        PROPERTIES[_package]["unlock_params"] = unlock_params(_package, OFFERED[_package])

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
            rest = line[len("@quest"):].strip()
            current["quest"].update(n.strip() for n in rest.split(",")) if "," in rest else current["quest"].update(words[1:])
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


# The match game's package: the words of the first two episodes (none for adults, so the kids-safe
# board plays the same), each made by a reaction drawn here from the elements made before it. The
# start elements react with each other first, so every one of them has a partner on the first board;
# a few reactions make two or three results (the board clears a line, or a row and a column); "Void"
# comes last, as the board also grants it once 100 elements are open.
MATCH_GAME = "bejoined"
MATCH_NEW_ELEMENTS = 118
MATCH_DOUBLE_AT = (9, 31, 57, 88)
MATCH_TRIPLE_AT = (20, 46, 74)


def match_game_table(packages):
    import random
    by_name = {p["name"]: p for p in packages}
    start = ["Fire", "Water", "Earth", "Air"]
    words = []
    for source in ("main_game_1", "main_game_2"):
        package = by_name[source]
        for name in package["order"]:
            _, adult = package["elements"][name]
            if not adult and " " not in name and name not in start and name != "Void" and name not in words:
                words.append(name)
    words = words[:MATCH_NEW_ELEMENTS - 1] + ["Void"]
    draw = random.Random(4306)
    made = list(start)
    used = set()
    lines = ["[%s]" % MATCH_GAME, "@type %s" % MATCH_GAME, "@start " + " ".join(start),
             "@carry " + " ".join(words)]
    pairs = [(a, b) for i, a in enumerate(start) for b in start[i + 1:]]
    i = 0
    while i < len(words):
        width = 3 if i in MATCH_TRIPLE_AT else 2 if i in MATCH_DOUBLE_AT else 1
        results = words[i:i + width]
        if pairs:
            a, b = pairs.pop(0)
        else:
            while True:
                a = made[-1 - draw.randrange(min(10, len(made)))]
                b = made[draw.randrange(len(made))]
                if a != b and tuple(sorted((a, b))) not in used:
                    break
        used.add(tuple(sorted((a, b))))
        lines.append("%s = %s + %s" % (", ".join(results), a, b))
        made += results
        i += width
    return "\n".join(lines) + "\n"


# The falling-blocks game's package: its start elements are those of the first episode (the game
# takes them from there), then words of the first two episodes, each made by one reaction of elements
# made before it. Every element is a source of some later reaction where one follows, so that found
# elements keep reacting; some reactions pair an element with itself (equal neighbours merge on the
# board); "Void" comes last.
FALLING_GAME = "matchtrix"
FALLING_NEW_ELEMENTS = 72
FALLING_SAME_PAIR_AT = (3, 11, 19, 30, 44, 58)


def falling_game_table(packages):
    import random
    by_name = {p["name"]: p for p in packages}
    start = list(by_name["main_game_1"]["start"])
    words = []
    for source in ("main_game_1", "main_game_2"):
        package = by_name[source]
        for name in package["order"]:
            _, adult = package["elements"][name]
            if not adult and name not in start and name != "Void" and name not in words:
                words.append(name)
    words = words[:FALLING_NEW_ELEMENTS - 1] + ["Void"]
    draw = random.Random(5207)
    made = list(start)
    used = set()
    lines = ["[%s]" % FALLING_GAME, "@type %s" % FALLING_GAME, "@start " + " ".join(start),
             "@carry " + " ".join(words)]
    pairs = [(a, b) for i, a in enumerate(start) for b in start[i + 1:]]
    walk = 0
    for i, result in enumerate(words):
        if pairs:
            a, b = pairs.pop(0)
        else:
            while True:
                # Each made element in turn, with a partner drawn from those made before.
                a = made[min(walk, len(made) - 1)]
                b = a if i in FALLING_SAME_PAIR_AT else made[draw.randrange(len(made))]
                if tuple(sorted((a, b))) not in used and (a != b or i in FALLING_SAME_PAIR_AT):
                    break
                walk += 1
            walk += 1
        used.add(tuple(sorted((a, b))))
        lines.append("%s = %s + %s" % (result, a, b))
        made.append(result)
    return "\n".join(lines) + "\n"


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


def depths(package):
    """The fewest reactions, one after another, that make each element from the start elements."""
    depth = {name: 0 for name in package["start"]}
    changed = True
    while changed:
        changed = False
        for sources, results in package["reactions"]:
            if not all(s in depth for s in sources):
                continue
            level = 1 + max(depth[s] for s in sources)
            for r in results:
                if r not in depth or depth[r] > level:
                    depth[r] = level
                    changed = True
    return depth


# Each main episode opens at least this many new elements, some of them this many reactions deep.
MAIN_NEW_ELEMENTS = 40
MAIN_DEPTH = 6


def figures(package):
    new = [name for name in package["order"] if name not in package["start"]]
    deepest = max(depths(package).values())
    print("%s: %d new elements, %d reactions, depth %d" %
          (package["name"], len(new), len(package["reactions"]), deepest))
    if package["type"] == "main" and (len(new) < MAIN_NEW_ELEMENTS or deepest < MAIN_DEPTH):
        fail("%s: a main episode opens at least %d new elements, %d reactions deep" %
             (package["name"], MAIN_NEW_ELEMENTS, MAIN_DEPTH))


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



# Quotes shown after a reaction and in the encyclopedia (quotes.txt of each language). Every
# element gets one saying of its group, in turn; the rows of HAND_QUOTES come first and an element
# that has a row of its own there gets no group saying. A row: key, English text, English author,
# German text, German author ("\n" is a line break, an empty author shows none).
HAND_QUOTES = [
    ("Ember", "A small glow is a promise of a large fire.", "Fenna Rusk",
     "Ein kleines Glühen ist das Versprechen eines großen Feuers.", "Fenna Rusk"),
    ("Ember", "Keep one coal alive\\nand the hearth remembers.", "Old stoker's saying",
     "Halte eine Kohle am Leben,\\nund der Herd erinnert sich.", "Spruch der alten Heizer"),
    ("Brook", "Water that hurries still finds the lowest path.", "Ilse Marrow",
     "Wasser, das sich beeilt, findet trotzdem den tiefsten Weg.", "Ilse Marrow"),
    ("Stone", "A stone does not argue; it waits.", "", "Ein Stein streitet nicht; er wartet.", ""),
    ("Steam", "Heat and water, shaking hands.", "Teodor Quill",
     "Hitze und Wasser geben sich die Hand.", "Teodor Quill"),
    ("Gust", "Nobody has ever seen the wind, only what it moves.", "Hobb Tarrant",
     "Niemand hat je den Wind gesehen, nur was er bewegt.", "Hobb Tarrant"),
    ("AirEarth", "A twist of earth and a breath of air: every flame begins as a thread.", "Mira Voss",
     "Ein Dreh Erde und ein Hauch Luft: jede Flamme beginnt als Faden.", "Mira Voss"),
    ("EarthWater", "Clay remembers the hand and the water that shaped it.", "Potter's proverb",
     "Ton erinnert sich an die Hand und das Wasser, die ihn formten.", "Töpferspruch"),
    ("FireWick", "Light a wick and the dark steps back one pace.", "Old lamplighter",
     "Entzünde einen Docht, und das Dunkel weicht einen Schritt.", "Alter Laternenanzünder"),
    ("EarthFire", "Sand in the fire becomes a window.", "Jorun Glas",
     "Sand im Feuer wird zum Fenster.", "Jorun Glas"),
    ("FlickerGlasscase", "A flame behind glass is a flame that travels.", "",
     "Eine Flamme hinter Glas ist eine Flamme, die reisen kann.", ""),
    ("LostlanternOilpot", "Feed the lantern and it shows you the way home.", "Wayfarer's saying",
     "Nähre die Laterne, und sie zeigt dir den Heimweg.", "Spruch der Wanderer"),
    ("Wick", "Small, patient, and ready to burn.", "", "Klein, geduldig und bereit zu brennen.", ""),
    ("Brightpath", "Where the lantern walks, the path follows.", "Mira Voss",
     "Wohin die Laterne geht, folgt der Pfad.", "Mira Voss"),
    ("Fire", "A flame asks for little and gives back the whole night.", "Hedda Brann",
     "Eine Flamme verlangt wenig und schenkt die ganze Nacht.", "Hedda Brann"),
    ("Fire", "Every hearth starts with one patient spark.", "Stoker's saying",
     "Jeder Herd beginnt mit einem geduldigen Funken.", "Heizerspruch"),
    ("Water", "Water keeps no shape of its own, so it can take any.", "Ilse Marrow",
     "Wasser hat keine eigene Form, darum kann es jede annehmen.", "Ilse Marrow"),
    ("Earth", "Dig deep enough and every field is a story.", "Tomas Feld",
     "Grab tief genug, und jedes Feld ist eine Geschichte.", "Tomas Feld"),
    ("Air", "You cannot hold the wind, but you can set a sail.", "Sailor's proverb",
     "Den Wind kannst du nicht halten, aber ein Segel setzen.", "Seemannsspruch"),
]

# The sayings of each group: (English text, English author, German text, German author).
GROUP_SAYINGS = {
    "Primal": [
        ("Four old friends, and still they surprise each other.", "Mira Voss",
         "Vier alte Freunde, und noch immer überraschen sie einander.", "Mira Voss"),
        ("Nothing is so simple that it cannot be mixed.", "Alchemist's note",
         "Nichts ist so einfach, dass man es nicht mischen könnte.", "Notiz eines Alchemisten"),
    ],
    "Weather": [
        ("The sky never tells the same story twice.", "Hobb Tarrant",
         "Der Himmel erzählt nie zweimal dieselbe Geschichte.", "Hobb Tarrant"),
        ("Grumble at the rain, and the rain keeps falling.", "Farmer's saying",
         "Schimpf über den Regen, und er fällt trotzdem.", "Bauernspruch"),
        ("Every storm is only weather in a hurry.", "Ilse Marrow",
         "Jeder Sturm ist nur Wetter, das es eilig hat.", "Ilse Marrow"),
    ],
    "Stone": [
        ("Mountains are patient; that is their whole secret.", "Tomas Feld",
         "Berge sind geduldig; das ist ihr ganzes Geheimnis.", "Tomas Feld"),
        ("Break a stone and you find an older stone inside.", "Quarry saying",
         "Brich einen Stein, und du findest einen älteren darin.", "Spruch aus dem Steinbruch"),
        ("Even a pebble was once part of a cliff.", "",
         "Auch ein Kiesel war einmal Teil eines Felsens.", ""),
    ],
    "Sky": [
        ("Look up often; the sky is free for everyone.", "Hedda Brann",
         "Schau oft nach oben; der Himmel gehört allen.", "Hedda Brann"),
        ("Night lends the sky its jewels and asks for nothing back.", "Old stargazer",
         "Die Nacht leiht dem Himmel ihren Schmuck und will nichts zurück.", "Alter Sterngucker"),
        ("Morning always comes, even to those who doubt it.", "",
         "Der Morgen kommt immer, auch zu denen, die zweifeln.", ""),
    ],
    "Growth": [
        ("A seed does not hurry, yet it never stops.", "Gardener's saying",
         "Ein Samen hat es nie eilig, und doch hält er nie an.", "Gärtnerspruch"),
        ("Plant today what you want to rest under tomorrow.", "Tomas Feld",
         "Pflanze heute, worunter du morgen ruhen willst.", "Tomas Feld"),
        ("Green finds a way through every crack.", "",
         "Grün findet einen Weg durch jeden Spalt.", ""),
    ],
    "Tide": [
        ("The sea keeps every secret and returns every shell.", "Fisher's saying",
         "Das Meer behält jedes Geheimnis und gibt jede Muschel zurück.", "Fischerspruch"),
        ("The tide comes back; it always keeps its word.", "Ilse Marrow",
         "Die Flut kommt zurück; sie hält immer ihr Wort.", "Ilse Marrow"),
        ("Calm water is the ocean thinking.", "",
         "Stilles Wasser ist das Meer beim Nachdenken.", ""),
    ],
    "Beasts": [
        ("Every creature knows a path that we have never walked.", "Wren Hallow",
         "Jedes Tier kennt einen Weg, den wir nie gegangen sind.", "Wren Hallow"),
        ("Listen at dusk: the forest is full of neighbours.", "Hunter's saying",
         "Hör in der Dämmerung hin: Der Wald ist voller Nachbarn.", "Jägerspruch"),
        ("Small feet leave the longest trails.", "",
         "Kleine Füße hinterlassen die längsten Spuren.", ""),
    ],
    "Forge": [
        ("Iron learns its shape only in the fire.", "Smith's saying",
         "Eisen lernt seine Form erst im Feuer.", "Schmiedespruch"),
        ("Strike while it glows, rest while it cools.", "Orm Hale",
         "Schlag zu, solange es glüht, und ruh, solange es kühlt.", "Orm Hale"),
        ("Metal remembers every blow and forgives none.", "",
         "Metall erinnert sich an jeden Schlag und verzeiht keinen.", ""),
    ],
    "Craft": [
        ("Good tools make patient hands.", "Carpenter's saying",
         "Gutes Werkzeug macht geduldige Hände.", "Zimmermannsspruch"),
        ("Measure twice, and the wood will thank you.", "Orm Hale",
         "Miss zweimal, und das Holz dankt es dir.", "Orm Hale"),
        ("Everything useful was once somebody's odd idea.", "",
         "Alles Nützliche war einmal die seltsame Idee von jemandem.", ""),
    ],
    "Lore": [
        ("A story told twice grows wings.", "Storyteller's saying",
         "Eine Geschichte, zweimal erzählt, bekommt Flügel.", "Spruch der Erzähler"),
        ("What is written down can wait for its reader.", "Sela Brook",
         "Was aufgeschrieben ist, kann auf seinen Leser warten.", "Sela Brook"),
        ("Wisdom is knowing which questions to carry.", "",
         "Weisheit heißt wissen, welche Fragen man mitnimmt.", ""),
    ],
    "Cellar": [
        ("Good things take time, and the best ones take a cellar.", "Brewer's saying",
         "Gute Dinge brauchen Zeit, die besten einen Keller.", "Brauerspruch"),
        ("Raise a cup to those who waited for it to ripen.", "Orm Hale",
         "Heb den Becher auf die, die aufs Reifen gewartet haben.", "Orm Hale"),
    ],
    "Kin": [
        ("Nobody lights a fire only for themselves.", "Village saying",
         "Niemand zündet ein Feuer nur für sich selbst an.", "Dorfspruch"),
        ("A home is wherever someone keeps a chair for you.", "Sela Brook",
         "Zuhause ist, wo jemand einen Stuhl für dich freihält.", "Sela Brook"),
    ],
    "Reverie": [
        ("Dreams are the mind tidying its drawers.", "Nell Ashby",
         "Träume sind der Geist, der seine Schubladen aufräumt.", "Nell Ashby"),
        ("Close your eyes; the journey starts by itself.", "Lullaby line",
         "Schließ die Augen; die Reise beginnt von allein.", "Aus einem Wiegenlied"),
        ("Sleep well, and the morning will be kind.", "",
         "Schlaf gut, dann ist der Morgen freundlich.", ""),
    ],
    "Playroom": [
        ("Play is how the young practise being brave.", "Nell Ashby",
         "Spielen ist, wie die Kleinen das Mutigsein üben.", "Nell Ashby"),
        ("Every box is a castle if you ask it nicely.", "Nursery saying",
         "Jede Kiste ist eine Burg, wenn man sie freundlich fragt.", "Kinderzimmerspruch"),
        ("The best games have no end, only bedtime.", "",
         "Die besten Spiele haben kein Ende, nur Schlafenszeit.", ""),
    ],
    "Nightworld": [
        ("At night the world is softer, and so are its rules.", "Nell Ashby",
         "Nachts ist die Welt weicher, und ihre Regeln auch.", "Nell Ashby"),
        ("Leave a light on for the dreams that are late.", "Lullaby line",
         "Lass ein Licht an für die Träume, die sich verspäten.", "Aus einem Wiegenlied"),
        ("Every dream is a door that opens only once.", "",
         "Jeder Traum ist eine Tür, die sich nur einmal öffnet.", ""),
    ],
    "Starwell": [
        ("Old stars scatter their dust, and new things grow from it.", "Old stargazer",
         "Alte Sterne verstreuen ihren Staub, und Neues wächst daraus.", "Alter Sterngucker"),
        ("The universe is large, but curiosity is larger.", "Ada Quell",
         "Das All ist groß, aber die Neugier ist größer.", "Ada Quell"),
    ],
    "Planets": [
        ("Every world turns, and every turn is a new day somewhere.", "Ada Quell",
         "Jede Welt dreht sich, und jede Drehung ist irgendwo ein neuer Tag.", "Ada Quell"),
        ("From far enough away, every home looks small and precious.", "Old stargazer",
         "Aus großer Ferne sieht jedes Zuhause klein und kostbar aus.", "Alter Sterngucker"),
        ("Gravity is the universe holding on to what it loves.", "",
         "Schwerkraft ist das All, das festhält, was es liebt.", ""),
    ],
    "Voyage": [
        ("The first step of every voyage is looking up.", "Ada Quell",
         "Der erste Schritt jeder Reise ist der Blick nach oben.", "Ada Quell"),
        ("Maps end; journeys do not.", "Navigator's saying",
         "Karten enden, Reisen nicht.", "Spruch der Navigatoren"),
        ("Far away is only a place you have not been yet.", "",
         "Weit weg ist nur ein Ort, an dem du noch nicht warst.", ""),
    ],
    "Shadows": [
        ("A shadow only proves that there is light nearby.", "Wren Hallow",
         "Ein Schatten beweist nur, dass es in der Nähe Licht gibt.", "Wren Hallow"),
        ("Courage is fear that has decided to keep walking.", "Old watchman",
         "Mut ist Angst, die beschlossen hat, weiterzugehen.", "Alter Nachtwächter"),
        ("The dark is just the day with its eyes closed.", "",
         "Die Dunkelheit ist nur der Tag mit geschlossenen Augen.", ""),
    ],
    "Tumult": [
        ("Out of every upheaval, something new stands up.", "Hobb Tarrant",
         "Aus jedem Umbruch steht etwas Neues auf.", "Hobb Tarrant"),
        ("Chaos is order that has not found its pattern yet.", "Ada Quell",
         "Chaos ist Ordnung, die ihr Muster noch nicht gefunden hat.", "Ada Quell"),
        ("After the storm, the air tastes new.", "",
         "Nach dem Sturm schmeckt die Luft neu.", ""),
    ],
    "Ends": [
        ("Every ending is a beginning that kept its coat on.", "Wren Hallow",
         "Jedes Ende ist ein Anfang, der noch den Mantel anhat.", "Wren Hallow"),
        ("What is remembered never quite leaves.", "Epitaph",
         "Was erinnert wird, geht nie ganz fort.", "Grabinschrift"),
        ("Even the longest night runs out of dark.", "",
         "Selbst der längsten Nacht geht das Dunkel aus.", ""),
    ],
    "Lantern": [
        ("A little light carried far is worth a great one left at home.", "Wayfarer's saying",
         "Ein kleines Licht, weit getragen, ist mehr wert als ein großes daheim.", "Spruch der Wanderer"),
    ],
    "Ferry": [
        ("Every river has a far side worth reaching.", "Ferryman's saying",
         "Jeder Fluss hat ein anderes Ufer, das sich lohnt.", "Fährmannsspruch"),
        ("Trust the raft you built yourself.", "Orm Hale",
         "Vertrau dem Floß, das du selbst gebaut hast.", "Orm Hale"),
    ],
    "Wrapping": [
        ("Half the joy of a gift is the ribbon.", "Sela Brook",
         "Die halbe Freude an einem Geschenk ist die Schleife.", "Sela Brook"),
    ],
    "Gifts": [
        ("The best gifts are the ones nobody asked for.", "Sela Brook",
         "Die besten Geschenke sind die, um die niemand gebeten hat.", "Sela Brook"),
        ("Give a thing away, and it doubles.", "Market saying",
         "Verschenk etwas, und es verdoppelt sich.", "Marktspruch"),
    ],
    "Presents": [
        ("A surprise wrapped with care is a surprise twice.", "Sela Brook",
         "Eine liebevoll verpackte Überraschung ist eine doppelte.", "Sela Brook"),
        ("Shake it gently; guessing is half the fun.", "",
         "Schüttle es sanft; Raten ist der halbe Spaß.", ""),
    ],
    "Bar": [
        ("Every good evening starts with a shared glass.", "Innkeeper's saying",
         "Jeder gute Abend beginnt mit einem geteilten Glas.", "Wirtsspruch"),
    ],
    "Workshop": [
        ("A spark and a little patience built the modern world.", "Ada Quell",
         "Ein Funke und etwas Geduld haben die moderne Welt gebaut.", "Ada Quell"),
    ],
    "Search": [
        ("What is lost is only waiting in a place you have not looked.", "Wren Hallow",
         "Was verloren ist, wartet nur an einem Ort, wo du nicht gesucht hast.", "Wren Hallow"),
    ],
    "Found": [
        ("The lost thing turns up the moment you stop searching.", "Household saying",
         "Das Verlorene taucht auf, sobald du aufhörst zu suchen.", "Haushaltsspruch"),
    ],
    "Riddle": [
        ("Every lock was made by someone who hoped for a key.", "Orm Hale",
         "Jedes Schloss baute jemand, der auf einen Schlüssel hoffte.", "Orm Hale"),
    ],
}

# The decade groups share their sayings.
DECADE_SAYINGS = [
    ("Every age thinks it is the modern one.", "Ada Quell",
     "Jede Zeit hält sich für die moderne.", "Ada Quell"),
    ("Yesterday's marvel is tomorrow's toy.", "",
     "Das Wunder von gestern ist das Spielzeug von morgen.", ""),
]


def sayings_of(group):
    if group in GROUP_SAYINGS:
        return GROUP_SAYINGS[group]
    if len(group) == 5 and group.endswith("0s") and group[:3].isdigit():
        return DECADE_SAYINGS
    fail("no sayings for the group %s" % group)


def quotes_text(packages, german):
    """quotes.txt of one language: the hand-written rows, then one group saying per element."""
    def row(key, text, author):
        for field in (key, text, author):
            if '"' in field:
                fail("a quote may not hold a double quote: %r" % field)
        return '"%s","%s","%s"' % (key, text, author)

    pick = (lambda q: (q[2], q[3])) if german else (lambda q: (q[0], q[1]))
    lines = [row(q[0], *pick(q[1:])) for q in HAND_QUOTES]
    own = set(q[0] for q in HAND_QUOTES)
    turn = {}
    seen = set()
    for package in packages:
        for name in package["order"]:
            group = package["elements"][name][0]
            if name in seen:
                continue
            seen.add(name)
            if name in own:
                continue
            sayings = sayings_of(group)
            index = turn.get(group, 0)
            turn[group] = index + 1
            text, author = pick(sayings[index % len(sayings)])
            lines.append(row(name, text, author))
    return "\n".join(lines) + "\n"


def names_text(packages, german):
    """names.xml of one language: the text of every element and group name."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/make_sample_game.py from tools/sample_names.py: element and group names. -->",
             "<Localization>"]
    keys = []
    for package in packages:
        for name in package["order"]:
            group = package["elements"][name][0]
            for key in (name, group):
                if key not in keys:
                    keys.append(key)
    for key in keys:
        if german and key not in sample_names.GERMAN:
            fail("no German name for %s (tools/sample_names.py)" % key)
        text = sample_names.GERMAN[key] if german else sample_names.ENGLISH.get(key, key)
        lines.append('    <String name="%s">%s</String>' % (xml_escape(key), xml_escape(text)))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


# The teasers of the quests, the puzzle and the ends of the episodes, per window shape (width,
# height): the game's name as title, the pictures of the elements it is about in a row, its text
# under them (wrapped in its box) and one button that goes on.
TEASER_CARD = (116, 146)  # the size of an element picture with its name
TEASER_GAP = 44


def teaser_text(shape, package, kind, elements):
    width, height = shape
    portrait = height > width
    top = 200 if portrait else 70
    cards_y = top + (130 if portrait else 100)
    text_y = cards_y + TEASER_CARD[1] + 40
    text_height = 180
    text_width = min(width - 120, 860)
    button_y = height - 130
    row = len(elements) * TEASER_CARD[0] + (len(elements) - 1) * TEASER_GAP
    left = (width - row) // 2
    title = PROPERTIES[package]["gameName"]
    key = "TEASER_%s_%s" % (package.upper(), kind.upper())
    button = "TEASER_CONTINUE" if kind == "goal" else "MESSAGEBOX_CONTINUE"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/make_sample_game.py: the %s of %s. -->" %
             ("goal" if kind == "goal" else "end", package),
             '<Widget name="Teaser" intermediate="1" width="%d" height="%d">' % (width, height),
             '  <Image name="background" image="../menu/background.png" x="0" y="0" width="%d" height="%d"/>' %
             (width, height),
             '  <Text name="title" text="%s" font="title" color="FFF2B84B" align="C" x="40" y="%d" width="%d" '
             'height="60"/>' % (title, top, width - 80)]
    for index, element in enumerate(elements):
        lines.append('  <ElementImage name="element_%d" element="%s" x="%d" y="%d"/>' %
                     (index, xml_escape(element), left + index * (TEASER_CARD[0] + TEASER_GAP), cards_y))
    lines += ['  <Text name="text" text="%s" font="medium" color="FFF6F1E7" align="C" x="%d" y="%d" width="%d" '
              'height="%d"/>' % (key, (width - text_width) // 2, text_y, text_width, text_height),
              '  <Button name="continue" image="../menu/button.png" pressed="../menu/button_pressed.png" x="%d" '
              'y="%d" width="280" height="80">' % ((width - 280) // 2, button_y),
              '    <Click cmd="game_layout"/>',
              '    <Text name="label" text="%s" font="button" color="FFF6F1E7" align="C" x="0" y="0" width="280" '
              'height="75"/>' % button,
              "  </Button>",
              "</Widget>"]
    return "\n".join(lines) + "\n"


def write_teasers(root):
    aspects = os.path.join(root, "aspect")
    for folder in sorted(os.listdir(aspects)):
        try:
            shape = tuple(int(side) for side in folder.split("x"))
        except ValueError:
            continue
        for kind, teasers in (("goal", GOAL_TEASERS), ("done", DONE_TEASERS)):
            for package, elements in teasers.items():
                name = package if kind == "goal" else package + "_done"
                write(os.path.join(aspects, folder, "teaser", name + ".xml"),
                      teaser_text(shape, package, kind, elements))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    packages = parse(TABLE)
    packages = parse(TABLE + match_game_table(packages))
    packages = parse(TABLE + match_game_table(packages) + falling_game_table(packages))
    by_name = {p["name"]: p for p in packages}
    for package in packages:
        check(package)
        figures(package)
    chain = [by_name[n] for n in ("main_game_1", "main_game_2", "main_game_3", "main_game_4")]
    names = set().union(*(p["elements"].keys() for p in chain))
    groups = set(g for p in chain for g, _ in p["elements"].values())
    count = sum(len(p["reactions"]) for p in chain)
    print("main game: %d elements, %d groups, %d reactions" % (len(names), len(groups), count))
    # The pictures are per name, in the group of the name's first table.
    groups_of = {}
    placed = set()
    for package in packages:
        for name in package["order"]:
            if name not in placed:
                placed.add(name)
                groups_of.setdefault(package["elements"][name][0], []).append(name)
    check_pictures(groups_of)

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
    for language, german in (("en", False), ("de", True)):
        write(os.path.join(root, "localization", language, "quotes.txt"), quotes_text(packages, german))
        write(os.path.join(root, "localization", language, "names.xml"), names_text(packages, german))
    write_teasers(root)


if __name__ == "__main__":
    main()
