#!/usr/bin/env python3
"""Writes the default campaign's campaign file, star system maps and stellar type files:
    data/Campaigns/lantern_concord/CampaignData.txt          the campaign: settings, races, alliances,
                                                             the eleven maps and their warp links
    data/Campaigns/lantern_concord/Maps/<System>.txt         one map per star system
    data/Campaigns/lantern_concord/AsteroidTypes.txt         asteroid field types, high detail
    data/Campaigns/lantern_concord/AsteroidTypesLow.txt      the same with fewer rocks
    data/Campaigns/lantern_concord/NebulaTypes.txt           nebula types, high detail
    data/Campaigns/lantern_concord/NebulaTypesLow.txt        the same with fewer clouds

Run from the repository root: python3 tools/make_star_systems.py [--with-ships]. The output is the
same on every run. The systems themselves are designed in tools/star_systems.py; the models and
pictures the maps name come from tools/make_stellar_art.py, and tools/check_star_systems.py checks
the whole.

Stations, derelicts and pylons are "Ship" records, which need the campaign's enemy classes. Until
those exist the maps are written without them; --with-ships adds them (object name = enemy class
name). Entrances never name a ship, so the arrival points are the same either way.
"""
import math
import os
import sys

import star_systems as ss

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Campaigns", ss.CAMPAIGN_FOLDER)

# --- Races (content bible, section 2) ----------------------------------------------------------

RACES = [
    ("Terran", "Terran, Halden, Murran, Spindrift, Lumen", (120, 180, 255)),
    ("Halden", "Halden, Terran, Murran, Spindrift, Lumen", (230, 190, 100)),
    ("Spindrift", "Spindrift, Terran, Halden, Murran, Lumen", (255, 180, 110)),
    ("Lumen", "Lumen, Terran, Halden, Murran, Spindrift, Gallow", (255, 230, 140)),
    ("Gallow", "Gallow, Lumen", (235, 80, 60)),
    ("Murran", "Murran, Terran, Halden, Spindrift, Lumen", (140, 240, 220)),
    ("Hollow", "Hollow", (180, 120, 255)),
    ("Grist", "Grist", (140, 230, 110)),
]

FILES = [
    ("Character Stats Filename", "CharacterStats.txt"),
    ("Components Filename", "ComponentClasses.txt"),
    ("Display Text Filename", "DisplayTexts.txt"),
    ("Missions Filename", "Missions.txt"),
    ("Communications Filename", "Speech.txt"),
    ("Events Filename", "Events.txt"),
    ("Sites Filename", "Sites.txt"),
    ("Stores Filename", "Stores.txt"),
    ("Jobs Filename", "Jobs.txt"),
    ("Sound Effects Filename", "SoundEffects.txt"),
    ("Quadrant Map Filename", "QuadrantMap.txt"),
    ("Starting Player Ships Filename", "StartingPlayerShips.txt"),
    ("Purchase Ships Player Filename", "PurchaseShipsPlayer.txt"),
    ("Purchase Ships Enemy Filename", "PurchaseShipsEnemy.txt"),
    ("Component Configuration Slots Player Filename", "ComponentLayouts.txt"),
    ("Component Configuration Slots Enemy Filename", "ComponentLayouts.txt"),
    ("Master Space Objects XFile Filename", "ModelClasses.txt"),
    ("Preset XFiles Filename", "PresetModels.txt"),
    ("Stellar Object Type Asteroids Low Detail Filename", "AsteroidTypesLow.txt"),
    ("Stellar Object Type Asteroids High Detail Filename", "AsteroidTypes.txt"),
    ("Stellar Object Type Nebulae Low Detail Filename", "NebulaTypesLow.txt"),
    ("Stellar Object Type Nebulae High Detail Filename", "NebulaTypes.txt"),
    ("Bitmap Effects Filename", "BitmapEffects.txt"),
    ("Master Enemies Filename", "Enemies.txt"),
    ("Master Enemy Groups Filename", "EnemyGroups.txt"),
    ("Master Enemy Appearance Filename", "EnemyAppearances.txt"),
    ("Master Enemy Random Comps Carried Filename", "EnemyRandomComponents.txt"),
]


def colour(c):
    return "%d, %d, %d" % tuple(c)


def num(v):
    """Numbers as the files hold them: whole numbers without a decimal point."""
    if float(v) == int(v):
        return str(int(v))
    return ("%.3f" % v).rstrip("0").rstrip(".")


def file_name_of_map(system):
    return "Maps\\" + system["name"].replace(" ", "") + ".txt"


def music_of(system):
    return system["name"].lower().replace(" ", "_") + ".ogg"


# --- Entrances and connections -----------------------------------------------------------------


def entrances(system):
    """Entrance 1 is the arrival point beside the main star; then one per linked warp point, with
    the entrance on the warp point itself. Returns [(object name, offset x, offset y, leads to)]."""
    main = system["bodies"][0]
    out = [(main["name"], system["arrival"][0], system["arrival"][1], None)]
    for there, w in ss.warp_points(system):
        out.append((w["name"], 0, 0, there))
    return out


def entrance_id(system, there):
    for n, e in enumerate(entrances(system), 1):
        if e[3] == there:
            return n
    raise KeyError((system["name"], there))


def connections(system):
    out = []
    for a, b, kind in ss.LINKS:
        if a == system["name"]:
            other = ss.system_by_name(b)
            out.append((entrance_id(system, b), other["number"], entrance_id(other, a), kind))
    return out


# --- The campaign file -------------------------------------------------------------------------


def campaign_file():
    L = ["The Lantern Concord - campaign",
         "Generated by tools/make_star_systems.py from tools/star_systems.py; edit those and run it again.",
         "*BEGIN*",
         "// Record 1: the campaign. Every later record is one star system, numbered from 1 in file order.",
         "// Data files are named relative to this folder.",
         "Name := The Lantern Concord",
         "Description := A knot of eleven stars at the blind end of the Long Lane, six years after the Quiet lifted. "
         "You are the Terran Navy's new lieutenant at Lantern Station, with a sealed tasking and a missing predecessor.",
         "Intro Text Name := intro_concord",
         "Conclusion Text Name := conclusion_concord",
         "Character Data Set Identifier := lantern_concord",
         "AI Script := AIScript.txt"]
    for key, value in FILES:
        L.append("%s := %s" % (key, value))
    L += ["Map Size Width := %d" % ss.SYSTEM_SIZE,
          "Map Size Height := %d" % ss.SYSTEM_SIZE,
          "Map Square Size := 10",
          "Map Scaling Factor := 1.0",
          "Weapon Scaling Factor := 1.0",
          "Job Time Scaling Factor := 1.0",
          "Starting Player Race := Terran",
          "// Allies are found by name inside each allies text; no race name contains another.",
          "Number Of Races := %d" % len(RACES)]
    for n, (race, allies, rgb) in enumerate(RACES, 1):
        L += ["Race %d Name := %s" % (n, race),
              "Race %d Ship Names Filename := ShipNames_%s.txt" % (n, race),
              "Race %d Allies List := %s" % (n, allies),
              "Race %d Random Speech Filename := Speech_%s.txt" % (n, race),
              "Race %d Random Speech Color := %s" % (n, colour(rgb))]
    L += ["Random Speech Check Time Interval (ms) := 8000",
          "Number Of Specific Speech Files := 0",
          "Number Of Restricted Sites := 2",
          "Restricted Site 1 Site Center ID := knotwork_market",
          "Restricted Site 1 Restriction := Credits",
          "Restricted Site 1 Amount := 25000",
          "Restricted Site 2 Site Center ID := sunder_yard",
          "Restricted Site 2 Restriction := Credits",
          "Restricted Site 2 Amount := 50000",
          "Target Type Ship Defense Offset := 0",
          "Target Type Base Defense Offset := -15",
          "Target Type Fighter Defense Offset := 20",
          "Target Type Satellite Defense Offset := -5",
          "Target Type Torpedo Defense Offset := 30",
          "Target Type Ship Attack Offset := 0",
          "Target Type Base Attack Offset := 0",
          "Target Type Fighter Attack Offset := 0",
          "Target Type Satellite Attack Offset := 0",
          "Title Music Filename := title.ogg",
          "Death Music Filename := death.ogg",
          "Base Ambient Lighting Percent For All Space Objects := 5",
          "Ambient Lighting Percent Increase For All Ships := 35",
          "Starting Map Number := 1",
          "Starting Map Entrance ID := 1",
          ""]
    for s in ss.SYSTEMS:
        conns = connections(s)
        L += ["// %d. %s: chart %d,%d" % (s["number"], s["name"], s["chart"][0], s["chart"][1]),
              "Map ID := %d" % s["number"],
              "Map Name := %s" % s["name"],
              "Map Display Name := %s" % s["name"],
              "Map Map Filename := %s" % file_name_of_map(s),
              "Map System Type := %s" % s["type"],
              "Map Enemy Appearance Group := %s" % s["group"],
              "Map Music Filename := %s" % music_of(s),
              "Map Number of Connections := %d" % len(conns)]
        for n, (ent, dest, dest_ent, kind) in enumerate(conns, 1):
            L += ["// to %s" % ss.SYSTEMS[dest - 1]["name"],
                  "Map Conn %d Entrance ID := %d" % (n, ent),
                  "Map Conn %d Destination Map Number := %d" % (n, dest),
                  "Map Conn %d Dest Entrance ID := %d" % (n, dest_ent),
                  "Map Conn %d Connection Type := %s" % (n, kind)]
        L.append("")
    L.append("*END*")
    return L


# --- Map files ---------------------------------------------------------------------------------


def sky_names(system):
    stem = "Sky_" + system["name"].replace(" ", "")
    return [(face, "%s_%s.jpg" % (stem, face)) for face in ("Left", "Right", "Top", "Bottom", "Front", "Back")]


def portrait_name(system):
    return "System_" + system["name"].replace(" ", "") + ".jpg"


def landscape_name(body):
    return "Site_" + body["name"].replace(" ", "").replace("-", "") + ".jpg"


def model_class_of(body):
    return body["name"] if body["kind"] == "Star" or body["kind"] == "Planet" else None


def map_objects(system, with_ships):
    """The objects in file order: stars, planets and moons, warp points, placed ships, nebulae and
    asteroid fields last, so that the rocks are strewn round everything else."""
    objs = list(system["bodies"])
    linked = [w for _, w in ss.warp_points(system)]
    names = {w["name"] for w in linked}
    objs += linked + [e for e in system["extras"] if e["kind"] == "Warp Point" and e["name"] not in names]
    if with_ships:
        objs += system["ships"]
    objs += [e for e in system["extras"] if e["kind"] == "Nebulae"]
    objs += [e for e in system["extras"] if e["kind"] == "Asteroid Field"]
    return objs


def map_file(system, with_ships):
    L = ["%s - star system map" % system["name"],
         "Generated by tools/make_star_systems.py from tools/star_systems.py; edit those and run it again.",
         "*BEGIN*",
         "// Record 1: the system's look and its entrances. Every later record is one object.",
         "// Positions are absolute coordinates in a %d x %d system." % (ss.SYSTEM_SIZE, ss.SYSTEM_SIZE),
         "Name := %s" % system["name"],
         "System Physical Type := %s" % system["physical"],
         "Star Ambient Color := %s" % colour(system["light"][0]),
         "Star Diffuse Color := %s" % colour(system["light"][1]),
         "Star Specular Color := %s" % colour(system["light"][2]),
         "Job System Portrait Filename := %s" % portrait_name(system)]
    for face, name in sky_names(system):
        L.append("Skybox %s Bitmap := %s" % (face, name))
    ents = entrances(system)
    L.append("Number of Entrances := %d" % len(ents))
    for n, (obj, ox, oy, there) in enumerate(ents, 1):
        L.append("// Entrance %d: %s" % (n, "arrival beside the star" if there is None else "from " + there))
        L += ["Entrance %d Obj Name := %s" % (n, obj),
              "Entrance %d Offset X := %s" % (n, num(ox)),
              "Entrance %d Offset Y := %s" % (n, num(oy)),
              "Entrance %d Offset Z := 0" % n]
    L.append("")
    for o in map_objects(system, with_ships):
        L += ["Obj Name := %s" % o["name"],
              "Displayed Name := %s" % o["display"],
              "Type := %s" % o["kind"],
              "Position := Absolute Coordinates",
              "Offset Name := None",
              "Offset Radius := 0",
              "Starting X := %s" % num(o["pos"][0]),
              "Starting Y := %s" % num(o["pos"][1]),
              "Starting Z := 0"]
        if o.get("description"):
            L.append("Other Description := %s" % o["description"])
        if o["kind"] in ("Star", "Planet"):
            L.append("Space Object XFile Name := %s" % o["name"])
        if o["kind"] == "Planet":
            if o.get("colony"):
                L.append("Colony Type := %s" % o["colony"])
            if o.get("population"):
                L.append("Population := %s" % o["population"])
            if o.get("site"):
                L += ["Landing Site Name := %s" % o["site"],
                      "Landing Distance := %s" % num(o["radius"] + 20),
                      "Landscape Bitmap Filename := %s" % landscape_name(o)]
        if o["kind"] == "Ship":
            L.append("Enemy Class Name := %s" % o["name"])
            if o.get("site"):
                L += ["Landing Site Name := %s" % o["site"], "Landing Distance := 60",
                      "Landscape Bitmap Filename := %s" % landscape_name(o)]
        if o["kind"] in ("Asteroid Field", "Nebulae"):
            L.append("Stellar Object Type := %s" % o["type"])
        if o["kind"] == "Warp Point":
            L += ["Warp Point Center Filename := %s" % o["centre"], "Cloud Filename := %s" % o["cloud"]]
        L.append("")
    L.append("*END*")
    return L


# --- Stellar type files ------------------------------------------------------------------------


def low(count):
    return (max(1, count[0] // 2), max(1, count[1] // 2))


def asteroid_types(low_detail):
    L = ["The Lantern Concord - asteroid field types (%s detail)" % ("low" if low_detail else "high"),
         "Generated by tools/make_star_systems.py; edit it and run it again.",
         "*BEGIN*",
         "// Spread: rocks lie within this distance of the field's centre in x and y.",
         "// Rock models are model classes of the campaign."]
    for t in ss.ASTEROID_TYPES:
        lo, hi = low(t["count"]) if low_detail else t["count"]
        L += ["Stellar Object Type Name := %s" % t["name"],
              "Field Spread := %s" % num(t["spread"]),
              "Number Of Asteroids Present Min := %d" % lo,
              "Number Of Asteroids Present Max := %d" % hi,
              "Number Of Field Space Object XFiles := %d" % len(t["rocks"])]
        for n, rock in enumerate(t["rocks"], 1):
            L.append("Field Space Object XFile %d Name := %s" % (n, rock))
        L.append("")
    L.append("*END*")
    return L


def nebula_types(low_detail):
    L = ["The Lantern Concord - nebula types (%s detail)" % ("low" if low_detail else "high"),
         "Generated by tools/make_star_systems.py; edit it and run it again.",
         "*BEGIN*",
         "// Clouds drift round the nebula's centre within the orbit radius; speeds in degrees per step.",
         "// Cloud pictures are sheets of four in Images\\Stellar\\."]
    for t in ss.NEBULA_TYPES:
        lo, hi = low(t["count"]) if low_detail else t["count"]
        L += ["Stellar Object Type Name := %s" % t["name"],
              "Cloud Filename := %s" % t["cloud"],
              "Cloud Size Radius Min := %s" % num(t["size"][0]),
              "Cloud Size Radius Max := %s" % num(t["size"][1]),
              "Cloud Orbit Radius := %s" % num(t["orbit"]),
              "Cloud Orbit Max Height Radius := %s" % num(t["height"]),
              "Cloud Orbit Speed Min := %s" % num(t["speed"][0]),
              "Cloud Orbit Speed Max := %s" % num(t["speed"][1]),
              "Cloud Fade Rate := %s" % num(t["fade"]),
              "Number Of Clouds Min := %d" % lo,
              "Number Of Clouds Max := %d" % hi,
              "Nebulae Type := %s" % t["kind"],
              "Number Of Sound Effects := %d" % len(t["sounds"])]
        for n, sound in enumerate(t["sounds"], 1):
            L.append("Sound Effect %d Name := %s" % (n, sound))
        L.append("")
    L.append("*END*")
    return L


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    with_ships = "--with-ships" in sys.argv[1:]
    write(os.path.join(OUT, "CampaignData.txt"), campaign_file())
    for s in ss.SYSTEMS:
        write(os.path.join(OUT, file_name_of_map(s).replace("\\", os.sep)), map_file(s, with_ships))
    write(os.path.join(OUT, "AsteroidTypes.txt"), asteroid_types(False))
    write(os.path.join(OUT, "AsteroidTypesLow.txt"), asteroid_types(True))
    write(os.path.join(OUT, "NebulaTypes.txt"), nebula_types(False))
    write(os.path.join(OUT, "NebulaTypesLow.txt"), nebula_types(True))
    print("wrote the campaign file, %d maps and 4 stellar type files to %s" % (len(ss.SYSTEMS), OUT))


if __name__ == "__main__":
    main()
