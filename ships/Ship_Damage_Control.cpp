#include "ships/Ship_Damage_Control.h"

#include "foundation/Struct_Helpers.h"
#include "platform/Random.h"
#include "ships/Comp_Math.h"
#include "ships/SpaceObject_Ship.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwo_Pi = 2.0 * kPi;

// Regeneration, repair and crew death act every this many milliseconds of game time, each time
// with a fifth of their per-second rates.
constexpr int32_t kRegeneration_Interval_Ms = 200;
constexpr double kRegeneration_Share = 0.2;
// The ship's own step, in milliseconds before time scaling.
constexpr int32_t kStep_Ms = 20;
// A burst of explosions follows the last one after more than this many milliseconds.
constexpr int32_t kBurst_Interval_Ms = 500;
// Repair priorities run 1 ... 9; at most this many damaged components of one priority are mended
// together.
constexpr int32_t kLowest_Repair_Priority = 9;
constexpr size_t kMax_Repair_Batch = 100;
// The fitting plan: the scan line of the interior sweep runs over slot Y 1 ... 699 or slot X
// 1 ... 547.
constexpr int32_t kPlan_Max_Y = 699;
constexpr int32_t kPlan_Max_X = 547;
// What a ship takes from ramming something that is not a ship, and the player's ramming factor.
constexpr double kRam_Object_Damage = 1000.0;
constexpr double kPlayer_Ram_Factor = 5.0;
// A ship's smoke puffs drift away from its centre this fast per step.
constexpr double kSmoke_Puff_Speed = 0.05;

constexpr const char* kShip_Explosion = "Ship Explosion";
constexpr const char* kDeath_Sound = "Code Omega";
constexpr const char* kSmoke_Effect = "Smoke Standard";

// Speech events a hit gives rise to.
constexpr int32_t kSpeech_In_Combat_With = 2;
constexpr int32_t kSpeech_Shield_Armor_Damage = 3;
constexpr int32_t kSpeech_Internal_Damage = 4;

// Cargo scattered by a destroyed ship comes from a computer ship (1) or the player's ship (2).
constexpr uint8_t kCargo_From_Computer = 1;
constexpr uint8_t kCargo_From_Player = 2;

// Which layers each damage type meets.
struct TDamage_Layers {
    bool shields = false;
    bool armor = false;
    bool interior = false;
};

TDamage_Layers Layers_Of(uint8_t type) {
    switch (static_cast<TDamage_Type>(type)) {
    case TDamage_Type::Normal:
    case TDamage_Type::Normal_Shield_Piercing:  // shields only when all phased, decided by the caller
        return {true, true, true};
    case TDamage_Type::Shields_Only:
        return {true, false, false};
    case TDamage_Type::Shield_Piercing:
        return {false, true, true};
    case TDamage_Type::Armor_Piercing:
        return {true, false, true};
    case TDamage_Type::Shield_And_Armor_Piercing:
        return {false, false, true};
    default:
        return {};
    }
}

// An amount that is negative or not a finite number counts as nothing.
double Sane_Amount(double amount) {
    return std::isfinite(amount) && amount > 0.0 ? amount : 0.0;
}

// What a resistance of percent lets through.
double Through(double amount, uint8_t percent) {
    return amount * (100.0 - percent) / 100.0;
}

double Clamp_To(double value, int32_t maximum) {
    const double top = std::max(0.0, static_cast<double>(maximum));
    if (!std::isfinite(value)) {
        return value > 0.0 ? top : 0.0;
    }
    return std::clamp(value, 0.0, top);
}

double Normalize_Angle(double angle) {
    if (!std::isfinite(angle)) {
        return 0.0;
    }
    double a = std::fmod(angle, kTwo_Pi);
    if (a < 0.0) {
        a += kTwo_Pi;
    }
    return a >= kTwo_Pi ? 0.0 : a;
}

// Whether angle e lies in the arc from start to start + quarter turn, both ends included, all taken
// modulo a full turn.
bool In_Quarter(double e, double start) {
    return Normalize_Angle(e - start) <= kPi / 2.0;
}

int32_t Add_Saturated(int32_t value, int32_t amount) {
    return Clamp_Int32(static_cast<int64_t>(value) + amount);
}

TShip* As_Ship(TSpace_Object* object) {
    return object != nullptr && object->Get_Kind() == kKind_Ship ? dynamic_cast<TShip*>(object) : nullptr;
}

bool Invulnerable(const TShip& ship) {
    return ship.Is_Player_Ship() && ship.List() != nullptr && ship.List()->Debug().inv;
}

bool Installed(const TShip& ship, const TInventory_Entry& entry) {
    return entry.position >= 1 && entry.position <= ship.Slot_Count();
}

// All of the ship's shields come from "Phased Shields Maximum": normal shield piercing meets them.
bool All_Shields_Phased(const TShip& ship) {
    return ship.Ship_Effect_Total(TEffect_Type::Phased_Shields_Maximum) > 0.0 &&
           ship.Ship_Effect_Total(TEffect_Type::Shields_Maximum) == 0.0;
}

double Shield_Total(const TShip& ship) {
    double total = 0.0;
    for (double s : ship.defence.shields) {
        total += s;
    }
    return total;
}

// 5 to 10 "Ship Explosion" effects scattered over half the ship's radius, each starting after 1 to
// 500 ms.
void Explosion_Burst(TShip& ship) {
    TRandom_Generator& random = Global_Random();
    ISpace_Effects& effects = *ship.Services().space_effects;
    const double spread = ship.Get_Radius() * 0.5;
    const TVector& at = ship.Position();
    const int32_t count = Random_Range(5, 10, random);
    for (int32_t i = 0; i < count; ++i) {
        const double rx = Random_Range(0, 200, random);
        const double ry = Random_Range(0, 200, random);
        const double rz = Random_Range(0, 200, random);
        const TVector point{static_cast<float>(at.x + spread * (rx - 100.0) / 100.0),
                            static_cast<float>(at.y + spread * (ry - 100.0) / 100.0),
                            static_cast<float>(at.z + spread * (rz - 100.0) / 100.0)};
        const double delay = Random_Range(1, 500, random);
        effects.Explosion(kShip_Explosion, point, 0.0, delay, TVector{});
    }
}

// The interior sweep: the scan line crosses the fitting plan from the struck side, and the internal
// components whose slots lie on each line take what is left, in random order within the line.
// Coordinates outside the plan count as its nearest edge, so every component is reached once.
double Sweep_Interior(TShip& ship, int32_t side, double amount) {
    struct TSwept {
        int32_t line;
        TShip_Component* component;
    };
    std::vector<TSwept> swept;
    const TInventory_List& inventory = ship.Inventory();
    const bool along_y = side == 1 || side == 3;
    const bool descending = side == 2 || side == 3;
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const TInventory_Entry& entry = *inventory.Entry(i);
        if (!Installed(ship, entry) || entry.section != kInternal_Section) {
            continue;
        }
        TShip_Component* component = inventory.Entry_Component(i);
        const TShip_Slot* slot = ship.Slot(entry.position);
        if (component == nullptr || slot == nullptr) {
            continue;
        }
        const int32_t line = along_y ? std::clamp<int32_t>(slot->y, 1, kPlan_Max_Y)
                                     : std::clamp<int32_t>(slot->x, 1, kPlan_Max_X);
        swept.push_back({descending ? -line : line, component});
    }
    // Inventory order is kept within a line: the random pick counts from it.
    std::stable_sort(swept.begin(), swept.end(),
                     [](const TSwept& a, const TSwept& b) { return a.line < b.line; });

    TRandom_Generator& random = Global_Random();
    std::vector<TShip_Component*> on_line;
    size_t next = 0;
    while (amount > 0.0 && next < swept.size()) {
        on_line.clear();
        const int32_t line = swept[next].line;
        while (next < swept.size() && swept[next].line == line) {
            on_line.push_back(swept[next].component);
            ++next;
        }
        while (amount > 0.0 && !on_line.empty()) {
            const int32_t pick = Random_Range(1, static_cast<int32_t>(on_line.size()), random) - 1;
            amount = on_line[static_cast<size_t>(pick)]->Absorb_Damage(amount);
            on_line.erase(on_line.begin() + pick);
        }
    }
    return amount;
}

// The experience the player's ship earns for destroying ship: level L of the victim against level
// LA of the player's ship (at least 1), truncate(L / LA x (internal maximum + 50 L)); nothing for a
// ship that does not attack the player.
int64_t Kill_Experience(const TShip& victim, const TShip& player) {
    if (!victim.identity.attacks_player) {
        return 0;
    }
    const double level = victim.identity.level;
    const double player_level = std::max<double>(1.0, player.identity.level);
    return Trunc_Clamp<int64_t>(level / player_level * (victim.defence.internal_maximum + 50.0 * level));
}

// A launched fighter that dies leaves its carrier's lists, and its item is lost with it.
void Leave_Carrier(TShip& fighter) {
    TShip_Craft& craft = fighter.craft;
    TShip* carrier =
        fighter.List() != nullptr ? As_Ship(fighter.List()->Find_Ship(craft.carrier_id)) : nullptr;
    bool item_in_carrier = false;
    if (carrier != nullptr) {
        std::erase(carrier->craft.fighters_out, fighter.Get_Id());
        std::erase(carrier->craft.fighters_recalled, fighter.Get_Id());
        // Never free an item the carrier still holds (it would then be a stale index).
        const TInventory_List& hold = carrier->Inventory();
        for (int32_t i = 1; i <= hold.Entry_Count(); ++i) {
            item_in_carrier = item_in_carrier || hold.Entry_Component_Index(i) == craft.item_index;
        }
    }
    if (craft.item_index != 0 && !item_in_carrier) {
        fighter.Registry().Remove_Component(craft.item_index);
    }
    craft.item_index = 0;
}

// The ship's interior or crew has run out: the final score, the first burst of explosions, the
// death sound, the player's experience, and the start of the tumble.
void Die(TShip& ship, TShip* attacker) {
    TShip_Destruction& d = ship.destruction;
    // Dying first: nothing the services do below can make the ship die a second time.
    d.dying = true;
    const TShip_Services& services = ship.Services();
    if (ship.Is_Player_Ship()) {
        services.captain->Record_Final_Score(ship);
    }
    Explosion_Burst(ship);
    services.sound->Play_3D_Sound(kDeath_Sound, ship.Position(), false);
    if (attacker != nullptr && attacker != &ship && attacker->Is_Player_Ship()) {
        services.captain->Add_Experience(Kill_Experience(ship, *attacker));
    }
    if (ship.craft.is_launched_fighter) {
        Leave_Carrier(ship);
    }
    TRandom_Generator& random = Global_Random();
    d.death_timer = Random_Range(2000, 4000, random);
    d.explosion_timer = 0;
    d.heading_at_death = ship.flight.heading;
    // The rates are per step at the normal rate; the death sequence scales them as it applies
    // them, so the time rate is not counted twice.
    const double turn = ship.flight.turn_rate;
    d.heading_tumble = (Random_Range(0, 20, random) - 10) / 10.0 * turn;
    d.roll_tumble = (Random_Range(0, 20, random) - 10) / 10.0 * turn;
    d.pitch_tumble = (Random_Range(0, 20, random) - 10) / 10.0 * turn;
}

// Every hold item, and every fitted component with a chance of 10 in 100, is put into space as a
// cargo pod near the wreck. The entries of the items that left in pods are deleted: the pods hold
// those registry instances now.
void Scatter_Cargo(TShip& ship) {
    TInventory_List& inventory = ship.Inventory();
    TRandom_Generator& random = Global_Random();
    ICargoSpawner& cargo = *ship.Services().cargo;
    const uint8_t source = ship.Is_Player_Ship() ? kCargo_From_Player : kCargo_From_Computer;
    const TVector& at = ship.Position();
    std::vector<int32_t> scattered;
    auto put_into_space = [&](int32_t i) {
        const TShip_Component* component = inventory.Entry_Component(i);
        const double r1 = Random_Range(1, 100, random);
        const double r2 = Random_Range(1, 100, random);
        if (component == nullptr) {
            return;
        }
        const TVector point{static_cast<float>(at.x + (r1 - 50.0) / 20.0),
                            static_cast<float>(at.y + (r2 - 50.0) / 20.0), at.z};
        if (cargo.Spawn_Scattered_Cargo(component->index, component->name, point, source)) {
            scattered.push_back(i);
        }
    };
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        if (!Installed(ship, *inventory.Entry(i))) {
            put_into_space(i);
        }
    }
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        if (Installed(ship, *inventory.Entry(i)) && Random_Range(1, 100, random) <= 10) {
            put_into_space(i);
        }
    }
    std::sort(scattered.begin(), scattered.end());
    for (auto it = scattered.rbegin(); it != scattered.rend(); ++it) {
        inventory.Delete_Entry(*it);
    }
}

// What the wreck still holds goes with it: its registry instances are freed, so the registry does
// not keep parts of ships that no longer exist.
void Free_Wreck_Components(TShip& ship) {
    TInventory_List& inventory = ship.Inventory();
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const uint16_t index = inventory.Entry_Component_Index(i);
        // The same instance twice in one inventory (a damaged save) is freed once.
        bool earlier = false;
        for (int32_t j = 1; j < i && !earlier; ++j) {
            earlier = inventory.Entry_Component_Index(j) == index;
        }
        if (!earlier) {
            ship.Registry().Remove_Component(index);
        }
    }
    inventory.Clear();
    ship.Recalculate();
}

// The death timer has run out: the ring explosion, the scattered cargo, the removal from the object
// list and the report to the story, once.
void End_Of_Wreck(TShip& ship) {
    TShip_Destruction& d = ship.destruction;
    TSpace_Object_List* list = ship.List();
    if (d.wreck_removed || (list != nullptr && list->Is_Killed(ship.Get_Id()))) {
        return;
    }
    d.wreck_removed = true;
    const TShip_Services& services = ship.Services();
    if (!ship.Explosion_Effect().empty()) {
        services.space_effects->Coloured_Ring_Explosion(ship.Explosion_Effect(), ship.Position(),
                                                        ship.Explosion_Center_Color(),
                                                        ship.Get_Radius() * 0.5, ship.Explosion_Radius());
    }
    Scatter_Cargo(ship);
    if (list != nullptr) {
        list->Kill(ship.Get_Id());
    }
    services.events->Raise_Ship_Destroyed(ship.identity.event_name);
    Free_Wreck_Components(ship);
}

// The smoke points the interior's state calls for: none above three quarters of the maximum, then
// up to n = min(hull tonnage / 150 + 1, 5) as the interior falls.
int32_t Smoke_Point_Count(const TShip& ship) {
    const double maximum = ship.defence.internal_maximum;
    const double internal = ship.defence.internal;
    // Without an interior there is nothing to burn (and the share below would be 0 / 0).
    if (maximum <= 0.0 || !(internal <= 0.75 * maximum)) {
        return 0;
    }
    const int32_t n = std::min<int32_t>(std::max(0, ship.tonnage.hull_tonnage) / 150 + 1, kMax_Smoke_Points);
    const double share = 0.75 * maximum / n;
    const int32_t points = n - Trunc_Clamp<int32_t>(std::max(0.0, internal) / share);
    return std::clamp(points, 0, n);
}

// A model-space offset turned by the ship's heading into world space.
TVector Turn_By_Heading(const TVector& offset, double heading) {
    const double c = std::cos(heading);
    const double s = std::sin(heading);
    return TVector{static_cast<float>(offset.x * c - offset.y * s),
                   static_cast<float>(offset.x * s + offset.y * c), offset.z};
}

// Rounds over the batch: every part still damaged takes one point (or the last fraction of the
// amount, which ends the repair). Runs of whole rounds in which no part is mended in full and the
// amount stays above 1 are taken at once, so a huge amount or a damage beyond what counting by
// single points can reach (from a damaged save) ends after a few passes. Returns what is left.
double Repair_Batch(const std::vector<TShip_Component*>& batch, double amount) {
    while (amount > 0.0) {
        double damaged = 0.0;
        double least = std::numeric_limits<double>::infinity();
        for (const TShip_Component* component : batch) {
            if (component->damage > 0.0) {
                damaged += 1.0;
                least = std::min(least, component->damage);
            }
        }
        if (damaged == 0.0) {
            return amount;
        }
        // Whole rounds r with r <= the least damage and r x parts < amount.
        const double rounds = std::min(std::floor(least), std::ceil(amount / damaged) - 1.0);
        if (rounds >= 1.0) {
            for (TShip_Component* component : batch) {
                if (component->damage > 0.0) {
                    component->damage = std::max(0.0, component->damage - rounds);
                }
            }
            amount -= rounds * damaged;
            continue;
        }
        for (TShip_Component* component : batch) {
            if (amount <= 0.0) {
                break;
            }
            if (!(component->damage > 0.0)) {
                continue;
            }
            if (amount <= 1.0) {
                component->Repair(amount);
                return 0.0;
            }
            component->Repair(1.0);
            amount -= 1.0;
        }
    }
    return std::max(0.0, amount);
}

}  // namespace

// --- Public operations ---

int32_t Hit_Side(const TShip& ship, const TVector& point) {
    const TVector& at = ship.Position();
    const double a = Normalize_Angle(std::atan2((static_cast<double>(point.y) - at.y) / 10.0,
                                                (static_cast<double>(point.x) - at.x) / 10.0));
    const double e = Normalize_Angle(a - kPi / 2.0);
    const double h = Normalize_Angle(ship.flight.heading);
    // The sides are tried from 4 down to 1 and the last that holds wins, so a diagonal goes to the
    // lower number.
    if (In_Quarter(e, h + 7.0 * kPi / 4.0)) {
        return 1;
    }
    if (In_Quarter(e, h + 5.0 * kPi / 4.0)) {
        return 2;
    }
    if (In_Quarter(e, h + 3.0 * kPi / 4.0)) {
        return 3;
    }
    return 4;
}

void Repair_Section(TShip& ship, int32_t section, double amount) {
    amount = Sane_Amount(amount);
    if (section != kRepair_Section_Armor && section != kRepair_Section_Internal) {
        amount = 0.0;
    }
    const TInventory_List& inventory = ship.Inventory();
    std::vector<TShip_Component*> batch;
    for (int32_t priority = 1; priority <= kLowest_Repair_Priority && amount > 0.0; ++priority) {
        batch.clear();
        for (int32_t i = 1; i <= inventory.Entry_Count() && batch.size() < kMax_Repair_Batch; ++i) {
            const TInventory_Entry& entry = *inventory.Entry(i);
            TShip_Component* component = inventory.Entry_Component(i);
            if (component != nullptr && Installed(ship, entry) && entry.section == section &&
                component->repair_priority == priority && component->damage > 0.0) {
                batch.push_back(component);
            }
        }
        amount = Repair_Batch(batch, amount);
    }
    ship.Recalculate();
}

int64_t Crew_Energy_Cost(const TShip& ship, double crew_cost, double energy_cost) {
    crew_cost = Sane_Amount(crew_cost);
    energy_cost = Sane_Amount(energy_cost);
    // Each part stays within 32 bits, so the sum of two never overflows.
    constexpr int64_t kMax_Cost = std::numeric_limits<int32_t>::max();
    const TShip_Defence& d = ship.defence;
    int64_t cost = 0;
    if (d.energy < d.energy_maximum) {
        cost += std::clamp<int64_t>(Trunc_Clamp<int64_t>((d.energy_maximum - d.energy) * energy_cost), 0,
                                    kMax_Cost);
    }
    if (d.crew < d.crew_maximum) {
        cost +=
            std::clamp<int64_t>(Trunc_Clamp<int64_t>((d.crew_maximum - d.crew) * crew_cost), 0, kMax_Cost);
    }
    return cost;
}

int64_t Repair_With_Budget(TShip& ship, int32_t group, int64_t budget, double cost_per_point) {
    cost_per_point = Sane_Amount(cost_per_point);
    if (group == kRepair_Group_Installed) {
        ship.Fill_Crew();
        ship.Fill_Energy();
    }
    int64_t spent = 0;
    const TInventory_List& inventory = ship.Inventory();
    for (int32_t round = 1; round <= 10; ++round) {
        for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
            const TInventory_Entry& entry = *inventory.Entry(i);
            TShip_Component* component = inventory.Entry_Component(i);
            if (component == nullptr || !(component->damage > 0.0)) {
                continue;
            }
            const bool in_group = group == kRepair_Group_Installed
                                      ? Installed(ship, entry) && (entry.section == kArmor_Section ||
                                                                   entry.section == kInternal_Section)
                                      : group == kRepair_Group_Hold && !Installed(ship, entry);
            if (!in_group || (round < 10 && component->repair_priority != round)) {
                continue;
            }
            const int64_t cost =
                std::max<int64_t>(0, Trunc_Clamp<int64_t>(cost_per_point * component->damage));
            if (cost < budget) {
                budget -= cost;
                spent += cost;
                component->Repair_All();
            }
        }
    }
    ship.Recalculate();
    return spent;
}

int32_t Repair_Cost(const TShip& ship, int32_t group, int32_t money, double crew_cost, double energy_cost,
                    double damage_cost, bool& affordable) {
    damage_cost = Sane_Amount(damage_cost);
    constexpr int64_t kMax_Price = std::numeric_limits<int32_t>::max();
    int64_t installed = 0;
    int64_t hold = 0;
    const TInventory_List& inventory = ship.Inventory();
    for (int32_t i = 1; i <= inventory.Entry_Count(); ++i) {
        const TShip_Component* component = inventory.Entry_Component(i);
        if (component == nullptr) {
            continue;
        }
        const int64_t cost =
            std::clamp<int64_t>(Trunc_Clamp<int64_t>(damage_cost * component->damage), 0, kMax_Price);
        int64_t& sum = Installed(ship, *inventory.Entry(i)) ? installed : hold;
        sum = std::min(sum + cost, kMax_Price);
    }
    int64_t price = 0;
    if (group == kRepair_Group_Installed) {
        price = std::min(installed + Crew_Energy_Cost(ship, crew_cost, energy_cost), kMax_Price);
    } else if (group == kRepair_Group_Hold) {
        price = hold;
    }
    affordable = price <= money;
    return affordable ? static_cast<int32_t>(price) : money;
}

// --- The service ---

double TShip_Damage_Control::Shield_Toward(const TShip& ship, const TVector& point) const {
    return ship.defence.shields[static_cast<size_t>(Hit_Side(ship, point) - 1)];
}

void TShip_Damage_Control::Take_Hit(TShip& ship, uint16_t attacker_id, uint8_t damage_type,
                                    const TVector& hit_point, double amount) {
    if (ship.destruction.dying) {
        return;
    }
    const TShip_Services& services = ship.Services();
    TShip_Defence& d = ship.defence;
    const TShip_Ratings& r = ship.ratings;

    // The side struck and the attacker.
    const int32_t side = Hit_Side(ship, hit_point);
    const size_t s = static_cast<size_t>(side - 1);
    TSpace_Object* attacker =
        attacker_id != 0 && ship.List() != nullptr ? ship.List()->Find(attacker_id) : nullptr;
    TShip* attacker_ship = As_Ship(attacker);
    const uint16_t about = attacker != nullptr ? attacker_id : 0;
    double damage = Sane_Amount(amount);

    // The debug switch "inv" keeps the player's ship whole.
    if (Invulnerable(ship)) {
        damage = 0.0;
    }

    // The player's hits anger this ship's race, unless the player hit its own ship or one of
    // the fighters it launched.
    if (attacker_ship != nullptr && attacker_ship != &ship && attacker_ship->Is_Player_Ship() &&
        !(ship.craft.is_launched_fighter && ship.craft.carrier_id == attacker_id)) {
        services.captain->Add_Hostility(ship.identity.race_index, damage);
    }

    // Piercing weakens against the matching resistance.
    const auto type = static_cast<TDamage_Type>(damage_type);
    const auto& resist = d.resistances;
    if (damage > 0.0) {
        if (type == TDamage_Type::Shield_And_Armor_Piercing) {
            damage =
                Through(damage, std::max(resist[kResist_Shield_Piercing], resist[kResist_Armor_Piercing]));
        } else if (type == TDamage_Type::Armor_Piercing) {
            damage = Through(damage, resist[kResist_Armor_Piercing]);
        } else if (type == TDamage_Type::Normal_Shield_Piercing || type == TDamage_Type::Shield_Piercing) {
            damage = Through(damage, resist[kResist_Shield_Piercing]);
        }
    }

    // The shields of the struck side.
    TDamage_Layers layers = Layers_Of(damage_type);
    if (type == TDamage_Type::Normal_Shield_Piercing && damage > 0.0) {
        layers.shields = All_Shields_Phased(ship);
    }
    if (damage > 0.0 && layers.shields && d.shields[s] > 0.0) {
        if (d.shields[s] <= damage) {
            damage -= d.shields[s];
            d.shields[s] = 0.0;
        } else {
            d.shields[s] -= damage;
            damage = 0.0;
        }
        services.speech->Speech_Event(ship, kSpeech_Shield_Armor_Damage, about);
    }

    // Some components turn what passes the shields into shields and energy.
    if (r.shields_from_damage > 0.0) {
        for (size_t k = 0; k < kShip_Side_Count; ++k) {
            d.shields[k] =
                Clamp_To(d.shields[k] + damage * r.shields_from_damage / 4.0, d.shields_maximum[k]);
        }
    }
    if (r.energy_from_damage > 0.0) {
        d.energy = Clamp_To(d.energy + damage * r.energy_from_damage, d.energy_maximum);
    }

    // The armor components facing the struck side, in inventory order.
    if (damage > 0.0 && layers.armor) {
        bool met = false;
        TInventory_List& inventory = ship.Inventory();
        for (int32_t i = 1; i <= inventory.Entry_Count() && damage > 0.0; ++i) {
            const TInventory_Entry& entry = *inventory.Entry(i);
            if (!Installed(ship, entry) || entry.section != kArmor_Section || entry.facing != side) {
                continue;
            }
            if (TShip_Component* component = inventory.Entry_Component(i)) {
                const double left = component->Absorb_Damage(damage);
                met = met || left < damage;
                damage = left;
            }
        }
        if (met) {
            services.speech->Speech_Event(ship, kSpeech_Shield_Armor_Damage, about);
        }
    }

    // The special damage types act instead of harming the structure.
    if (damage > 0.0) {
        switch (type) {
        case TDamage_Type::Speed_Slowing:
            d.speed_slow =
                std::min(100.0, d.speed_slow + Through(damage, resist[kResist_Speed_Reduction]) / 5.0);
            damage = 0.0;
            break;
        case TDamage_Type::Psychic:
            d.crew = std::max(0.0, d.crew - Through(damage, resist[kResist_Psychic_Attack]));
            damage = 0.0;
            break;
        case TDamage_Type::Energy_Absorbing:
            d.energy =
                Clamp_To(d.energy - Through(damage, resist[kResist_Energy_Absorption]), d.energy_maximum);
            damage = 0.0;
            break;
        case TDamage_Type::Crew_Toxins:
            d.crew = std::max(0.0, d.crew - Through(damage, resist[kResist_Crew_Toxins]));
            damage = 0.0;
            break;
        case TDamage_Type::Disrupt_Reload_Time:
            ship.Inventory().Disrupt_Reload(static_cast<double>(Trunc_Clamp<int32_t>(damage)),
                                            ship.Slot_Count());
            damage = 0.0;
            break;
        default:
            break;
        }
    }

    // The interior, swept from the struck side.
    if (damage > 0.0 && layers.interior) {
        Sweep_Interior(ship, side, Through(damage, resist[kResist_Damage]));
        services.speech->Speech_Event(ship, kSpeech_Internal_Damage, about);
    }

    // The statistics follow the damage; shields and energy end within 0 ... their maxima
    // whatever they held before.
    ship.Recalculate();
    for (size_t k = 0; k < kShip_Side_Count; ++k) {
        d.shields[k] = Clamp_To(d.shields[k], d.shields_maximum[k]);
    }
    d.energy = Clamp_To(d.energy, d.energy_maximum);

    // A ship dies when its interior or its crew runs out; a ship built without either (no
    // internal components, no crew) cannot lose what it never had.
    const bool no_interior = d.internal_maximum > 0 && d.internal <= 0.0;
    const bool no_crew = d.crew_maximum > 0 && d.crew <= 0.0;
    if (no_interior || no_crew) {
        Die(ship, attacker_ship);
    }

    // The ship speaks of the fight.
    services.speech->Speech_Event(ship, kSpeech_In_Combat_With, about);
}

void TShip_Damage_Control::Regenerate(TShip& ship, int32_t /*elapsed_ms*/) {
    TShip_Destruction& destruction = ship.destruction;
    destruction.regeneration_timer =
        Add_Saturated(destruction.regeneration_timer, ship.TimeScaleMs(kStep_Ms));
    if (destruction.regeneration_timer < kRegeneration_Interval_Ms) {
        return;
    }
    // The time past the interval counts toward the next one, so every rate gives the full
    // per-second amounts.
    destruction.regeneration_timer -= kRegeneration_Interval_Ms;
    if (destruction.regeneration_timer >= kRegeneration_Interval_Ms) {
        destruction.regeneration_timer %= kRegeneration_Interval_Ms;  // a timer from a damaged save
    }
    if (destruction.dying) {
        return;
    }
    const TShip_Services& services = ship.Services();
    TShip_Defence& d = ship.defence;
    const TShip_Ratings& r = ship.ratings;

    // The captain's hostility toward the races cools, for the player's ship.
    if (ship.Is_Player_Ship()) {
        services.captain->Cool_Hostilities(kRegeneration_Share);
    }
    // The interior mends.
    if (d.internal < d.internal_maximum) {
        Repair_Section(ship, kRepair_Section_Internal, r.hull_regeneration * kRegeneration_Share);
    }
    // Armor mends once for every damaged side, by priority wherever the parts are.
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        if (d.armor[s] < d.armor_maximum[s]) {
            Repair_Section(ship, kRepair_Section_Armor, r.armor_regeneration * kRegeneration_Share);
        }
        if (d.shields[s] < d.shields_maximum[s]) {
            d.shields[s] =
                Clamp_To(d.shields[s] + r.shields_regeneration * kRegeneration_Share, d.shields_maximum[s]);
        }
    }
    // Energy and crew regenerate, up to their maxima.
    d.energy = Clamp_To(d.energy + r.energy_regeneration * kRegeneration_Share, d.energy_maximum);
    d.crew = Clamp_To(d.crew + r.crew_regeneration * kRegeneration_Share, d.crew_maximum);

    // Crew death; a ship built without crew has none to lose.
    const double loss = Invulnerable(ship) ? 0.0 : r.crew_death * kRegeneration_Share;
    if (loss > 0.0 && d.crew_maximum > 0) {
        if (loss < d.crew) {
            d.crew -= loss;
        } else {
            d.crew = 0.0;
            ship.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Normal), ship.Position(), 1.0);
        }
    }
}

void TShip_Damage_Control::Update_Smoke(TShip& ship, int32_t /*elapsed_ms*/) {
    TShip_Destruction& d = ship.destruction;
    const int32_t count = d.dying ? 0 : Smoke_Point_Count(ship);
    if (count <= 0) {
        d.smoke_on = false;
        d.smoke_points.clear();
        return;
    }
    d.smoke_on = true;
    if (d.smoke_points.size() > static_cast<size_t>(count)) {
        d.smoke_points.resize(static_cast<size_t>(count));
    }
    const TShip_Services& services = ship.Services();
    while (d.smoke_points.size() < static_cast<size_t>(count)) {
        // A point of the model, kept relative to the ship's centre and heading so it moves with it.
        const TVector on_model = ship.Random_Surface_Point();
        const TVector offset{on_model.x - ship.Position().x, on_model.y - ship.Position().y,
                             on_model.z - ship.Position().z};
        TSmoke_Point point;
        point.position = Turn_By_Heading(offset, -ship.flight.heading);
        point.effect_id =
            services.effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Smoke, kSmoke_Effect, kSmoke_Effect);
        d.smoke_points.push_back(point);
    }

    d.smoke_timer = Add_Saturated(d.smoke_timer, ship.TimeScaleMs(kStep_Ms));
    if (d.smoke_timer < 20 + Random_Range(1, 20, Global_Random())) {
        return;
    }
    d.smoke_timer = 0;
    for (const TSmoke_Point& point : d.smoke_points) {
        const TVector offset = Turn_By_Heading(point.position, ship.flight.heading);
        const TVector at{ship.Position().x + offset.x, ship.Position().y + offset.y,
                         ship.Position().z + offset.z};
        const double length =
            std::sqrt(static_cast<double>(offset.x) * offset.x + static_cast<double>(offset.y) * offset.y +
                      static_cast<double>(offset.z) * offset.z);
        TVector drift{};
        if (length > 0.0) {
            const double k = kSmoke_Puff_Speed / length;
            drift = TVector{static_cast<float>(offset.x * k), static_cast<float>(offset.y * k),
                            static_cast<float>(offset.z * k)};
        }
        services.space_effects->Smoke_Puff(at, drift);
    }
}

void TShip_Damage_Control::Check_Collision(TShip& ship) {
    TSpace_Object_List* list = ship.List();
    if (ship.destruction.dying || !ship.Can_Be_Hit() || list == nullptr) {
        return;
    }
    // A fighter on its way home may touch its carrier.
    const uint16_t ignored =
        ship.craft.is_launched_fighter && ship.craft.fighter_order == kFighter_Order_Return
            ? ship.craft.carrier_id
            : uint16_t{0};
    THit_Result hit;
    if (!ship.Find_Hit(ignored, false, hit)) {
        return;
    }
    ship.Services().space_effects->Explosion(kShip_Explosion, hit.point, 0.0, 0.0, TVector{});
    TSpace_Object* object = list->Find(hit.id);
    if (object == nullptr) {
        return;
    }
    TShip* other = As_Ship(object);
    if (other == nullptr) {
        ship.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Normal), hit.point, kRam_Object_Damage);
        return;
    }
    // Both amounts come from the ships as they touched, whichever of them steps first.
    double to_ship = other->defence.internal + Shield_Total(*other);
    if (ship.Is_Player_Ship()) {
        to_ship *= kPlayer_Ram_Factor;
    }
    const double to_other = ship.defence.internal + Shield_Total(ship);
    const TVector other_position = other->Position();
    const TVector ship_position = ship.Position();
    const uint16_t other_id = other->Get_Id();
    ship.Take_Hit(other_id, static_cast<uint8_t>(TDamage_Type::Normal), other_position, to_ship);
    other->Take_Hit(ship.Get_Id(), static_cast<uint8_t>(TDamage_Type::Normal), ship_position, to_other);
}

void TShip_Damage_Control::Death_Sequence(TShip& ship, int32_t /*elapsed_ms*/) {
    TShip_Destruction& d = ship.destruction;
    if (!d.dying) {
        return;
    }
    // The tumble (the steering keeps the heading of death, so only roll and pitch show).
    ship.flight.heading += ship.TimeScale(d.heading_tumble);
    ship.flight.roll += ship.TimeScale(d.roll_tumble);
    ship.flight.pitch += ship.TimeScale(d.pitch_tumble);

    const int32_t step = ship.TimeScaleMs(kStep_Ms);
    // Another burst of explosions every half second or so.
    d.explosion_timer = Add_Saturated(d.explosion_timer, step);
    if (d.explosion_timer > kBurst_Interval_Ms) {
        Explosion_Burst(ship);
        d.explosion_timer = 0;
    }
    // The end.
    d.death_timer = Add_Saturated(d.death_timer, -step);
    if (d.death_timer <= 0) {
        End_Of_Wreck(ship);
    }
}
