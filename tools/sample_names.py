"""The names of the sample game's elements and groups as the player reads them, in English and German.

The tables of tools/make_sample_game.py name every element and group by its key; the game shows the
text of that key in the player's language. ENGLISH gives the English text where it differs from the
key; GERMAN gives the German text of every key. A "|" marks where a long name may be broken with a
hyphen. tools/make_sample_game.py writes both into data/localization/{en,de}/names.xml and fails when
a key has no German text.
"""

# English texts that differ from their keys.
ENGLISH = {
    "Crystall ball": "Crystal ball",
    "Crystall ball present": "Crystal ball present",
    "Philosophers stone": "Philosophers' stone",
    "Philosophers stone present": "Philosophers' stone present",
    "White russian": "White Russian",
    "Hideandseek": "Hide and seek",
    "Dejavu": "Déjà vu",
    "Rock and roll": "Rock and roll",
    "Workshop": "Workbench",
}

GERMAN = {
    # Primal
    "Fire": "Feuer", "Water": "Wasser", "Earth": "Erde", "Air": "Luft", "Gust": "Windstoß", "Void": "Leere",
    # Weather
    "Hiss": "Zischen", "Drizzle": "Niesel", "Haze": "Dunst", "Squall": "Bö", "Frostbloom": "Eisblume",
    "Thunderhum": "Donner|grollen", "Sleet": "Graupel", "Fogbank": "Nebelbank", "Prismfall": "Prismen|fall",
    # Stone
    "Gravel": "Kies", "Slick": "Schlick", "Emberock": "Glutstein", "Dustwhirl": "Staub|wirbel",
    "Glassknot": "Glas|knoten", "Boulderkin": "Fels|brocken", "Ashpile": "Asche|haufen", "Shardling": "Splitter",
    "Cliffside": "Klippe", "Geodeheart": "Drusen|herz",
    # Sky
    "Sunmote": "Sonnen|funke", "Moonpale": "Mond|schein", "Cloudfleece": "Wolken|vlies",
    "Skyglint": "Himmels|glanz", "Dawnglow": "Morgen|röte", "Duskveil": "Dämmer|schleier", "Eclipsa": "Eklipse",
    "Aurorin": "Polar|licht", "Comettail": "Kometen|schweif", "Zenith": "Zenit",
    # Growth
    "Sprout": "Keimling", "Mossrug": "Moos|teppich", "Reedwhistle": "Schilf|pfeife", "Thornlet": "Dörnchen",
    "Bloomcup": "Blüten|kelch", "Timberling": "Bäumchen", "Grovehush": "Stiller Hain",
    "Pollenmist": "Pollen|nebel", "Sporecap": "Pilzhut", "Vinecoil": "Ranken|werk", "Seedpod": "Samen|kapsel",
    # Tide
    "Lagoon": "Lagune", "Brine": "Sole", "Surfroll": "Brandung", "Kelpveil": "Tang|schleier",
    "Shellcurl": "Muschel", "Pearlet": "Perlchen", "Coralspire": "Korallen|turm", "Spinwater": "Strudel",
    "Tidemark": "Flutmarke", "Deepgloam": "Tiefsee",
    # Beasts
    "Wriggler": "Regen|wurm", "Finnet": "Fischlein", "Feathling": "Küken", "Burrowkin": "Wühlmaus",
    "Shellback": "Schild|kröte", "Skitterbug": "Käfer", "Hornhare": "Hornhase", "Glowmoth": "Leucht|falter",
    "Roostwing": "Hahn", "Dunestrider": "Dünen|läufer", "Tuskmoor": "Keiler", "Howlpup": "Wolfs|welpe",
    # Forge
    "Orelump": "Erz|klumpen", "Smeltpot": "Schmelz|tiegel", "Ironvein": "Eisenader", "Coppergleam": "Kupfer|glanz",
    "Tinbell": "Zinn|glocke", "Bronzebeat": "Bronze|trommel", "Runnelmetal": "Flüssig|metall",
    "Steelwhisper": "Stahl|klinge", "Rustbloom": "Rostblüte", "Goldhum": "Goldklang",
    # Craft
    "Hammerlet": "Hämmer|chen", "Bladewing": "Flügel|klinge", "Kilnhouse": "Brenn|ofen", "Potshard": "Ton|scherbe",
    "Loomframe": "Web|rahmen", "Ropetwist": "Seilknoten", "Wheelspin": "Wagenrad", "Lanternet": "Papier|laterne",
    "Compassling": "Kompass", "Bellows": "Blase|balg", "Anvilroot": "Amboss", "Sailcloth": "Segeltuch",
    # Lore
    "Whisperling": "Flüstern", "Echohall": "Echo|halle", "Dreamseed": "Traum|saat", "Mindlamp": "Geistes|blitz",
    "Runeslab": "Runen|stein", "Leafscript": "Schrift|rolle", "Memorypool": "Gedächt|nis", "Omenbird": "Orakel|eule",
    "Chimesong": "Windspiel", "Sagebeard": "Weiser",
    # Cellar
    "Grainmash": "Maische", "Mulchbrew": "Honigsud", "Meadlight": "Met", "Ciderfizz": "Apfelwein",
    "Emberale": "Glutbier", "Cellarkeg": "Fass", "Tavernsong": "Wirtshaus|lied", "Hazebrandy": "Brannt|wein",
    "Beer": "Bier", "Vodka": "Wodka", "Rum": "Rum", "Tequila": "Tequila", "Absinthe": "Absinth",
    "White russian": "White Russian", "B52": "B52",
    # Kin
    "Life": "Leben", "Human": "Mensch", "Family": "Familie", "Village": "Dorf", "Storyteller": "Erzähler",
    # Reverie
    "Slumberdrift": "Schlummer", "Nightmarrow": "Albtraum", "Lullabye": "Wiegen|lied", "Pillowmoss": "Kissen|moos",
    "Waketorch": "Weck|kerze", "Sleepwalker": "Schlaf|wandler", "Visionpool": "Seher|auge",
    "Mirrorsleep": "Spiegel|schlaf", "Dozecat": "Döse|katze", "Yawnwind": "Gähnen", "Fableknot": "Fabel|knoten",
    "Dreamgate": "Traumtor", "Noddingstar": "Nick|stern", "Hushcrown": "Stille|krone",
    # Playroom
    "Marble": "Murmel", "Kite": "Drachen", "Spintop": "Kreisel", "Toybox": "Spiel|kiste", "Dice": "Würfel",
    "Cards": "Karten", "Games": "Spiele", "Puzzlebox": "Puzzle|kiste", "Playmate": "Spiel|gefährte",
    "Hideandseek": "Versteck|spiel", "Dollhouse": "Puppen|haus", "Puppet": "Puppe",
    "Storybook": "Märchen|buch", "Bedtime": "Schlafens|zeit", "Dragonfable": "Drachen|sage",
    "Knightdream": "Ritter|traum",
    # Nightworld
    "Starpillow": "Sternen|kissen", "Moonboat": "Mondboot", "Nightsea": "Nachtmeer", "Dreamfish": "Traum|fisch",
    "Sandman": "Sandmann", "Dreamcatcher": "Traum|fänger", "Nightlight": "Nacht|licht", "Owlwatch": "Eulen|wacht",
    "Echodream": "Echo|traum", "Dejavu": "Déjà-vu", "Foresight": "Voraus|sicht", "Prophecy": "Prophe|zeiung",
    "Daydream": "Tagtraum", "Wakingworld": "Auf|wachen", "Dreambazaar": "Traum|basar", "Snorecloud": "Schnarch|wolke",
    "Featherbed": "Feder|bett", "Dreamcastle": "Traum|schloss", "Dreamking": "Traum|könig",
    # Starwell
    "Starseed": "Stern|saat", "Nebulin": "Stern|nebel", "Orbitring": "Umlauf|ring", "Meteorshard": "Stern|schnuppe",
    "Cosmicdew": "Sternen|tau", "Solarcrown": "Sonnen|krone", "Galaxywhirl": "Galaxien|wirbel",
    "Quasarbell": "Quasar|glocke", "Voidbloom": "Leeren|blüte", "Altostar": "Hochstern",
    # Planets
    "Planet": "Planet", "Moonlet": "Möndchen", "Ringworld": "Ringwelt", "Gasgiant": "Gasriese",
    "Oceanworld": "Ozean|welt", "Iceworld": "Eiswelt", "Lavaworld": "Lavawelt", "Desertworld": "Wüsten|welt",
    "Gardenworld": "Garten|welt", "Asteroid": "Asteroid", "Asteroidbelt": "Asteroiden|gürtel",
    "Craterfield": "Krater|feld", "Eclipsering": "Mond|sichel", "Solarwind": "Sonnen|wind",
    "Aurorastorm": "Polar|sturm", "Supernova": "Supernova", "Blackhole": "Schwarzes Loch",
    "Stardust": "Sternen|staub", "Pulsar": "Pulsar",
    # Voyage
    "Rocket": "Rakete", "Launchpad": "Start|rampe", "Orbiter": "Raum|sonde", "Spacestation": "Raum|station",
    "Lander": "Lande|fähre", "Moonbase": "Mond|basis", "Telescope": "Fernrohr", "Observatory": "Stern|warte",
    "Comethunter": "Kometen|jäger", "Starmap": "Stern|karte", "Constellation": "Sternbild", "Zodiac": "Tierkreis",
    "Wormhole": "Wurmloch", "Starship": "Raum|schiff", "Voyager": "Raum|fahrer",
    # Shadows
    "Darkness": "Finster|nis", "Shadow": "Schatten", "Nightfall": "Nacht|einbruch", "Bat": "Fleder|maus",
    "Vampire": "Vampir", "Dread": "Grauen", "Fear": "Angst", "Torchlight": "Fackel|schein", "Courage": "Mut",
    "Hero": "Held", "Abyss": "Abgrund", "Silence": "Stille",
    # Tumult
    "Tempest": "Unwetter", "Quake": "Beben", "Wildfire": "Wald|brand", "Chaos": "Chaos",
    "Maelstrom": "Mahlstrom", "Vortex": "Windhose", "Eruption": "Ausbruch", "Ashfall": "Asche|regen",
    "Tsunami": "Tsunami", "Hourglass": "Sanduhr", "Order": "Ordnung", "Cosmos": "Kosmos", "Genesis": "Schöpfung",
    # Ends
    "Death": "Tod", "Elder": "Greis", "Ghost": "Geist", "Grave": "Grab", "Graveyard": "Friedhof",
    "Skeleton": "Skelett", "Reaper": "Sensen|mann", "Phantom": "Phantom", "Haunting": "Spukhaus",
    "Doom": "Verhäng|nis", "Apocalypse": "Welt|untergang", "Underworld": "Unterwelt", "Styx": "Styx",
    "Ferryman": "Fährmann", "Afterlife": "Jenseits", "Sunrise": "Sonnen|aufgang", "Rebirth": "Wieder|geburt",
    "Phoenix": "Phönix", "Torture": "Qual",
    # the lantern quest
    "Wick": "Docht", "Oilpot": "Öltopf", "Flicker": "Flämmchen", "Glasscase": "Glas|gehäuse",
    "Lostlantern": "Verlorene Laterne", "Brightpath": "Lichtpfad",
    # the ferry quest
    "Tree": "Baum", "Log": "Baum|stamm", "Raft": "Floß", "Paddle": "Paddel", "Sailboat": "Segelboot",
    "Crossing": "Überfahrt",
    # the gift quest
    "Wood": "Holz", "Paper": "Papier", "Ribbon": "Schleife", "Giftbox": "Geschenk|karton", "Gold": "Gold",
    "Sand": "Sand", "Glass": "Glas", "Sunglasses": "Sonnen|brille", "Crystall ball": "Kristall|kugel",
    "Book": "Buch", "Brains": "Grips", "Philosophers stone": "Stein der Weisen", "Sacrifice": "Opfergabe",
    "Death star": "Todesstern", "Guitar": "Gitarre", "Joker": "Joker",
    "Brains present": "Grips im Paket", "Gold present": "Gold im Paket",
    "Sunglasses present": "Sonnenbrille im Paket", "Sacrifice present": "Opfergabe im Paket",
    "Death star present": "Todesstern im Paket", "Philosophers stone present": "Stein der Weisen im Paket",
    "Crystall ball present": "Kristallkugel im Paket", "Guitar present": "Gitarre im Paket",
    "Joker present": "Joker im Paket", "Brew": "Gebräu", "Rum present": "Rum im Paket",
    "Absinthe present": "Absinth im Paket", "Beer present": "Bier im Paket", "Tequila present": "Tequila im Paket",
    "Vodka present": "Wodka im Paket",
    # the century quest
    "Spark": "Funke", "Engine": "Motor", "Wire": "Draht", "Aeroplane": "Flugzeug", "Motorcar": "Automobil",
    "Radio": "Radio", "Jazz": "Jazz", "Television": "Fernseher", "Computer": "Computer",
    "Rock and roll": "Rock ’n’ Roll", "Moon landing": "Mond|landung", "Disco": "Disko",
    "Home computer": "Heim|computer", "Internet": "Internet",
    # the quest of lost things
    "Lamp": "Öllampe", "Magnet": "Magnet", "Puddle": "Pfütze", "Dustpile": "Staub|haufen",
    "Searchlight": "Such|scheinwerfer", "Lost key": "Verlorener Schlüssel", "Lost ring": "Verlorener Ring",
    "Lost sock": "Verlorene Socke",
    # the puzzle
    "Keystone": "Schluss|stein", "Lockmist": "Schloss|nebel", "Doorflame": "Tür|flamme", "Openway": "Offener Weg",

    # Groups
    "Primal": "Urstoffe", "Weather": "Wetter", "Stone": "Gestein", "Sky": "Himmel", "Growth": "Wachstum",
    "Tide": "Gezeiten", "Beasts": "Tiere", "Forge": "Schmiede", "Craft": "Handwerk", "Lore": "Wissen",
    "Cellar": "Keller", "Kin": "Sippe", "Reverie": "Träumerei", "Playroom": "Spielzimmer",
    "Nightworld": "Nachtwelt", "Starwell": "Sternbrunnen", "Planets": "Planeten", "Voyage": "Raumfahrt",
    "Shadows": "Schattenreich", "Tumult": "Tumult", "Ends": "Vergänglichkeit", "Lantern": "Laterne",
    "Ferry": "Fähre", "Wrapping": "Verpackung", "Gifts": "Gaben", "Presents": "Geschenke", "Bar": "Bar",
    "Workshop": "Werkbank", "1900s": "1900er", "1910s": "1910er", "1920s": "1920er", "1930s": "1930er",
    "1940s": "1940er", "1950s": "1950er", "1960s": "1960er", "1970s": "1970er", "1980s": "1980er",
    "1990s": "1990er", "Search": "Spurensuche", "Found": "Fundstücke", "Riddle": "Knobelei",
}
