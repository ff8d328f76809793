// The default campaign's starting ships, read by the game's class reader: each fits out completely
// within its hull and describes itself for the shipyard and the screens.
#include "engine/Scene_Ships.h"
#include "foundation/DataFile_Loader.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/ShipFitting.h"
#include "ships/SpaceObject_Ship.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Points at the shipped campaign in the source tree, through the build-defined
// ORVANE_SOURCE_DATA_DIR.
const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// Every starting ship class describes itself for the shipyard and the screens: these fields are
// never empty. (What a ship is built from is read by the game's own class reader.)
class Descriptive_Fields_Check : public TData_File_Loader {
public:
    explicit Descriptive_Fields_Check(std::filesystem::path file) : TData_File_Loader(std::move(file)) {}

protected:
    // The record index is unused. The class name is read first and set as the record's name, and
    // any empty key is reported with the class and the key.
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
    // Component class problems are collected in errors, but only the return value is asserted.
    ASSERT_TRUE(classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", &errors, 1.0));
    std::vector<TComp_Config_Class> layouts;
    TComp_Config_Class_Data_File_Loader layout_loader(kCampaign / "ComponentLayouts.txt", layouts);
    layout_loader.Load();
    ASSERT_TRUE(layout_loader.Errors().empty());
    Descriptive_Fields_Check descriptions(kCampaign / "StartingPlayerShips.txt");
    descriptions.Load();
    // The message is built only when the assertion fails, so Errors() is not empty when front() is
    // read.
    ASSERT_TRUE(descriptions.Errors().empty()) << descriptions.Errors().front();
    std::vector<TScene_Ship_Class> ships;
    TScene_Ship_Class_Reader reader(kCampaign / "StartingPlayerShips.txt", ships);
    reader.Load();
    ASSERT_TRUE(reader.Errors().empty()) << reader.Errors().front();
    // The file must hold exactly these three classes, in this order.
    ASSERT_EQ(ships.size(), 3u);
    EXPECT_EQ(ships[0].name, "Wren Courier");
    EXPECT_EQ(ships[1].name, "Kite Patrol Cutter");
    EXPECT_EQ(ships[2].name, "Shrike Gunboat");

    for (const TScene_Ship_Class& c : ships) {
        const TComp_Config_Class* layout = nullptr;
        // The search does not stop at a match, so if two layouts shared a name the last one would
        // be used.
        for (const TComp_Config_Class& l : layouts) {
            layout = l.layout_name == c.layout ? &l : layout;
        }
        ASSERT_NE(layout, nullptr) << c.name;
        TShip_Component_List registry;
        TShip ship(registry);
        // The class is applied to a bare ship first. Fit_Ship then places the class's listed
        // components into the layout, and only its first error is printed on failure.
        Apply_Ship_Class(ship, c);
        std::vector<std::string> fit_errors;
        EXPECT_TRUE(Fit_Ship(ship, layout, c.components, classes, &fit_errors))
            << c.name << ": " << (fit_errors.empty() ? "" : fit_errors.front());

        // Each component sits where the fitting screen would accept it at a spacedock.
        std::vector<TInventory_Entry> fitted;
        // Entries are numbered from 1. They are copied out first because the next loop removes and
        // re-adds each one, which would disturb a walk over the live inventory.
        for (int32_t i = 1; i <= ship.Inventory().Entry_Count(); ++i) {
            fitted.push_back(*ship.Inventory().Entry(i));
        }
        // One entry per listed component means Fit_Ship dropped none.
        EXPECT_EQ(fitted.size(), c.components.size()) << c.name;
        for (const TInventory_Entry& entry : fitted) {
            const TShip_Component& component = *registry.Get_Component(entry.component);
            // The entry is taken out before Can_Place so its own occupancy does not block the
            // slot. It is then put back with all its fields, so the ship ends as fitted.
            ship.Inventory().Remove_At_Position(entry.position);
            const TFitting_Result placing = Can_Place(component, entry.position, ship, true);
            EXPECT_TRUE(placing.done) << c.name << ": " << component.name << " in slot " << entry.position
                                      << " " << placing.message;
            ship.Inventory().Add_Entry(entry.component, entry.position, entry.section, entry.facing,
                                       entry.reload, entry.bank);
        }
        // Recalculate runs after every entry is back, so tonnage, speed, capabilities and defences
        // are derived from the final fit.
        ship.Recalculate();
        EXPECT_LE(ship.tonnage.installed_space, ship.tonnage.hull_tonnage) << c.name;
        // Top speed must exceed 0.9 yet stay within the class's speed cap.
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
