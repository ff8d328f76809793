// Fitting a ship out of its class: the layout's slots, components by slot, by group and into the
// hold, the errors for what cannot be placed, and the default campaign's starting ships.
#include "ships/ShipFitting.h"
#include "ShipTestKit.h"
#include "engine/Scene_Ships.h"
#include "foundation/DataFile_Loader.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ship_test;

namespace {

using E = TEffect_Type;

TComp_Class Comp_Class(const std::string& name, const std::string& placement, uint16_t space,
                       std::vector<TEffect_Entry> effects = {}) {
    TComp_Class c;
    c.class_name = name;
    c.name = name;
    c.allowed_vehicle_types = "Ship";
    c.placement_locations = placement;
    c.tonnage_space_taken = space;
    c.tonnage_structure = space;
    for (const TEffect_Entry& e : effects) {
        c.effects.Add_Effect(e);
    }
    return c;
}

TComp_Config_Class Test_Layout() {
    TComp_Config_Class layout;
    layout.layout_name = "Test Cutter";
    auto slot = [](const std::string& kind, uint8_t section, uint8_t facing, uint16_t firing_point) {
        TComp_Slot s;
        s.x = 10;
        s.y = 20;
        s.group_name = kind;
        s.comp_type_allowed = kind;
        s.comp_type_abbreviation = kind.substr(0, 1);
        s.comp_box_color_index = 3;
        s.ship_section = section;
        s.ship_side_facing = facing;
        s.weapon_firing_point = firing_point;
        s.weapon_arc_start = firing_point != 0 ? 3000 : 0;
        s.weapon_arc_end = firing_point != 0 ? 600 : 0;
        return s;
    };
    layout.slots = {slot("Shield", kInternal_Section, 1, 0), slot("Shield", kInternal_Section, 3, 0),
                    slot("Weapon (Light)", kInternal_Section, 1, 1), slot("Engine", kInternal_Section, 3, 0),
                    slot("Armor", kArmor_Section, 1, 0)};
    return layout;
}

struct Fitting_World {
    TComp_Class_List classes;
    TComp_Config_Class layout = Test_Layout();
    TShip_Component_List registry;
    TShip ship{registry};

    Fitting_World() {
        classes.Add_Comp_Class(Comp_Class("Ward", "Shield", 10, {{E::Shields_Maximum, 20, 1}}));
        TComp_Class gun = Comp_Class("Pulse", "Weapon (Light)", 8);
        gun.weapon_type = TWeapon_Type::Bolt;
        gun.reload_time = 700;
        gun.energy_consumption = 2;
        classes.Add_Comp_Class(gun);
        classes.Add_Comp_Class(Comp_Class("Drive", "Engine", 18, {{E::Propulsion_Base, 1.0, 0}}));
        classes.Add_Comp_Class(Comp_Class("Core", "Inner Hull", 10, {{E::Energy_Maximum, 30, 0}}));
        ship.defence.base_crew = 6;
        ship.flight.top_speed_cap = 2;
    }
};

TEST(ShipFitting, TheShipTakesTheLayoutsSlotsButNotItsArcs) {
    Fitting_World w;
    Apply_Layout(w.ship, &w.layout);
    ASSERT_EQ(w.ship.Slot_Count(), 5);
    const TShip_Slot& gun = *w.ship.Slot(3);
    EXPECT_EQ(gun.group_name, "Weapon (Light)");
    EXPECT_EQ(gun.comp_type_abbreviation, "W");
    EXPECT_EQ(gun.comp_box_color_index, 3);
    EXPECT_EQ(gun.ship_side_facing, 1);
    EXPECT_EQ(gun.weapon_firing_point, 1);
    EXPECT_EQ(w.ship.Slot(5)->ship_section, kArmor_Section);
    Apply_Layout(w.ship, nullptr);
    EXPECT_EQ(w.ship.Slot_Count(), 0);
}

TEST(ShipFitting, ComponentsGoBySlotByGroupOrIntoTheHoldAndTheShipIsFilled) {
    Fitting_World w;
    const std::vector<TFitting_Item> items{
        {"ward", 3, 3, 0, "Shield"},  // class names match in any case; level 3
        {"Ward", 1, 1, 0, "Shield"},  {"Pulse", 1, 1, 3, ""},
        {"Drive", 1, 1, 0, "Engine"}, {"Core", 1, 1, 0, ""},  // no slot, no group: the hold
    };
    std::vector<std::string> errors;
    EXPECT_TRUE(Fit_Ship(w.ship, &w.layout, items, w.classes, &errors));
    EXPECT_TRUE(errors.empty());
    const TInventory_List& inventory = w.ship.Inventory();
    ASSERT_EQ(inventory.Entry_Count(), 5);
    EXPECT_EQ(inventory.Component_At_Position(1)->level, 3);
    EXPECT_EQ(inventory.Component_At_Position(2)->level, 1);
    EXPECT_EQ(inventory.Component_At_Position(3)->name, "Pulse");
    EXPECT_EQ(inventory.Bank_At_Position(3), 1);  // a weapon in a slot starts in bank 1
    EXPECT_EQ(inventory.Entry_Facing(2), 3);
    EXPECT_EQ(inventory.Entry_Section(2), kInternal_Section);
    EXPECT_EQ(inventory.Component_At_Position(4)->name, "Drive");
    EXPECT_EQ(inventory.Component_At_Position(6)->name, "Core");  // the first hold position
    EXPECT_EQ(inventory.Entry_Section(5), 0);
    // Level 3 ward: 20 + 2 x 1 = 22 on the front; level 1 ward: 20 on the rear.
    EXPECT_EQ(w.ship.defence.shields_maximum[0], 22);
    EXPECT_EQ(w.ship.defence.shields_maximum[2], 20);
    EXPECT_DOUBLE_EQ(w.ship.defence.shields[0], 22);  // filled
    EXPECT_DOUBLE_EQ(w.ship.defence.crew, 6);
    EXPECT_DOUBLE_EQ(w.ship.flight.top_speed, 1.0);  // one engine slot
    EXPECT_EQ(w.ship.defence.energy_maximum, 0);     // the core is only carried
    EXPECT_EQ(w.ship.tonnage.cargo_space, 10);
}

TEST(ShipFitting, WhatCannotBePlacedIsReportedAndNeverLeftInTheRegistry) {
    Fitting_World w;
    const std::vector<TFitting_Item> items{
        {"Ward", 1, 1, 0, "Shield"},   {"Ward", 1, 1, 0, "Shield"},
        {"Ward", 1, 1, 0, "Shield"},    // the group is full
        {"Plasma Lance", 1, 1, 0, ""},  // no such class
        {"Pulse", 1, 1, 9, ""},         // no slot 9
        {"Drive", 1, 1, 1, ""},         // slot 1 is taken
        {"Drive", 1, 1, 0, "Hangar"},   // no such group
    };
    std::vector<std::string> errors;
    EXPECT_FALSE(Fit_Ship(w.ship, &w.layout, items, w.classes, &errors));
    const std::vector<std::string> want{
        "No free slot of group \"Shield\" for component \"Ward\".",
        "There is no component class \"Plasma Lance\".",
        "Slot 9 for component \"Pulse\" does not exist.",
        "Slot 1 for component \"Drive\" is taken.",
        "No free slot of group \"Hangar\" for component \"Drive\".",
    };
    EXPECT_EQ(errors, want);
    EXPECT_EQ(w.ship.Inventory().Entry_Count(), 2);
    EXPECT_EQ(w.registry.Used_Count(), 2);
    EXPECT_TRUE(Fit_Ship(w.ship, nullptr, {}, w.classes, nullptr));  // no layout: no slots, no errors
}

TEST(ShipFitting, AFullHoldRefusesMoreCargo) {
    Fitting_World w;
    std::vector<TFitting_Item> items(TInventory_List::kHold_Positions + 1,
                                     TFitting_Item{"Core", 1, 1, 0, ""});
    std::vector<std::string> errors;
    EXPECT_FALSE(Fit_Ship(w.ship, nullptr, items, w.classes, &errors));
    EXPECT_EQ(errors, std::vector<std::string>{"The hold is full; component \"Core\" was not added."});
    EXPECT_EQ(w.registry.Used_Count(), TInventory_List::kHold_Positions);
}

// --- The default campaign's starting ships ---

const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "lantern_concord";

// Every starting ship class describes itself for the shipyard and the screens: these fields are
// never empty. (What a ship is built from is read by the game's own class reader.)
class Descriptive_Fields_Check : public TData_File_Loader {
public:
    explicit Descriptive_Fields_Check(std::filesystem::path file) : TData_File_Loader(std::move(file)) {}

protected:
    void Process_Record(int32_t) override {
        const std::string name = Read_String("Ship Class Name");
        Set_Record_Name(name);
        for (const char* key :
             {"Short Description", "Ship Descriptive Class Name", "Displayed Size Name",
              "Space Object XFile Name", "Portrait Bitmap Filename", "Shield Layout Bitmap Filename",
              "Side View Portrait Filename", "Stationary Platform Type", "Target Type", "Engine Sound"}) {
            EXPECT_FALSE(Read_String(key).empty()) << name << ": " << key;
        }
    }
};

TEST(ShippedStartingShips, EveryStartingShipFitsOutCompletelyWithinItsHull) {
    TComp_Class_List classes;
    std::vector<std::string> errors;
    ASSERT_TRUE(classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", &errors, 1.0));
    std::vector<TComp_Config_Class> layouts;
    TComp_Config_Class_Data_File_Loader layout_loader(kCampaign / "ComponentLayouts.txt", layouts);
    layout_loader.Load();
    ASSERT_TRUE(layout_loader.Errors().empty());
    Descriptive_Fields_Check descriptions(kCampaign / "StartingPlayerShips.txt");
    descriptions.Load();
    ASSERT_TRUE(descriptions.Errors().empty()) << descriptions.Errors().front();
    std::vector<TScene_Ship_Class> ships;
    TScene_Ship_Class_Reader reader(kCampaign / "StartingPlayerShips.txt", ships);
    reader.Load();
    ASSERT_TRUE(reader.Errors().empty()) << reader.Errors().front();
    ASSERT_EQ(ships.size(), 3u);
    EXPECT_EQ(ships[0].name, "Wren Courier");
    EXPECT_EQ(ships[1].name, "Kite Patrol Cutter");
    EXPECT_EQ(ships[2].name, "Shrike Gunboat");

    for (const TScene_Ship_Class& c : ships) {
        const TComp_Config_Class* layout = nullptr;
        for (const TComp_Config_Class& l : layouts) {
            layout = l.layout_name == c.layout ? &l : layout;
        }
        ASSERT_NE(layout, nullptr) << c.name;
        TShip_Component_List registry;
        TShip ship(registry);
        Apply_Ship_Class(ship, c);
        std::vector<std::string> fit_errors;
        EXPECT_TRUE(Fit_Ship(ship, layout, c.components, classes, &fit_errors))
            << c.name << ": " << (fit_errors.empty() ? "" : fit_errors.front());

        // Each component sits where the fitting screen would accept it at a spacedock.
        std::vector<TInventory_Entry> fitted;
        for (int32_t i = 1; i <= ship.Inventory().Entry_Count(); ++i) {
            fitted.push_back(*ship.Inventory().Entry(i));
        }
        EXPECT_EQ(fitted.size(), c.components.size()) << c.name;
        for (const TInventory_Entry& entry : fitted) {
            const TShip_Component& component = *registry.Get_Component(entry.component);
            ship.Inventory().Remove_At_Position(entry.position);
            const TFitting_Result placing = Can_Place(component, entry.position, ship, true);
            EXPECT_TRUE(placing.done) << c.name << ": " << component.name << " in slot " << entry.position
                                      << " " << placing.message;
            ship.Inventory().Add_Entry(entry.component, entry.position, entry.section, entry.facing,
                                       entry.reload, entry.bank);
        }
        ship.Recalculate();
        EXPECT_LE(ship.tonnage.installed_space, ship.tonnage.hull_tonnage) << c.name;
        EXPECT_GT(ship.flight.top_speed, 0.9) << c.name;
        EXPECT_LE(ship.flight.top_speed, c.speed_cap) << c.name;
        EXPECT_TRUE(ship.capabilities.has_system_map) << c.name;
        EXPECT_TRUE(ship.capabilities.has_galaxy_map) << c.name;
        EXPECT_TRUE(ship.capabilities.has_radar) << c.name;
        EXPECT_GT(ship.defence.shields_maximum[0], 0) << c.name;
        EXPECT_GT(ship.defence.internal_maximum, 0) << c.name;
        EXPECT_GT(ship.defence.energy_maximum, 0) << c.name;
        EXPECT_GT(ship.ratings.weapon_energy_use, 0) << c.name;
    }
}

}  // namespace
