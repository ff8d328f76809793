/*
 * Reads ship class records from a data file into scene ship classes, and copies a class's base
 * figures onto a ship. Process_Record runs for each record, reads its keys, checks references to
 * the model, the layout, component classes and slot groups, and appends the class to classes_.
 * Apply_Ship_Class then sets a ship's identity, tonnage, flight, defence and rating bases from one
 * of those classes.
 */
#include "ships/Scene_Ship_Class.h"

#include "ships/EffectList.h"
#include "ships/SpaceObject_Ship.h"

#include <algorithm>

void TScene_Ship_Class_Reader::Process_Record(int32_t /*record_number*/) {
    TScene_Ship_Class c;
    c.name = Read_String("Ship Class Name");
    Set_Record_Name(c.name);
    c.race = Read_String("Race Name", false);
    // An empty race name takes the reader's default race.
    if (c.race.empty()) {
        c.race = default_race_;
    }
    c.short_description = Read_String("Short Description");
    c.descriptive_name = Read_String("Ship Descriptive Class Name");
    c.size_name = Read_String("Displayed Size Name");
    c.model = Read_String("Space Object XFile Name");
    Check_Reference(kData_Reference_Model_Class, c.model, "Space Object XFile Name");
    c.layout = Read_String("Component Configuration Slots Name");
    Check_Reference(kData_Reference_Layout, c.layout, "Component Configuration Slots Name");
    c.portrait = Read_String("Portrait Bitmap Filename");
    c.shield_layout_picture = Read_String("Shield Layout Bitmap Filename");
    c.side_view = Read_String("Side View Portrait Filename");
    const std::string platform = Read_String("Stationary Platform Type");
    if (const std::optional<TPlatform_Type> p = Enum_From_Name<TPlatform_Type>(platform)) {
        c.platform_type = *p;
    } else {
        // An unknown platform name is reported and platform_type keeps its default value.
        Report_Unknown_Value(platform, "Stationary Platform Type");
    }
    const std::string vehicle = Read_String("Target Type");
    if (const std::optional<TSpace_Object_Type> v = Enum_From_Name<TSpace_Object_Type>(vehicle)) {
        c.vehicle_type = *v;
    } else {
        Report_Unknown_Value(vehicle, "Target Type");
        // An unknown target type is reported and set to None.
        c.vehicle_type = TSpace_Object_Type::None;
    }
    // At most 200 sellers are read.
    const uint16_t sellers =
        Limit_Record_Count(*this, Read_Word("Number Of Sellers"), "Number Of Sellers", 200);
    for (uint16_t n = 1; n <= sellers; ++n) {
        const std::string key = "Seller " + std::to_string(n);
        TScene_Ship_Seller seller;
        seller.id = Read_String(key + " ID");
        seller.chance = Read_Word(key + " Chance Class Available");
        // A seller with an empty id is dropped, though its chance was still read, so c.sellers can
        // be shorter than the count.
        if (!seller.id.empty()) {
            c.sellers.push_back(std::move(seller));
        }
    }
    c.buy_value = Read_Integer("Ship Buy Credit Value");
    c.sell_value = Read_Integer("Ship Sell Credit Value");
    c.hull_tonnage = Read_Integer("Base Hull Tonnage");
    c.cargo_tonnage = Read_Integer("Base Cargo Hold Tonnage");
    c.speed_cap = Read_Float("Base Maximum Speed");
    c.acceleration = Read_Float("Base Acceleration");
    c.turn_rate = Read_Float("Base Turn Rate");
    c.crew = Read_Integer("Base Crew Compliment");
    c.hull = Read_Integer("Base Hull");
    // Keys are numbered from 1: array index 0 is read from "Base Armor 1".
    for (size_t side = 0; side < c.armor.size(); ++side) {
        c.armor[side] = Read_Integer("Base Armor " + std::to_string(side + 1));
    }
    c.energy = Read_Integer("Base Energy");
    for (size_t side = 0; side < c.shields.size(); ++side) {
        c.shields[side] = Read_Integer("Base Shields " + std::to_string(side + 1), false);
    }
    // The name table must have at least as many entries as c.resistances.
    static const char* const kResistances[] = {"Shield Piercing",   "Armor Piercing", "Crew Toxins",
                                               "Energy Absorption", "Psychic",        "Speed Reduction"};
    for (size_t n = 0; n < c.resistances.size(); ++n) {
        c.resistances[n] = Read_Byte(std::string("Base Resistance ") + kResistances[n]);
    }
    c.hull_regeneration = Read_Float("Base Hull Regeneration Rate Per Second", false);
    c.armor_regeneration = Read_Float("Base Armor Regeneration Rate Per Second", false);
    c.crew_regeneration = Read_Float("Base Crew Regeneration Rate Per Second", false);
    c.energy_regeneration = Read_Float("Base Energy Regeneration Rate Per Second");
    c.shields_regeneration = Read_Float("Base Shields Regeneration Rate Per Second");
    c.crew_death_rate = Read_Float("Base Crew Death Rate Per Second");
    c.radar_range = Read_Float("Base Radar Map Range");
    c.attack = Read_Float("Base Attack Ability");
    c.defense = Read_Float("Base Defense Ability");
    c.engine_sound = Read_String("Engine Sound", false);
    c.viewing_distances = {
        Read_Word("Viewing Distance Rotating Portrait", false), Read_Word("Viewing Distance Side", false),
        Read_Word("Viewing Distance Overhead", false), Read_Word("Viewing Distance Above Behind XY", false),
        Read_Word("Viewing Distance Above Behind Z", false)};
    // A class lists at most as many starting components as a hold and the slots could take.
    const uint16_t count = Limit_Record_Count(*this, Read_Word("Num Starting Configuration Slots"),
                                              "Num Starting Configuration Slots", 200);
    // A vector kept in first-seen order, searched linearly, that counts the components placed so
    // far in each slot group.
    std::vector<std::pair<std::string, int32_t>> group_uses;  // each slot group and its components so far
    for (uint16_t n = 1; n <= count; ++n) {
        const std::string key = "Config Slot " + std::to_string(n);
        TFitting_Item item;
        item.class_name = Read_String(key + " Component Class Name");
        Check_Reference(kData_Reference_Component_Class, item.class_name, key + " Component Class Name");
        item.group = Read_String(key + " Location");
        auto use = std::find_if(group_uses.begin(), group_uses.end(),
                                [&](const auto& g) { return g.first == item.group; });
        if (use == group_uses.end()) {
            use = group_uses.insert(group_uses.end(), {item.group, 0});
        }
        // The running count is passed with the group. Example: the third component whose Location
        // is a given group is checked as use 3 of that group in c.layout.
        Check_Reference(kData_Reference_Slot_Group, item.group, key + " Location", c.layout, ++use->second);
        c.components.push_back(std::move(item));
    }
    // The class is stored even when some references did not check out.
    classes_.push_back(std::move(c));
}

// Copies only base figures. Armor, resistances, crew death rate, race, prices, sellers and
// starting components are not set here.
void Apply_Ship_Class(TShip& ship, const TScene_Ship_Class& c) {
    ship.identity.descriptive_class_name = c.name;
    ship.identity.model_file = c.model;
    ship.identity.engine_sound = c.engine_sound;
    ship.identity.viewing_distances = c.viewing_distances;
    ship.tonnage.base_hull_tonnage = c.hull_tonnage;
    ship.tonnage.base_cargo_tonnage = c.cargo_tonnage;
    ship.flight.top_speed_cap = c.speed_cap;
    ship.flight.base_acceleration = c.acceleration;
    ship.flight.base_turn_rate = c.turn_rate;
    ship.defence.base_crew = c.crew;
    ship.defence.base_hull = c.hull;
    ship.defence.base_energy = c.energy;
    // The ship's base_shields must have at least as many entries as c.shields.
    for (size_t side = 0; side < c.shields.size(); ++side) {
        ship.defence.base_shields[side] = c.shields[side];
    }
    ship.ratings.base_hull_regeneration = c.hull_regeneration;
    ship.ratings.base_armor_regeneration = c.armor_regeneration;
    ship.ratings.base_crew_regeneration = c.crew_regeneration;
    ship.ratings.base_energy_regeneration = c.energy_regeneration;
    ship.ratings.base_shields_regeneration = c.shields_regeneration;
    ship.ratings.base_radar_range = c.radar_range;
    ship.ratings.base_attack = c.attack;
    ship.ratings.base_defense = c.defense;
}
