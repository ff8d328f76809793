/*
 * Decides which ships are hostile, picks targets and fires weapons for the player's banks, for
 * computer ships and by autofire; it also lays mines, launches, orders and recovers fighters, and
 * uses hold items. Targets come from Choose_Targets (the pilot fields) or from Nearest_Target_For.
 * Can_Fire_At checks each fitted entry's reload, the target's state, the damage at range and
 * In_Arc, and Fire_Weapon then hands the shot to the projectile service; the caller sets the
 * entry's reload. Carriers and fighters are linked both ways, by the carrier's fighters_out list
 * and the fighter's carrier_id, and Prune_Fighters_Out drops stale links before any count against
 * fighter_capacity.
 */
#include "ships/Ship_Weapons_Control.h"

#include "foundation/Struct_Helpers.h"
#include "platform/Random.h"
#include "ships/Class_CompConfig.h"
#include "ships/Ship_Damage_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTwo_Pi = 6.28318530717958647692;
constexpr double kPi = kTwo_Pi / 2.0;
// Arc bounds are inclusive; a target on the edge counts even when rounding puts it a hair outside.
constexpr double kArc_Edge = 1e-6;
// Arcs are tenths of a degree; a full turn and more covers every direction.
constexpr int32_t kFull_Arc = 3600;
// Races are numbered 1 ... 20; any other index is allied with nothing.
constexpr uint16_t kLast_Race = 20;

// Speech events a shot tells the ship's speech about.
constexpr int32_t kSpeech_In_Combat = 2;
constexpr int32_t kSpeech_Firing_Beam = 7;
constexpr int32_t kSpeech_Firing_Torpedo = 8;

constexpr const char* kSound_Put_Down = "Put Down Item In Space";
constexpr const char* kSound_Pick_Up = "Pick Up Item From Space";

// Folds any angle into [0, 2 pi), and a non-finite angle gives 0. The last test is needed because
// a tiny negative remainder plus 2 pi can round to exactly 2 pi.
double Wrap_Angle(double angle) {
    if (!std::isfinite(angle)) {
        return 0.0;
    }
    double a = std::fmod(angle, kTwo_Pi);
    if (a < 0.0) {
        a += kTwo_Pi;
    }
    return a >= kTwo_Pi ? 0.0 : a;
}

// The direction from one point to another as a heading: the heading a ship would have to fly
// straight at it.
double Direction_As_Heading(const TVector& from, const TVector& to) {
    // Taking a quarter turn off the mathematical angle makes +y heading 0. For example, a target
    // at (-1, 0) from the origin gives atan2(0, -1) - pi/2 = pi/2.
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    return Wrap_Angle(std::atan2(dy, dx) - kPi / 2.0);
}

// Null for no list, for id 0, or when the object Find_Ship returns is not a TShip.
TShip* Ship_In(const TSpace_Object_List* list, uint16_t id) {
    if (list == nullptr || id == 0) {
        return nullptr;
    }
    return dynamic_cast<TShip*>(list->Find_Ship(id));
}

// Fitted slots are positions 1 to Slot_Count, and the hold follows them up to Last_Position, so a
// position is fitted, in the hold, or neither.
bool Installed(const TShip& ship, const TInventory_Entry& entry) {
    return entry.position >= 1 && entry.position <= ship.Slot_Count();
}

bool In_Hold(const TShip& ship, int32_t position) {
    return position > ship.Slot_Count() && position <= ship.Last_Position();
}

// Torpedoes, directed torpedoes, beams and bolts are fired; mines are laid.
bool Fires_Shots(const TShip_Component& component) {
    // Every other weapon type, mines included, gives false, which keeps it out of Can_Fire_At and
    // Autofire.
    switch (component.weapon_type) {
    case TWeapon_Type::Torpedo:
    case TWeapon_Type::Directed_Torpedo:
    case TWeapon_Type::Beam:
    case TWeapon_Type::Bolt:
        return true;
    default:
        return false;
    }
}

bool Valid_Race(uint16_t race) {
    return race >= 1 && race <= kLast_Race;
}

// Both races must lie in 1 ... 20, otherwise the answer is "not allied". A ship with an
// out-of-range race therefore fails every alliance test in Is_Hostile.
bool Allied(const TShip& asking, uint16_t row_race, uint16_t column_race) {
    if (!Valid_Race(row_race) || !Valid_Race(column_race)) {
        return false;
    }
    return asking.Services().campaign->Races_Allied(row_race, column_race);
}

// Only a hostility above 0 counts, and a race outside the valid range is never angered.
bool Captain_Hostile_To(const TShip& asking, uint16_t race) {
    return Valid_Race(race) && asking.Services().captain->Race_Hostility(race) > 0.0;
}

// Truncates toward 0 and saturates at the int32 limits. NaN and infinities give 0.
int32_t Trunc_Int(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// The player's ship takes the captain's level rather than its own identity level.
int32_t Effective_Level(const TShip& ship) {
    return ship.Is_Player_Ship() ? ship.Services().captain->Level() : ship.identity.level;
}

// The first hold entry whose component passes the test; 0 when none does.
template <class Test> int32_t First_Hold_Entry(const TShip& ship, Test test) {
    // Returns the 1-based entry number, not the inventory position, so the result feeds
    // Entry_Component and Delete_Entry.
    const TInventory_List& inventory = ship.Inventory();
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const TInventory_Entry& entry = *inventory.Entry(i);
        if (!In_Hold(ship, entry.position)) {
            continue;
        }
        const TShip_Component* component = inventory.Entry_Component(i);
        if (component != nullptr && test(*component)) {
            return i;
        }
    }
    return 0;
}

bool Is_Mine(const TShip_Component& component) {
    return component.weapon_type == TWeapon_Type::Mine;
}

bool Is_Fighter_Item(const TShip_Component& component) {
    return component.Has_Working_Effect(TEffect_Type::Is_Unit, false);
}

// Removes every copy of the id, not only the first.
void Remove_Id(std::vector<uint16_t>& ids, uint16_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

// --- Links between carriers and fighters ---

TShip* Carrier_Of(const TShip& fighter) {
    // The link must hold both ways: the fighter names the carrier, and the carrier still lists it
    // as out. A fighter that names itself, a vanished carrier, or a carrier that no longer lists
    // the fighter gives null.
    if (!fighter.craft.is_launched_fighter) {
        return nullptr;
    }
    TShip* carrier = Ship_In(fighter.List(), fighter.craft.carrier_id);
    if (carrier == nullptr || carrier == &fighter || !carrier->Has_Fighter_Out(fighter.Get_Id())) {
        return nullptr;
    }
    return carrier;
}

// Drops each id whose ship is gone, is the carrier, is no longer a launched fighter or now names
// another carrier. The out list is pruned before the recalled list. A recalled id stays only while
// it passes the same test and Has_Fighter_Out still reports it.
void Prune_Fighters_Out(TShip& carrier) {
    auto gone = [&carrier](uint16_t id) {
        const TShip* fighter = Ship_In(carrier.List(), id);
        return fighter == nullptr || fighter == &carrier || !fighter->craft.is_launched_fighter ||
               fighter->craft.carrier_id != carrier.Get_Id();
    };
    std::vector<uint16_t>& out = carrier.craft.fighters_out;
    out.erase(std::remove_if(out.begin(), out.end(), gone), out.end());
    std::vector<uint16_t>& recalled = carrier.craft.fighters_recalled;
    recalled.erase(std::remove_if(recalled.begin(), recalled.end(),
                                  [&](uint16_t id) { return gone(id) || !carrier.Has_Fighter_Out(id); }),
                   recalled.end());
}

// --- Hostility and targets ---

TShip* TShip_Weapons_Control::Player_Ship(const TShip& ship) const {
    // An installed player_source_ callback decides alone. Otherwise the remembered player id is
    // tried first for the same list. A remembered absence (id 0) is trusted only while the list's
    // Count and Last_Id are unchanged, so added or removed objects force a fresh scan, which stops
    // at the first player ship.
    const TSpace_Object_List* list = ship.List();
    if (list == nullptr) {
        return nullptr;
    }
    auto is_player = [list](uint16_t id) -> TShip* {
        TShip* found = Ship_In(list, id);
        return found != nullptr && found->Is_Player_Ship() ? found : nullptr;
    };
    if (player_source_) {
        return is_player(player_source_());
    }
    if (cached_list_ == list) {
        if (TShip* cached = is_player(cached_player_id_)) {
            return cached;
        }
        if (cached_player_id_ == 0 && cached_count_ == list->Count() && cached_last_id_ == list->Last_Id()) {
            return nullptr;
        }
    }
    cached_list_ = list;
    cached_player_id_ = 0;
    cached_count_ = list->Count();
    cached_last_id_ = list->Last_Id();
    for (int32_t slot = 1; slot <= list->Count(); ++slot) {
        const TSpace_Object* object = list->Get_By_Slot(slot);
        if (object->Get_Kind() == kKind_Ship) {
            if (TShip* found = is_player(object->Get_Id())) {
                cached_player_id_ = found->Get_Id();
                return found;
            }
        }
    }
    return nullptr;
}

// The tests run in order and the first that applies decides, so the fighter rules come before the
// carrier and player rules. A fighter without a live two-way carrier link is judged like any other
// ship.
bool TShip_Weapons_Control::Is_Hostile(const TShip& ship, const TShip& other) const {
    if (&ship == &other) {
        return false;
    }
    const TShip* ship_carrier = Carrier_Of(ship);
    const TShip* other_carrier = Carrier_Of(other);
    const TShip* player = Player_Ship(ship);
    const uint16_t race = ship.identity.race_index;
    // A fighter never fights its own carrier, nor another fighter of that carrier.
    if (ship_carrier == &other) {
        return false;
    }
    if (ship_carrier != nullptr && ship_carrier == other_carrier) {
        return false;
    }
    // The player's fighters fight whoever the player's ship is not allied with.
    if (player != nullptr && ship_carrier == player) {
        return !Allied(ship, player->identity.race_index, other.identity.race_index);
    }
    // A carrier never fights its own fighters.
    if (ship_carrier == nullptr && other_carrier == &ship) {
        return false;
    }
    // The player's fighters and the player's ship are fought by races that are not allied with the
    // player, that the captain has angered, or that catch the player with illegal cargo.
    if (player != nullptr && (other_carrier == player || &other == player)) {
        // Any one of the three is enough. An allied race still fights the player while the
        // captain's hostility toward it is above 0, or while the player's ship carries illegal
        // cargo.
        return !Allied(ship, race, player->identity.race_index) || Captain_Hostile_To(ship, race) ||
               player->capabilities.carries_illegal_cargo;
    }
    return !Allied(ship, race, other.identity.race_index);
}

// Clears both targets and refills them on each call. The primary is a random hostile ship among
// the first met within the search range, which is scaled by the campaign's weapon factor. Failing
// that, a ship of the hunted group is used. The secondary is a random non-hostile ship. The debug
// switch and then a fighter's attack-my-target order override the primary, the order winning.
void TShip_Weapons_Control::Choose_Targets(TShip& ship) {
    // The old target is kept for the hunted group: remember it before clearing.
    const uint16_t old_target = ship.pilot.current_target_id;
    ship.pilot.current_target_id = 0;
    ship.pilot.secondary_target_id = 0;
    TSpace_Object_List* list = ship.List();
    if (list == nullptr) {
        return;
    }
    const double range = kTarget_Search_Range * ship.Services().campaign->Weapon_Scaling_Factor();
    // The first few hostile ships and the first few others met (each batch drops what is beyond it).
    TId_Batch<kTarget_Choices> hostile;
    TId_Batch<kTarget_Choices> others;
    // Dying ships and ids the list reports as killed are skipped, and the loop stops early once
    // both batches are full.
    for (uint16_t id : list->Ships_Near(ship, range)) {
        const TShip* other = Ship_In(list, id);
        if (other == nullptr || other == &ship || other->destruction.dying || list->Is_Killed(id)) {
            continue;
        }
        if (Is_Hostile(ship, *other)) {
            hostile.Add(id);
        } else {
            others.Add(id);
        }
        if (hostile.Full() && others.Full()) {
            break;
        }
    }
    TRandom_Generator& random = Global_Random();
    if (!hostile.empty()) {
        // The pick is taken as 1-based and turned into an index by subtracting 1.
        const int32_t pick = Random_Range(1, static_cast<int32_t>(hostile.size()), random);
        ship.pilot.current_target_id = hostile[static_cast<size_t>(pick - 1)];
    } else if (ship.pilot.hunted_group_id > 0) {
        const TShip* old = Ship_In(list, old_target);
        if (old != nullptr && old != &ship && old->pilot.group_id == ship.pilot.hunted_group_id) {
            ship.pilot.current_target_id = old_target;
        } else if (const TSpace_Object* hunted = list->Find_Ship_By_Number(ship.pilot.hunted_group_id);
                   hunted != nullptr && hunted != &ship) {
            ship.pilot.current_target_id = hunted->Get_Id();
        }
    }
    if (!others.empty()) {
        const int32_t pick = Random_Range(1, static_cast<int32_t>(others.size()), random);
        ship.pilot.secondary_target_id = others[static_cast<size_t>(pick - 1)];
    }
    const TShip* player = Player_Ship(ship);
    // The player's own fighters are exempt from the debug switch.
    if (list->Debug().playeristarget && player != nullptr && player != &ship && Carrier_Of(ship) != player) {
        ship.pilot.current_target_id = player->Get_Id();
    }
    if (ship.craft.is_launched_fighter && ship.craft.fighter_order == kFighter_Order_Attack_My_Target) {
        const TShip* ordered = Ship_In(list, ship.craft.fighter_order_target);
        if (ordered != nullptr && ordered != &ship) {
            ship.pilot.current_target_id = ordered->Get_Id();
        }
    }
}

// Gathers the object types the component can target (type numbers 1 to kWeapon_Target_Count) and
// searches within its maximum range. Ships count only when hostile and not dying, torpedoes only
// when aimed at this ship, and other kinds as they are. The nearest wins, and a tie keeps the one
// met first. The result is 0 when nothing qualifies.
uint16_t TShip_Weapons_Control::Nearest_Target_For(const TShip& ship,
                                                   const TShip_Component& component) const {
    const TSpace_Object_List* list = ship.List();
    if (list == nullptr) {
        return 0;
    }
    TObject_Type_Set types;
    for (int32_t type = 1; type <= kWeapon_Target_Count; ++type) {
        if (component.Targets(static_cast<TSpace_Object_Type>(type))) {
            types.set(static_cast<size_t>(type));
        }
    }
    if (types.none()) {
        return 0;
    }
    uint16_t nearest = 0;
    double nearest_distance = 0.0;
    for (uint16_t id : list->Objects_Of_Types_Near(ship, types, component.maximum_range)) {
        const TSpace_Object* object = list->Find(id);
        if (object == nullptr || object == &ship || list->Is_Killed(id)) {
            continue;
        }
        const uint8_t kind = object->Get_Kind();
        if (kind == kKind_Ship) {
            const TShip* other = dynamic_cast<const TShip*>(object);
            if (other == nullptr || other->destruction.dying || !Is_Hostile(ship, *other)) {
                continue;
            }
        } else if ((kind == kKind_Torpedo || kind == kKind_Directed_Torpedo) &&
                   object->Get_Target_Id() != ship.Get_Id()) {
            continue;
        }
        const double distance = ship.Distance_To(object);
        if (nearest == 0 || distance < nearest_distance) {
            nearest = id;
            nearest_distance = distance;
        }
    }
    return nearest;
}

// --- Firing ---

uint16_t TShip_Weapons_Control::Firing_Point_Of(const TShip& ship, const TInventory_Entry& entry) const {
    // A position without a slot falls back to firing point 1.
    const TShip_Slot* slot = ship.Slot(entry.position);
    return slot != nullptr ? slot->weapon_firing_point : 1;
}

// Arc bounds are tenths of a degree taken away from the heading. With heading pi, an arc 0 ... 900
// gives lo = wrap(5 pi / 2) = pi/2 and hi = wrap(3 pi) = pi. The direction from the firing point's
// world position must lie between them. When hi < lo the arc crosses heading 0, and either side
// counts.
bool TShip_Weapons_Control::In_Arc(const TShip& ship, uint16_t target_id, uint16_t firing_point) const {
    const TSpace_Object_List* list = ship.List();
    const TSpace_Object* target = list != nullptr ? list->Find(target_id) : nullptr;
    // Firing point 0 is no firing point: it has no arc, so nothing lies in it.
    if (target == nullptr || firing_point == 0 || firing_point > ship.Firing_Point_Count()) {
        return false;
    }
    TVector point{};
    uint16_t arc_start = 0;
    uint16_t arc_end = 0;
    ship.Get_Firing_Point(firing_point, point, arc_start, arc_end);
    if (static_cast<int32_t>(arc_end) - static_cast<int32_t>(arc_start) >= kFull_Arc) {
        return true;
    }
    const double tenth = kPi / 1800.0;
    const double heading = ship.flight.heading;
    const double lo = Wrap_Angle(heading + kTwo_Pi - arc_end * tenth);
    const double hi = Wrap_Angle(heading + kTwo_Pi - arc_start * tenth);
    const double phi = Direction_As_Heading(ship.To_World(point), target->Position());
    // The distance of phi past a bound, measured the short way round, so an edge is inclusive
    // whichever side of 0 rounding puts it.
    auto at = [phi](double bound) {
        const double d = std::fabs(phi - bound);
        return std::min(d, kTwo_Pi - d) <= kArc_Edge;
    };
    if (at(lo) || at(hi)) {
        return true;
    }
    return hi >= lo ? (phi >= lo && phi <= hi) : (phi >= lo || phi <= hi);
}

// Only a TShip target other than the ship itself, and not dying, qualifies. The component must
// also target its type, do damage above 0 at the current distance, and have the target in the arc
// of the entry's firing point. The reload must be exactly 0.
bool TShip_Weapons_Control::Can_Fire_At(const TShip& ship, const TShip_Component& component,
                                        const TInventory_Entry& entry, uint16_t target_id) const {
    // The weapon's own state first: most entries are reloading or are not weapons, and need no
    // look-up of the target (the reload, kept in the entry, before the component, kept apart).
    if (entry.reload != 0.0 || !Fires_Shots(component)) {
        return false;
    }
    const TShip* target = Ship_In(ship.List(), target_id);
    if (target == nullptr || target == &ship) {
        return false;
    }
    if (!component.Targets(target->Get_Type()) || target->destruction.dying) {
        return false;
    }
    if (component.Damage_At_Range(ship.Distance_To(target)) <= 0) {
        return false;
    }
    return In_Arc(ship, target_id, Firing_Point_Of(ship, entry));
}

// The target must exist in the list but need not be a ship. A type that fires no shots launches
// nothing and returns 0, yet still raises the in-combat speech event. A firing point outside 1 ...
// Firing_Point_Count, such as Autofire's 0, launches from the ship's position. Nothing here sets
// the reload; each caller in this file does.
uint16_t TShip_Weapons_Control::Fire_Weapon(TShip& ship, const TShip_Component& component, uint16_t target_id,
                                            uint16_t firing_point) {
    const TSpace_Object_List* list = ship.List();
    if (list == nullptr || target_id == 0 || list->Find(target_id) == nullptr) {
        return 0;
    }
    const TShip_Services& services = ship.Services();
    uint16_t projectile = 0;
    if (Fires_Shots(component)) {
        TProjectile_Launch shot;
        shot.weapon_type = component.weapon_type;
        shot.component_index = component.index;
        shot.target_id = target_id;
        if (firing_point >= 1 && firing_point <= ship.Firing_Point_Count()) {
            uint16_t arc_start = 0;
            uint16_t arc_end = 0;
            ship.Get_Firing_Point(firing_point, shot.local_muzzle, arc_start, arc_end);
            shot.muzzle = ship.To_World(shot.local_muzzle);
            shot.firing_point = firing_point;
        } else {
            shot.muzzle = ship.Position();
        }
        if (component.weapon_type == TWeapon_Type::Beam) {
            // The beam hits when the chance is at least a Random_Range(1, 100) roll, so a chance
            // of 95 almost always hits.
            shot.beam_hit = Beam_Hit_Chance(ship, target_id) >= Random_Range(1, 100, Global_Random());
        }
        projectile = services.projectiles->Launch(ship, shot);
        if (component.weapon_type == TWeapon_Type::Beam) {
            services.speech->Speech_Event(ship, kSpeech_Firing_Beam, target_id);
        } else if (component.weapon_type != TWeapon_Type::Bolt) {
            services.speech->Speech_Event(ship, kSpeech_Firing_Torpedo, target_id);
        }
    }
    services.speech->Speech_Event(ship, kSpeech_In_Combat, target_id);
    return projectile;
}

// Starts from the attacker's attack rating. Against a ship, the target's defense less the
// attacker's defense reduction counts, plus campaign offsets. Fighters and satellites add three
// per level. A side that falls below 1 is set to 1, and its shortfall goes to the other side.
// Example with equal levels: attack 10, defense 5, distance 100 gives defense 25, share 10/35 and
// chance 28.
int32_t TShip_Weapons_Control::Beam_Hit_Chance(const TShip& ship, uint16_t target_id) const {
    const TSpace_Object_List* list = ship.List();
    const TSpace_Object* target = list != nullptr ? list->Find(target_id) : nullptr;
    if (target == nullptr) {
        return 0;
    }
    const TShip_Services& services = ship.Services();
    const double distance = ship.Distance_To(target);
    const int64_t attacker_level = Effective_Level(ship);
    int64_t target_level = attacker_level;
    int64_t attack = ship.ratings.attack_rating;
    int64_t defense = 0;
    const TSpace_Object_Type target_type = target->Get_Type();
    // A ship's defense counts against the beam; anything else (a torpedo shot down by autofire)
    // has no ratings and no level of its own and is taken as an equal.
    if (const TShip* target_ship = Ship_In(list, target_id)) {
        target_level = target_ship->identity.level;
        attack -= target_ship->ratings.reduce_target_attack;
        defense =
            static_cast<int64_t>(target_ship->ratings.defense_rating) - ship.ratings.reduce_target_defense;
        defense += services.campaign->Defense_Offset(target_type);
        attack += services.campaign->Attack_Offset(ship.Get_Type());
    }
    const TSpace_Object_Type own_type = ship.Get_Type();
    if (own_type == TSpace_Object_Type::Fighter || own_type == TSpace_Object_Type::Satellite) {
        attack += 3 * static_cast<int64_t>(ship.identity.level);
    }
    if (target_type == TSpace_Object_Type::Fighter) {
        attack += Trunc_Int(ship.Ship_Effect_Total(TEffect_Type::Attack_Rating_Versus_Fighters));
    } else if (target_type == TSpace_Object_Type::Satellite) {
        attack += Trunc_Int(ship.Ship_Effect_Total(TEffect_Type::Attack_Rating_Versus_Satellites));
    }
    // Below a distance of 60 this term is negative, so near targets are easier to hit.
    defense += Trunc_Int(distance / 2.0) - 30;
    if (defense < 1) {
        attack -= defense;
        defense = 1;
    }
    if (attack < 1) {
        defense -= attack;
        attack = 1;
    }
    double chance = 50.0;
    if (attack + defense != 0) {
        const double share = static_cast<double>(attack) / static_cast<double>(attack + defense);
        // Equal levels give a factor of 1; two levels of 0 are taken as equal too.
        const double levels = attacker_level + target_level < 1
                                  ? 1.0
                                  : 2.0 * static_cast<double>(attacker_level) /
                                        static_cast<double>(attacker_level + target_level);
        chance = std::trunc(share * 100.0 * levels);
    }
    return static_cast<int32_t>(std::clamp(chance, 5.0, 95.0));
}

// Fires every fitted entry of the bank that passes Can_Fire_At for the selected target, each from
// its slot's firing point, and starts that entry's reload from Effective_Reload. A bank outside 1
// ... kMax_Bank, a dying ship, or no selected target fires nothing.
void TShip_Weapons_Control::Fire_Bank(TShip& ship, int32_t bank) {
    if (ship.destruction.dying || bank < 1 || bank > TInventory_List::kMax_Bank) {
        return;
    }
    const uint16_t target = ship.pilot.selected_target_id;
    if (target == 0) {
        return;
    }
    TInventory_List& inventory = ship.Inventory();
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const TInventory_Entry entry = *inventory.Entry(i);
        const TShip_Component* component = inventory.Entry_Component(i);
        if (component == nullptr || entry.bank != bank || !Installed(ship, entry) ||
            !Can_Fire_At(ship, *component, entry, target)) {
            continue;
        }
        Fire_Weapon(ship, *component, target, Firing_Point_Of(ship, entry));
        inventory.Set_Entry_Reload(i, component->Effective_Reload());
    }
}

// Tells whether Fire_Bank would fire at least one entry, by the same tests, without changing
// anything.
bool TShip_Weapons_Control::Bank_Can_Fire(const TShip& ship, int32_t bank) const {
    if (ship.destruction.dying || bank < 1 || bank > TInventory_List::kMax_Bank) {
        return false;
    }
    const uint16_t target = ship.pilot.selected_target_id;
    if (target == 0) {
        return false;
    }
    const TInventory_List& inventory = ship.Inventory();
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const TInventory_Entry& entry = *inventory.Entry(i);
        const TShip_Component* component = inventory.Entry_Component(i);
        if (component != nullptr && entry.bank == bank && Installed(ship, entry) &&
            Can_Fire_At(ship, *component, entry, target)) {
            return true;
        }
    }
    return false;
}

// The timer advances by one time-scaled space step per call, and the rest runs only once the timer
// reaches kAutofire_Interval_Ms. It resets even for a dying ship or one without a list. Only the
// first kAutofire_Choices ready entries are considered, and one is picked at random. It fires with
// firing point 0, so no arc test applies and the shot leaves from the ship's position.
void TShip_Weapons_Control::Autofire(TShip& ship) {
    int32_t& timer = ship.weapon_timers.autofire;
    timer += ship.TimeScaleMs(kSpace_Step_Ms);
    if (timer < kAutofire_Interval_Ms) {
        return;
    }
    timer = 0;
    // A wreck's guns are silent.
    if (ship.destruction.dying || ship.List() == nullptr) {
        return;
    }
    TInventory_List& inventory = ship.Inventory();
    int32_t ready[kAutofire_Choices] = {};
    int32_t count = 0;
    for (int32_t i = 1; i <= inventory.Entry_Count() && count < kAutofire_Choices; ++i) {
        const TInventory_Entry& entry = *inventory.Entry(i);
        const TShip_Component* component = inventory.Entry_Component(i);
        if (component != nullptr && Installed(ship, entry) && Fires_Shots(*component) &&
            component->autofires && entry.reload == 0.0) {
            ready[count++] = i;
        }
    }
    if (count == 0) {
        return;
    }
    const int32_t entry = ready[Random_Range(1, count, Global_Random()) - 1];
    const TShip_Component* component = inventory.Entry_Component(entry);
    const uint16_t target = Nearest_Target_For(ship, *component);
    const TSpace_Object* object = target != 0 ? ship.List()->Find(target) : nullptr;
    // Nearest_Target_For searches within the maximum range, but the damage at the actual distance
    // must still be above 0.
    if (object == nullptr || component->Damage_At_Range(ship.Distance_To(object)) <= 0) {
        return;
    }
    Fire_Weapon(ship, *component, target, 0);
    inventory.Set_Entry_Reload(entry, component->Effective_Reload());
}

// Each fitted entry that can fire at the current target fires with a kComputer_Fire_Chance percent
// chance per call. An entry that loses the roll stays ready for the next call.
void TShip_Weapons_Control::Computer_Fire(TShip& ship) {
    const uint16_t target = ship.pilot.current_target_id;
    if (target == 0 || ship.destruction.dying) {
        return;
    }
    TInventory_List& inventory = ship.Inventory();
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const TInventory_Entry entry = *inventory.Entry(i);
        const TShip_Component* component = inventory.Entry_Component(i);
        if (component == nullptr || !Installed(ship, entry) ||
            !Can_Fire_At(ship, *component, entry, target)) {
            continue;
        }
        if (Random_Range(1, 100, Global_Random()) > kComputer_Fire_Chance) {
            continue;
        }
        Fire_Weapon(ship, *component, target, Firing_Point_Of(ship, entry));
        inventory.Set_Entry_Reload(i, component->Effective_Reload());
    }
}

// --- Mines and fighters ---

void TShip_Weapons_Control::Computer_Lay_Mines(TShip& ship, int32_t elapsed_ms) {
    // The timer saturates at INT32_MAX. It resets only once the current target lies on side 3 (the
    // rear, by Hit_Side) within kMine_Near ... kMine_Far, so a timer past the interval lays a mine
    // as soon as those hold. It resets even when the hold has no mine. A failed lay keeps the
    // item.
    if (!ship.capabilities.lays_mines || ship.destruction.dying) {
        return;
    }
    int32_t& timer = ship.weapon_timers.mine;
    const int32_t step = ship.TimeScaleMs(std::max(elapsed_ms, 0));
    timer = timer > INT32_MAX - step ? INT32_MAX : timer + step;
    if (timer <= kMine_Interval_Ms) {
        return;
    }
    const TShip* target = Ship_In(ship.List(), ship.pilot.current_target_id);
    if (target == nullptr || target == &ship) {
        return;
    }
    const double distance = ship.Distance_To(target);
    if (Hit_Side(ship, target->Position()) != 3 || distance < kMine_Near || distance > kMine_Far) {
        return;
    }
    timer = 0;
    const int32_t entry = First_Hold_Entry(ship, Is_Mine);
    if (entry == 0) {
        return;
    }
    const TShip_Component* mine = ship.Inventory().Entry_Component(entry);
    if (Lay_Mine(ship, *mine)) {
        ship.Inventory().Delete_Entry(entry);
        ship.Recalculate();
    }
}

// Stale links are pruned before the capacity test, so lost fighters free their places. Timing and
// reset follow the mine rule, except that the target needs only to be within kFighter_Range. The
// first fighter item in the hold is launched, and it leaves the hold only on success.
void TShip_Weapons_Control::Computer_Launch_Fighters(TShip& ship, int32_t elapsed_ms) {
    if (ship.destruction.dying) {
        return;
    }
    Prune_Fighters_Out(ship);
    if (ship.craft.fighters_out.size() >= ship.capabilities.fighter_capacity) {
        return;
    }
    int32_t& timer = ship.weapon_timers.fighter_launch;
    const int32_t step = ship.TimeScaleMs(std::max(elapsed_ms, 0));
    timer = timer > INT32_MAX - step ? INT32_MAX : timer + step;
    if (timer <= kLaunch_Interval_Ms) {
        return;
    }
    const TShip* target = Ship_In(ship.List(), ship.pilot.current_target_id);
    if (target == nullptr || target == &ship || ship.Distance_To(target) > kFighter_Range) {
        return;
    }
    timer = 0;
    const int32_t entry = First_Hold_Entry(ship, Is_Fighter_Item);
    if (entry == 0) {
        return;
    }
    const TShip_Component* item = ship.Inventory().Entry_Component(entry);
    if (Launch_Fighter(ship, *item)) {
        ship.Inventory().Delete_Entry(entry);
        ship.Recalculate();
    }
}

// Success means a non-zero id from the projectile service, and only then does the put-down sound
// play.
bool TShip_Weapons_Control::Lay_Mine(TShip& ship, const TShip_Component& mine) {
    const TShip_Services& services = ship.Services();
    if (services.projectiles->Lay_Mine(ship, mine.index) == 0) {
        return false;
    }
    services.sound->Play_3D_Sound(kSound_Put_Down, ship.Position(), false);
    return true;
}

// The fighter is named after the count out plus one, so two out gives "Fighter 3". The spawned
// ship is linked both ways, ordered to attack with no order target, set to follow the carrier and
// given kLaunch_Timer_Ms. The item is not removed here; callers remove it on success.
bool TShip_Weapons_Control::Launch_Fighter(TShip& carrier, const TShip_Component& fighter_item) {
    Prune_Fighters_Out(carrier);
    TSpace_Object_List* list = carrier.List();
    if (list == nullptr || carrier.craft.fighters_out.size() >= carrier.capabilities.fighter_capacity) {
        return false;
    }
    const TShip_Services& services = carrier.Services();
    const std::string name = "Fighter " + std::to_string(carrier.craft.fighters_out.size() + 1);
    const uint16_t id =
        services.fighters->Spawn_Fighter(carrier, fighter_item.model_file, name, carrier.identity.race_index,
                                         fighter_item.level, carrier.Position());
    if (id == 0) {
        return false;
    }
    TShip* fighter = Ship_In(list, id);
    if (fighter == nullptr || fighter == &carrier) {
        // Whatever was made is no fighter this carrier can keep track of.
        if (fighter == nullptr && list->Find(id) != nullptr) {
            // An id that names a non-ship object is killed, so nothing unlinked is left in the
            // list.
            list->Kill(id);
        }
        return false;
    }
    carrier.craft.fighters_out.push_back(id);
    fighter->craft.is_launched_fighter = true;
    fighter->craft.carrier_id = carrier.Get_Id();
    fighter->craft.item_index = fighter_item.index;
    fighter->craft.launch_timer = kLaunch_Timer_Ms;
    fighter->craft.fighter_order = kFighter_Order_Attack;
    fighter->craft.fighter_order_target = 0;
    fighter->pilot.follow_target_id = carrier.Get_Id();
    fighter->pilot.follow_distance = kFighter_Follow_Distance;
    services.sound->Play_3D_Sound(kSound_Put_Down, carrier.Position(), false);
    return true;
}

// Recovers only a live, listed fighter that names this carrier, into a carrier with fighter
// capacity. Add_To_Cargo comes first: when the fighter's item does not fit, nothing changes and
// the fighter stays out.
void TShip_Weapons_Control::Recover_Fighter(TShip& carrier, uint16_t fighter_id) {
    TSpace_Object_List* list = carrier.List();
    TShip* fighter = Ship_In(list, fighter_id);
    if (fighter == nullptr || fighter == &carrier || carrier.capabilities.fighter_capacity == 0 ||
        !carrier.Has_Fighter_Out(fighter_id) || !fighter->craft.is_launched_fighter ||
        fighter->craft.carrier_id != carrier.Get_Id() || fighter->destruction.dying ||
        list->Is_Killed(fighter_id)) {
        return;
    }
    if (!carrier.Add_To_Cargo(fighter->craft.item_index)) {
        return;
    }
    // The fighter becomes its item again; the parts the ship was built with go with the ship.
    TInventory_List& parts = fighter->Inventory();
    // Every component of the fighter except its item leaves the registry. The item index survives
    // because Add_To_Cargo has just put it in the carrier's cargo.
    for (int32_t i = 1; i <= parts.Entry_Count(); ++i) {
        const uint16_t index = parts.Entry_Component_Index(i);
        if (index != fighter->craft.item_index) {
            parts.Registry().Remove_Component(index);
        }
    }
    // The entries are cleared before the kill, and both carrier lists lose the id afterwards.
    parts.Clear();
    list->Kill(fighter_id);
    Remove_Id(carrier.craft.fighters_out, fighter_id);
    Remove_Id(carrier.craft.fighters_recalled, fighter_id);
    carrier.Services().sound->Play_3D_Sound(kSound_Pick_Up, carrier.Position(), false);
}

// Order numbers above kFighter_Order_Form_Up are ignored. The order reaches every fighter still
// listed after pruning. Attack-my-target copies the carrier's target at this moment and does not
// follow later changes. Other orders leave the order target as it was.
void TShip_Weapons_Control::Order_Fighters(TShip& carrier, uint16_t order) {
    if (order > kFighter_Order_Form_Up) {
        return;
    }
    Prune_Fighters_Out(carrier);
    for (uint16_t id : carrier.craft.fighters_out) {
        TShip* fighter = Ship_In(carrier.List(), id);
        if (fighter == nullptr) {
            continue;
        }
        fighter->craft.fighter_order = order;
        if (order == kFighter_Order_Attack_My_Target) {
            fighter->craft.fighter_order_target = carrier.Get_Target_Id();
        }
    }
}

// Counts the linked fighters without pruning, so a stale id in the list is simply not counted.
int32_t TShip_Weapons_Control::Fighters_Out_Count(const TShip& carrier) const {
    int32_t count = 0;
    for (uint16_t id : carrier.craft.fighters_out) {
        const TShip* fighter = Ship_In(carrier.List(), id);
        count += fighter != nullptr && fighter != &carrier && fighter->craft.is_launched_fighter &&
                         fighter->craft.carrier_id == carrier.Get_Id()
                     ? 1
                     : 0;
    }
    return count;
}

// --- Items ---

bool TShip_Weapons_Control::Use_Item(TShip& ship, uint16_t component_index, int32_t position) {
    // The item must sit in the hold at that position under that component index. A mine on a mine
    // layer, or a fighter item with capacity left, is deployed, and its hold entry is removed only
    // on success. Any other item applies its crew, armor, hull, energy and shield effects at its
    // level and damage percent. An item with none of these effects is refused and stays.
    if (ship.destruction.dying || component_index == 0 || !In_Hold(ship, position) ||
        ship.Inventory().Component_Index_At_Position(position) != component_index) {
        return false;
    }
    TShip_Component* item = ship.Registry().Get_Component(component_index);
    if (item == nullptr) {
        return false;
    }
    Prune_Fighters_Out(ship);
    if (ship.capabilities.lays_mines && Is_Mine(*item)) {
        // The mine keeps the item: it is freed when the mine goes off.
        if (!Lay_Mine(ship, *item)) {
            return false;
        }
        ship.Inventory().Remove_At_Position(position);
        ship.Recalculate();
        return true;
    }
    if (ship.craft.fighters_out.size() < ship.capabilities.fighter_capacity && Is_Fighter_Item(*item)) {
        // The fighter keeps the item while it is out.
        if (!Launch_Fighter(ship, *item)) {
            return false;
        }
        ship.Inventory().Remove_At_Position(position);
        ship.Recalculate();
        return true;
    }

    // A flag is set by the effect type alone, so an effect that adds nothing still uses the item
    // up.
    bool crew = false;
    bool armor = false;
    bool shields = false;
    bool energy = false;
    bool hull = false;
    const TEffect_List& effects = item->effects;
    const int32_t level = item->level;
    const int32_t percent = item->Damage_Percent();
    for (int32_t e = 1; e <= effects.Effect_Count(); ++e) {
        const int32_t amount = Trunc_Int(effects.Effect_Value(e, level, percent));
        switch (effects.Effect_Type(e)) {
        case TEffect_Type::Crew_Amount:
            crew = true;
            ship.Add_Crew(amount);
            break;
        case TEffect_Type::Armor_Amount:
            armor = true;
            Repair_Section(ship, kRepair_Section_Armor, amount);
            break;
        case TEffect_Type::Hull_Amount:
            hull = true;
            Repair_Section(ship, kRepair_Section_Internal, amount);
            break;
        case TEffect_Type::Energy_Amount:
            energy = true;
            ship.Add_Energy(amount);
            break;
        case TEffect_Type::Shields_Amount: {
            shields = true;
            // One point at a time round the sides, passing over full ones, until the points are
            // spent or every side is full; what is left over is lost.
            int32_t left = amount;
            bool added = true;
            // Example: 5 points, with side 2 full and room on the others, go to sides 1, 3 and 4
            // in the first round and to 1 and 3 in the second.
            while (left > 0 && added) {
                added = false;
                for (int32_t side = 1; side <= kShip_Side_Count && left > 0; ++side) {
                    const size_t s = static_cast<size_t>(side - 1);
                    if (ship.defence.shields[s] < ship.defence.shields_maximum[s]) {
                        ship.Add_Shield(side, 1.0);
                        --left;
                        added = true;
                    }
                }
            }
            break;
        }
        default:
            break;
        }
    }
    if (!crew && !armor && !shields && !energy && !hull) {
        return false;
    }
    // The item is used up: out of the hold and out of the registry.
    ship.Inventory().Remove_At_Position(position);
    ship.Registry().Remove_Component(component_index);
    ship.Recalculate();
    ISound& sound = *ship.Services().sound;
    // Armor or hull takes the sound before energy, and energy before shields. An item with crew
    // only plays the armor sound too.
    if (armor || hull) {
        sound.Play_Interface_Sound("Use Armor Plating");
    } else if (energy) {
        sound.Play_Interface_Sound("Use Energy Core");
    } else if (shields) {
        sound.Play_Interface_Sound("Use Shield Capacitor");
    } else {
        sound.Play_Interface_Sound("Use Armor Plating");
    }
    return true;
}
