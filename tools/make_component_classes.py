#!/usr/bin/env python3
"""Writes data/Campaigns/lantern_concord/ComponentClasses.txt: every component of the default campaign.
Run by hand from the repository root; the output is committed.

Numbers follow the content bible's component tables at level 1; each record also grows a little
per level (about 5 % of its main figure), on top of the campaign-wide +12 % price and +4 % weapon
energy per level of the general record. Tiers are gated by "Level Required".
"""
import os

LIGHT, HEAVY = "Weapon (Light)", "Weapon (Heavy)"
SHIELD, ARMOR, ENGINE = "Shield", "Armor", "Engine"
INNER, OUTER, HOLD = "Inner Hull", "Outer Hull", "Cargo Hold"
EVERY_HULL = "Ship, Base, Satellite, Fighter"
BIG_HULL = "Ship, Base, Satellite"
SHIPS_ONLY = "Ship"

GUN_TARGETS = "Ship, Base, Fighter, Satellite"
TORPEDO_TARGETS = "Ship, Base, Satellite"

CLASSES = []
_picture = [0]
_families = {}


def picture(family):
    """One icon per family in Components.bmp, numbered in order of first use."""
    if family not in _families:
        _picture[0] += 1
        _families[family] = _picture[0]
    return _families[family]


def level_req(level):
    return [("Level Required", level, "Number", 0)]


def add(**kw):
    record = dict(
        allowed=BIG_HULL, model="", repair=5, restriction=None, illegal=False, event=0, sound="",
        energy=0, weapon=None, effects=[], reqs=[], level_min=1,
    )
    record.update(kw)
    record.setdefault("class_name", record["name"])
    record["picture"] = picture(record.pop("family"))
    CLASSES.append(record)


def weapon(name, family, kind, damage_type, slot, req, damage, per_level, rng, reload, energy, kt,
           price, description, effect, explosion="Hit A", color="0,0,0", targets=None,
           autofires=False, illegal=False, allowed=None):
    falloff = {"Bolt": 0.3, "Beam": 0.5}.get(kind, 0.0)
    if targets is None:
        targets = TORPEDO_TARGETS if "Torpedo" in kind else GUN_TARGETS
    if allowed is None:
        allowed = EVERY_HULL if slot == LIGHT else BIG_HULL
    add(name=name, family=family, description=description, allowed=allowed, placement=slot,
        repair=4, space=kt, structure=kt, price=price, energy=energy, illegal=illegal,
        reqs=level_req(req), level_min=req,
        weapon=dict(type=kind, targets=targets, damage=damage, falloff=falloff, per_level=per_level,
                    range=rng, damage_type=damage_type, reload=reload, effect=effect,
                    explosion=explosion, color=color, autofires=autofires))


def part(name, family, slot, req, kt, price, description, effects, structure=None, repair=5,
         allowed=EVERY_HULL, restriction=None):
    add(name=name, family=family, description=description, allowed=allowed, placement=slot,
        repair=repair, space=kt, structure=kt if structure is None else structure, price=price,
        effects=effects, reqs=level_req(req), level_min=req, restriction=restriction)


def item(name, family, kt, price, description, effects=(), req=1, illegal=False, event=0,
         model="", repair=9, mine=None):
    reqs = level_req(req) if req > 1 else []
    add(name=name, family=family, description=description, allowed=BIG_HULL, placement=HOLD,
        repair=repair, space=kt, structure=kt, price=price, effects=list(effects), reqs=reqs,
        level_min=req, illegal=illegal, event=event, model=model, weapon=mine)


# ---- Weapons ---------------------------------------------------------------------------------

for tier, req, dmg, pl, rng, en, kt, price in (
        ("I", 1, 6, 0.6, 80, 2, 8, 900), ("II", 7, 10, 1.0, 90, 3, 10, 6000),
        ("III", 15, 15, 1.5, 100, 5, 12, 24000)):
    weapon("Pulse Driver " + tier, "Pulse Driver", "Bolt", "Normal", LIGHT, req, dmg, pl, rng, 700, en, kt, price,
           "The Navy's repeater: a magnetic pinch that spits blue plasma seven times a second. "
           "Cheap to feed and easy to mend, it is the gun every Terran cadet learns on.", "Pulse Blue")
for tier, req, dmg, rng, en, price in (("I", 3, 5, 75, 2, 2200), ("II", 11, 9, 85, 4, 14000)):
    weapon("Needle Gun " + tier, "Needle Gun", "Bolt", "Armor Piercing", LIGHT, req, dmg, dmg / 10, rng, 800, en, 9, price,
           "Halden flechette thrower. Each needle is a sliver of spun tungsten that slips between "
           "armour plates and rattles around inside, where the crew keep the things they love.", "Needle Amber")
weapon("Ion Sputter", "Ion Sputter", "Bolt", "Shields Only", LIGHT, 1, 9, 0.9, 70, 600, 2, 7, 1400,
       "A Spindrift hauler's favourite: charged motes that chew through deflector screens and then "
       "splash harmlessly off bare hull. Strip their shields, then bring something heavier.", "Ion Green")
weapon("Rivet Cannon", "Rivet Cannon", "Bolt", "Normal", LIGHT, 1, 11, 1.1, 55, 1100, 2, 11, 1100,
       "Gallow work: a coil gun built from a mining hammer that fires hot rivets. Short-ranged, "
       "slow and ugly, and it still punches holes you can see stars through.", "Rivet Red",
       explosion="Hit B")
for tier, req, dmg, rng, price in (("I", 4, 4, 50, 3000), ("II", 12, 7, 60, 16000)):
    weapon("Flak Sentry " + tier, "Flak Sentry", "Bolt", "Normal", LIGHT, req, dmg, dmg / 10, rng, 400, 1, 10, price,
           "Point defence turret with its own little targeting brain. It fires by itself at "
           "fighters and incoming torpedoes and leaves the big decisions to you.", "Flak White",
           targets="Fighter, Torpedo", autofires=True)
weapon("Cutting Beam", "Cutting Beam", "Beam", "Normal", LIGHT, 1, 8, 0.8, 45, 1500, 3, 8, 1200,
       "A prospector's rock-cutting laser with the safety interlocks filed off. Made for asteroids, "
       "but a hull does not know the difference.", "Cutting Orange", color="255,140,40")
weapon("Snare Beam", "Snare Beam", "Beam", "Speed Slowing", LIGHT, 5, 20, 2.0, 70, 2500, 6, 10, 5000,
       "The Compact Wardens' tow-beam, tuned to drag on a drive field. Whatever it touches "
       "flies as if through syrup for a while; raiders hate it.", "Snare Teal", color="60,220,200")
weapon("Siphon Lance", "Siphon Lance", "Beam", "Energy Absorbing", LIGHT, 8, 25, 2.5, 70, 2000, 5, 10, 12000,
       "Lumen capacitor thief. The beam bleeds a target's reactor dry, leaving its guns hungry "
       "and its screens slow to rise.", "Siphon Gold", color="255,210,80")
for tier, req, dmg, pl, rng, en, kt, price in (
        ("I", 3, 18, 1.8, 95, 8, 22, 5000), ("II", 10, 30, 3.0, 105, 12, 26, 22000),
        ("III", 18, 46, 4.6, 115, 18, 30, 70000)):
    weapon("Lance Beam " + tier, "Lance Beam", "Beam", "Normal", HEAVY, req, dmg, pl, rng, 2200, en, kt, price,
           "The Navy's main battery: a long blue spear of coherent light that burns for as long "
           "as the gunner can hold it on target. Hungry for power, worth every joule.", "Lance Blue",
           color="127,200,255")
weapon("Prism Lance", "Prism Lance", "Beam", "Shield Piercing", HEAVY, 9, 22, 2.2, 100, 2600, 12, 24, 30000,
       "Combine optics split the beam into frequencies no screen is tuned for, then fold it back "
       "together on the far side. The refraction is beautiful; the result is not.", "Prism Gold",
       color="255,240,170")
weapon("Dissonance Beam", "Dissonance Beam", "Beam", "Psychic", HEAVY, 12, 10, 1.0, 90, 3000, 10, 20, 45000,
       "A Murran chord played wrong on purpose. It leaves the hull untouched and the crew "
       "unable to remember why they came aboard.", "Dissonance Lilac", color="200,160,255")
weapon("Null-Ray", "Null-Ray", "Beam", "Shield And Armor Piercing", HEAVY, 18, 20, 2.0, 90, 3000, 14, 28, 60000,
       "Torn from a Hollow lattice. Where it points, things simply stop being there: screens, "
       "plating and whatever was behind them. Nobody in the Reach can build one.", "Null Violet",
       color="168,85,247")
weapon("Thunder Carronade", "Thunder Carronade", "Bolt", "Normal", HEAVY, 6, 30, 3.0, 60, 1600, 6, 24, 9000,
       "Halden slug thrower named for the sound it makes. Brutal at knife-fighting range and "
       "useless beyond it; close the distance and let it talk.", "Carronade Amber", explosion="Hit B")
weapon("Lancer Slug Driver", "Lancer Slug Driver", "Bolt", "Normal Shield Piercing", HEAVY, 8, 24, 2.4, 110,
       1800, 8, 26, 18000,
       "A long-barrelled mass driver whose dense slugs shrug off ordinary screens. Only phased "
       "shields on every side will turn them away.", "Slug Silver")
for tier, req, dmg, pl, rng, en, kt, price in (
        ("I", 1, 40, 4.0, 140, 15, 20, 3000), ("II", 9, 65, 6.5, 150, 20, 24, 18000),
        ("III", 17, 95, 9.5, 160, 26, 28, 55000)):
    weapon("Harpoon Torpedo " + tier, "Harpoon Torpedo", "Torpedo", "Normal", HEAVY, req, dmg, pl, rng, 5000, en, kt,
           price,
           "Homing fish with a shaped warhead. Slow to reload and slow to arrive, but it keeps "
           "coming; point defence or hard turns are the only answer.", "Harpoon", explosion="Hit B")
weapon("Firebrand Rocket", "Firebrand Rocket", "Directed Torpedo", "Normal", HEAVY, 1, 35, 3.5, 110, 3500, 8, 18,
       2000,
       "Gallow rocket steered down a wire of light from the launcher. Turn hard and it loses "
       "you; fly straight and it does not.", "Firebrand", explosion="Hit B")
weapon("Static Torpedo", "Static Torpedo", "Torpedo", "Disrupt Reload Time", HEAVY, 7, 1500, 0, 130, 6000, 12, 20,
       11000,
       "Bursts into a cloud of Quiet-static that scrambles fire-control timing. The damage figure "
       "is how many milliseconds it adds to every reload.", "Static", explosion="Hit B")
weapon("Blight Torpedo", "Blight Torpedo", "Torpedo", "Crew Toxins", HEAVY, 6, 12, 1.2, 120, 6000, 10, 20, 8000,
       "Banned under the Concord. It cracks a hull just wide enough to pour in a nerve mist. "
       "Carrying one turns every patrol in the Reach against you.", "Blight", explosion="Toxin Cloud",
       illegal=True)
weapon("Breaker Torpedo", "Breaker Torpedo", "Torpedo", "Shield And Armor Piercing", HEAVY, 16, 50, 5.0, 150, 8000,
       30, 30, 85000,
       "Built at Vigil Array from Hollow wreckage and bad dreams: a warhead that ignores screens "
       "and plate alike. The only thing anyone has seen scratch the Warden.", "Breaker", explosion="Hit B")
weapon("Hollow Seeker", "Hollow Seeker", "Directed Torpedo", "Shield Piercing", HEAVY, 14, 45, 4.5, 130, 5000, 18,
       24, 40000,
       "A Hollow hunting shard that slips under shields like a thought under a door. Salvaged "
       "launchers still hum when they are aimed at something living.", "Seeker Violet",
       explosion="Hit B")
weapon("Acid Spit", "Acid Spit", "Bolt", "Armor Piercing", LIGHT, 1, 7, 0.7, 50, 900, 1, 8, 300,
       "A Grist gland that spits a glob of rock-eating acid. Harvested from carcasses by brave "
       "or desperate crews; it still smells.", "Acid Green", allowed="Ship, Fighter")
weapon("Glow-lance", "Glow-lance", "Beam", "Energy Absorbing", LIGHT, 1, 12, 1.2, 60, 2200, 4, 10, 700,
       "The glowing organ a Grist uses to drink starlight, and your reactor. It flickers green "
       "while it feeds.", "Glow-lance Green", color="124,255,107", allowed="Ship, Fighter")
weapon("Spore Pod", "Spore Pod", "Torpedo", "Crew Toxins", HEAVY, 1, 8, 0.8, 100, 6000, 6, 18, 900,
       "A Grist brood sac flung like a seed. It bursts against a hull and the spores find the "
       "air vents on their own.", "Spore", explosion="Toxin Cloud", allowed="Ship")

# ---- Shields ---------------------------------------------------------------------------------

for tier, req, mx, regen, kt, price in (("I", 1, 20, 0.5, 10, 800), ("II", 6, 40, 0.8, 14, 7000),
                                        ("III", 13, 70, 1.2, 18, 28000), ("IV", 21, 110, 1.8, 22, 90000)):
    part("Ward Shield " + tier, "Ward Shield", SHIELD, req, kt, price,
         "The standard deflector screen of the Reach, one per side of the hull. Dependable, quick "
         "to recover, and the first thing a captain should upgrade.",
         [("Shields Maximum", mx, mx / 20), ("Shields Regeneration", regen, regen / 20)], repair=3)
for tier, req, mx, regen, kt, price in (("I", 3, 35, 0.3, 16, 3000), ("II", 11, 80, 0.6, 24, 25000)):
    part("Bulwark Shield " + tier, "Bulwark Shield", SHIELD, req, kt, price,
         "Halden deep screen: thick enough to weather a storm of fire, slow enough to rebuild "
         "that you had better win the storm.",
         [("Shields Maximum", mx, mx / 20), ("Shields Regeneration", regen, regen / 20)], repair=3)
part("Scavenged Screen", "Scavenged Screen", SHIELD, 1, 9, 400,
     "Someone else's shield generator, rewired with hope and electrical tape. It mostly works.",
     [("Shields Maximum", 15, 0.75), ("Shields Regeneration", 0.4, 0.02)], repair=3)
part("Capacitor Lattice", "Capacitor Lattice", SHIELD, 9, 16, 26000,
     "A Combine screen that drinks the energy of incoming fire and turns it into more screen. "
     "The harder they hit, the stronger it grows.",
     [("Shields Maximum", 30, 1.5), ("Regenerate Shields From Damage", 0.15, 0.005)], repair=3)
for tier, req, mx, regen, kt, price in (("I", 8, 25, 0.7, 14, 18000), ("II", 14, 55, 1.0, 18, 45000),
                                        ("III", 20, 95, 1.5, 22, 120000)):
    part("Phase Veil " + tier, "Phase Veil", SHIELD, req, kt, price,
         "Murran-grown screen that sits a hair out of step with the world. Mass drivers pass "
         "through ordinary shields, but not through a ship veiled on every side.",
         [("Phased Shields Maximum", mx, mx / 20), ("Shields Regeneration", regen, regen / 20)], repair=3)

# ---- Armor -----------------------------------------------------------------------------------

for tier, req, st, kt, price in (("I", 1, 25, 12, 600), ("II", 6, 45, 14, 5000), ("III", 13, 75, 16, 20000),
                                 ("IV", 21, 115, 18, 70000)):
    part("Plate Armor " + tier, "Plate Armor", ARMOR, req, kt, price,
         "Layered ceramic and steel, the yardstick every other plate is measured against. It "
         "does nothing clever; it is simply there when the shields are not.",
         [("Additional Tonnage Structure", 0, st / 20)], structure=st)
part("Ablative Weave", "Ablative Weave", ARMOR, 5, 13, 6000,
     "Self-knitting fibre that flows back into the gaps between fights. Lighter than plate and "
     "it mends itself, slowly.",
     [("Additional Tonnage Structure", 0, 1.5), ("Armor Regeneration", 0.2, 0.01)], structure=30)
part("Scrap Plating", "Scrap Plating", ARMOR, 1, 20, 500,
     "Hull sections cut from wrecks and welded on wherever they fit. Heavy, ugly and surprisingly "
     "hard to get through.",
     [("Additional Tonnage Structure", 0, 1.75)], structure=35)
part("Reactive Cladding", "Reactive Cladding", ARMOR, 8, 14, 14000,
     "Plates that burst outward when struck, blunting the blow before it reaches the bones of "
     "the ship.",
     [("Additional Tonnage Structure", 0, 1.75), ("Damage Resistance", 5, 0)], structure=35)
part("Crystal Carapace", "Crystal Carapace", ARMOR, 10, 15, 30000,
     "Grown, not forged, by Murran choirs. Flechettes shatter on its facets and the whole plate "
     "rings like a bell when it is hit.",
     [("Additional Tonnage Structure", 0, 2.5), ("Resist Armor Piercing", 15, 0)], structure=50)

# ---- Engines and thrusters -------------------------------------------------------------------

for tier, req, prop, kt, price in (("I", 1, 1.0, 18, 1000), ("II", 7, 1.25, 20, 8000), ("III", 15, 1.5, 22, 30000)):
    part("Pinion Drive " + tier, "Pinion Drive", ENGINE, req, kt, price,
         "Terran fusion drive, the heartbeat of the fleet. A ship's top speed is the average of "
         "its engine slots, so an empty slot drags on the others.",
         [("Propulsion Base", prop, prop / 50)], repair=2)
part("Racer Drive", "Racer Drive", ENGINE, 4, 14, 6000,
     "A Spindrift smuggler's drive with the governors removed. Very fast off the mark and "
     "liable to come apart when shot.",
     [("Propulsion Base", 1.4, 0.028), ("Acceleration Bonus", 0.01, 0)], structure=8, repair=2)
part("Torque Drive", "Torque Drive", ENGINE, 5, 22, 7000,
     "Halden heavy drive, all gears and grunt. It will not win a race, but it gets a loaded "
     "freighter moving in a hurry.",
     [("Propulsion Base", 1.1, 0.022), ("Acceleration Bonus", 0.015, 0)], repair=2)
part("Choir Sail", "Choir Sail", ENGINE, 12, 18, 40000,
     "A Murran sail that leans on the song of the stars instead of pushing against it. It turns "
     "like a thought.",
     [("Propulsion Base", 1.45, 0.029), ("Turn Rate Bonus", 0.01, 0)], repair=2)
for tier, req, turn, kt, price in (("I", 1, 0.005, 6, 700), ("II", 9, 0.01, 8, 9000)):
    part("Vector Thruster " + tier, "Vector Thruster", OUTER, req, kt, price,
         "Clusters of manoeuvring jets bolted near the skin. Every one makes the ship swing its "
         "nose round a little faster.",
         [("Turn Rate Bonus", turn, turn / 20)])
part("Afterburner Kit", "Afterburner Kit", OUTER, 6, 10, 11000,
     "Dumps raw fuel into the drive plume. Raw speed, raw noise, and the station mechanics will "
     "only let you fit one.",
     [("Propulsion Bonus", 0.25, 0.005), ("Acceleration Bonus", 0.01, 0)],
     restriction=("Maximum Number Per Ship", 1))

# ---- Power -----------------------------------------------------------------------------------

part("Fission Pile", "Fission Pile", INNER, 1, 10, 500,
     "An old fission reactor from the years of the Quiet. Weak, warm and reliable, like the "
     "people who built it.",
     [("Energy Regeneration", 3, 0.15), ("Energy Maximum", 30, 1.5)], repair=1)
for tier, req, regen, mx, kt, price in (("I", 1, 5, 50, 12, 1500), ("II", 8, 9, 90, 16, 12000),
                                        ("III", 16, 15, 150, 20, 45000)):
    part("Fusion Core " + tier, "Fusion Core", INNER, req, kt, price,
         "A bottled sun at the centre of the ship. Beams and lances drink deep; a bigger core "
         "keeps them firing.",
         [("Energy Regeneration", regen, regen / 20), ("Energy Maximum", mx, mx / 20)], repair=1)
part("Heartstone Reactor", "Heartstone Reactor", INNER, 14, 18, 80000,
     "A living crystal heart from Sunder. It hums in harmony with the crew and feeds on the "
     "violence done to the hull around it.",
     [("Energy Regeneration", 12, 0.6), ("Energy Maximum", 200, 10),
      ("Regenerate Energy From Damage", 0.1, 0.005)], repair=1)
part("Capacitor Bank", "Capacitor Bank", INNER + ", " + OUTER, 3, 8, 2500,
     "Racks of capacitors that store what the reactor makes between fights. For captains who "
     "like long bursts.",
     [("Energy Maximum", 80, 4)])

# ---- Sensors and computers -------------------------------------------------------------------

part("Nav Computer", "Nav Computer", OUTER, 1, 3, 500,
     "Charts of every lane and system of the Reach. Without it the system map and the "
     "quadrant map stay dark and you fly blind.",
     [("Allow System Map", 1, 0), ("Allow Galaxy Map", 1, 0)], restriction=("Maximum Number Per Ship", 1))
for tier, req, radar, kt, price in (("I", 1, 250, 4, 600), ("II", 6, 400, 5, 6000), ("III", 14, 600, 6, 25000)):
    part("Sensor Suite " + tier, "Sensor Suite", OUTER, req, kt, price,
         "The ship's eyes: radar, a readout of the target and one of yourself. Better suites "
         "see further into the dark.",
         [("Allow Radar Display", 1, 0), ("Allow Target Readout Display", 1, 0),
          ("Allow Self Readout Display", 1, 0), ("Radar Map Range", radar, radar / 50)],
         restriction=("Maximum Number Per Ship", 1))
part("Long Scan Array", "Long Scan Array", OUTER, 7, 8, 10000,
     "A folding antenna that listens far beyond the radar's reach. It sees through the murk of "
     "nebulae and the lies of transponders.",
     [("Long Range Scan Distance", 800, 16), ("Radar Map Range", 200, 4)])
for tier, req, attack, price in (("I", 2, 5, 2000), ("II", 9, 10, 14000), ("III", 17, 16, 48000)):
    part("Fire-Control Computer " + tier, "Fire-Control Computer", OUTER, req, 4, price,
         "Predicts where the target will be when the beam arrives. Two of them argue their way "
         "to a better answer; a third only slows them down.",
         [("Attack Rating", attack, attack / 20)], restriction=("Maximum Number Per Ship", 2))
part("Ghost Baffle", "Ghost Baffle", OUTER, 6, 6, 9000,
     "Throws out false echoes of the ship. Enemy beam locks slide off it and their gunners "
     "curse their instruments.",
     [("Defense Rating", 6, 0.3), ("Reduce Target Attack Rating", 4, 0.2)])
part("Target Painter", "Target Painter", OUTER, 8, 5, 11000,
     "Bathes your target in a laser glow that every fire-control system can follow. Makes "
     "their evasion count for less.",
     [("Reduce Target Defense Rating", 6, 0.3)])
part("Flak Director", "Flak Director", OUTER, 7, 5, 8000,
     "Tracking software for the small, fast and annoying. Beams find fighters far more easily "
     "with it aboard.",
     [("Attack Rating Versus Fighters", 15, 0.75)])

# ---- Interior --------------------------------------------------------------------------------

part("Crew Quarters", "Crew Quarters", INNER, 1, 8, 400,
     "Bunks, lockers and a galley that smells of coffee. Room for ten more hands.",
     [("Crew Maximum", 10, 0.5)], repair=3)
part("Medbay", "Medbay", INNER, 4, 8, 5000,
     "Autodocs and a surgeon who has seen everything twice. Wounded crew return to duty and "
     "fewer are lost when the hull is breached.",
     [("Crew Regeneration", 0.1, 0.005), ("Prevent Crew Death", 0.1, 0)], repair=3)
for tier, req, regen, kt, price in (("I", 3, 0.3, 6, 3000), ("II", 12, 0.8, 8, 20000)):
    part("Damage Control Team " + tier, "Damage Control Team", INNER, req, kt, price,
         "Trained crews with patch kits and welding torches who mend the hull in the middle of "
         "a fight.",
         [("Hull Regeneration", regen, regen / 20)], repair=3)
part("Armor Welders", "Armor Welders", INNER, 6, 8, 7000,
     "Crawling robots that live between the armour plates and weld them whole again.",
     [("Armor Regeneration", 0.3, 0.015)], repair=3)
part("Structural Frame", "Structural Frame", INNER, 5, 5, 8000,
     "Extra ribs and trusses that let the hull carry more fittings than the yard intended.",
     [("Hull Tonnage", 20, 1)])
part("Cargo Pod", "Cargo Pod", INNER + ", " + OUTER, 1, 5, 600,
     "A sealed container clamped into a hull slot. More room for honest cargo, or the other "
     "kind.",
     [("Cargo Hold Tonnage", 25, 1.25)], repair=8)
for name, req, resist, kt, price, text in (
        ("Inertial Damper", 5, "Resist Speed Reduction", 6, 5000,
         "Gyroscopic field stabiliser. Snare beams and drag fields lose most of their grip."),
        ("Psi Baffle", 8, "Resist Psychic Attack", 7, 9000,
         "A lattice of Murran glass that hums a steadying note. The crew keep their wits when "
         "the Dissonance plays."),
        ("Toxin Scrubber", 6, "Resist Crew Toxins", 6, 6000,
         "Filters, catalysts and a stubborn maintenance tech. The air stays clean when the "
         "hull is poisoned."),
        ("Grounding Mesh", 7, "Resist Energy Absorption", 7, 7000,
         "Copper mesh laid through the ship's spine. Siphons and drains find little to drink.")):
    part(name, name, INNER, req, kt, price, text, [(resist, 30, 1)], repair=6)
part("Trade Protocol Suite", "Trade Protocol Suite", INNER, 3, 3, 4000,
     "Market feeds, tariff tables and a very polite negotiation assistant. Better prices at "
     "every counter in the Reach.",
     [("Negotiation", 20, 1)], repair=7)
part("Mine Rack", "Mine Rack", OUTER, 3, 6, 2500,
     "A rear-facing chute and arming rig. Lets the ship lay mines from its hold.",
     [("Lays Mines", 1, 0)])
part("Fighter Bay", "Fighter Bay", INNER, 8, 30, 25000,
     "Launch rails, a recovery net and a deck crew. Keeps two fighters out at once; the "
     "fighters themselves ride in the hold.",
     [("Launches / Recovers Fighters", 2, 0)], allowed="Ship, Base",
     restriction=("Maximum Number Per Ship", 2))

# ---- Enemy-only families ---------------------------------------------------------------------

part("Hollow Keel", "Hollow Keel", ENGINE, 1, 18, 15000,
     "A black-iron spar that pulls rather than pushes. Nobody knows toward what.",
     [("Propulsion Base", 1.3, 0.026)], repair=2)
part("Hollow Lattice", "Hollow Lattice", SHIELD, 1, 16, 20000,
     "An open cage that bends fire around the hull like light around a star.",
     [("Shields Maximum", 45, 2.25), ("Shields Regeneration", 0.6, 0.03)], repair=3)
part("Hollow Plate", "Hollow Plate", ARMOR, 1, 16, 18000,
     "Vault-iron from a choir-ship with no singers. Cold to the touch, always.",
     [("Additional Tonnage Structure", 0, 3)], structure=60)
part("Hollow Core", "Hollow Core", INNER, 1, 16, 50000,
     "The violet heart of a Hollow machine. The Combine cuts these from wrecks and sells them "
     "very quietly; each one cut, the Murran say, is a verse missing from a song.",
     [("Energy Regeneration", 10, 0.5), ("Energy Maximum", 120, 6)], repair=1)
part("Grist Fins", "Grist Fins", ENGINE, 1, 14, 800,
     "Rippling membranes that ride the solar wind. Grist move like fish in a current.",
     [("Propulsion Base", 1.2, 0.024), ("Turn Rate Bonus", 0.008, 0)], repair=2,
     allowed="Ship, Fighter")
part("Grist Chitin", "Grist Chitin", ARMOR, 1, 14, 700,
     "Overlapping plates of void-grown shell. Needles skate off its curves.",
     [("Additional Tonnage Structure", 0, 2), ("Resist Armor Piercing", 10, 0)], structure=40,
     allowed="Ship, Fighter")
part("Glow-gland", "Glow-gland", INNER, 1, 10, 900,
     "A bioluminescent organ that stores starlight the way a battery stores charge.",
     [("Energy Regeneration", 6, 0.3), ("Energy Maximum", 60, 3)], repair=1, allowed="Ship, Fighter")

# ---- Carried items ---------------------------------------------------------------------------

item("Shield Capacitor Cell", "Shield Capacitor Cell", 2, 300,
     "A charged cell that dumps straight into the shield grid. Use it from the hold with the "
     "shield repair key.", [("Shields Amount", 40, 8)])
item("Armor Patch Kit", "Armor Patch Kit", 2, 350,
     "Quick-set plating, adhesive and a very loud nail gun. Mends armour from the hold.",
     [("Armor Amount", 30, 1.5)])
item("Hull Foam Canister", "Hull Foam Canister", 2, 400,
     "Expanding structural foam that seals breaches and hardens in seconds.",
     [("Hull Amount", 30, 1.5)])
item("Energy Core", "Energy Core", 2, 250,
     "A sealed battery the size of a suitcase. Pours its charge into the reactor bus when used.",
     [("Energy Amount", 80, 4)])
item("Crew Draft Pod", "Crew Draft Pod", 3, 500,
     "Five volunteers in cold sleep, with their contracts signed. Thaw them when the crew runs "
     "short.", [("Crew Amount", 5, 0)])


def mine(damage_type, damage, rng, effect, explosion):
    return dict(type="Mine", targets="Ship, Base, Fighter", damage=damage, falloff=0.0,
                per_level=damage / 10, range=rng, damage_type=damage_type, reload=0, effect=effect,
                explosion=explosion, color="0,0,0", autofires=False, arming=3.0)


item("Contact Mine", "Contact Mine", 3, 600,
     "A proximity mine laid from the hold by a ship with a mine rack. Arms three seconds after "
     "release and waits for anything that is not you.", model="Mine 1",
     mine=mine("Normal", 80, 12, "", "Mine Explosion"))
item("Limpet Mine", "Limpet Mine", 3, 900,
     "Clamps to a passing hull and fouls its drive field. It does little damage; it makes "
     "sure the target cannot run.", req=5, model="Mine Limpet",
     mine=mine("Speed Slowing", 60, 15, "", "Limpet Burst"))
item("Toxin Mine", "Toxin Mine", 3, 1500,
     "Illegal everywhere the Concord flies. Vents a nerve cloud into anything that brushes it.",
     req=8, illegal=True, model="Mine Toxin",
     mine=mine("Crew Toxins", 15, 20, "", "Toxin Cloud"))
item("Kestrel Wing", "Kestrel Wing", 12, 12000,
     "A Kestrel Interceptor folded up in the hold with its pilot. A ship with a fighter bay "
     "launches it to fight beside you.", req=8, model="Kestrel Interceptor", effects=[("Is Unit", 1, 0)])
item("Fang Wing", "Fang Wing", 12, 8000,
     "A Gallow Fang fighter and a pilot who signed on for a share of the loot.", req=6,
     model="Fang Fighter", effects=[("Is Unit", 1, 0)])

# ---- Goods and story items -------------------------------------------------------------------

for name, price, kt, text, illegal in (
        ("Ore Crate", 150, 10, "Rough ore from the belts, bound for a smelter that pays by weight.", False),
        ("Medical Supplies", 300, 5, "Sterile packs, antivirals and a crate of painkillers. Always wanted somewhere.", False),
        ("Grain Sacks", 120, 10, "Halvard grain in vacuum sacks. Feeds a station for a week.", False),
        ("Machine Spares", 400, 8, "Bearings, seals and control boards. Every yard in the Reach is short of them.", False),
        ("Song-glass", 900, 4, "Murran crystal that hums when held. Sunder pays best for it; everyone else pays well.", False),
        ("Grist Pearl", 1200, 3, "A luminous pearl from a Grist gland, prized by jewellers and alchemists alike.", False),
        ("Hollow Shard", 4000, 4,
         "A sliver of black lattice that is always cold. The relic trade is banned and patrols fire on "
         "carriers; only a few buyers ask no questions.", True),
        ("Contraband Stims", 2000, 2, "Combat stimulants with the labels scraped off. Illegal, and worth it to someone.", True)):
    item(name, name, kt, price, text, illegal=illegal, repair=9)
for name, event, text in (
        ("Salvaged Fire-Control", 60001, "A fire-control unit pulled from a wreck, its memory still warm. Someone will want to read it."),
        ("Sealed Dispatch", 60002, "A courier case sealed with a Navy cipher lock. Deliver it unopened."),
        ("Okafor's Data Core", 60003, "The data core of the TNS Marigold, scorched but intact. Juno Okafor's last logs are inside."),
        ("Candlewick Manifest", 60004, "The real cargo manifest of the freighter Candlewick. It does not match the one she filed."),
        ("Hushbell", 60005, "A Hollow bell that rings without sound. The Murran will not stand near it.")):
    item(name, "Story Item", 1, 0, text, event=event, repair=9)


# ---- Writer ----------------------------------------------------------------------------------

def number(value):
    if isinstance(value, float):
        text = ("%.4f" % value).rstrip("0").rstrip(".")
        return text if text not in ("", "-0") else "0"
    return str(value)


def write(path):
    lines = [
        "The Lantern Concord - component classes",
        "Generated by tools/make_component_classes.py; edit the script and run it again.",
        "*BEGIN*",
        "// Record 1 is the general record; every later record is one component class.",
        "// Amounts are at level 1; per-level growth is in each effect's Amount Per Level.",
        "Comp Base Credit Value Mod Per Level Add Percent := 12",
        "Comp Energy Consumption Mod Per Level Add Percent := 4",
        "Comp Base Credit Value Mod Per Level Add Amt := 0",
        "Comp Energy Consumption Mod Per Level Add Amt := 0",
        "",
    ]
    for c in CLASSES:
        out = lines.append
        out("Class Name := %s" % c["class_name"])
        out("Name := %s" % c["name"])
        out("Description := %s" % c["description"])
        out("Allowed Vehicle Types := %s" % c["allowed"])
        out("Space Object XFile Name := %s" % c["model"])
        out("Picture Bitmap Index := %d" % c["picture"])
        out("Placement Locations := %s" % c["placement"])
        out("Default Repair Priority := %d" % c["repair"])
        out("Tonnage Space Taken := %d" % c["space"])
        out("Tonnage Structure := %d" % c["structure"])
        out("Level Minimum := %d" % c["level_min"])
        restriction = c["restriction"]
        out("Restriction Type := %s" % (restriction[0] if restriction else "None"))
        out("Restriction Value := %d" % (restriction[1] if restriction else 0))
        out("Illegal Cargo := %s" % ("Yes" if c["illegal"] else "No"))
        out("Event ID := %d" % c["event"])
        out("Base Credit Value := %d" % c["price"])
        out("Sound Filename := %s" % c["sound"])
        out("Energy Consumption := %d" % c["energy"])
        w = c["weapon"]
        out("Weapon Type := %s" % (w["type"] if w else "None"))
        if w:
            out("Weapon Target := %s" % w["targets"])
            out("Weapon Damage Point Blank := %s" % number(w["damage"]))
            out("Weapon Damage Dec Per 10 Rng := %s" % number(w["falloff"]))
            out("Weapon Damage Inc Per Level := %s" % number(float(w["per_level"])))
            out("Weapon Damage Maximum Range := %s" % number(w["range"]))
            out("Weapon Damage Type := %s" % w["damage_type"])
            out("Weapon Reload Rate MS := %d" % w["reload"])
            out("Weapon Display Effect Name := %s" % w["effect"])
            out("Weapon Explosion Effect Name := %s" % w["explosion"])
            out("Weapon Beam Burn Color := %s" % w["color"])
            out("Weapon Autofires := %s" % ("Yes" if w["autofires"] else "No"))
            if w["type"] == "Mine":
                out("Weapon Mine Activation Time (s) := %s" % number(w["arming"]))
        out("Number of Effects := %d" % len(c["effects"]))
        for i, (kind, base, per) in enumerate(c["effects"], start=1):
            out("Effect %d Type := %s" % (i, kind))
            out("Effect %d Base Amount := %s" % (i, number(float(base))))
            out("Effect %d Amount Per Level := %s" % (i, number(float(per))))
        out("Number of Requirements := %d" % len(c["reqs"]))
        for i, (kind, amount, modifier, per) in enumerate(c["reqs"], start=1):
            out("Req %d Type := %s" % (i, kind))
            out("Req %d Amount := %d" % (i, amount))
            out("Req %d Per Level Modifier Type := %s" % (i, modifier))
            out("Req %d Amt Per Level Modifier := %d" % (i, per))
        out("")
    lines.append("*END*")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(line.rstrip() for line in lines) + "\r\n")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    write(os.path.join(root, "data", "Campaigns", "lantern_concord", "ComponentClasses.txt"))
