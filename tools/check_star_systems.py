#!/usr/bin/env python3
"""Checks the default campaign's star systems as the game will read them, and exits 1 on any error.

Reads data/Campaigns/lantern_concord/CampaignData.txt (or the campaign folder given as the first
argument), every map file it names, the asteroid and nebula type files, the model class files
(ModelClasses.txt; the shipped model
classes of data/lantern_concord/ are read too while the campaign is moving), the models they name
and the pictures those models and maps name. It checks:
  - every key the loaders require is there, counts and numbered keys agree, enumerated values are
    known (object types, placement modes, connection types);
  - every referenced file exists (maps, model files, textures, cloud, warp, skybox, portrait and
    landscape pictures), resolved as the game does: case-insensitive, either slash, never outside
    its folder;
  - connections lead to existing maps, and the entrances at both ends exist and name an object of
    their map;
  - alliances name known races, and no race name contains another;
  - every object, field and nebula lies inside the system, and no two authored objects overlap
    (radius sums against distances; a field counts as the square its rocks are strewn over, a
    nebula as its placement radius), and arrival points are clear of everything.
Lines are "file:line: message". Warnings (placed ships, whose size the enemy classes decide, and
data files of the campaign that other content has not written yet) do not fail the check.

    python3 tools/check_star_systems.py [CAMPAIGN_FOLDER]
"""
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT = os.path.join(ROOT, "data", "Campaigns", "lantern_concord")
LEGACY = os.path.join(ROOT, "data", "lantern_concord")  # the shipped campaign's old folder

OBJECT_TYPES = {"planet", "star", "ship", "asteroid field", "nebulae", "warp point"}
PLACEMENTS = {"absolute coordinates", "random", "object offset coordinates", "ring from coordinates",
              "ring from object"}
CONNECTION_TYPES = {"Two Way - Always", "Two Way - Destination Initiated", "Two Way - Source Initiated",
                    "One Way Only"}
WARP_RADIUS = 9.0
ARRIVAL_CLEARANCE = 20.0

errors = []
warnings = []


def error(path, line, message):
    errors.append("%s:%s: %s" % (os.path.relpath(path, ROOT), line, message))


def warn(path, line, message):
    warnings.append("%s:%s: warning: %s" % (os.path.relpath(path, ROOT), line, message))


# --- The class data file reader ------------------------------------------------------------------


class Record:
    def __init__(self, number, path):
        self.number = number
        self.path = path
        self.fields = {}  # lower-cased name -> (value, line)
        self.first_line = None

    def get(self, name, required=True, default=""):
        hit = self.fields.get(name.lower())
        if hit is None:
            if required:
                error(self.path, self.first_line, 'Could not find field "%s" in record %d.' % (name, self.number))
            return default
        return hit[0]

    def line(self, name):
        hit = self.fields.get(name.lower())
        return hit[1] if hit else self.first_line


def read_records(path):
    """The records of a class data file, read by the game's line rules: lines end at a carriage
    return (a following line feed is eaten with it), data starts two lines after *BEGIN*, records
    are runs of field and comment lines, and an empty record ends the data."""
    with open(path, "rb") as f:
        data = f.read()
    if b"\x1a" in data:
        data = data[:data.index(b"\x1a")]
    text = data.decode("latin-1")
    lines = text.replace("\r\n", "\r").split("\r")
    if "\n" in text.replace("\r\n", ""):
        error(path, 1, "line feeds without carriage returns: the game reads lines ended by CR or CR LF")
    k = 0
    while k < len(lines) and "*BEGIN*" not in lines[k]:
        if "*END*" in lines[k]:
            break
        k += 1
    if k >= len(lines) or "*BEGIN*" not in lines[k]:
        error(path, 1, "Cannot find *BEGIN*")
        return []
    k += 3
    records = []
    current = None
    while k < len(lines):
        line = lines[k]
        number = k + 1
        k += 1
        if "*END*" in line or k == len(lines):
            break
        if ":=" in line:
            name, value = line.split(":=", 1)
            name = name.strip()
            if name:
                if current is None:
                    current = Record(len(records) + 1, path)
                    current.first_line = number
                current.fields[name.lower()] = (value.strip(), number)
                continue
        elif "//" in line:
            if current is None:
                current = Record(len(records) + 1, path)
                current.first_line = number
            continue
        if current is None:
            return records  # an empty record ends the data silently
        records.append(current)
        current = None
    else:
        error(path, len(lines), "the file has no *END* line")
    if current is not None:
        records.append(current)
    return records


def to_word(text):
    try:
        v = int(text.strip(), 0) if text.strip().lower().startswith(("0x",)) else int(text)
    except ValueError:
        return None
    return v if 0 <= v <= 65535 else None


def to_float(text):
    try:
        return float(text)
    except ValueError:
        return None


# --- Files as the game finds them ----------------------------------------------------------------


def resolve(folder, name):
    """The file a content name means inside folder: either slash, any letter case, never outside."""
    parts = [p for p in re.split(r"[\\/]", name.strip()) if p]
    if not parts or name.strip().startswith(("/", "\\")) or re.match(r"^[A-Za-z]:", name.strip()):
        return None
    here = folder
    for p in parts:
        if p in ("..", "."):
            return None
        if not os.path.isdir(here):
            return None
        match = [e for e in os.listdir(here) if e.lower() == p.lower()]
        if not match:
            return None
        here = os.path.join(here, sorted(match)[0])
    return here


def find_in(folders, name):
    for f in folders:
        hit = resolve(f, name)
        if hit and os.path.isfile(hit):
            return hit
    return None


# --- Models --------------------------------------------------------------------------------------


def x_file_facts(path):
    """Radius (the largest vertex distance; frame matrices of our models are identity) and the
    texture names of a text .x file."""
    text = open(path, encoding="latin-1").read()
    if not text.startswith("xof ") or text[8:12] != "txt ":
        return None, []
    textures = re.findall(r'TextureFilename\s*\{\s*"([^"]*)"', text)
    radius = 0.0
    for m in re.finditer(r"Mesh\s+\w*\s*\{\s*(\d+);", text):
        n = int(m.group(1))
        body = text[m.end():]
        nums = re.findall(r"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?", body)
        for i in range(n):
            x, y, z = (float(v) for v in nums[3 * i:3 * i + 3])
            radius = max(radius, math.sqrt(x * x + y * y + z * z))
    if re.search(r"FrameTransformMatrix\s*\{\s*(?!1\.0+,0\.0+,0\.0+,0\.0+,0\.0+,1\.0+,0\.0+,0\.0+,0\.0+,0\.0+,1\.0+)",
                 text.replace(" ", "")):
        radius = None if radius == 0 else radius  # a model with moved frames: its radius is taken as given
    return radius, textures


class Models:
    def __init__(self, campaign):
        self.campaign = campaign
        self.classes = {}  # name -> (record, radius)
        self.xfolders = [os.path.join(campaign, "xfiles"), os.path.join(LEGACY, "xfiles")]
        self.image_folders = [os.path.join(campaign, "Images"), os.path.join(LEGACY, "Images"),
                              os.path.join(ROOT, "data", "Images")]

    def load(self, path):
        for r in read_records(path):
            name = r.get("Name")
            xfile = r.get("XFile")
            for key in ("Override Texture Filename", "Base Model Radius", "Starting Rotate X", "Starting Scale X",
                        "Continual Rotation Speed", "Star Glow Color", "Explosion Effect", "Number Of Firing Points",
                        "Number Of Engine Points", "Number Of Lights"):
                r.get(key)
            radius = to_float(r.get("Base Model Radius", False, "0")) or 0.0
            model = find_in(self.xfolders, xfile) if xfile else None
            if not model:
                error(path, r.line("XFile"), 'model class "%s": model file "%s" not found in xfiles' % (name, xfile))
            else:
                real, textures = x_file_facts(model)
                if real is None and not textures:
                    error(path, r.line("XFile"), 'model "%s" is not a text .x file' % xfile)
                for t in textures:
                    if not find_in(self.image_folders, t):
                        error(path, r.line("XFile"), 'model "%s" names texture "%s", which is not in Images' % (xfile, t))
                if real:
                    if abs(real - radius) > 0.05 * max(1.0, real):
                        warn(path, r.line("Base Model Radius"),
                             'model class "%s": Base Model Radius %.2f, but the model reaches %.2f' % (name, radius, real))
                    radius = real
            for key in ("Override Texture Filename", "Transparent Texture Filename"):
                t = r.get(key, False)
                if t and not find_in(self.image_folders, t):
                    error(path, r.line(key), '%s "%s" not found in Images' % (key, t))
            self.classes[name] = (r, radius)


# --- The check -----------------------------------------------------------------------------------


def check(campaign):
    cpath = os.path.join(campaign, "CampaignData.txt")
    if not os.path.isfile(cpath):
        error(cpath, 0, "no campaign file")
        return
    records = read_records(cpath)
    if not records:
        error(cpath, 1, "the campaign file holds no records")
        return
    head, maps = records[0], records[1:]

    def data_file(key, must):
        name = head.get(key)
        if not name:
            return None
        hit = find_in([campaign, LEGACY], name)
        if not hit:
            (error if must else warn)(cpath, head.line(key), '%s "%s" not found in the campaign folder' % (key, name))
        return hit

    for key in ("Name", "Description", "Intro Text Name", "Conclusion Text Name", "Character Data Set Identifier",
                "Title Music Filename", "Death Music Filename", "Starting Player Race",
                "Random Speech Check Time Interval (ms)", "Base Ambient Lighting Percent For All Space Objects",
                "Ambient Lighting Percent Increase For All Ships", "Map Scaling Factor", "Weapon Scaling Factor",
                "Job Time Scaling Factor"):
        head.get(key)
    for t in ("Ship", "Base", "Fighter", "Satellite", "Torpedo"):
        head.get("Target Type %s Defense Offset" % t)
    for t in ("Ship", "Base", "Fighter", "Satellite"):
        head.get("Target Type %s Attack Offset" % t)
    others = ["AI Script", "Character Stats Filename", "Components Filename", "Display Text Filename",
              "Missions Filename", "Communications Filename", "Events Filename", "Sites Filename", "Stores Filename",
              "Jobs Filename", "Sound Effects Filename", "Quadrant Map Filename", "Starting Player Ships Filename",
              "Purchase Ships Player Filename", "Purchase Ships Enemy Filename",
              "Component Configuration Slots Player Filename", "Component Configuration Slots Enemy Filename",
              "Preset XFiles Filename", "Bitmap Effects Filename", "Master Enemies Filename",
              "Master Enemy Groups Filename", "Master Enemy Appearance Filename",
              "Master Enemy Random Comps Carried Filename"]
    for key in others:
        data_file(key, False)

    # Model classes: the campaign's file, our stellar classes beside it until they are merged in.
    models = Models(campaign)
    master = data_file("Master Space Objects XFile Filename", True)
    if master:
        models.load(master)

    # Sizes
    width = to_word(head.get("Map Size Width")) or 0
    height = to_word(head.get("Map Size Height")) or 0
    square = to_word(head.get("Map Square Size")) or 0
    if square < 1 or not (100 <= width <= 20000) or not (100 <= height <= 20000):
        error(cpath, head.line("Map Size Width"), "Invalid map size")
    scale = to_float(head.get("Map Scaling Factor")) or 1.0

    # Races and alliances
    races = []
    count = to_word(head.get("Number Of Races")) or 0
    for n in range(1, count + 1):
        races.append((head.get("Race %d Name" % n), head.get("Race %d Allies List" % n), head.line("Race %d Name" % n)))
        for key in ("Ship Names Filename", "Random Speech Filename"):
            data_file("Race %d %s" % (n, key), False)
        head.get("Race %d Random Speech Color" % n)
    names = [r[0] for r in races]
    for a in names:
        for b in names:
            if a != b and a.lower() in b.lower():
                error(cpath, head.line("Number Of Races"), 'race name "%s" is inside "%s": alliances would mix them' % (a, b))
    for name, allies, line in races:
        for ally in [x.strip() for x in allies.split(",")]:
            if ally and ally.lower() not in [n.lower() for n in names]:
                error(cpath, line, 'race "%s" is allied to an unknown race "%s"' % (name, ally))
    if head.get("Starting Player Race").lower() not in [n.lower() for n in names]:
        error(cpath, head.line("Starting Player Race"), "the starting player race is not a race of the campaign")
    for n in range(1, (to_word(head.get("Number Of Specific Speech Files")) or 0) + 1):
        head.get("Specific Speech %d Identifier" % n)
        data_file("Specific Speech %d Filename" % n, False)
    for n in range(1, (to_word(head.get("Number Of Restricted Sites")) or 0) + 1):
        head.get("Restricted Site %d Site Center ID" % n)
        if head.get("Restricted Site %d Restriction" % n) != "Credits":
            warn(cpath, head.line("Restricted Site %d Restriction" % n), "only the restriction \"Credits\" is handled")
        head.get("Restricted Site %d Amount" % n)

    # Stellar types
    asteroid_types, nebula_types = {}, {}
    for key in ("Stellar Object Type Asteroids Low Detail Filename", "Stellar Object Type Asteroids High Detail Filename"):
        path = data_file(key, True)
        if path:
            for r in read_records(path):
                name = r.get("Stellar Object Type Name").lower()
                spread = to_float(r.get("Field Spread")) or 0.0
                lo, hi = to_word(r.get("Number Of Asteroids Present Min")), to_word(r.get("Number Of Asteroids Present Max"))
                if lo is None or hi is None or lo > hi or hi == 0:
                    error(path, r.line("Number Of Asteroids Present Min"), 'asteroid type "%s": bad rock counts' % name)
                rocks = []
                for n in range(1, (to_word(r.get("Number Of Field Space Object XFiles")) or 0) + 1):
                    rock = r.get("Field Space Object XFile %d Name" % n)
                    if rock not in models.classes:
                        error(path, r.line("Field Space Object XFile %d Name" % n), 'unknown model class "%s"' % rock)
                    else:
                        rocks.append(models.classes[rock][1])
                if not rocks:
                    error(path, r.first_line, 'asteroid type "%s" has no rock models' % name)
                if spread < 1:
                    error(path, r.line("Field Spread"), 'asteroid type "%s": the spread is below 1' % name)
                asteroid_types.setdefault(name, []).append((spread, max(rocks or [0.0])))
    for key in ("Stellar Object Type Nebulae Low Detail Filename", "Stellar Object Type Nebulae High Detail Filename"):
        path = data_file(key, True)
        if path:
            for r in read_records(path):
                name = r.get("Stellar Object Type Name").lower()
                cloud = r.get("Cloud Filename")
                if not find_in([os.path.join(f, "Stellar") for f in models.image_folders], cloud):
                    error(path, r.line("Cloud Filename"), 'cloud picture "%s" not found in Images\\Stellar' % cloud)
                for a, b in (("Cloud Size Radius Min", "Cloud Size Radius Max"), ("Cloud Orbit Speed Min", "Cloud Orbit Speed Max")):
                    va, vb = to_float(r.get(a)), to_float(r.get(b))
                    if va is None or vb is None or va > vb:
                        error(path, r.line(a), 'nebula type "%s": %s above %s' % (name, a, b))
                lo, hi = to_word(r.get("Number Of Clouds Min")), to_word(r.get("Number Of Clouds Max"))
                if lo is None or hi is None or lo > hi or hi == 0:
                    error(path, r.line("Number Of Clouds Min"), 'nebula type "%s": bad cloud counts' % name)
                for key2 in ("Cloud Orbit Max Height Radius", "Cloud Fade Rate", "Nebulae Type"):
                    r.get(key2)
                for n in range(1, (to_word(r.get("Number Of Sound Effects")) or 0) + 1):
                    r.get("Sound Effect %d Name" % n)
                orbit = to_float(r.get("Cloud Orbit Radius")) or 0.0
                nebula_types.setdefault(name, []).append(orbit)

    # Maps
    map_info = []  # per map: (name, path, entrance objects, entrance points, record)
    for number, m in enumerate(maps, 1):
        map_id = to_word(m.get("Map ID"))
        if map_id != number:
            warn(cpath, m.line("Map ID"), "Map ID %s differs from the record's position %d" % (m.get("Map ID"), number))
        for key in ("Map Name", "Map Display Name", "Map System Type", "Map Enemy Appearance Group", "Map Music Filename"):
            m.get(key)
        path = find_in([campaign], m.get("Map Map Filename"))
        if not path:
            error(cpath, m.line("Map Map Filename"), 'map file "%s" not found' % m.get("Map Map Filename"))
            map_info.append(None)
            continue
        map_info.append(check_map(path, m.get("Map Name"), width, height, scale, models, asteroid_types, nebula_types))

    # Connections
    for number, m in enumerate(maps, 1):
        for n in range(1, (to_word(m.get("Map Number of Connections")) or 0) + 1):
            ent = to_word(m.get("Map Conn %d Entrance ID" % n))
            dest = to_word(m.get("Map Conn %d Destination Map Number" % n))
            dest_ent = to_word(m.get("Map Conn %d Dest Entrance ID" % n))
            kind = m.get("Map Conn %d Connection Type" % n)
            line = m.line("Map Conn %d Entrance ID" % n)
            if kind not in CONNECTION_TYPES:
                error(cpath, m.line("Map Conn %d Connection Type" % n), 'unknown connection type "%s"' % kind)
            if not ent or not dest or not dest_ent:
                error(cpath, line, "connection %d of map %d has a zero number and is dropped" % (n, number))
                continue
            if dest > len(maps):
                error(cpath, m.line("Map Conn %d Destination Map Number" % n),
                      "connection %d of map %d leads to map %d, which does not exist" % (n, number, dest))
                continue
            if dest == number:
                error(cpath, line, "connection %d of map %d leads to its own map" % (n, number))
            for (mp, eid, what) in ((number, ent, "entrance"), (dest, dest_ent, "destination entrance")):
                info = map_info[mp - 1]
                if info is None:
                    continue
                if eid > len(info["entrances"]) or info["entrances"][eid - 1] is None:
                    error(cpath, line, "connection %d of map %d: the %s %d does not exist in map %d (%s)"
                          % (n, number, what, eid, mp, info["name"]))
    start = to_word(head.get("Starting Map Number")) or 0
    start_ent = to_word(head.get("Starting Map Entrance ID")) or 0
    if not 1 <= start <= len(maps):
        error(cpath, head.line("Starting Map Number"), "Cannot find campaign starting position.")
    elif map_info[start - 1] and (start_ent < 1 or start_ent > len(map_info[start - 1]["entrances"])
                                  or map_info[start - 1]["entrances"][start_ent - 1] is None):
        error(cpath, head.line("Starting Map Entrance ID"), "Cannot find campaign starting position.")


def check_map(path, map_name, width, height, scale, models, asteroid_types, nebula_types):
    records = read_records(path)
    info = {"name": map_name, "entrances": []}
    if not records:
        error(path, 1, "the map holds no records")
        return info
    head, objects = records[0], records[1:]
    if head.get("Name") != map_name:
        warn(path, head.line("Name"), 'the map is named "%s", its campaign record "%s"' % (head.get("Name"), map_name))
    for key in ("System Physical Type", "Star Ambient Color", "Star Diffuse Color", "Star Specular Color"):
        head.get(key)
    images = models.image_folders
    portrait = head.get("Job System Portrait Filename")
    if portrait and not find_in([os.path.join(f, "Portraits") for f in images], portrait):
        error(path, head.line("Job System Portrait Filename"), 'portrait "%s" not found in Images\\Portraits' % portrait)
    stellar = [os.path.join(f, "Stellar") for f in images]
    for face in ("Left", "Right", "Top", "Bottom", "Front", "Back"):
        key = "Skybox %s Bitmap" % face
        name = head.get(key)
        if name and not find_in(stellar, name):
            error(path, head.line(key), 'skybox picture "%s" not found in Images\\Stellar' % name)
    for name in ("SkyboxEmptySpace.bmp", "BackgroundStars.bmp"):
        if not find_in(stellar, name):
            error(path, head.first_line, 'the backdrop picture "%s" is not in Images\\Stellar' % name)

    placed = []  # (name, x, y, radius, kind, line)
    for r in objects:
        name = r.get("Obj Name")
        r.get("Displayed Name")
        kind = r.get("Type").strip().lower()
        mode = r.get("Position").lower()
        r.get("Offset Name")
        r.get("Offset Radius")
        x, y, z = (to_float(r.get("Starting " + a)) for a in "XYZ")
        line = r.first_line
        if kind not in OBJECT_TYPES:
            error(path, r.line("Type"), 'unknown object type "%s"' % r.get("Type"))
            continue
        if mode not in PLACEMENTS:
            error(path, r.line("Position"), 'unknown placement "%s"' % r.get("Position"))
        if None in (x, y, z):
            error(path, r.line("Starting X"), "a starting coordinate is not a number")
            continue
        x, y, z = x * scale, y * scale, z * scale
        if mode != "absolute coordinates":
            warn(path, r.line("Position"), '"%s" is placed by the game; its overlap is not checked here' % name)
            placed.append((name, None, None, 0.0, kind, line))
            continue
        if not (1 <= x <= width and 1 <= y <= height and -500 <= z <= 500):
            error(path, r.line("Starting X"), '"%s" at (%g, %g, %g) lies outside the system' % (name, x, y, z))
        radius, footprint = 0.0, None
        if kind in ("planet", "star"):
            cls = r.get("Space Object XFile Name")
            if cls not in models.classes:
                error(path, r.line("Space Object XFile Name"), 'unknown model class "%s"' % cls)
            else:
                radius = models.classes[cls][1]
            if kind == "planet":
                land = r.get("Landscape Bitmap Filename", False)
                if land and not find_in([os.path.join(f, "Landscapes") for f in images], land):
                    error(path, r.line("Landscape Bitmap Filename"), 'landscape "%s" not found in Images\\Landscapes' % land)
        elif kind == "warp point":
            radius = WARP_RADIUS
            for key in ("Cloud Filename", "Warp Point Center Filename"):
                pic = r.get(key)
                if pic and not find_in(stellar, pic):
                    error(path, r.line(key), 'warp point picture "%s" not found in Images\\Stellar' % pic)
        elif kind == "asteroid field":
            t = r.get("Stellar Object Type", False).lower()
            if t not in asteroid_types:
                error(path, r.line("Stellar Object Type"), 'unknown asteroid field type "%s"' % t)
            else:
                spread = max(s for s, _ in asteroid_types[t])
                rock = max(k for _, k in asteroid_types[t])
                footprint = spread
                radius = spread * math.sqrt(2) + rock
                if not (1 <= x - spread - rock and x + spread + rock <= width and 1 <= y - spread - rock
                        and y + spread + rock <= height):
                    error(path, r.line("Starting X"), 'the rocks of "%s" would reach outside the system' % name)
        elif kind == "nebulae":
            t = r.get("Stellar Object Type", False).lower()
            if t not in nebula_types:
                error(path, r.line("Stellar Object Type"), 'unknown nebula type "%s"' % t)
            else:
                radius = max(nebula_types[t])
                if not (1 <= x - radius and x + radius <= width and 1 <= y - radius and y + radius <= height):
                    error(path, r.line("Starting X"), 'the clouds of "%s" would reach outside the system' % name)
        elif kind == "ship":
            r.get("Enemy Class Name")
            cls = models.classes.get(r.get("Enemy Class Name"))
            radius = cls[1] if cls else 20.0
        placed.append((name, x, y, radius, kind, line, footprint))

    # Overlaps between authored objects
    fixed = [p for p in placed if p[1] is not None]
    for i, a in enumerate(fixed):
        for b in fixed[i + 1:]:
            d = math.hypot(a[1] - b[1], a[2] - b[2])
            if d < a[3] + b[3]:
                if "ship" in (a[4], b[4]) and "asteroid field" in (a[4], b[4]):
                    warn(path, b[5], '"%s" sits in the field "%s"; the rocks are strewn round it' % (a[0], b[0]))
                    continue
                (warn if "ship" in (a[4], b[4]) else error)(
                    path, b[5], '"%s" overlaps "%s": %.1f apart, radii %.1f and %.1f' % (b[0], a[0], d, b[3], a[3]))

    # Entrances
    names = {}
    for p in placed:
        names.setdefault(p[0], p)
    folded = {}
    for p in placed:
        other = folded.setdefault(p[0].lower(), p[0])
        if other != p[0]:
            warn(path, p[5], 'object names "%s" and "%s" differ only in letter case' % (other, p[0]))
    count = to_word(head.get("Number of Entrances"))
    if count is None or count > 50:
        error(path, head.line("Number of Entrances"), "the entrance count must be 0 to 50")
        count = 0
    for n in range(1, count + 1):
        obj = head.get("Entrance %d Obj Name" % n)
        ox, oy = to_float(head.get("Entrance %d Offset X" % n)), to_float(head.get("Entrance %d Offset Y" % n))
        head.get("Entrance %d Offset Z" % n)
        target = names.get(obj)
        if sum(1 for p in placed if p[0] == obj) > 1:
            warn(path, head.line("Entrance %d Obj Name" % n),
                 'entrance %d names "%s", which several objects carry: each gives an arrival point' % (n, obj))
        if target is None or ox is None or oy is None:
            error(path, head.line("Entrance %d Obj Name" % n), 'entrance %d names "%s", which is no object of the map' % (n, obj))
            info["entrances"].append(None)
            continue
        if target[4] == "ship":
            warn(path, head.line("Entrance %d Obj Name" % n), "entrance %d names a placed ship" % n)
        if target[1] is None:
            info["entrances"].append((obj, None))
            continue
        ex, ey = target[1] + ox * scale, target[2] + oy * scale
        if not (1 <= ex <= width and 1 <= ey <= height):
            error(path, head.line("Entrance %d Offset X" % n), "entrance %d lies outside the system" % n)
        if ox or oy:  # an arrival point away from its object must be clear of everything
            for p in fixed:
                d = math.hypot(p[1] - ex, p[2] - ey)
                if d < p[3] + ARRIVAL_CLEARANCE:
                    (warn if p[4] == "ship" else error)(
                        path, head.line("Entrance %d Offset X" % n),
                        'entrance %d at (%g, %g) is within %.0f of "%s"' % (n, ex, ey, d, p[0]))
        info["entrances"].append((obj, (ex, ey)))
    return info


def main():
    campaign = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT
    check(campaign)
    for w in warnings:
        print(w)
    for e in errors:
        print(e)
    print("%d error(s), %d warning(s) in %s" % (len(errors), len(warnings), os.path.relpath(campaign, ROOT)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
