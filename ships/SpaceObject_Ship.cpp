/*
 * Implements the ship space object: its state sits in grouped records (identity, flight, pilot,
 * defence, ratings, capabilities, craft, destruction, visuals), and most behaviour is handed to
 * the services it was given. Sum_Components derives the statistics from the inventory, folding the
 * effects of fitted entries (positions up to the slot count) and the tonnage of every entry into
 * those records. Recalculate then adds the captain's bonuses for the player's ship and clamps
 * current values to the new maxima, and the inventory changes made here end with a Recalculate.
 * Update runs once per due step and calls reloads, regeneration, thinking, steering, movement,
 * collision and the death sequence in a fixed order. Write_Record and Read_Record mirror each
 * other field by field, with some fields present only from given save versions, and
 * Register_Ship_Kind makes factory ships with their services and read version set.
 */
#include "ships/SpaceObject_Ship.h"

#include "device/WDX.h"
#include "foundation/Struct_Helpers.h"
#include "platform/ContentPath.h"
#include "platform/Random.h"
#include "ships/Comp_Math.h"
#include "ships/Save_Checks.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// 2 pi, used to keep headings in [0, 2 pi).
constexpr double kTwo_Pi = 6.28318530717958647692;
// Effect types are 1 ... 53; a table indexed by type has one more place.
constexpr size_t kEffect_Table = 54;
// The player's ship reports the objects within this distance every kProximity_Interval_Ms.
constexpr double kProximity_Range = 100.0;
constexpr int32_t kProximity_Interval_Ms = 5000;
// A fighter ordered home asks its carrier to take it back within this distance.
constexpr double kRecovery_Request_Range = 25.0;

// The effect enum value is its table index; callers skip 0 and anything at or past kEffect_Table.
size_t Effect_Slot(TEffect_Type type) {
    return static_cast<size_t>(type);
}

// True when text contains needle (given in lower case) in any ASCII letter case.
bool Contains_Fold(std::string_view text, std::string_view lower_needle) {
    // An empty needle matches any text, even empty text.
    if (lower_needle.empty()) {
        return true;
    }
    if (text.size() < lower_needle.size()) {
        return false;
    }
    // Tries each start position in turn. Only the text is folded, so the needle must already be
    // lower case: "Engine (Aux)" contains "engine", but a needle of "Engine" would never match.
    for (size_t start = 0; start + lower_needle.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < lower_needle.size()) {
            char c = text[start + i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != lower_needle[i]) {
                break;
            }
            ++i;
        }
        if (i == lower_needle.size()) {
            return true;
        }
    }
    return false;
}

double Normalize_Heading(double heading) {
    if (!std::isfinite(heading)) {
        return 0.0;
    }
    double h = std::fmod(heading, kTwo_Pi);
    if (h < 0.0) {
        h += kTwo_Pi;
    }
    // A tiny negative heading plus 2 pi can round to exactly 2 pi; that case maps to 0 so the
    // result stays below 2 pi.
    return h >= kTwo_Pi ? 0.0 : h;
}

int32_t Trunc32(double value) {
    return Trunc_Clamp<int32_t>(value);
}

// Adds in 64 bits and clamps, so two large int32 values saturate instead of wrapping.
int32_t Add32(int64_t a, int64_t b) {
    return Clamp_Int32(a + b);
}

// The effect sums of one recalculation, gathered in a single pass over the fitted components. Each
// component's own sum of a type is formed first, in the order of its effects, and then added in
// inventory order, so the totals are exactly the sums of Effect_Total.
struct TComponent_Sums {
    std::array<double, kEffect_Table> total{};
    // Shields Maximum and Phased Shields Maximum per side.
    std::array<double, kShip_Side_Count> shields_facing{};
    std::array<bool, kEffect_Table> working{};  // some working component has the effect
    std::array<bool, kEffect_Table> any{};      // some component has it, destroyed or not

    // The type must lie within the table.
    double operator[](TEffect_Type type) const { return total[Effect_Slot(type)]; }
};

}  // namespace

// services_ starts at Null_Ship_Services() so the pointer is set before Set_Services is called.
// The path, think, proximity and speech timers start at random values from the global generator,
// the path timer in multiples of 20.
TShip::TShip(TShip_Component_List& registry) : services_(&Null_Ship_Services()), inventory_(registry) {
    TRandom_Generator& random = Global_Random();
    flight.path_timer = 20 * Random_Range(0, 5, random);
    pilot.think_timer = Random_Range(1, 300, random);
    pilot.proximity_timer = 1000 * Random_Range(0, 5, random);
    pilot.speech_timer = Random_Range(0, 1000, random);
}

// A nonzero handle means Follow_Engine_Sound started a sound; it is stopped through the services
// the ship holds at this point.
TShip::~TShip() {
    if (visuals.engine_sound_handle != 0) {
        services_->sound->Stop_Sound(visuals.engine_sound_handle);
    }
}

// --- Space object operations ---

bool TShip::Can_Be_Hit() const {
    // A launched fighter cannot be hit until its launch timer has run down to 0.
    return !(craft.is_launched_fighter && craft.launch_timer > 0);
}

void TShip::Set_Destination(double x, double y) {
    // Ignored while dying and for non-finite coordinates.
    if (destruction.dying || !std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    // Setting the same destination again keeps the current waypoint; a new one resets the waypoint
    // to the destination.
    if (x == flight.destination_x && y == flight.destination_y) {
        return;  // the waypoint on the way there stays
    }
    flight.destination_x = x;
    flight.destination_y = y;
    flight.waypoint_x = x;
    flight.waypoint_y = y;
}

uint16_t TShip::Get_Target_Id() const {
    // Computer ships report the target their pilot chose; other ships report the selected one.
    return identity.computer_controlled ? pilot.current_target_id : pilot.selected_target_id;
}

bool TShip::Hidden() const {
    // Only the player's ship can be hidden, by the hideship debug switch of its list.
    return Is_Player_Ship() && List() != nullptr && List()->Debug().hideship;
}

bool TShip::Has_Parts() const {
    // Ships are drawn with separately sorted parts (their lights), except the player's own ship
    // while it is hidden.
    return !Hidden();
}

// Parts 1 to Light_Count are lights, and the rest are firing points numbered from 1 after them:
// with 3 lights, part 4 is firing point 1. The firing arc is fetched but dropped.
bool TShip::Part_Point(int32_t part, TVector& model_point, bool& light) const {
    if (part < 1 || part > Part_Count()) {
        return false;
    }
    light = part <= Light_Count();
    if (light) {
        model_point = Get_Light(part);
    } else {
        uint16_t arc_start = 0;
        uint16_t arc_end = 0;
        Get_Firing_Point(part - Light_Count(), model_point, arc_start, arc_end);
    }
    return true;
}

int32_t TShip::Part_Count() const {
    // Firing points count as parts only while the list's showfiringpoints switch is on.
    const bool firing_points = List() != nullptr && List()->Debug().showfiringpoints;
    return Light_Count() + (firing_points ? Firing_Point_Count() : 0);
}

float TShip::Part_Camera_Distance(int32_t part) const {
    TVector point{};
    bool light = false;
    if (!Part_Point(part, point, light)) {
        return 0.0f;
    }
    // Without a list the eye is taken at the origin.
    const TVector eye = List() != nullptr ? List()->View().Eye() : TVector{};
    return Point_Distance(eye, To_World(point));
}

void TShip::Draw_Part(int32_t part) {
    TVector point{};
    bool light = false;
    if (Part_Point(part, point, light)) {
        // light tells the display whether the part is a light or a firing point.
        services_->display->Draw_Part(*this, part, To_World(point), light);
    }
}

void TShip::Draw() {
    if (Hidden()) {
        return;
    }
    // Outside a list, default debug switches and a NullViewTest are used in place of the list's.
    const DebugSwitches no_switches;
    const DebugSwitches& debug = List() != nullptr ? List()->Debug() : no_switches;
    const NullViewTest everything;
    const ViewTest& view = List() != nullptr ? List()->View() : static_cast<const ViewTest&>(everything);
    // The ambient level is clamped to [0, 1] and made an opaque grey: 0.5 gives 127 per channel,
    // so 0xFF7F7F7F.
    const double level = std::clamp(services_->display->Ambient_Level(), 0.0, 1.0);
    const uint32_t grey = static_cast<uint32_t>(level * 255.0);
    const uint32_t ambient = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
    Draw_Model(
        view,
        [ambient](TWDirectX& device) {
            Set_Default_Model_State(device);
            device.Set_Render_State(TRender_State::Ambient, ambient);
        },
        debug.showmodelcenter);
    // The warp flash is drawn only while its state is nonzero.
    if (visuals.warp_flash_state != 0) {
        services_->display->Draw_Warp_Flash(*this);
    }
    services_->display->Draw_Map_Markers(*this);
}

void TShip::Take_Hit(uint16_t attacker_id, uint8_t damage_type, const TVector& hit_point, double amount) {
    services_->damage->Take_Hit(*this, attacker_id, damage_type, hit_point, amount);
}

// Heading 0 points along +y, and a positive heading turns toward -x: at heading pi/2 the velocity
// is (-speed, 0, 0). The speed is time-scaled, and z stays 0.
TVector TShip::Get_Velocity() const {
    const double speed = TimeScale(flight.speed);
    return TVector{static_cast<float>(-std::sin(flight.heading) * speed),
                   static_cast<float>(std::cos(flight.heading) * speed), 0.0f};
}

double TShip::Shield_Toward(const TVector& point) const {
    return services_->damage->Shield_Toward(*this, point);
}

bool TShip::Has_Fighter_Out(uint16_t id) const {
    return std::find(craft.fighters_out.begin(), craft.fighters_out.end(), id) != craft.fighters_out.end();
}

void TShip::Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                        const std::string& transparent_texture_file) {
    // The base class loads the model. The effect ids are looked up only when loading, and a
    // missing engine glow (id 0) is reported but does not stop the load.
    TXFile_Object::Load_Visual(model_file, texture_file, load, transparent_texture_file);
    if (!load) {
        return;
    }
    IShip_Effects& effects = *services_->effects;
    visuals.engine_glow_effect_id = effects.Find_Bitmap_Effect(
        TBitmap_Effect_Type::Engine_Glow, "Engine Glow Standard", "Engine Glow Standard");
    if (visuals.engine_glow_effect_id == 0) {
        effects.Show_Message("Error", kMissing_Engine_Glow);
    }
    visuals.red_light_effect_id = effects.Find_Bitmap_Effect(TBitmap_Effect_Type::Blinking_Light,
                                                             "Blinking Light Standard", "Red Blinking Light");
    visuals.yellow_light_effect_id = effects.Find_Bitmap_Effect(
        TBitmap_Effect_Type::Blinking_Light, "Blinking Light Standard", "Yellow Blinking Light");
}

// --- Fitting ---

const TShip_Slot* TShip::Slot(int32_t i) const {
    // Slots are numbered from 1; out-of-range numbers give nullptr.
    if (i < 1 || i > Slot_Count()) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(i - 1)];
}

int32_t TShip::Engine_Slot_Count() const {
    // Counts by substring, filled or not, so "Engine" and "Engine (Aux)" slots both count.
    int32_t engines = 0;
    for (const TShip_Slot& slot : slots) {
        engines += Contains_Fold(slot.comp_type_allowed, "engine") ? 1 : 0;
    }
    return engines;
}

// --- Statistics ---

void TShip::Sum_Components() {
    // Recomputes the derived statistics in one pass over the inventory and skips entries with no
    // component. Effects count only for fitted entries. Structure, space and energy are sorted by
    // the entry's section, so a carried entry marked with the armor or internal section also
    // counts there.
    const int32_t slot_count = Slot_Count();
    TComponent_Sums sums;
    // Holds one component's sums per type; it is cleared before each fitted component.
    std::array<double, kEffect_Table> own{};

    // Tonnage, structure, armor and interior come from every entry, fitted or carried.
    int64_t slot_tonnage[5] = {0, 0, 0, 0, 0};  // armor, shield, weapon, engine, other
    int64_t installed_space = 0;
    int64_t cargo_space = 0;
    int64_t total_structure = 0;
    std::array<int64_t, kShip_Side_Count> armor_maximum{};
    std::array<double, kShip_Side_Count> armor{};
    int64_t internal_maximum = 0;
    double internal = 0.0;
    double weapon_energy_use = 0.0;
    double component_energy_regeneration = 0.0;

    for (int32_t i = 1; i <= inventory_.Entry_Count(); ++i) {
        const TInventory_Entry& entry = *inventory_.Entry(i);
        const TShip_Component* component = inventory_.Entry_Component(i);
        if (component == nullptr) {
            continue;  // a place whose instance is gone counts for nothing
        }
        if (entry.position <= slot_count) {
            own.fill(0.0);
            const bool working = !component->Is_Destroyed();
            const int32_t percent = component->Damage_Percent();
            const TEffect_List& effects = component->effects;
            // Effects are numbered from 1; type 0 and types outside the table are skipped.
            for (int32_t e = 1; e <= effects.Effect_Count(); ++e) {
                const size_t type = Effect_Slot(effects.Effect_Type(e));
                if (type == 0 || type >= kEffect_Table) {
                    continue;
                }
                // Each value is worked out from the component's level and damage percent.
                own[type] += effects.Effect_Value(e, component->level, percent);
                sums.any[type] = true;
                // A destroyed component still marks any, but only a working one marks working.
                sums.working[type] = sums.working[type] || working;
            }
            for (size_t type = 1; type < kEffect_Table; ++type) {
                sums.total[type] += own[type];
            }
            // Only the component's two shield-maximum effects go to its side, at index facing - 1;
            // a component facing no real side adds to the totals only.
            if (Is_Ship_Side(entry.facing)) {
                sums.shields_facing[entry.facing - 1] += own[Effect_Slot(TEffect_Type::Shields_Maximum)];
                sums.shields_facing[entry.facing - 1] +=
                    own[Effect_Slot(TEffect_Type::Phased_Shields_Maximum)];
            }
        }
        if (entry.section == kArmor_Section || entry.section == kInternal_Section) {
            total_structure += component->tonnage_structure;
            installed_space += component->tonnage_space_taken;
            if (entry.section == kArmor_Section) {
                // A slot facing no real side (a layout without "Ship Side Facing") counts in the
                // totals but adds to no side.
                if (Is_Ship_Side(entry.facing)) {
                    armor_maximum[entry.facing - 1] += component->tonnage_structure;
                    armor[entry.facing - 1] += component->Structure_Left();
                }
            } else {
                internal_maximum += component->tonnage_structure;
                internal += component->Structure_Left();
            }
            weapon_energy_use += component->Energy_Per_Second();
            component_energy_regeneration += component->Effect_Total(TEffect_Type::Energy_Regeneration);
            // The kind is an exact case-folded match on the allowed type, and anything else,
            // including a missing slot, counts as other. Unlike the substring test in
            // Engine_Slot_Count, an "Engine (Aux)" slot lands in other here.
            const TShip_Slot* slot = Slot(entry.position);
            const std::string_view allowed = slot != nullptr ? std::string_view(slot->comp_type_allowed) : "";
            size_t kind = 4;
            if (Equal_Fold_Ascii(allowed, "armor")) {
                kind = 0;
            } else if (Equal_Fold_Ascii(allowed, "shield")) {
                kind = 1;
            } else if (Equal_Fold_Ascii(allowed, "weapon (light)") ||
                       Equal_Fold_Ascii(allowed, "weapon (heavy)")) {
                kind = 2;
            } else if (Equal_Fold_Ascii(allowed, "engine")) {
                kind = 3;
            }
            slot_tonnage[kind] += component->tonnage_space_taken;
        } else {
            cargo_space += component->tonnage_space_taken;
        }
    }

    // Resistances.
    const double all = sums[TEffect_Type::Resist_All] - sums[TEffect_Type::Reduce_Resist_All];
    const TEffect_Type typed[kBase_Resistance_Count] = {
        TEffect_Type::Resist_Shield_Piercing, TEffect_Type::Resist_Armor_Piercing,
        TEffect_Type::Resist_Crew_Toxins,     TEffect_Type::Resist_Energy_Absorption,
        TEffect_Type::Resist_Psychic_Attack,  TEffect_Type::Resist_Speed_Reduction};
    // Resist All less Reduce Resist All is added to each typed sum before truncation: a typed 10.7
    // with all 5 gives 15, plus a base of 20 gives 35, then clamped to [0, kMax_Resistance].
    for (int32_t k = 0; k < kBase_Resistance_Count; ++k) {
        const int64_t r = Trunc32(sums[typed[k]] + all);
        defence.resistances[static_cast<size_t>(k)] =
            Clamp_Byte(r + defence.base_resistances[static_cast<size_t>(k)], 0, kMax_Resistance);
    }
    // Damage resistance takes neither the all bonus nor a base value.
    defence.resistances[kResist_Damage] =
        Clamp_Byte(Trunc32(sums[TEffect_Type::Damage_Resistance]), 0, kMax_Resistance);

    // Maxima and capacities.
    defence.energy_maximum = Add32(Trunc32(sums[TEffect_Type::Energy_Maximum]), defence.base_energy);
    defence.crew_maximum = Add32(Trunc32(sums[TEffect_Type::Crew_Maximum]), defence.base_crew);
    tonnage.hull_tonnage = Add32(Trunc32(sums[TEffect_Type::Hull_Tonnage]), tonnage.base_hull_tonnage);
    tonnage.cargo_tonnage =
        Add32(Trunc32(sums[TEffect_Type::Cargo_Hold_Tonnage]), tonnage.base_cargo_tonnage);

    // Tonnage and structure.
    tonnage.armor_slot_tonnage = Clamp_Int32(slot_tonnage[0]);
    tonnage.shield_slot_tonnage = Clamp_Int32(slot_tonnage[1]);
    tonnage.weapon_slot_tonnage = Clamp_Int32(slot_tonnage[2]);
    tonnage.engine_slot_tonnage = Clamp_Int32(slot_tonnage[3]);
    tonnage.other_slot_tonnage = Clamp_Int32(slot_tonnage[4]);
    tonnage.installed_space = Clamp_Int32(installed_space);
    tonnage.cargo_space = Clamp_Int32(cargo_space);
    tonnage.total_structure = Clamp_Int32(total_structure);
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        defence.armor_maximum[s] = Clamp_Int32(armor_maximum[s]);
        defence.armor[s] = armor[s];
    }
    defence.internal_maximum = Clamp_Int32(internal_maximum);
    defence.internal = internal;
    ratings.weapon_energy_use = weapon_energy_use;
    ratings.component_energy_regeneration = component_energy_regeneration;

    // Shields per side.
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        // Each side's maximum is its truncated facing sum plus that side's base.
        defence.shields_maximum[s] = Add32(Trunc32(sums.shields_facing[s]), defence.base_shields[s]);
    }

    // Ratings.
    ratings.attack_rating = Add32(Trunc32(sums[TEffect_Type::Attack_Rating]), Trunc32(ratings.base_attack));
    ratings.defense_rating =
        Add32(Trunc32(sums[TEffect_Type::Defense_Rating]), Trunc32(ratings.base_defense));
    // These three have no base value.
    ratings.reduce_target_attack = Trunc32(sums[TEffect_Type::Reduce_Target_Attack_Rating]);
    ratings.reduce_target_defense = Trunc32(sums[TEffect_Type::Reduce_Target_Defense_Rating]);
    ratings.negotiation = Trunc32(sums[TEffect_Type::Negotiation]);

    // Rates.
    ratings.scan_distance = sums[TEffect_Type::Long_Range_Scan_Distance];
    ratings.hull_regeneration = sums[TEffect_Type::Hull_Regeneration] + ratings.base_hull_regeneration;
    ratings.armor_regeneration = sums[TEffect_Type::Armor_Regeneration] + ratings.base_armor_regeneration;
    ratings.shields_regeneration =
        sums[TEffect_Type::Shields_Regeneration] + ratings.base_shields_regeneration;
    ratings.energy_regeneration = sums[TEffect_Type::Energy_Regeneration] + ratings.base_energy_regeneration;
    ratings.crew_regeneration = sums[TEffect_Type::Crew_Regeneration] + ratings.base_crew_regeneration;
    // Prevention can bring crew death down to 0 but not below.
    ratings.crew_death = std::max(0.0, ratings.base_crew_death_rate - sums[TEffect_Type::Prevent_Crew_Death]);
    ratings.radar_range = sums[TEffect_Type::Radar_Map_Range] + ratings.base_radar_range;

    // Flight. Propulsion is shared out over every engine slot, filled or not.
    const int32_t engines = Engine_Slot_Count();
    // Base propulsion is split over every engine slot, filled or not: 40 from two engines in a
    // four-engine layout gives 10 before bonuses. With no engine slots the base adds nothing.
    const double propulsion = engines > 0 ? sums[TEffect_Type::Propulsion_Base] / engines : 0.0;
    flight.top_speed = propulsion + sums[TEffect_Type::Propulsion_Bonus];
    // The bonus is added before the cap, so it cannot lift the speed past top_speed_cap.
    if (flight.top_speed > flight.top_speed_cap) {
        flight.top_speed = flight.top_speed_cap;
    }
    flight.acceleration = sums[TEffect_Type::Acceleration_Bonus] + flight.base_acceleration;
    flight.turn_rate = sums[TEffect_Type::Turn_Rate_Bonus] + flight.base_turn_rate;

    // Capabilities.
    auto working = [&](TEffect_Type type) { return sums.working[Effect_Slot(type)]; };
    auto any = [&](TEffect_Type type) { return sums.any[Effect_Slot(type)]; };
    capabilities.has_system_map = working(TEffect_Type::Allow_System_Map);
    capabilities.has_galaxy_map = working(TEffect_Type::Allow_Galaxy_Map);
    capabilities.lays_mines = working(TEffect_Type::Lays_Mines);
    capabilities.has_target_readout = any(TEffect_Type::Allow_Target_Readout_Display);
    capabilities.has_self_readout = any(TEffect_Type::Allow_Self_Readout_Display);
    capabilities.has_radar = any(TEffect_Type::Allow_Radar_Display);
    capabilities.target_readout_damaged =
        capabilities.has_target_readout && !working(TEffect_Type::Allow_Target_Readout_Display);
    capabilities.self_readout_damaged =
        capabilities.has_self_readout && !working(TEffect_Type::Allow_Self_Readout_Display);
    capabilities.radar_damaged = capabilities.has_radar && !working(TEffect_Type::Allow_Radar_Display);
    capabilities.carries_illegal_cargo = inventory_.Carries_Illegal();
    // Truncated and clamped into uint16 range.
    capabilities.fighter_capacity = Trunc_Clamp<uint16_t>(sums[TEffect_Type::Launches_Recovers_Fighters]);
    ratings.shields_from_damage = sums[TEffect_Type::Regenerate_Shields_From_Damage];
    ratings.energy_from_damage = sums[TEffect_Type::Regenerate_Energy_From_Damage];
}

// Sum_Components overwrites the derived records, so the captain bonuses below have to be added
// again after every call.
void TShip::Recalculate() {
    Sum_Components();

    // The captain's bonuses count for the player's ship only.
    if (Is_Player_Ship()) {
        // Rating bonuses are truncated before adding; regeneration bonuses are added whole.
        const ICaptain& captain = *services_->captain;
        ratings.attack_rating = Add32(ratings.attack_rating, Trunc32(captain.Attack_Bonus()));
        ratings.defense_rating = Add32(ratings.defense_rating, Trunc32(captain.Defense_Bonus()));
        ratings.negotiation = Add32(ratings.negotiation, Trunc32(captain.Negotiation_Bonus()));
        ratings.hull_regeneration += captain.Hull_Regeneration_Bonus();
        ratings.armor_regeneration += captain.Armor_Regeneration_Bonus();
        ratings.shields_regeneration += captain.Shields_Regeneration_Bonus();
        ratings.energy_regeneration += captain.Energy_Regeneration_Bonus();
        // Runs once the new top speed is known, and only for the player's ship.
        Apply_Speed_Restriction();
    }

    // Current values never exceed the new maxima.
    defence.crew = std::min(defence.crew, static_cast<double>(defence.crew_maximum));
    defence.internal = std::min(defence.internal, static_cast<double>(defence.internal_maximum));
    defence.energy = std::min(defence.energy, static_cast<double>(defence.energy_maximum));
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        defence.shields[s] = std::min(defence.shields[s], static_cast<double>(defence.shields_maximum[s]));
    }

    // Nor do the speeds exceed the new top speed.
    flight.speed = std::min(flight.speed, flight.top_speed);
    flight.desired_speed = std::min(flight.desired_speed, flight.top_speed);
}

// Starts unrestricted and lowers the desired speed for an overloaded hold and for speed slowing;
// it never raises it.
void TShip::Apply_Speed_Restriction() {
    flight.speed_restricted = false;
    double desired = flight.desired_speed;
    if (tonnage.cargo_space > tonnage.cargo_tonnage) {
        flight.speed_restricted = true;
        // A hold with less than 1 ton of capacity is treated as holding 10.
        const double capacity = tonnage.cargo_tonnage < 1 ? 10.0 : static_cast<double>(tonnage.cargo_tonnage);
        const double overload = tonnage.cargo_space / capacity;
        // An overload above 2 allows a quarter of top speed, above 1.5 half, otherwise three
        // quarters: 160 tons in a 100-ton hold is 1.6, so half.
        const double share = overload > 2.0 ? 0.25 : (overload > 1.5 ? 0.5 : 0.75);
        desired = std::min(desired, share * flight.top_speed);
    }
    if (defence.speed_slow > 0.0) {
        flight.speed_restricted = true;
        // speed_slow is a percentage: 30 limits the desired speed to 70% of top speed. A value
        // above 100 gives a negative limit, which is floored at 0 below.
        desired = std::min(desired, (100.0 - defence.speed_slow) / 100.0 * flight.top_speed);
    }
    flight.desired_speed = desired < 0.0 ? 0.0 : desired;
}

void TShip::Set_Desired_Speed(double speed) {
    if (!std::isfinite(speed) || speed < 0.0) {
        speed = 0.0;
    }
    // Capped at top speed first, so the restrictions can only lower it further.
    flight.desired_speed = std::min(speed, flight.top_speed);
    Apply_Speed_Restriction();
}

void TShip::Set_Desired_Heading(double heading) {
    flight.desired_heading = Normalize_Heading(heading);
}

void TShip::Fill_Crew() {
    // Fills to the maxima from the last Recalculate.
    defence.crew = defence.crew_maximum;
}

void TShip::Fill_Shields() {
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        defence.shields[s] = defence.shields_maximum[s];
    }
}

void TShip::Fill_Energy() {
    defence.energy = defence.energy_maximum;
}

namespace {

// A non-finite amount is ignored. The sum is clamped to [0, maximum], and a negative maximum is
// read as 0: 90 plus 20 with maximum 100 gives 100.
double Add_Clamped(double value, double amount, int32_t maximum) {
    if (!std::isfinite(amount)) {
        return value;
    }
    return std::clamp(value + amount, 0.0, std::max(0.0, static_cast<double>(maximum)));
}

}  // namespace

void TShip::Add_Crew(double amount) {
    defence.crew = Add_Clamped(defence.crew, amount, defence.crew_maximum);
}

void TShip::Add_Energy(double amount) {
    defence.energy = Add_Clamped(defence.energy, amount, defence.energy_maximum);
}

void TShip::Add_Shield(int32_t side, double amount) {
    // Sides are numbered from 1; other values are ignored.
    if (!Is_Ship_Side(side)) {
        return;
    }
    const size_t s = static_cast<size_t>(side - 1);
    defence.shields[s] = Add_Clamped(defence.shields[s], amount, defence.shields_maximum[s]);
}

double TShip::Ship_Effect_Total(TEffect_Type type) const {
    return inventory_.Installed_Effect_Sum(type, Slot_Count());
}

// Returns 0 for a value that is not a ship side.
double TShip::Ship_Effect_Total_Facing(TEffect_Type type, int32_t side) const {
    if (!Is_Ship_Side(side)) {
        return 0.0;
    }
    return inventory_.Installed_Effect_Sum_Facing(type, Slot_Count(), static_cast<uint8_t>(side));
}

// Fills only the captain level and the three maxima.
RequirementSubject TShip::Requirement_Subject() const {
    RequirementSubject subject;
    subject.captain_level = services_->captain->Level();
    subject.max_crew = defence.crew_maximum;
    subject.max_internal = defence.internal_maximum;
    subject.max_energy = defence.energy_maximum;
    return subject;
}

// --- The hold ---

bool TShip::Add_To_Cargo(uint16_t component_index) {
    // The index must name a component in the registry.
    if (Registry().Get_Component(component_index) == nullptr) {
        return false;
    }
    // An item is in one place only: one this inventory already holds is not copied into the hold.
    for (int32_t i = 1; i <= inventory_.Entry_Count(); ++i) {
        if (inventory_.Entry_Component_Index(i) == component_index) {
            return false;
        }
    }
    // Hold positions run from just past the slots to Last_Position, and the first free one is
    // used. Recalculate runs only after a successful add.
    for (int32_t p = Slot_Count() + 1; p <= Last_Position(); ++p) {
        if (!inventory_.Has_Entry_At(p)) {
            if (!inventory_.Add_Entry(component_index, static_cast<uint16_t>(p), 0, 0, 0.0, 0)) {
                return false;
            }
            Recalculate();
            return true;
        }
    }
    // The hold is full.
    return false;
}

int32_t TShip::Free_Cargo_Positions() const {
    int32_t free = 0;
    for (int32_t p = Slot_Count() + 1; p <= Last_Position(); ++p) {
        free += inventory_.Has_Entry_At(p) ? 0 : 1;
    }
    return free;
}

void TShip::Remove_Items_With_Event_Id(int32_t id) {
    // Event ids of 0 or less are ignored.
    if (id <= 0) {
        return;
    }
    // The items leave the game: their registry instances are freed with the entries.
    std::vector<uint16_t> removed;
    // The indexes are gathered before removal, since the entries are gone afterwards.
    for (int32_t i = 1; i <= inventory_.Entry_Count(); ++i) {
        const TShip_Component* component = inventory_.Entry_Component(i);
        if (component != nullptr && component->event_id == id) {
            removed.push_back(inventory_.Entry_Component_Index(i));
        }
    }
    inventory_.Remove_Event_Items(id);
    std::vector<uint16_t> kept;
    inventory_.Component_Indexes(kept);
    // A registry instance is freed only when no remaining entry still refers to its index.
    for (uint16_t index : removed) {
        if (std::find(kept.begin(), kept.end(), index) == kept.end()) {
            Registry().Remove_Component(index);
        }
    }
    Recalculate();
}

bool TShip::Has_Items_With_Event_Id(int32_t id, int32_t count) const {
    return inventory_.Has_Event_Items(id, count);
}

void TShip::Usable_Items(std::vector<uint16_t>& indices, std::vector<int32_t>& positions) const {
    indices.clear();
    positions.clear();
    // The fighters out are counted against the bay's capacity.
    const bool can_launch = craft.fighters_out.size() < capabilities.fighter_capacity;
    // Only hold entries are listed, in inventory order, with one element in each vector per usable
    // item.
    for (int32_t i = 1; i <= inventory_.Entry_Count(); ++i) {
        const TInventory_Entry& entry = *inventory_.Entry(i);
        if (entry.position <= Slot_Count()) {
            continue;
        }
        const TShip_Component* component = inventory_.Entry_Component(i);
        if (component == nullptr) {
            continue;
        }
        // An item is usable if it has an amount effect, if it is a mine and the ship lays mines,
        // or if it is a unit while the bay has room.
        const bool usable = component->effects.Has_Amount_Effect() ||
                            (component->weapon_type == TWeapon_Type::Mine && capabilities.lays_mines) ||
                            (component->effects.Has_Effect(TEffect_Type::Is_Unit) && can_launch);
        if (usable) {
            indices.push_back(entry.component);
            positions.push_back(entry.position);
        }
    }
}

void TShip::Repair_All_Free() {
    // Only fitted components are repaired.
    for (int32_t i = 1; i <= inventory_.Entry_Count(); ++i) {
        if (inventory_.Entry_Position(i) > Slot_Count()) {
            continue;
        }
        if (TShip_Component* component = inventory_.Entry_Component(i)) {
            component->Repair_All();
        }
    }
    // Crew and energy are filled to the maxima of the mended ship: filled first, they would stop
    // at the maxima the damage had lowered.
    Recalculate();
    Fill_Crew();
    Fill_Energy();
}

bool TShip::Check_Components(const TShip_Component_List& registry, std::string& error) const {
    // On failure the inventory's message is prefixed with the ship's name (its object name when
    // that is empty) and its id.
    if (inventory_.Check_Components(registry, error)) {
        return true;
    }
    const std::string& name = !identity.ship_name.empty() ? identity.ship_name : Get_Name();
    error = "Ship \"" + name + "\" (id " + std::to_string(Get_Id()) + "): " + error;
    return false;
}

// --- The step ---

void TShip::Update(int32_t elapsed_ms) {
    // The step accumulator; the ship acts once it holds a whole step.
    TXFile_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // Negative elapsed time counts as 0. This is the raw elapsed time, not the step length.
    const int32_t e = std::max(elapsed_ms, 0);
    // Taken once for the early checks. The later checks re-read destruction.dying, so a ship whose
    // dying flag was set earlier in this step runs its death sequence at once.
    const bool dying = destruction.dying;
    const DebugSwitches no_switches;
    const DebugSwitches& debug = List() != nullptr ? List()->Debug() : no_switches;
    const TShip_Services& services = *services_;

    // A fighter ordered home notes where its carrier is. Not while dying: the fighter has left
    // its carrier's lists by then.
    if (!dying && craft.is_launched_fighter && craft.fighter_order == kFighter_Order_Return &&
        List() != nullptr) {
        if (const TSpace_Object* carrier = List()->Find_Ship(craft.carrier_id)) {
            craft.carrier_position = carrier->Position();
        }
    }

    // Weapons reload, drawing energy.
    inventory_.Advance_Reloads(TimeScale(static_cast<double>(e)), defence.energy);

    // Regeneration, smoke and the warp flash.
    services.damage->Regenerate(*this, e);
    // Regeneration and smoke get the elapsed time; the warp flash does not.
    services.damage->Update_Smoke(*this, e);
    services.flight->Update_Warp_Flash(*this);

    // The player's ship tells the story what it is near.
    if (Is_Player_Ship() && !dying) {
        // The add saturates so the timer cannot wrap. Once the timer reaches 5000 it restarts at 0
        // and the report runs.
        const int32_t scaled = TimeScaleMs(e);
        pilot.proximity_timer =
            pilot.proximity_timer > INT32_MAX - scaled ? INT32_MAX : pilot.proximity_timer + scaled;
        if (pilot.proximity_timer >= kProximity_Interval_Ms) {
            pilot.proximity_timer = 0;
            Report_Objects_In_Range();
        }
    }

    // Speed slowing wears off.
    if (defence.speed_slow > 0.0) {
        // Decays by a time-scaled 0.02 per step whatever the elapsed time, and stops at 0.
        defence.speed_slow = std::max(0.0, defence.speed_slow - TimeScale(0.02));
    }

    // A launched fighter's launch timer runs down.
    if (craft.is_launched_fighter) {
        // Counts down by elapsed milliseconds without time scaling, floored at 0.
        craft.launch_timer = std::max(0, craft.launch_timer - e);
    }

    // Computer ships think.
    if (identity.computer_controlled && !debug.stop) {
        // The stop debug switch halts thinking.
        services.pilot->Computer_Think(*this, e);
    }

    // Weapons that fire by themselves (computer fire belongs to the think, so "stop" stops it).
    services.weapons->Autofire(*this);

    // The heading stays in [0, 2 pi).
    flight.heading = Normalize_Heading(flight.heading);

    // Steering, speed and banking, then movement. A dying ship keeps its speed and
    // drifts, so it neither controls its speed nor banks.
    const bool flies = Is_Player_Ship() || (!debug.stop && !debug.nomove);
    // The player's ship always flies; other ships stop under the stop or nomove switch. Only ships
    // with no platform type control speed and bank, while platforms still steer and move.
    if (flies) {
        services.flight->Steer(*this);
        if (identity.platform_type == TPlatform_Type::None && !dying) {
            services.flight->Control_Speed(*this);
            services.flight->Bank(*this);
        }
        services.flight->Move(*this);
    }

    // The engine sound follows the ship.
    Follow_Engine_Sound();

    // Computer ships speak.
    if (identity.computer_controlled) {
        services.speech->Check_Speech(*this, e);
    }

    // One step per update at most; time beyond the step is not carried over.
    Reset_Step();

    // Collisions.
    services.damage->Check_Collision(*this);

    // The death sequence.
    if (destruction.dying) {
        // Reads destruction.dying again, not the copy taken above.
        services.damage->Death_Sequence(*this, e);
    }

    // A fighter ordered home lands or asks to. Not while dying: a dead fighter's id must not
    // rejoin its carrier's queue.
    if (!destruction.dying && craft.is_launched_fighter && craft.fighter_order == kFighter_Order_Return) {
        Return_To_Carrier();
    }
}

// Gets the ids in grid cells near the ship, then reports only objects within kProximity_Range by
// exact distance, with the distance truncated. Sorting makes the reports follow id order.
void TShip::Report_Objects_In_Range() {
    if (List() == nullptr) {
        return;
    }
    std::vector<uint16_t> ids;
    List()->Ids_In_Cells_Near(*this, kProximity_Range, ids);
    std::sort(ids.begin(), ids.end());
    for (uint16_t id : ids) {
        if (id == Get_Id()) {
            continue;
        }
        const TSpace_Object* object = List()->Find(id);
        if (object == nullptr) {
            continue;
        }
        const double distance = Distance_To(object);
        if (distance <= kProximity_Range) {
            services_->events->Raise_Within_Range(object->Get_Name(), Trunc32(distance));
        }
    }
}

void TShip::Follow_Engine_Sound() {
    // Ships with no engine sound do nothing.
    if (identity.engine_sound.empty()) {
        return;
    }
    // The first call only starts the looping sound at the ship. If that start returns handle 0,
    // started stays true and the sound is not tried again.
    if (!visuals.engine_sound_started) {
        visuals.engine_sound_started = true;
        visuals.engine_sound_position = Position();
        visuals.engine_sound_handle =
            services_->sound->Play_3D_Sound(identity.engine_sound, Position(), true);
        return;
    }
    const TVector& here = Position();
    const TVector& last = visuals.engine_sound_position;
    // The sound is moved only when the position has changed since the last move.
    if (visuals.engine_sound_handle != 0 && (here.x != last.x || here.y != last.y || here.z != last.z)) {
        visuals.engine_sound_position = here;
        services_->sound->Move_3D_Sound(visuals.engine_sound_handle, here);
    }
}

void TShip::Return_To_Carrier() {
    if (List() == nullptr) {
        return;
    }
    // Only a ship can be a carrier; any other object under that id gives nullptr.
    TShip* carrier = dynamic_cast<TShip*>(List()->Find_Ship(craft.carrier_id));
    // A carrier id counts only while that ship still lists this fighter: after the ids wrap, a
    // stale one may name another ship.
    if (carrier == nullptr || carrier == this || !carrier->Has_Fighter_Out(Get_Id())) {
        return;
    }
    const double distance = Distance_To(carrier);
    // Within two of its own radii the fighter is recovered. Up to kRecovery_Request_Range it joins
    // the carrier's recall queue once. Farther away nothing happens.
    if (distance <= 2.0 * Get_Radius()) {
        services_->weapons->Recover_Fighter(*carrier, Get_Id());
    } else if (distance <= kRecovery_Request_Range) {
        std::vector<uint16_t>& queue = carrier->craft.fighters_recalled;
        if (std::find(queue.begin(), queue.end(), Get_Id()) == queue.end()) {
            queue.push_back(Get_Id());
        }
    }
}

// --- Save record ---

namespace {

constexpr int32_t kMax_List = TWordList::kMax_Capacity;

// Clears the list first, so on refusal it is left empty; a vector longer than kMax_List is
// refused.
bool To_Word_List(const std::vector<uint16_t>& values, TWordList& list) {
    list.Clear();
    if (values.size() > static_cast<size_t>(kMax_List)) {
        return false;
    }
    list.Set_Capacity(static_cast<int32_t>(values.size()));
    for (uint16_t value : values) {
        list.Add(value);
    }
    return true;
}

void From_Word_List(const TWordList& list, std::vector<uint16_t>& values) {
    values.assign(list.begin(), list.end());
}

}  // namespace

// Writes in the current save version.
bool TShip::Write(TSave_Writer& writer) const {
    return Write(writer, TSave_Version::Current());
}

// The base object record comes first.
bool TShip::Write(TSave_Writer& writer, const TSave_Version& version) const {
    if (!TXFile_Object::Write(writer)) {
        return false;
    }
    return Write_Record(writer, version) && writer.Ok();
}

// Checks every length limit before writing anything, so a refused record adds nothing to the
// writer. Each field must stay in the order Read_Record takes it, including the version-gated and
// reserved ones.
bool TShip::Write_Record(TSave_Writer& writer, const TSave_Version& version) const {
    TWordList fighters_out;
    TWordList fighters_recalled;
    if (!To_Word_List(craft.fighters_out, fighters_out) ||
        !To_Word_List(craft.fighters_recalled, fighters_recalled) || Slot_Count() > kMax_List ||
        destruction.smoke_points.size() > static_cast<size_t>(kMax_Smoke_Points)) {
        return false;
    }
    const TShip_Identity& id = identity;
    // The ship's names, descriptions, pictures, level, kind and values, and the selected target.
    writer.Write_String(id.ship_name);
    writer.Write_String(id.captain_name);
    writer.Write_String(id.short_description);
    writer.Write_String(id.descriptive_class_name);
    writer.Write_String(id.displayed_size_name);
    writer.Write_String(id.portrait_file);
    writer.Write_String(id.shield_layout_file);
    writer.Write_String(id.side_view_file);
    writer.Write_Word(id.level);
    writer.Write_Boolean(id.computer_controlled);
    writer.Write_Byte(static_cast<uint8_t>(id.vehicle_type));
    writer.Write_Byte(static_cast<uint8_t>(id.platform_type));
    writer.Write_Integer(id.buy_value);
    writer.Write_Integer(id.sell_value);
    writer.Write_Word(pilot.selected_target_id);
    // Tonnage, and the energy the weapons use and the components make.
    for (int32_t value :
         {tonnage.hull_tonnage, tonnage.cargo_tonnage, tonnage.base_hull_tonnage, tonnage.base_cargo_tonnage,
          tonnage.armor_slot_tonnage, tonnage.shield_slot_tonnage, tonnage.weapon_slot_tonnage,
          tonnage.engine_slot_tonnage, tonnage.other_slot_tonnage, tonnage.installed_space,
          tonnage.cargo_space, tonnage.total_structure}) {
        writer.Write_Integer(value);
    }
    writer.Write_Float(ratings.weapon_energy_use);
    writer.Write_Float(ratings.component_energy_regeneration);
    // Armor per side.
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        writer.Write_Integer(defence.armor_maximum[s]);
        writer.Write_Float(defence.armor[s]);
    }
    // Flight: destination, turning, speeds and attitude.
    for (double value : {flight.destination_x, flight.destination_y, flight.turn_rate, flight.acceleration,
                         flight.speed, flight.top_speed, flight.desired_speed, flight.desired_heading,
                         flight.top_speed_cap, flight.base_acceleration, flight.base_turn_rate,
                         flight.target_heading, flight.heading, flight.roll, flight.pitch}) {
        writer.Write_Float(value);
    }
    // The model, the engine sound and the viewing distances; the story's name for the ship, its
    // intelligence and race; the pilot's orders; the crew.
    writer.Write_String(id.model_file);
    writer.Write_String(id.engine_sound);
    for (uint16_t distance : id.viewing_distances) {
        writer.Write_Word(distance);
    }
    writer.Write_String(id.event_name);
    writer.Write_Byte(static_cast<uint8_t>(id.intelligence));
    writer.Write_String(id.race_name);
    writer.Write_Boolean(id.attacks_player);
    writer.Write_Word(id.race_index);
    writer.Write_Word(pilot.follow_target_id);
    writer.Write_Word(pilot.follow_distance);
    writer.Write_Integer(pilot.hunted_group_id);
    writer.Write_Integer(pilot.group_id);
    writer.Write_Float(pilot.response_range);
    writer.Write_String(pilot.ai_script_outside);
    writer.Write_String(pilot.ai_script_within);
    writer.Write_String(pilot.patrol_pattern);
    writer.Write_Float(pilot.patrol_x);
    writer.Write_Float(pilot.patrol_y);
    writer.Write_Float(defence.crew);
    // The crew maximum, the interior, and the shields per side.
    writer.Write_Integer(defence.crew_maximum);
    writer.Write_Float(defence.internal);
    writer.Write_Integer(defence.internal_maximum);
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        writer.Write_Float(defence.shields[s]);
        writer.Write_Integer(defence.shields_maximum[s]);
    }
    // Energy, the base values and the combat ratings.
    writer.Write_Float(defence.energy);
    writer.Write_Integer(defence.energy_maximum);
    writer.Write_Integer(defence.base_crew);
    writer.Write_Integer(defence.base_hull);
    writer.Write_Integer(defence.base_energy);
    for (int32_t shields : defence.base_shields) {
        writer.Write_Integer(shields);
    }
    for (int32_t value : {ratings.attack_rating, ratings.defense_rating, ratings.reduce_target_attack,
                          ratings.reduce_target_defense, ratings.negotiation}) {
        writer.Write_Integer(value);
    }
    // The scan distance and the regeneration, crew and radar rates.
    for (double value : {ratings.scan_distance, ratings.hull_regeneration, ratings.armor_regeneration,
                         ratings.shields_regeneration, ratings.energy_regeneration, ratings.crew_regeneration,
                         ratings.crew_death, ratings.radar_range, ratings.base_radar_range}) {
        writer.Write_Float(value);
    }
    // The capabilities; the damaged flags are written from 1.03 on, the illegal cargo flag from 1.04 on.
    const TShip_Capabilities& c = capabilities;
    for (bool flag : {c.has_system_map, c.has_galaxy_map, c.has_target_readout, c.has_self_readout,
                      c.has_radar, c.lays_mines}) {
        writer.Write_Boolean(flag);
    }
    // Older versions get the record without these flags, matching the gated reads in Read_Record.
    if (version.At_Least(1, 3)) {
        writer.Write_Boolean(c.target_readout_damaged);
        writer.Write_Boolean(c.self_readout_damaged);
        writer.Write_Boolean(c.radar_damaged);
    }
    if (version.At_Least(1, 4)) {
        writer.Write_Boolean(c.carries_illegal_cargo);
    }
    // The fighter bay: its capacity, the fighters out and those recalled.
    writer.Write_Word(c.fighter_capacity);
    writer.Write_Word_List(fighters_out);
    writer.Write_Word_List(fighters_recalled);
    // What damage gives back, and the base ratings and rates.
    for (double value :
         {ratings.shields_from_damage, ratings.energy_from_damage, ratings.base_attack, ratings.base_defense,
          ratings.base_hull_regeneration, ratings.base_armor_regeneration, ratings.base_shields_regeneration,
          ratings.base_energy_regeneration, ratings.base_crew_regeneration, ratings.base_crew_death_rate}) {
        writer.Write_Float(value);
    }
    // Damage resistances, current and base.
    for (uint8_t resistance : defence.resistances) {
        writer.Write_Byte(resistance);
    }
    for (uint8_t resistance : defence.base_resistances) {
        writer.Write_Byte(resistance);
    }
    writer.Write_Word(0);  // reserved
    // The slots, as nine lists with one entry per slot each.
    TWordList slot_x;
    TWordList slot_y;
    TString_List group_name;
    TString_List comp_type_allowed;
    TString_List comp_type_abbreviation;
    TbyteList colour;
    TbyteList section;
    TbyteList facing;
    TWordList firing_point;
    // Nine parallel lists, one element per slot; Read_Record refuses them unless all nine have the
    // same length.
    for (const TShip_Slot& slot : slots) {
        slot_x.Add(slot.x);
        slot_y.Add(slot.y);
        group_name.push_back(slot.group_name);
        comp_type_allowed.push_back(slot.comp_type_allowed);
        comp_type_abbreviation.push_back(slot.comp_type_abbreviation);
        colour.Add(slot.comp_box_color_index);
        section.Add(slot.ship_section);
        facing.Add(slot.ship_side_facing);
        firing_point.Add(slot.weapon_firing_point);
    }
    writer.Write_Word_List(slot_x);
    writer.Write_Word_List(slot_y);
    writer.Write_String_List(group_name);
    writer.Write_String_List(comp_type_allowed);
    writer.Write_String_List(comp_type_abbreviation);
    writer.Write_Byte_List(colour);
    writer.Write_Byte_List(section);
    writer.Write_Byte_List(facing);
    writer.Write_Word_List(firing_point);
    // The inventory.
    inventory_.Write(writer);
    // The death sequence and the regeneration timer.
    const TShip_Destruction& d = destruction;
    writer.Write_Boolean(d.dying);
    writer.Write_Integer(d.death_timer);
    writer.Write_Integer(d.explosion_timer);
    writer.Write_Float(d.heading_at_death);
    writer.Write_Float(d.heading_tumble);
    writer.Write_Float(d.roll_tumble);
    writer.Write_Float(d.pitch_tumble);
    writer.Write_Integer(d.regeneration_timer);
    // The store and the talk group.
    writer.Write_String(id.store_id);
    writer.Write_String(id.talk_group);
    // Two empty reserved lists keep the layout.
    writer.Write_Word_List(TWordList{});  // reserved
    writer.Write_Word_List(TWordList{});  // reserved
    // The engine glow and the smoke.
    writer.Write_Word(visuals.engine_glow_effect_id);
    writer.Write_Boolean(d.smoke_on);
    writer.Write_Integer(d.smoke_timer);
    // The count comes before the points, each a position and an effect id.
    writer.Write_Word(static_cast<uint16_t>(d.smoke_points.size()));
    for (const TSmoke_Point& point : d.smoke_points) {
        writer.Write_Vector(point.position);
        writer.Write_Word(point.effect_id);
    }
    // The warp lockout and the warp flash.
    writer.Write_Integer(visuals.warp_lockout_ms);
    writer.Write_Byte(visuals.warp_flash_state);
    writer.Write_Integer(visuals.warp_flash_timer);
    writer.Write_Word(visuals.warp_flash_effect_id);
    writer.Write_Float(visuals.warp_flash_size);
    // The computer pilot's mind.
    pilot.mind.Write(writer);
    // The targets, the speed slowing, and a launched fighter's carrier, order and launch timer.
    writer.Write_Word(pilot.current_target_id);
    writer.Write_Word(pilot.secondary_target_id);
    writer.Write_Boolean(flight.speed_restricted);
    writer.Write_Float(defence.speed_slow);
    writer.Write_Boolean(craft.is_launched_fighter);
    writer.Write_Word(craft.carrier_id);
    writer.Write_Word(craft.item_index);
    writer.Write_Word(craft.fighter_order);
    writer.Write_Word(craft.fighter_order_target);
    writer.Write_Integer(craft.launch_timer);
    return writer.Ok();
}

bool TShip::Read(TSave_Reader& reader) {
    // Uses the version the factory set when the ship was made.
    return Read(reader, read_version_);
}

bool TShip::Read(TSave_Reader& reader, const TSave_Version& version) {
    if (!TXFile_Object::Read(reader)) {
        return false;
    }
    return Read_Record(reader, version);
}

bool TShip::Read_Record(TSave_Reader& reader, const TSave_Version& version) {
    // fail records the problem on the reader and returns false; real reads a value through
    // Read_Finite.
    auto fail = [&reader](const std::string& problem) {
        reader.Fail(problem);
        return false;
    };
    auto real = [&reader](const char* what) { return Read_Finite(reader, what); };
    TShip_Identity& id = identity;
    // The ship's names, descriptions, pictures, level, kind and values, and the selected target.
    id.ship_name = reader.Read_String();
    id.captain_name = reader.Read_String();
    id.short_description = reader.Read_String();
    id.descriptive_class_name = reader.Read_String();
    id.displayed_size_name = reader.Read_String();
    id.portrait_file = reader.Read_String();
    id.shield_layout_file = reader.Read_String();
    id.side_view_file = reader.Read_String();
    id.level = reader.Read_Word();
    id.computer_controlled = reader.Read_Boolean();
    const uint8_t vehicle_type = reader.Read_Byte();
    const uint8_t platform_type = reader.Read_Byte();
    id.buy_value = reader.Read_Integer();
    id.sell_value = reader.Read_Integer();
    pilot.selected_target_id = reader.Read_Word();
    // Enum bytes wait in locals and are checked only after the reader reports success, so a failed
    // read is not reported as a bad value.
    if (!reader.Ok()) {
        return false;
    }
    // The vehicle type may be any object type up to Mine's value.
    if (vehicle_type > static_cast<uint8_t>(TSpace_Object_Type::Mine)) {
        return fail("the ship's vehicle type " + std::to_string(vehicle_type) + " is not 0 to 19");
    }
    if (platform_type > static_cast<uint8_t>(TPlatform_Type::Tracking)) {
        return fail("the ship's platform type " + std::to_string(platform_type) + " is not 0 to 2");
    }
    id.vehicle_type = static_cast<TSpace_Object_Type>(vehicle_type);
    id.platform_type = static_cast<TPlatform_Type>(platform_type);
    // Tonnage, and the energy the weapons use and the components make.
    for (int32_t* value :
         {&tonnage.hull_tonnage, &tonnage.cargo_tonnage, &tonnage.base_hull_tonnage,
          &tonnage.base_cargo_tonnage, &tonnage.armor_slot_tonnage, &tonnage.shield_slot_tonnage,
          &tonnage.weapon_slot_tonnage, &tonnage.engine_slot_tonnage, &tonnage.other_slot_tonnage,
          &tonnage.installed_space, &tonnage.cargo_space, &tonnage.total_structure}) {
        *value = reader.Read_Integer();
    }
    ratings.weapon_energy_use = real("the ship's weapon energy use");
    ratings.component_energy_regeneration = real("the ship's component energy regeneration");
    // Armor per side.
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        defence.armor_maximum[s] = reader.Read_Integer();
        defence.armor[s] = real("the ship's armor");
    }
    // Flight: destination, turning, speeds and attitude.
    for (double* value :
         {&flight.destination_x, &flight.destination_y, &flight.turn_rate, &flight.acceleration,
          &flight.speed, &flight.top_speed, &flight.desired_speed, &flight.desired_heading,
          &flight.top_speed_cap, &flight.base_acceleration, &flight.base_turn_rate, &flight.target_heading,
          &flight.heading, &flight.roll, &flight.pitch}) {
        *value = real("the ship's flight figures");
    }
    // The waypoint is not saved: the ship heads for its destination until the path search runs.
    flight.waypoint_x = flight.destination_x;
    flight.waypoint_y = flight.destination_y;
    // The model, the engine sound and the viewing distances; the story's name for the ship, its
    // intelligence and race; the pilot's orders; the crew.
    id.model_file = reader.Read_String();
    id.engine_sound = reader.Read_String();
    // Reads as many distances as the array holds.
    for (uint16_t& distance : id.viewing_distances) {
        distance = reader.Read_Word();
    }
    id.event_name = reader.Read_String();
    const uint8_t intelligence = reader.Read_Byte();
    id.race_name = reader.Read_String();
    id.attacks_player = reader.Read_Boolean();
    id.race_index = reader.Read_Word();
    pilot.follow_target_id = reader.Read_Word();
    pilot.follow_distance = reader.Read_Word();
    pilot.hunted_group_id = reader.Read_Integer();
    pilot.group_id = reader.Read_Integer();
    pilot.response_range = real("the ship's response range");
    pilot.ai_script_outside = reader.Read_String();
    pilot.ai_script_within = reader.Read_String();
    // The patrol pattern is kept in lower case whatever the save holds.
    pilot.patrol_pattern = Lower_Ascii(reader.Read_String());
    pilot.patrol_x = real("the ship's patrol point");
    pilot.patrol_y = real("the ship's patrol point");
    defence.crew = real("the ship's crew");
    if (!reader.Ok()) {
        return false;
    }
    if (intelligence > static_cast<uint8_t>(TIntelligence_Category::Expert)) {
        return fail("the ship's intelligence category " + std::to_string(intelligence) + " is not 0 to 4");
    }
    id.intelligence = static_cast<TIntelligence_Category>(intelligence);
    // The crew maximum, the interior, and the shields per side.
    defence.crew_maximum = reader.Read_Integer();
    defence.internal = real("the ship's internal structure");
    defence.internal_maximum = reader.Read_Integer();
    for (size_t s = 0; s < kShip_Side_Count; ++s) {
        defence.shields[s] = real("the ship's shields");
        defence.shields_maximum[s] = reader.Read_Integer();
    }
    // Energy, the base values and the combat ratings.
    defence.energy = real("the ship's energy");
    defence.energy_maximum = reader.Read_Integer();
    defence.base_crew = reader.Read_Integer();
    defence.base_hull = reader.Read_Integer();
    defence.base_energy = reader.Read_Integer();
    for (int32_t& shields : defence.base_shields) {
        shields = reader.Read_Integer();
    }
    for (int32_t* value : {&ratings.attack_rating, &ratings.defense_rating, &ratings.reduce_target_attack,
                           &ratings.reduce_target_defense, &ratings.negotiation}) {
        *value = reader.Read_Integer();
    }
    // The scan distance and the regeneration, crew and radar rates.
    for (double* value :
         {&ratings.scan_distance, &ratings.hull_regeneration, &ratings.armor_regeneration,
          &ratings.shields_regeneration, &ratings.energy_regeneration, &ratings.crew_regeneration,
          &ratings.crew_death, &ratings.radar_range, &ratings.base_radar_range}) {
        *value = real("the ship's rates");
    }
    // The capabilities; the damaged flags came with 1.03, the illegal cargo flag with 1.04.
    TShip_Capabilities& c = capabilities;
    c.has_system_map = reader.Read_Boolean();
    c.has_galaxy_map = reader.Read_Boolean();
    c.has_target_readout = reader.Read_Boolean();
    c.has_self_readout = reader.Read_Boolean();
    c.has_radar = reader.Read_Boolean();
    c.lays_mines = reader.Read_Boolean();
    // Flags absent from older versions are reset to false rather than left as they were.
    c.target_readout_damaged = false;
    c.self_readout_damaged = false;
    c.radar_damaged = false;
    c.carries_illegal_cargo = false;
    if (version.At_Least(1, 3)) {
        c.target_readout_damaged = reader.Read_Boolean();
        c.self_readout_damaged = reader.Read_Boolean();
        c.radar_damaged = reader.Read_Boolean();
    }
    if (version.At_Least(1, 4)) {
        c.carries_illegal_cargo = reader.Read_Boolean();
    }
    // The fighter bay: its capacity, the fighters out and those recalled.
    c.fighter_capacity = reader.Read_Word();
    // One list is reused for both reads; From_Word_List replaces the vector's contents each time.
    TWordList list;
    reader.Read_Word_List(list);
    From_Word_List(list, craft.fighters_out);
    reader.Read_Word_List(list);
    From_Word_List(list, craft.fighters_recalled);
    // What damage gives back, and the base ratings and rates.
    for (double* value :
         {&ratings.shields_from_damage, &ratings.energy_from_damage, &ratings.base_attack,
          &ratings.base_defense, &ratings.base_hull_regeneration, &ratings.base_armor_regeneration,
          &ratings.base_shields_regeneration, &ratings.base_energy_regeneration,
          &ratings.base_crew_regeneration, &ratings.base_crew_death_rate}) {
        *value = real("the ship's base rates");
    }
    // Damage resistances, current and base.
    for (uint8_t& resistance : defence.resistances) {
        resistance = reader.Read_Byte();
    }
    for (uint8_t& resistance : defence.base_resistances) {
        resistance = reader.Read_Byte();
    }
    reader.Read_Word();  // reserved
    // The slots: nine lists, one entry per slot each.
    TWordList slot_x;
    TWordList slot_y;
    TString_List group_name;
    TString_List comp_type_allowed;
    TString_List comp_type_abbreviation;
    TbyteList colour;
    TbyteList section;
    TbyteList facing;
    TWordList firing_point;
    reader.Read_Word_List(slot_x);
    reader.Read_Word_List(slot_y);
    reader.Read_String_List(group_name);
    reader.Read_String_List(comp_type_allowed);
    reader.Read_String_List(comp_type_abbreviation);
    reader.Read_Byte_List(colour);
    reader.Read_Byte_List(section);
    reader.Read_Byte_List(facing);
    reader.Read_Word_List(firing_point);
    if (!reader.Ok()) {
        return false;
    }
    // All nine lists must match the x list's length, and the slots are rebuilt only after that
    // check.
    const int32_t slot_count = slot_x.Count();
    const size_t count = static_cast<size_t>(slot_count);
    if (slot_y.Count() != slot_count || group_name.size() != count || comp_type_allowed.size() != count ||
        comp_type_abbreviation.size() != count || colour.Count() != slot_count ||
        section.Count() != slot_count || facing.Count() != slot_count || firing_point.Count() != slot_count) {
        return fail("the ship's nine slot lists do not all have " + std::to_string(slot_count) + " entries");
    }
    // Get numbers the list entries from 1; the strings are moved out of the read lists.
    slots.assign(count, TShip_Slot{});
    for (int32_t i = 1; i <= slot_count; ++i) {
        TShip_Slot& slot = slots[static_cast<size_t>(i - 1)];
        slot.x = slot_x.Get(i);
        slot.y = slot_y.Get(i);
        slot.group_name = std::move(group_name[static_cast<size_t>(i - 1)]);
        slot.comp_type_allowed = std::move(comp_type_allowed[static_cast<size_t>(i - 1)]);
        slot.comp_type_abbreviation = std::move(comp_type_abbreviation[static_cast<size_t>(i - 1)]);
        slot.comp_box_color_index = colour.Get(i);
        slot.ship_section = section.Get(i);
        slot.ship_side_facing = facing.Get(i);
        slot.weapon_firing_point = firing_point.Get(i);
    }
    // The inventory.
    if (!inventory_.Read(reader, slot_count)) {
        return false;
    }
    // The death sequence and the regeneration timer.
    TShip_Destruction& d = destruction;
    d.dying = reader.Read_Boolean();
    d.death_timer = reader.Read_Integer();
    d.explosion_timer = reader.Read_Integer();
    d.heading_at_death = real("the ship's heading at death");
    d.heading_tumble = real("the ship's tumble");
    d.roll_tumble = real("the ship's tumble");
    d.pitch_tumble = real("the ship's tumble");
    d.regeneration_timer = reader.Read_Integer();
    // The store and the talk group.
    id.store_id = reader.Read_String();
    id.talk_group = reader.Read_String();
    reader.Read_Word_List(list);  // reserved
    reader.Read_Word_List(list);  // reserved
    // The engine glow and the smoke.
    visuals.engine_glow_effect_id = reader.Read_Word();
    d.smoke_on = reader.Read_Boolean();
    d.smoke_timer = reader.Read_Integer();
    // The smoke count is checked against kMax_Smoke_Points before any point is read.
    const uint16_t smoke_count = reader.Read_Word();
    if (!reader.Ok()) {
        return false;
    }
    if (smoke_count > kMax_Smoke_Points) {
        return fail("the ship has " + std::to_string(smoke_count) + " smoke points, more than " +
                    std::to_string(kMax_Smoke_Points));
    }
    d.smoke_points.assign(smoke_count, TSmoke_Point{});
    for (TSmoke_Point& point : d.smoke_points) {
        point.position = reader.Read_Vector();
        point.effect_id = reader.Read_Word();
    }
    // The warp lockout and the warp flash.
    visuals.warp_lockout_ms = reader.Read_Integer();
    const uint8_t warp_flash_state = reader.Read_Byte();
    visuals.warp_flash_timer = reader.Read_Integer();
    visuals.warp_flash_effect_id = reader.Read_Word();
    visuals.warp_flash_size = real("the ship's warp flash size");
    if (!reader.Ok()) {
        return false;
    }
    // Warp flash states run from 0 to 2.
    if (warp_flash_state > 2) {
        return fail("the ship's warp flash state " + std::to_string(warp_flash_state) + " is not 0 to 2");
    }
    visuals.warp_flash_state = warp_flash_state;
    // The computer pilot's mind.
    if (!pilot.mind.Read(reader)) {
        // The pilot's mind reports its own failure.
        return false;
    }
    // The targets, the speed slowing, and a launched fighter's carrier, order and launch timer.
    pilot.current_target_id = reader.Read_Word();
    pilot.secondary_target_id = reader.Read_Word();
    flight.speed_restricted = reader.Read_Boolean();
    defence.speed_slow = real("the ship's speed slowing");
    craft.is_launched_fighter = reader.Read_Boolean();
    craft.carrier_id = reader.Read_Word();
    craft.item_index = reader.Read_Word();
    craft.fighter_order = reader.Read_Word();
    craft.fighter_order_target = reader.Read_Word();
    craft.launch_timer = reader.Read_Integer();
    // The trailing fields are checked once, by this final Ok.
    return reader.Ok();
}

// --- The factory and the load check ---

void Register_Ship_Kind(TSpace_Object_Factory& factory, const TShip_Services& services,
                        const TSave_Version* loaded_version, TShip_Component_List& registry) {
    // The lambda keeps references to the services and the registry, so both must outlive the
    // factory's use of it. The version pointer is read each time a ship is made, and the current
    // version is used when it is null.
    factory.Register(kKind_Ship, [&services, loaded_version, &registry]() {
        auto ship = std::make_unique<TShip>(registry);
        ship->Set_Services(services);
        ship->Set_Read_Version(loaded_version != nullptr ? *loaded_version : TSave_Version::Current());
        return ship;
    });
}

bool Check_Ship_Components(const TSpace_Object_List& list, const TShip_Component_List& registry,
                           std::string& error) {
    // Walks the list by slot and skips objects that are not ships; the first ship whose components
    // fail stops the walk, with error set.
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot));
        if (ship != nullptr && !ship->Check_Components(registry, error)) {
            return false;
        }
    }
    return true;
}
