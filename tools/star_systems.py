"""The design of the default campaign's eleven star systems, shared by the generators:
tools/make_star_systems.py (campaign, map and stellar type files) and tools/make_stellar_art.py
(models and pictures), and read back by tools/check_star_systems.py.

This module writes nothing. Every position is in system units of a 1600 x 1600 system whose main
star sits at (800, 800); the chart positions, orbit radii and fixed positions come from the content
bible, section 3.
"""
import math

CAMPAIGN_FOLDER = "lantern_concord"
SYSTEM_SIZE = 1600
CENTRE = (800.0, 800.0)
WARP_RADIUS = 9.0        # a warp point's own radius in the game
WARP_RIM = 680.0         # rim warp points sit this far from the system's centre

# --- Bodies ------------------------------------------------------------------------------------
#
# A body is a star, planet or moon, each its own model class and model file. "look" names the
# surface painter of tools/make_stellar_art.py and its palette.


def polar(r, degrees, around=CENTRE):
    a = math.radians(degrees)
    return (round(around[0] + r * math.cos(a), 1), round(around[1] + r * math.sin(a), 1))


def star(name, display, radius, look, pos=CENTRE, glow=(255, 240, 200), description="", spin=0.0015):
    return dict(kind="Star", name=name, display=display, radius=radius, look=look, pos=pos, glow=glow,
                description=description, spin=spin)


def planet(name, display, radius, look, pos, description="", site="", colony="", population="", rings=None,
           spin=0.003):
    return dict(kind="Planet", name=name, display=display, radius=radius, look=look, pos=pos, site=site,
                colony=colony, population=population, description=description, rings=rings, spin=spin)


def field(name, display, type_name, pos, description=""):
    return dict(kind="Asteroid Field", name=name, display=display, type=type_name, pos=pos, description=description)


def nebula(name, display, type_name, pos, description=""):
    return dict(kind="Nebulae", name=name, display=display, type=type_name, pos=pos, description=description)


def warp(name, display, pos, description="", cloud="Warp_Cloud_Blue.bmp", centre="Warp_Centre_Blue.bmp"):
    return dict(kind="Warp Point", name=name, display=display, pos=pos, description=description, cloud=cloud,
                centre=centre)


def ship(name, display, pos, description="", site=""):
    """A placed ship (station, derelict, pylon): its object name is its enemy class name."""
    return dict(kind="Ship", name=name, display=display, pos=pos, description=description, site=site)


# --- Stellar types -----------------------------------------------------------------------------
#
# Asteroid field types: spread, rock count (high detail; low detail has about half), the rock
# model classes. Rock model classes are made by make_stellar_art.py from ROCKS below.

ASTEROID_TYPES = [
    dict(name="lantern scree", spread=80, count=(12, 18), rocks=["Scree Rock 1", "Scree Rock 2", "Scree Rock 3"]),
    dict(name="halvard ring", spread=120, count=(20, 30), rocks=["Ring Rock 1", "Ring Rock 2", "Ring Rock 3"]),
    dict(name="cinder slag", spread=100, count=(20, 30), rocks=["Slag Rock 1", "Slag Rock 2", "Slag Rock 3"]),
    dict(name="verge rubble", spread=160, count=(30, 45), rocks=["Verge Rock 1", "Verge Rock 2", "Verge Rock 3"]),
    dict(name="shatter ice", spread=110, count=(20, 30), rocks=["Ice Shard 1", "Ice Shard 2", "Ice Shard 3"]),
    dict(name="wreck tangle", spread=140, count=(25, 35), rocks=["Hull Scrap 1", "Hull Scrap 2", "Hull Scrap 3"]),
    dict(name="veil debris", spread=120, count=(20, 30), rocks=["Veil Girder 1", "Veil Girder 2", "Veil Panel"]),
    dict(name="elder graveyard", spread=250, count=(35, 50),
         rocks=["Crystal Wreck 1", "Crystal Wreck 2", "Crystal Wreck 3", "Crystal Wreck 4"]),
]

# Rock model classes: (class name, shape, size, seed, texture). Shapes are built by make_stellar_art.py.
ROCKS = [
    ("Scree Rock 1", "rock", 4.0, 11, "Rock_Scree.jpg"), ("Scree Rock 2", "rock_long", 3.2, 12, "Rock_Scree.jpg"),
    ("Scree Rock 3", "rock", 6.0, 13, "Rock_Scree.jpg"),
    ("Ring Rock 1", "rock", 4.5, 21, "Rock_Ring.jpg"), ("Ring Rock 2", "rock_flat", 5.5, 22, "Rock_Ring.jpg"),
    ("Ring Rock 3", "rock_long", 3.5, 23, "Rock_Ring.jpg"),
    ("Slag Rock 1", "rock", 4.0, 31, "Rock_Slag.jpg"), ("Slag Rock 2", "rock_flat", 6.0, 32, "Rock_Slag.jpg"),
    ("Slag Rock 3", "rock_long", 4.5, 33, "Rock_Slag.jpg"),
    ("Verge Rock 1", "rock", 5.0, 41, "Rock_Verge.jpg"), ("Verge Rock 2", "rock", 8.0, 42, "Rock_Verge.jpg"),
    ("Verge Rock 3", "rock_long", 4.0, 43, "Rock_Verge.jpg"),
    ("Ice Shard 1", "shard", 5.0, 51, "Rock_Ice.jpg"), ("Ice Shard 2", "shard", 7.0, 52, "Rock_Ice.jpg"),
    ("Ice Shard 3", "rock_flat", 4.5, 53, "Rock_Ice.jpg"),
    ("Hull Scrap 1", "scrap", 6.0, 61, "Scrap_Hull.jpg"), ("Hull Scrap 2", "scrap", 8.0, 62, "Scrap_Hull.jpg"),
    ("Hull Scrap 3", "scrap", 5.0, 63, "Scrap_Hull.jpg"),
    ("Veil Girder 1", "girder", 7.0, 71, "Scrap_Veil.jpg"), ("Veil Girder 2", "girder", 9.0, 72, "Scrap_Veil.jpg"),
    ("Veil Panel", "scrap", 5.5, 73, "Scrap_Veil.jpg"),
    ("Crystal Wreck 1", "crystal_wreck", 9.0, 81, "Crystal_Elder.jpg"),
    ("Crystal Wreck 2", "crystal_wreck", 12.0, 82, "Crystal_Elder.jpg"),
    ("Crystal Wreck 3", "crystal_spire", 8.0, 83, "Crystal_Elder.jpg"),
    ("Crystal Wreck 4", "crystal_spire", 14.0, 84, "Crystal_Elder.jpg"),
]

# Nebula types: cloud sheet (Images\Stellar\), cloud sizes, orbit radius (the placement radius), orbit
# height, orbit speeds (degrees per step), fade rate, cloud counts (high detail; low about half),
# nebula kind and sounds.
NEBULA_TYPES = [
    dict(name="ashmere shroud", cloud="Cloud_Ashmere.bmp", size=(45, 75), orbit=110, height=12, speed=(0.02, 0.05),
         fade=0.002, count=(20, 30), kind="Normal", sounds=["Nebula Hiss 1", "Nebula Hiss 2"],
         colour=((150, 62, 28), (224, 120, 60))),
    dict(name="sunder halo", cloud="Cloud_Sunder.bmp", size=(35, 60), orbit=90, height=10, speed=(0.04, 0.08),
         fade=0.003, count=(10, 16), kind="Normal", sounds=["Nebula Choir"],
         colour=((40, 150, 140), (150, 255, 228))),
    dict(name="pellucid veil", cloud="Cloud_Pellucid.bmp", size=(50, 85), orbit=140, height=14, speed=(0.01, 0.04),
         fade=0.0015, count=(24, 36), kind="Veiled", sounds=["Nebula Hiss 1", "Nebula Hiss 2"],
         colour=((90, 130, 190), (200, 225, 255))),
    dict(name="hush murk", cloud="Cloud_Hush.bmp", size=(40, 70), orbit=120, height=12, speed=(0.02, 0.06),
         fade=0.004, count=(16, 24), kind="Normal", sounds=["Nebula Pulse"],
         colour=((70, 30, 110), (168, 85, 247))),
]

# Warp point pictures (Images\Stellar\): name -> (cloud colour, core colour).
WARP_LOOKS = {
    "Blue": ((60, 110, 230), (200, 235, 255)),
    "Violet": ((120, 60, 210), (230, 200, 255)),
    "Gate": ((150, 200, 255), (255, 250, 230)),
    "Grey": ((90, 96, 110), (190, 196, 210)),
}

# --- The systems -------------------------------------------------------------------------------
#
# light: star ambient, diffuse and specular colours; sky: the backdrop painter's palette
# (base, nebula colours, band strength); chart: position on the quadrant chart.

SYSTEMS = [
    dict(number=1, name="Lantern", chart=(22, 34), type="core", group="lantern_lanes", physical="F-type white-blue star",
         light=((26, 28, 34), (236, 244, 255), (255, 255, 255)), sky=dict(base=(4, 6, 14), tint=[(40, 70, 150), (20, 40, 90)], band=0.7),
         arrival=(300, 20),
         bodies=[
             star("Lantern Star", "Lantern", 34, "star_white_blue", glow=(200, 225, 255),
                  description="A steady F-type star, white with a blue edge."),
             planet("Keel", "Keel", 24, "desert", polar(380, 150), site="Keel Landing", colony="Mining", population="84000",
                    description="A dry world of salt pans and red mesas; its landing feeds the station."),
             planet("Wick", "Wick", 8, "moon_grey", polar(52, 250, polar(380, 150)),
                    description="Keel's small airless moon."),
         ],
         extras=[
             field("Lantern Scree", "Lantern Scree", "lantern scree", (560, 1120),
                   description="Loose stone left over from the making of Keel."),
             warp("Lantern Gate", "Lantern Gate", (1250, 400), cloud="Warp_Cloud_Gate.bmp", centre="Warp_Centre_Gate.bmp",
                  description="A ring of humming crystal older than any human city. Dark since the Quiet."),
             warp("Long Lane Terminus", "Long Lane Terminus", (150, 1450), cloud="Warp_Cloud_Grey.bmp",
                  centre="Warp_Centre_Grey.bmp", description="The way home to Terra: sealed by quarantine."),
         ],
         ships=[ship("Lantern Station", "Lantern Station", (1100, 900), site="Lantern Station",
                     description="Terra's one station in the Reach.")]),
    dict(number=2, name="Halvard", chart=(27, 28), type="core", group="halvard_lanes", physical="G-type yellow star",
         light=((28, 27, 22), (255, 246, 220), (255, 250, 235)), sky=dict(base=(5, 6, 10), tint=[(90, 80, 50), (40, 60, 80)], band=0.5),
         arrival=(-250, 180),
         bodies=[
             star("Halvard Star", "Halvard", 36, "star_yellow", glow=(255, 232, 170),
                  description="A calm yellow star, the first warmth the colonists found."),
             planet("Halvard Prime", "Halvard Prime", 28, "ocean", polar(300, 210), site="Halvard Prime", colony="Capital",
                    population="2400000", description="Ocean world of the Halden Compact; cities on stilts and sea-farms."),
             planet("Orlen", "Orlen", 9, "farm_moon", polar(58, 300, polar(300, 210)), site="Orlen Co-op",
                    colony="Agricultural", population="61000", description="Halvard Prime's farm moon, domed and green."),
             planet("Thrace", "Thrace", 52, "giant_amber", polar(650, 40),
                    description="A banded gas giant; Compact tankers skim its upper clouds."),
         ],
         extras=[
             field("Halvard Ring", "Halvard Ring", "halvard ring", polar(480, 320),
                   description="A stony belt trailing Thrace."),
         ],
         ships=[ship("Compact Picket Platform", "Compact Picket", polar(120, 120, polar(300, 210))),
                ship("Compact Picket Platform", "Compact Picket", (860, 1240)),
                ship("Compact Picket Platform", "Compact Picket", (1000, 1100))]),
    dict(number=3, name="Mirelow", chart=(30, 35), type="trade", group="mirelow_lanes", physical="K-type orange star",
         light=((30, 24, 18), (255, 214, 170), (255, 230, 200)), sky=dict(base=(8, 6, 6), tint=[(110, 70, 40), (60, 50, 40)], band=0.6),
         arrival=(120, -200),
         bodies=[
             star("Mirelow Star", "Mirelow", 33, "star_orange", glow=(255, 190, 120),
                  description="A warm orange star under a haze of dust."),
             planet("Mirelow", "Mirelow", 27, "swamp", polar(280, 110), site="Mirelow Downport", colony="Trade",
                    population="390000", description="A humid swamp world; the Downport floats on peat and pilings."),
             planet("Sump", "Sump", 46, "giant_murk", polar(600, 330),
                    description="A murky green-brown giant with a storm that never closes."),
         ],
         extras=[],
         ships=[ship("Tallow Quay", "Tallow Quay", polar(90, 20, polar(280, 110)), site="Tallow Quay",
                     description="The Spindrift Guild's ring-station over Mirelow.")]),
    dict(number=4, name="Cindergate", chart=(35, 29), type="trade", group="cindergate_ops", physical="Red giant",
         light=((34, 20, 16), (255, 170, 130), (255, 200, 170)), sky=dict(base=(10, 4, 4), tint=[(140, 40, 20), (70, 30, 20)], band=0.4),
         arrival=(-220, 160),
         bodies=[
             star("Cindergate Star", "Cindergate", 80, "star_red_giant", glow=(255, 120, 70),
                  description="A bloated red giant; its wind scours the inner system."),
             planet("Gantry", "Gantry", 22, "scorched", polar(420, 200), site="Gantry Works", colony="Industrial",
                    population="52000", description="A scorched world of slag fields; the Works build hulls in its shade."),
         ],
         extras=[
             field("Cinder Slag", "Cinder Slag", "cinder slag", (560, 420),
                   description="Glassy slag thrown off by the giant."),
         ],
         ships=[ship("Combine Foundry", "Combine Foundry", (1000, 650), site="Combine Foundry",
                     description="The Lumen Combine's foundry station."),
                ship("LCS Candlewick", "LCS Candlewick", (1060, 700))]),
    dict(number=5, name="Brennock Verge", chart=(38, 36), type="frontier", group="brennock_verge", physical="Red dwarf",
         light=((24, 18, 18), (240, 170, 150), (240, 200, 190)), sky=dict(base=(4, 5, 9), tint=[(60, 80, 120), (30, 40, 60)], band=0.8),
         arrival=(200, 150),
         bodies=[
             star("Brennock Star", "Brennock", 20, "star_red_dwarf", glow=(255, 110, 80),
                  description="A small, flaring red dwarf."),
             planet("Brennock", "Brennock", 20, "ice", polar(250, 240), site="Brennock Camp", colony="Mining",
                    population="9000", description="An ice world cracked by tides; the Camp sits on a frozen sea."),
         ],
         extras=[
             field("Verge Rubble North", "Verge Rubble", "verge rubble", (330, 560),
                   description="Broken rock from a world that never formed."),
             field("Verge Rubble East", "Verge Rubble", "verge rubble", (1240, 820),
                   description="Broken rock from a world that never formed."),
             field("Shatter Ice", "Shatter Ice", "shatter ice", (700, 1280),
                   description="Shards of a comet that came too close."),
         ],
         ships=[ship("Derelict Bright Margin", "Bright Margin", (1350, 1250),
                     description="An ore hauler adrift, lights out.")]),
    dict(number=6, name="Ashmere", chart=(41, 24), type="hostile", group="ashmere_dark", physical="Brown dwarf",
         light=((22, 14, 12), (200, 120, 90), (200, 150, 120)), sky=dict(base=(7, 3, 3), tint=[(120, 50, 25), (60, 25, 20)], band=0.3),
         arrival=(200, -220),
         bodies=[
             star("Ashmere Star", "Ashmere", 26, "star_brown_dwarf", glow=(220, 90, 50),
                  description="A brown dwarf, barely a star, smouldering in its own dust."),
             planet("Soot", "Soot", 19, "dead_ash", polar(300, 20),
                    description="A dead world under black dust."),
         ],
         extras=[
             nebula("Ashmere Shroud West", "Ashmere Shroud", "ashmere shroud", (560, 620)),
             nebula("Ashmere Shroud South", "Ashmere Shroud", "ashmere shroud", (900, 1060)),
             nebula("Ashmere Shroud Deep", "Ashmere Shroud", "ashmere shroud", (1180, 1170),
                    description="The thickest of the shroud."),
         ],
         ships=[ship("Ashmere Beacon 3", "Ashmere Beacon 3", (1200, 500))]),
    dict(number=7, name="Knotwork", chart=(45, 30), type="hostile", group="knotwork_home", physical="Dim red dwarf",
         light=((20, 12, 12), (210, 110, 90), (220, 140, 120)), sky=dict(base=(6, 3, 4), tint=[(100, 30, 30), (40, 20, 30)], band=0.5),
         arrival=(-180, 220),
         bodies=[
             star("Knotwork Star", "Knotwork", 18, "star_dim_red", glow=(230, 80, 60),
                  description="A dim red ember of a star."),
             planet("Gallowsend", "Gallowsend", 25, "rogue", polar(560, 300),
                    description="A rogue world the dwarf caught; dark, cracked, lit by vents."),
         ],
         extras=[
             field("Wreck Tangle", "Wreck Tangle", "wreck tangle", (1060, 1080),
                   description="Hulls the clans stripped and tied together."),
         ],
         ships=[ship("Knotwork", "Knotwork", (1060, 1080), site="Knotwork",
                     description="The Gallow clans' station, in the middle of the tangle.")]),
    dict(number=8, name="Sunder", chart=(31, 22), type="choir", group="sunder_choir", physical="Binary: orange A and white dwarf B",
         light=((22, 30, 30), (255, 220, 180), (220, 255, 245)), sky=dict(base=(3, 8, 9), tint=[(30, 120, 110), (80, 60, 140)], band=0.7),
         arrival=(260, -160),
         bodies=[
             star("Sunder A", "Sunder A", 38, "star_orange_a", glow=(255, 200, 130),
                  description="The brighter of Sunder's pair."),
             star("Sunder B", "Sunder B", 12, "star_white_dwarf", pos=(1200, 1150), glow=(230, 240, 255),
                  description="A hard white dwarf; the Murran say it sings the high part."),
             planet("Chorus", "Chorus", 42, "giant_chorus", polar(350, 215), site="Choir-house of Sunder",
                    colony="Choir", population="Unknown", rings=(58, 86),
                    description="A ringed giant; the Murran choirs sing in its rings."),
             planet("Refrain", "Refrain", 9, "moon_teal", polar(120, 110, polar(350, 215)),
                    description="A glassy moon of Chorus."),
         ],
         extras=[nebula("Sunder Halo", "Sunder Halo", "sunder halo", (1020, 480),
                        description="A teal glow the Murran call the Choir's breath.")],
         ships=[]),
    dict(number=9, name="Veilmark", chart=(23, 23), type="frontier", group="veilmark_ruins", physical="F-type yellow-white star",
         light=((24, 24, 24), (250, 245, 225), (255, 255, 240)), sky=dict(base=(5, 5, 8), tint=[(80, 80, 100), (60, 40, 80)], band=0.6),
         arrival=(240, -200),
         bodies=[
             star("Veilmark Star", "Veilmark", 32, "star_yellow_white", glow=(255, 245, 210),
                  description="A pale yellow-white star."),
             planet("Old Veil", "Old Veil", 25, "dead_colony", polar(320, 60), site="Veil Scavenger Camp",
                    colony="Scavenger", population="1200", description="A dead colony; its domes are dark and its fields grey."),
             planet("Hatch", "Hatch", 8, "moon_grey", polar(50, 150, polar(320, 60)),
                    description="Old Veil's scarred moon."),
         ],
         extras=[field("Veil Debris", "Veil Debris", "veil debris", (440, 620),
                       description="Girders and panels of the old colony's orbital yards.")],
         ships=[ship("TNS Marigold", "TNS Marigold", polar(30, 200, polar(50, 150, polar(320, 60))),
                     description="Lt Cdr Okafor's ship, silent.")]),
    dict(number=10, name="Pellucid Deep", chart=(27, 17), type="deep", group="pellucid_deep", physical="Blue giant",
         light=((22, 26, 34), (200, 220, 255), (230, 240, 255)), sky=dict(base=(3, 5, 12), tint=[(60, 100, 180), (120, 160, 220)], band=0.9),
         arrival=(-240, 60),
         bodies=[
             star("Pellucid Star", "Pellucid", 64, "star_blue_giant", glow=(160, 200, 255),
                  description="A blue giant wrapped in its own pale veil."),
         ],
         extras=[
             nebula("Pellucid Veil North", "Pellucid Veil", "pellucid veil", (800, 520)),
             nebula("Pellucid Veil East", "Pellucid Veil", "pellucid veil", (1090, 860)),
             nebula("Pellucid Veil South", "Pellucid Veil", "pellucid veil", (760, 1100)),
             nebula("Pellucid Veil West", "Pellucid Veil", "pellucid veil", (1100, 1180)),
         ],
         ships=[ship("Vigil Array", "Vigil Array", (500, 700), site="Vigil Array",
                     description="The observatory that listens to the Deep."),
                ship("Hollow Pylon A", "Hollow Pylon A", polar(500, 20)),
                ship("Hollow Pylon B", "Hollow Pylon B", polar(500, 140)),
                ship("Hollow Pylon C", "Hollow Pylon C", polar(500, 260))]),
    dict(number=11, name="Hush", chart=(33, 12), type="hush", group="hush_wake", physical="Neutron star",
         light=((20, 14, 30), (200, 180, 255), (230, 210, 255)), sky=dict(base=(3, 1, 6), tint=[(90, 40, 150), (30, 10, 50)], band=0.2),
         arrival=(0, 260),
         bodies=[
             star("Hush Star", "Hush", 9, "star_neutron", glow=(200, 170, 255), spin=0.05,
                  description="A neutron star that strobes in a slow, uneven beat."),
         ],
         extras=[
             nebula("Hush Murk North", "Hush Murk", "hush murk", (520, 420)),
             nebula("Hush Murk South", "Hush Murk", "hush murk", (1100, 1150)),
             field("Elder Graveyard", "Elder Graveyard", "elder graveyard", (1140, 560),
                   description="The crystal wrecks of the Elder Choir's last battle."),
         ],
         ships=[ship("The Warden", "The Warden", (800, 560), description="A vault of black iron round a violet core.")]),
]

# --- Warp links --------------------------------------------------------------------------------
#
# (defined on, leads to, connection type). Each link is one connection record, kept on the map it
# is defined on; the game flies both ways through one record. Two-way links are defined on the
# first system of the bible's pairs; source-initiated ones on the far system.

ALWAYS = "Two Way - Always"
SOURCE = "Two Way - Source Initiated"

LINKS = [
    ("Lantern", "Halvard", ALWAYS), ("Lantern", "Mirelow", ALWAYS), ("Halvard", "Mirelow", ALWAYS),
    ("Halvard", "Cindergate", ALWAYS), ("Halvard", "Sunder", ALWAYS), ("Halvard", "Veilmark", ALWAYS),
    ("Mirelow", "Brennock Verge", ALWAYS), ("Cindergate", "Brennock Verge", ALWAYS), ("Cindergate", "Ashmere", ALWAYS),
    ("Ashmere", "Knotwork", ALWAYS), ("Veilmark", "Pellucid Deep", ALWAYS), ("Sunder", "Pellucid Deep", ALWAYS),
    ("Pellucid Deep", "Hush", ALWAYS),
    ("Knotwork", "Brennock Verge", SOURCE),
    ("Hush", "Lantern", SOURCE),
]

# Warp points whose place the bible fixes or that need their own look: (system, leads to) -> fields.
WARP_OVERRIDES = {
    ("Lantern", "Hush"): dict(name="Lantern Gate"),  # the Lantern Gate already stands in the extras
    ("Hush", "Lantern"): dict(name="Warden's Gate", display="Warden's Gate", pos=None, look="Gate",
                              description="The Elder Choir's own gate; it opens on the Lantern Gate."),
    ("Ashmere", "Knotwork"): dict(pos=(1300, 1310), look="Grey",
                                  description="A warp point deep in the thickest of the shroud."),
    ("Brennock Verge", "Knotwork"): dict(look="Grey", description="A faint warp point the charts leave off."),
    ("Knotwork", "Brennock Verge"): dict(look="Grey", description="The smugglers' back door."),
    ("Pellucid Deep", "Hush"): dict(look="Violet"),
    ("Hush", "Pellucid Deep"): dict(look="Violet"),
}


def system_by_name(name):
    for s in SYSTEMS:
        if s["name"] == name:
            return s
    raise KeyError(name)


def rim_point(system, other):
    """The rim point of system toward other on the chart."""
    a = system["chart"]
    b = system_by_name(other)["chart"]
    d = (b[0] - a[0], b[1] - a[1])
    n = math.hypot(*d)
    x = CENTRE[0] + WARP_RIM * d[0] / n
    y = CENTRE[1] + WARP_RIM * d[1] / n
    lo, hi = 70, SYSTEM_SIZE - 70
    return (round(min(hi, max(lo, x)), 1), round(min(hi, max(lo, y)), 1))


def warp_points(system):
    """Every warp point of a system that belongs to a link: list of (other system, warp dict)."""
    out = []
    for a, b, _ in LINKS:
        for here, there in ((a, b), (b, a)):
            if here != system["name"]:
                continue
            o = WARP_OVERRIDES.get((here, there), {})
            if o.get("name") == "Lantern Gate":
                w = next(e for e in system["extras"] if e["name"] == "Lantern Gate")
                out.append((there, w))
                continue
            look = o.get("look", "Blue")
            pos = o.get("pos") or rim_point(system, there)
            w = warp(o.get("name", "Warp to " + there), o.get("display", "Warp to " + there), pos,
                     description=o.get("description", "The warp lane to " + there + "."),
                     cloud="Warp_Cloud_%s.bmp" % look, centre="Warp_Centre_%s.bmp" % look)
            out.append((there, w))
    return out
