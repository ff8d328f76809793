#!/usr/bin/env python3
"""Writes data/Campaigns/lantern_concord/AIScript.txt: the flight patterns and AI types computer pilots fly.
Run by hand from the repository root; the output is committed.

Record 1 holds the patterns (offsets in map units around the target or around the ship itself);
every later record is one AI type: weighted states, each a movement type valid for a band of
distances to the target and lasting a random time. An AI type may name a "Hurt AI Name" that ships
fly instead while their interior or crew is below "Hurt Below Percent": brawlers break off and
skirmish when hurt, and skirmishers and snipers run when badly hurt.

Weapon reach in this campaign is 50 to 100 units (the raiders' rivet cannon reaches 55) and the guns
sit in arcs of about 60 degrees either side of the nose; the largest hulls have a radius of 20, so
two of them touch at 40. Computer ships brake for every waypoint and every sharp turn, a destination
on a ship's hull makes the path search lead round that hull a cell or two at a time (so the pilot
creeps in), and rammed hulls both take the other's interior and shields. So pilots close in by
flying to the nearest point of a ring round their target, in open space, at full speed, and fight
inside their guns' reach but clear of the hull: brawlers fly a seven-pointed star round the target
(each leg starts with the target 39 degrees off the nose and passes it 45 off its centre, inside
every gun's reach) and break away only inside 35; skirmishers make strafing runs that pass 50 to
the side and break away inside 40. A pattern whose legs all pass beyond a ship's guns leaves it
circling its target without a shot. Hurt brawlers turn skirmisher; hurt skirmishers and snipers
run. No type chases: a "Chase" flies at the target's own hull.
"""
import math
import os

FAR = 999999  # beyond any distance in a system


def ring(radius, points, start_degrees=0):
    """Points on a circle around the centre, counter-clockwise from start."""
    out = []
    for i in range(points):
        a = math.radians(start_degrees + 360.0 * i / points)
        out.append((round(radius * math.cos(a)), round(radius * math.sin(a))))
    return out


PATTERNS = [
    # The brawler's circling fight: a seven-pointed star round the target, taking every second point
    # of a ring of 72, so each leg is a gun run that passes the target 45 off its centre.
    ("Tight Circle", "Target Position", [ring(72, 7)[(2*i) % 7] for i in range(7)]),
    # Closing in from afar: a ring of 70 round the target, flown from the point nearest the ship,
    # so the destination lies in open space beside the target rather than on its hull.
    ("Close In", "Target Position", ring(70, 8)),
    # Runs past the target from one side to the other, 50 off its centre so the hulls never meet,
    # guns raking as it passes, then round and back across the other way.
    ("Strafe Run", "Target Position", [(90, 50), (-90, 50), (-50, -90), (-50, 90)]),
    # A ring at the edge of gun reach, for pilots who would rather not be touched.
    ("Sniper Ring", "Target Position", ring(80, 8, 22)),
    # A carrier's ring, far out, so its fighters do the work.
    ("Carrier Ring", "Target Position", ring(140, 8)),
    # A tight hexagon round the target, for swarms of small craft.
    ("Swarm Weave", "Target Position", ring(30, 6, 30)),
    # A big square sweep round wherever the ship happens to be: patrols that cover ground.
    ("Wide Sweep", "Source Position", [(300, 0), (0, 300), (-300, 0), (0, -300)]),
]

# AI type: (name, hurt name, hurt below percent, states); a state is
# (movement, chance, min ms, max ms, min distance, max distance, [(pattern, chance %), ...]).
AI_TYPES = [
    ("Patrol Calm", "", 0, [
        ("Pattern", 60, 6000, 12000, 0, FAR, [("Wide Sweep", 100)]),
        ("Random", 40, 3000, 6000, 0, FAR, []),
    ]),
    ("Brawler", "Skirmisher", 50, [
        ("Pattern", 100, 1000, 2000, 110, FAR, [("Close In", 100)]),
        ("Pattern", 50, 3000, 5000, 35, 130, [("Tight Circle", 100)]),
        ("Evade", 100, 1500, 2500, 0, 35, []),
    ]),
    ("Skirmisher", "Coward", 25, [
        ("Pattern", 100, 1000, 2000, 120, FAR, [("Close In", 100)]),
        ("Pattern", 80, 3000, 6000, 40, 140, [("Strafe Run", 100)]),
        ("Evade", 100, 1500, 2500, 0, 40, []),
    ]),
    ("Sniper", "Coward", 40, [
        ("Pattern", 100, 2000, 4000, 100, FAR, [("Sniper Ring", 100)]),
        ("Pattern", 100, 4000, 8000, 55, 110, [("Sniper Ring", 100)]),
        ("Evade", 100, 1500, 3000, 0, 60, []),
    ]),
    ("Swarm", "", 0, [
        ("Pattern", 60, 1500, 3000, 30, FAR, [("Swarm Weave", 100)]),
        ("Pattern", 80, 2000, 4000, 0, 60, [("Swarm Weave", 100)]),
    ]),
    ("Coward", "", 0, [
        ("Evade", 100, 3000, 6000, 0, 250, []),
        ("Random", 100, 3000, 6000, 250, FAR, []),
    ]),
    ("Turret", "", 0, [
        ("Wait", 100, 5000, 10000, 0, FAR, []),
    ]),
    ("Carrier", "Coward", 30, [
        ("Pattern", 100, 3000, 6000, 160, FAR, [("Carrier Ring", 100)]),
        ("Pattern", 100, 5000, 9000, 100, 165, [("Carrier Ring", 100)]),
        ("Evade", 100, 2000, 4000, 0, 110, []),
    ]),
]


def main():
    lines = [
        "The Lantern Concord - AI script",
        "Generated by tools/make_ai_script.py; edit the script and run it again.",
        "*BEGIN*",
        "// Record 1 holds the patterns; every later record is one AI type.",
        "// Offsets and distances are in map units (multiplied by the campaign's map scale).",
        "Number Of Patterns := %d" % len(PATTERNS),
    ]
    for n, (name, center, points) in enumerate(PATTERNS, 1):
        lines += [
            "Pattern %d Name := %s" % (n, name),
            "Pattern %d Center := %s" % (n, center),
            "Pattern %d XOffset := %s" % (n, " ".join(str(x) for x, _ in points)),
            "Pattern %d YOffset := %s" % (n, " ".join(str(y) for _, y in points)),
        ]
    for name, hurt, hurt_percent, states in AI_TYPES:
        lines.append("")
        lines.append("AI Name := %s" % name)
        if hurt:
            lines.append("Hurt AI Name := %s" % hurt)
            lines.append("Hurt Below Percent := %d" % hurt_percent)
        lines.append("Number Of Possible States := %d" % len(states))
        for s, (movement, chance, t0, t1, d0, d1, used) in enumerate(states, 1):
            p = "State %d" % s
            lines += [
                "%s Name := %s" % (p, movement),
                "%s Chance := %d" % (p, chance),
                "%s Min Time := %d" % (p, t0),
                "%s Max Time := %d" % (p, t1),
                "%s Min Distance := %d" % (p, d0),
                "%s Max Distance := %d" % (p, d1),
                "%s Number Of Used Patterns := %d" % (p, len(used)),
            ]
            for u, (pattern, pattern_chance) in enumerate(used, 1):
                lines.append("%s Pattern %d Name := %s" % (p, u, pattern))
                lines.append("%s Pattern %d Chance := %d" % (p, u, pattern_chance))
    lines.append("*END*")
    out = os.path.join("data", "Campaigns", "lantern_concord", "AIScript.txt")
    with open(out, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
