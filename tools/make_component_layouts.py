#!/usr/bin/env python3
"""Writes data/Campaigns/lantern_concord/ComponentLayouts.txt: the fitting plan of every ship class of the
default campaign. Run by hand from the repository root; the output is committed.

Each ship class has one layout named after it (stations share "Station"). A layout is given by its
slot counts (L H S A E I O: light and heavy weapon mounts, shields, armor plates, engines, inner
and outer hull) and placed on the fitting screen's top-down plan, nose up: armor and shields on
the skin facing their side, weapons forward, reactors and crew on the centre line, engines aft.
Weapon slot n (counting light then heavy mounts in slot order) fires from the model's firing
point n, so every ship model has one firing point per weapon slot in that order.
"""
import os

# name: (L, H, S, A, E, I, O, all_round_arcs)
LAYOUTS = [
    # Player ships
    ("Wren Courier", 2, 0, 4, 4, 2, 3, 3, False),
    ("Kite Patrol Cutter", 3, 0, 4, 4, 2, 3, 3, False),
    ("Shrike Gunboat", 2, 1, 4, 4, 2, 3, 2, False),
    ("Heron Scout Frigate", 3, 1, 4, 4, 2, 4, 5, False),
    ("Osprey Escort Frigate", 4, 2, 8, 8, 2, 5, 4, False),
    ("Condor Heavy Frigate", 4, 3, 8, 8, 3, 6, 4, False),
    ("Albatross Light Carrier", 3, 1, 8, 8, 3, 8, 4, True),
    ("Gyrfalcon Destroyer", 6, 4, 8, 12, 4, 8, 6, False),
    ("Squall Militia Cutter", 3, 0, 4, 4, 2, 4, 2, False),
    ("Sleet Corvette", 3, 2, 4, 8, 2, 5, 3, False),
    ("Thunderhead Frigate", 4, 3, 8, 12, 3, 6, 3, False),
    ("Mule Hauler", 1, 0, 4, 4, 2, 4, 4, False),
    ("Packrat Runner", 2, 1, 4, 4, 2, 4, 3, False),
    ("Longhaul Freighter", 2, 1, 4, 8, 2, 6, 4, False),
    ("Prospector Miner", 2, 0, 4, 4, 2, 5, 4, False),
    ("Cleaver Gunship", 3, 2, 4, 4, 2, 3, 3, False),
    ("Prism Enforcer", 3, 2, 8, 4, 2, 5, 4, False),
    ("Descant Songship", 4, 3, 8, 8, 3, 7, 5, False),
    # Computer ships
    ("Kestrel Interceptor", 1, 0, 1, 0, 1, 1, 0, False),
    ("Hailstone Fighter", 1, 0, 1, 0, 1, 1, 0, False),
    ("Monsoon Cruiser", 6, 4, 8, 12, 4, 8, 4, False),
    ("Compact Picket Platform", 2, 0, 4, 4, 0, 2, 1, True),
    ("Glint Security Drone", 2, 0, 4, 0, 1, 1, 1, False),
    ("Spark Drone", 1, 0, 1, 0, 1, 1, 0, False),
    ("Taper Bulk Freighter", 1, 1, 4, 8, 2, 6, 4, False),
    ("Corona Command Cruiser", 6, 4, 8, 12, 4, 10, 6, True),
    ("Shiv Raider", 2, 0, 4, 4, 2, 2, 2, False),
    ("Gibbet Marauder", 4, 3, 4, 8, 2, 4, 2, False),
    ("Tripwire Minelayer", 2, 0, 4, 4, 2, 3, 3, False),
    ("Hangman Clan Carrier", 4, 2, 8, 8, 3, 8, 4, True),
    ("Fang Fighter", 1, 0, 1, 0, 1, 1, 0, False),
    ("Cantor Escort", 3, 1, 4, 4, 2, 4, 2, False),
    ("Choirship", 6, 4, 8, 12, 3, 10, 5, True),
    ("Husk Drone", 2, 0, 4, 0, 1, 2, 1, False),
    ("Cenotaph Warden Frigate", 2, 2, 4, 8, 2, 4, 2, False),
    ("Reliquary Host Carrier", 4, 2, 8, 8, 3, 8, 4, True),
    ("Mote", 1, 0, 1, 0, 1, 1, 0, False),
    ("Hollow Pylon", 0, 2, 4, 8, 0, 3, 1, True),
    ("The Warden", 6, 6, 8, 16, 0, 12, 4, True),
    ("Mite", 1, 0, 0, 4, 1, 1, 0, False),
    ("Grinder", 2, 1, 0, 8, 2, 3, 1, False),
    ("Broodmother", 3, 2, 0, 12, 2, 6, 2, True),
    ("Station", 4, 4, 8, 12, 0, 8, 4, True),
]

# Slot kinds: comp type allowed (also the group name), abbreviation, box colour index, section.
KINDS = {
    "L": ("Weapon (Light)", "L", 0, "Internal"),
    "H": ("Weapon (Heavy)", "H", 1, "Internal"),
    "S": ("Shield", "S", 2, "Internal"),
    "A": ("Armor", "A", 3, "Armor"),
    "E": ("Engine", "E", 4, "Internal"),
    "I": ("Inner Hull", "I", 5, "Internal"),
    "O": ("Outer Hull", "O", 6, "Internal"),
}

FRONT, RIGHT, REAR, LEFT = 1, 2, 3, 4
PITCH = 48          # a 40-pixel box and a gap of 8
CENTRE_X = 234      # left edge of the centre column; the plan is 508 pixels wide
SIDE_TOP = 202      # first row of the side columns


def centred(count, y):
    return [(int(CENTRE_X + (i - (count - 1) / 2) * PITCH), y) for i in range(count)]


def per_side(total):
    """Plates or screens spread over the four sides, front first: 8 gives two a side."""
    base, extra = divmod(total, 4)
    return [base + (1 if i < extra else 0) for i in range(4)]


def side_of(x, y):
    dx = (x + 20) - (CENTRE_X + 20)
    dy = (y + 20) - 330
    if abs(dx) * 1.3 > abs(dy):
        return RIGHT if dx > 0 else LEFT
    return REAR if dy > 0 else FRONT


def build(light, heavy, shields, armor, engines, inner, outer, all_round):
    slots = []  # (kind, x, y, facing)
    a_front, a_right, a_rear, a_left = per_side(armor)
    s_front, s_right, s_rear, s_left = per_side(shields)
    for x, y in centred(a_front, 10):
        slots.append(("A", x, y, FRONT))
    for x, y in centred(s_front, 58):
        slots.append(("S", x, y, FRONT))
    # Heavy mounts on the spine behind the nose, light mounts on the row behind them.
    for x, y in centred(heavy, 106):
        slots.append(("H", x, y, FRONT))
    for x, y in centred(light, 154):
        slots.append(("L", x, y, FRONT))
    for i in range(max(a_left, a_right, s_left, s_right)):
        y = SIDE_TOP + i * PITCH
        if i < a_left:
            slots.append(("A", 10, y, LEFT))
        if i < s_left:
            slots.append(("S", 58, y, LEFT))
        if i < s_right:
            slots.append(("S", 410, y, RIGHT))
        if i < a_right:
            slots.append(("A", 458, y, RIGHT))
    # Reactors and crew in a block on the centre line.
    for i in range(inner):
        x = CENTRE_X + ((i % 3) - 1) * PITCH
        y = SIDE_TOP + (i // 3) * PITCH
        slots.append(("I", x, y, side_of(x, y)))
    # Sensors, cargo and thrusters near the skin, alternating sides.
    for i in range(outer):
        x = 106 if i % 2 == 0 else 362
        y = SIDE_TOP + (i // 2) * PITCH
        slots.append(("O", x, y, side_of(x, y)))
    for x, y in centred(engines, 490):
        slots.append(("E", x, y, REAR))
    for x, y in centred(s_rear, 538):
        slots.append(("S", x, y, REAR))
    for x, y in centred(a_rear, 586):
        slots.append(("A", x, y, REAR))
    return slots


def arc_for(kind, all_round):
    if all_round:
        return 0.0, 359.9
    if kind == "L":
        return 300.0, 60.0
    return 335.0, 25.0


def fmt(value):
    text = ("%.1f" % value).rstrip("0").rstrip(".")
    return text


def write(path):
    lines = [
        "The Lantern Concord - component layouts",
        "Generated by tools/make_component_layouts.py; edit the script and run it again.",
        "*BEGIN*",
        "// One record per layout. Slot kinds: Weapon (Light), Weapon (Heavy), Shield, Armor,",
        "// Engine, Inner Hull, Outer Hull. Arcs in degrees, clockwise from the nose.",
    ]
    for name, light, heavy, shields, armor, engines, inner, outer, all_round in LAYOUTS:
        slots = build(light, heavy, shields, armor, engines, inner, outer, all_round)
        # Weapons fire from the model's firing points in slot order.
        lines.append("Layout Name := %s" % name)
        lines.append("// %d light, %d heavy, %d shields, %d armor, %d engines, %d inner, %d outer"
                     % (light, heavy, shields, armor, engines, inner, outer))
        lines.append("Number Of Slots := %d" % len(slots))
        firing_point = 0
        for n, (kind, x, y, facing) in enumerate(slots, start=1):
            allowed, abbreviation, colour, section = KINDS[kind]
            key = "Slot %d " % n
            lines.append(key + "Xpos := %d" % x)
            lines.append(key + "Ypos := %d" % y)
            lines.append(key + "Group Name := %s" % allowed)
            lines.append(key + "Comp Type Allowed := %s" % allowed)
            lines.append(key + "Comp Type Abbreviation := %s" % abbreviation)
            lines.append(key + "Comp Box Color Index := %d" % colour)
            lines.append(key + "Ship Section := %s" % section)
            lines.append(key + "Ship Side Facing := %d" % facing)
            if kind in ("L", "H"):
                firing_point += 1
                start, end = arc_for(kind, all_round)
                lines.append(key + "Weapon Firing Point := %d" % firing_point)
                lines.append(key + "Weapon Arc Start := %s" % fmt(start))
                lines.append(key + "Weapon Arc End := %s" % fmt(end))
            else:
                lines.append(key + "Weapon Firing Point := 0")
        lines.append("")
    lines.append("*END*")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    write(os.path.join(root, "data", "Campaigns", "lantern_concord", "ComponentLayouts.txt"))
