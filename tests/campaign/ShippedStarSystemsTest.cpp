// The default campaign's star systems read cleanly with the game's own loaders: every map file the
// campaign ships, and its asteroid and nebula types in both detail levels.
#include "campaign/Stellar_Types.h"
#include "campaign/Campaign_Map_Sink.h"
#include "campaign/Enemy_Factory.h"
#include "campaign/Star_System_Map.h"
#include "platform/Random.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObjectList.h"
#include "space/Stellar_Objects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the shipped campaign; ORVANE_SOURCE_DATA_DIR is a macro, so the build must define it or
// this file does not compile.
const fs::path kCampaign = fs::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// Ends every line with a newline so a failure message lists each collected error on its own line;
// an empty vector gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Takes every entry in Maps with no filter on extension, so any file placed there must be a
// loadable map. directory_iterator gives no fixed order, so nothing here may depend on which map
// comes first.
TEST(ShippedStarSystems, EveryMapLoadsWithoutErrorAndHasAnArrivalPoint) {
    int maps = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCampaign / "Maps")) {
        TClass_Map map;
        // A fresh error list per map keeps one map's errors out of the next map's messages.
        std::vector<std::string> errors;
        EXPECT_TRUE(map.Load(entry.path(), 1.0, errors)) << entry.path() << "\n" << Joined(errors);
        EXPECT_TRUE(errors.empty()) << Joined(errors);
        EXPECT_FALSE(map.name.empty()) << entry.path();
        EXPECT_FALSE(map.entrances.empty()) << entry.path();
        EXPECT_FALSE(map.objects.empty()) << entry.path();
        ++maps;
    }
    // Pins the number of shipped maps; adding or removing a map file means changing this count.
    EXPECT_EQ(maps, 11);
}

TEST(ShippedStarSystems, TheStellarTypesLoadAtBothDetailLevels) {
    // The full and low detail files must each load and hold the same number of types, 8 asteroid
    // and 4 nebula, so switching detail level never loses a type.
    for (const char* name : {"AsteroidTypes.txt", "AsteroidTypesLow.txt"}) {
        std::vector<TAsteroid_Field_Type> types;
        std::vector<std::string> errors;
        EXPECT_TRUE(Load_Asteroid_Types(types, kCampaign / name, errors)) << name << "\n" << Joined(errors);
        EXPECT_EQ(types.size(), 8u) << name;
    }
    for (const char* name : {"NebulaTypes.txt", "NebulaTypesLow.txt"}) {
        std::vector<TNebula_Type> types;
        std::vector<std::string> errors;
        EXPECT_TRUE(Load_Nebula_Types(types, kCampaign / name, errors)) << name << "\n" << Joined(errors);
        EXPECT_EQ(types.size(), 4u) << name;
    }
}

// Each system builds into a live object list at the campaign's size (1600 x 1600, squares of 10),
// without an error or a warning, and offers its entrance 1 where the player arrives.
TEST(ShippedStarSystems, EverySystemBuildsWithItsEntrances) {
    // Model classes and both stellar type lists are loaded once and shared by every map's build.
    // The ASSERTs end the test at the first file that fails, since no map can build without them.
    TClass_XFile_List classes;
    std::vector<std::string> errors;
    TClass_XFile_Data_File_Loader model_loader(kCampaign / "ModelClasses.txt", classes);
    ASSERT_TRUE(Load_Data_File(model_loader, errors)) << Joined(errors);
    TStellar_Types types;
    ASSERT_TRUE(Load_Asteroid_Types(types.asteroid_types, kCampaign / "AsteroidTypes.txt", errors));
    ASSERT_TRUE(Load_Nebula_Types(types.nebula_types, kCampaign / "NebulaTypes.txt", errors));
    for (const fs::directory_entry& entry : fs::directory_iterator(kCampaign / "Maps")) {
        TClass_Map map;
        ASSERT_TRUE(map.Load(entry.path(), 1.0, errors)) << Joined(errors);
        // A new generator seeded with 7 for each map keeps one map's random placements from
        // depending on how many random numbers the maps before it used.
        TRandom_Generator random{7};
        TStellar_Services services{random};
        TNull_Enemy_Factory enemies;
        TRecording_Campaign_Map_Sink sink;
        TSpace_Object_List list;
        std::vector<std::string> warnings;
        TMap_Build_Context context{list, services, classes, types, random, enemies, sink};
        // The campaign size of 1600 by 1600 with squares of 10 is set after construction; the loop
        // below checks points against the same 1600 bound.
        context.map_width = 1600;
        context.map_height = 1600;
        context.square_size = 10;
        context.warnings = &warnings;
        std::vector<TEntrance_Point> points;
        EXPECT_TRUE(Create_Map_Objects(map, context, errors, points)) << entry.path() << "\n" << Joined(errors);
        EXPECT_TRUE(warnings.empty()) << entry.path() << "\n" << Joined(warnings);
        EXPECT_GT(list.Count(), 0) << entry.path();
        // Entrance 1 must appear among the points, and every point must lie inside 1..1600 on x
        // and y.
        bool arrival = false;
        for (const TEntrance_Point& p : points) {
            arrival = arrival || p.number == 1;
            EXPECT_TRUE(p.x >= 1 && p.x <= 1600 && p.y >= 1 && p.y <= 1600) << entry.path();
        }
        EXPECT_TRUE(arrival) << entry.path();
    }
}

}  // namespace
