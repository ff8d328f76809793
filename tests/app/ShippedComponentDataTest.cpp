/*
 * Loads the default campaign's component classes and component layouts and checks properties the
 * game relies on. It then runs the folder data checker on the shipped campaign and on a broken
 * file written to a temporary folder. The class test also builds an instance of each class at
 * level 30 through Create_Component, using the list's per-level modifiers and a fixed seed.
 */
#include "app/Data_Checks.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Campaign folder under the source data tree, shared by every test here.
const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// The slot kinds of the default campaign; a weapon names exactly one, or enemy fitting cannot
// place it.
const std::vector<std::string> kSlot_Kinds = {"Weapon (Light)", "Weapon (Heavy)", "Shield",    "Armor",
                                              "Engine",         "Inner Hull",     "Outer Hull"};

}  // namespace

TEST(ShippedComponentData, ComponentClassesLoadWithoutAnError) {
    TComp_Class_List list;
    std::vector<std::string> errors;
    // On failure the first collected loader error, if any, is shown.
    ASSERT_TRUE(list.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", &errors, 1.0))
        << (errors.empty() ? "" : errors.front());
    EXPECT_GE(list.Comp_Class_Count(), 100);
    // The per-level modifiers read from the head of the file must equal these four values.
    EXPECT_EQ(list.Modifiers(), (TComp_Level_Modifiers{12, 4, 0, 0}));

    std::set<std::string> names;
    std::set<TDamage_Type> damage_types;
    std::set<TWeapon_Type> weapon_types;
    // Classes are numbered from 1 to Comp_Class_Count inclusive.
    for (int i = 1; i <= list.Comp_Class_Count(); ++i) {
        const TComp_Class& c = *list.Get_Comp_Class(i);
        // std::set::insert returns false in .second for a name already present, which flags a
        // duplicate class.
        EXPECT_TRUE(names.insert(c.class_name).second) << "class name twice: " << c.class_name;
        EXPECT_FALSE(c.description.empty()) << c.class_name;
        EXPECT_GT(c.picture_index, 0) << c.class_name;
        EXPECT_GT(c.tonnage_space_taken, 0) << c.class_name;
        if (c.weapon_type != TWeapon_Type::Not_Set) {
            weapon_types.insert(c.weapon_type);
            damage_types.insert(c.damage_type);
            EXPECT_GT(c.maximum_range, 0) << c.class_name;
            // Mines are exempt from the slot-kind rule below.
            if (c.weapon_type != TWeapon_Type::Mine) {
                int kinds = 0;
                for (const std::string& kind : kSlot_Kinds) {
                    // The kinds are counted by substring. A placement naming both "Weapon (Light)"
                    // and "Weapon (Heavy)" counts 2 and fails, and one naming neither counts 0.
                    kinds += c.placement_locations.find(kind) != std::string::npos;
                }
                EXPECT_EQ(kinds, 1) << c.class_name << " must name exactly one slot kind";
            }
        }
        // An instance at a high level stays sane.
        TShip_Component instance;
        // A fresh generator with seed 1 for each class makes every instance reproducible and
        // independent of the order of the loop.
        TRandom_Generator random(1);
        Create_Component(instance, c, 30, 30, list.Modifiers(), random);
        EXPECT_GE(instance.credit_value, 0) << c.class_name;
        EXPECT_FALSE(instance.effects.Has_Effect(TEffect_Type::Additional_Tonnage_Structure)) << c.class_name;
    }
    // The sets hold each distinct weapon and damage type seen across the weapon classes, so the
    // shipped data must use 5 weapon types and 11 damage types between them.
    EXPECT_EQ(weapon_types.size(), 5u);   // every weapon type
    EXPECT_EQ(damage_types.size(), 11u);  // every damage type
}

TEST(ShippedComponentData, LayoutsLoadWithoutAnErrorAndEveryWeaponSlotHasAFiringPoint) {
    std::vector<TComp_Config_Class> layouts;
    TComp_Config_Class_Data_File_Loader loader(kCampaign / "ComponentLayouts.txt", layouts);
    loader.Load();
    // Gtest evaluates the streamed message only when the assertion fails, so front() is never
    // called on an empty list.
    ASSERT_TRUE(loader.Errors().empty()) << loader.Errors().front();
    EXPECT_GE(layouts.size(), 40u);
    std::set<std::string> names;
    for (const TComp_Config_Class& layout : layouts) {
        EXPECT_TRUE(names.insert(layout.layout_name).second) << layout.layout_name;
        EXPECT_GT(layout.Slot_Count(), 0) << layout.layout_name;
        int firing_point = 0;
        for (const TComp_Slot& slot : layout.slots) {
            // rfind with position 0 is a starts-with test: "Weapon (Light)" and "Weapon (Heavy)"
            // both count as weapon slots.
            const bool weapon = slot.comp_type_allowed.rfind("Weapon", 0) == 0;
            // Only weapon slots carry a non-zero firing point.
            EXPECT_EQ(slot.weapon_firing_point != 0, weapon) << layout.layout_name;
            if (weapon) {
                // Weapon slots must number their firing points 1, 2, 3 and so on in slot order,
                // with no gaps or repeats.
                EXPECT_EQ(slot.weapon_firing_point, ++firing_point) << layout.layout_name;
            }
            // A slot is in the armor section exactly when it takes "Armor".
            EXPECT_EQ(slot.ship_section == kArmor_Section, slot.comp_type_allowed == "Armor")
                << layout.layout_name;
            // Facing must lie from 1 to 4 inclusive.
            EXPECT_GE(slot.ship_side_facing, 1) << layout.layout_name;
            EXPECT_LE(slot.ship_side_facing, 4) << layout.layout_name;
            // The fitting screen shows slot boxes in x 172 ... 720 and y 34 ... 734.
            EXPECT_LE(slot.x + 40, 548) << layout.layout_name;
            EXPECT_LE(slot.y + 40, 700) << layout.layout_name;
        }
    }
    EXPECT_TRUE(names.count("Kite Patrol Cutter"));
    EXPECT_TRUE(names.count("The Warden"));
}

TEST(ShippedComponentData, TheDataCheckerFindsNothingToReport) {
    const TData_Check_Result result = Check_Data_Folder(kCampaign, Game_Data_Checks());
    EXPECT_EQ(result.exit_code, 0);
    // The campaign file, the asteroid and nebula types at both detail levels, layouts, components,
    // model classes, AI script, bitmap effects, starting and arena ships.
    EXPECT_EQ(result.files_checked, 12);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.warnings, 0);
    // One line, the summary, means no finding was printed.
    ASSERT_EQ(result.lines.size(), 1u);  // only the summary
}

TEST(ShippedComponentData, TheDataCheckerNamesTheLineOfABadComponentField) {
    // The process id in the folder name keeps concurrent test runs from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_check_components-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The file name uses an upper-case extension and the text uses CRLF line endings, yet the
    // checker must still find the file and count lines. The lines count from "x" as 1 to "Weapon
    // Type := Laser" as 11.
    std::ofstream(folder / "componentclasses.TXT", std::ios::binary)
        << "x\r\n*BEGIN*\r\n\r\n\r\n"
           "Comp Base Credit Value Mod Per Level Add Percent := 12\r\n"
           "Comp Energy Consumption Mod Per Level Add Percent := 4\r\n"
           "Comp Base Credit Value Mod Per Level Add Amt := 0\r\n"
           "Comp Energy Consumption Mod Per Level Add Amt := 0\r\n\r\n"
           "Class Name := Odd Gun\r\nWeapon Type := Laser\r\n\r\n*END*\r\n";
    const TData_Check_Result result = Check_Data_Folder(folder, Game_Data_Checks());
    EXPECT_EQ(result.exit_code, 1);
    bool found = false;
    for (const std::string& line : result.lines) {
        // Any line containing the expected finding counts, since the summary and other findings
        // may surround it.
        found =
            found ||
            (line.find(
                 "componentclasses.TXT:11: Unknown value \"Laser\" for Weapon Type in record \"Odd Gun\".") !=
             std::string::npos);
    }
    EXPECT_TRUE(found);
    // Removal runs even after a failed EXPECT, because EXPECT does not leave the test.
    std::filesystem::remove_all(folder);
}
