// Fitting a ship out of its class: the layout's slots, components by slot, by group and into the
// hold, and the errors for what cannot be placed. (The default campaign's starting ships, built by
// the game's class reader, are fitted in the engine's tests.)
#include "ships/ShipFitting.h"
#include "ShipTestKit.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ship_test;

namespace {

using E = TEffect_Type;

// Builds a component class that ships may carry in the given placement group. The same tonnage is
// used for both space and structure, and the effects are added in the given order.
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

// Five slots, all drawn at (10, 20) with colour 3. Each allows the component type named by its
// group and is abbreviated by the group's first letter, so "Weapon (Light)" gives "W". Only a slot
// with a firing point gets an arc, from 3000 to 600.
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
    // The order fixes the slot numbers, counted from 1: shields in 1 and 2 facing 1 and 3, the gun
    // in 3 on firing point 1, the engine in 4 and the armor in 5.
    layout.slots = {slot("Shield", kInternal_Section, 1, 0), slot("Shield", kInternal_Section, 3, 0),
                    slot("Weapon (Light)", kInternal_Section, 1, 1), slot("Engine", kInternal_Section, 3, 0),
                    slot("Armor", kArmor_Section, 1, 0)};
    return layout;
}

// registry must stay declared before ship, because the ship is built from it and members are built
// in declaration order. No slot belongs to Core's "Inner Hull" group, so Core can only go into the
// hold.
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
        // Crew 6 is what the filled ship is expected to carry. The cap of 2 lies above the single
        // engine's 1.0, so 1.0 stands as the top speed.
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
    // Passing no layout clears the slots taken before.
    Apply_Layout(w.ship, nullptr);
    EXPECT_EQ(w.ship.Slot_Count(), 0);
}

TEST(ShipFitting, ComponentsGoBySlotByGroupOrIntoTheHoldAndTheShipIsFilled) {
    Fitting_World w;
    // Each item gives a class name, then its level and another number, then a slot number (0 for
    // none) and a group. With slot 0 and a group, an item takes the group's next free slot, so the
    // two wards fill slots 1 and 2.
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
    // Entry 2 is the ward in slot 2, facing 3. Below, facing 1 ends up in shields_maximum[0] and
    // facing 3 in shields_maximum[2].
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

// Errors come in item order, and one message serves both a full group and a group the layout
// lacks. Only the first two wards fit: the third finds both Shield slots taken, and Drive finds
// slot 1 held by the first ward. Fit_Ship returns false once any item fails.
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
    // The registry holds just the two fitted wards. Nothing made for a failed item stays in it.
    EXPECT_EQ(w.ship.Inventory().Entry_Count(), 2);
    EXPECT_EQ(w.registry.Used_Count(), 2);
    EXPECT_TRUE(Fit_Ship(w.ship, nullptr, {}, w.classes, nullptr));  // no layout: no slots, no errors
}

// With no layout, every item goes to the hold. One core more than kHold_Positions leaves only the
// last core refused, while each earlier core keeps its registry entry.
TEST(ShipFitting, AFullHoldRefusesMoreCargo) {
    Fitting_World w;
    std::vector<TFitting_Item> items(TInventory_List::kHold_Positions + 1,
                                     TFitting_Item{"Core", 1, 1, 0, ""});
    std::vector<std::string> errors;
    EXPECT_FALSE(Fit_Ship(w.ship, nullptr, items, w.classes, &errors));
    EXPECT_EQ(errors, std::vector<std::string>{"The hold is full; component \"Core\" was not added."});
    EXPECT_EQ(w.registry.Used_Count(), TInventory_List::kHold_Positions);
}

}  // namespace
