// The test system's ships: built from the shipped campaign's starting classes, fitted and ready to
// fly and fight.
#include "engine/Scene_Ships.h"
#include "ships/Component.h"
#include "ships/SpaceObject_Ship.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Built from ORVANE_SOURCE_DATA_DIR, a macro the build must define, so the test reads the campaign
// files from the source tree.
const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

TEST(SceneShips, TheShippedStartingClassesBuildFittedShips) {
    TCampaign_Content content;
    TScene_Ship_Builder builder(content);
    std::string error;
    ASSERT_TRUE(builder.Load(kCampaign, &error)) << error;
    EXPECT_GE(builder.Classes().size(), 3u);
    TShip_Component_List registry;
    const TShip_Services services = Ship_Services_With_Nulls();
    std::unique_ptr<TShip> ship =
        builder.Make("kite patrol cutter", registry, services, nullptr, nullptr, nullptr, {});
    ASSERT_NE(ship, nullptr);
    EXPECT_GT(ship->Slot_Count(), 0);
    EXPECT_GT(ship->Inventory().Entry_Count(), 5);
    EXPECT_GT(ship->flight.top_speed, 0.5);
    EXPECT_GT(ship->defence.internal_maximum, 0);
    EXPECT_GT(ship->defence.shields[0], 0);  // filled
    EXPECT_GT(ship->ratings.weapon_energy_use, 0);
    // A class the campaign lacks yields no ship at all rather than some default one.
    EXPECT_EQ(builder.Make("Moonraker", registry, services, nullptr, nullptr, nullptr, {}), nullptr);
}

TEST(SceneShips, AFolderWithoutTheFilesSaysWhy) {
    TCampaign_Content content;
    TScene_Ship_Builder builder(content);
    std::string error;
    // Load reports failure through its return value and leaves a reason in error when the folder
    // lacks the campaign files.
    EXPECT_FALSE(builder.Load("/nonexistent/campaign", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
