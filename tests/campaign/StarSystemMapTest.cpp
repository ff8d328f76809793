/*
 * Writes star system map text in memory with small builders (header, entrances, objects, end
 * marker) and reads it with TClass_Map::Load_Text, sometimes at a distance scale. Built maps go
 * through Create_Map_Objects into a TSpace_Object_List. The fixture registers three model classes,
 * one asteroid type and one nebula type, and sets a 2000 by 1500 system. Each test may change
 * those types or the context before calling Build, then checks the live objects, the records the
 * sink took, the entrance points and the warnings. Load turns every loader error into a test
 * failure. Build adds to the fixture's error and point vectors, which keep their contents across
 * calls.
 */
#include "campaign/Star_System_Map.h"

#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObjectList.h"
#include "space/Stellar_Objects.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Header(int entrances, const std::string& entrance_records = "") {
    return "A test system\r\n*BEGIN*\r\n// skipped\r\n// skipped\r\n"
           "Name := Lantern\r\n"
           "System Physical Type := Yellow Dwarf\r\n"
           "Star Ambient Color := 10, 20, 30\r\n"
           "Star Diffuse Color := 200, 190, 150\r\n"
           "Star Specular Color := 255, 255, 255\r\n"
           "Job System Portrait Filename := Portraits\\Lantern.jpg\r\n"
           "Skybox Left Bitmap := Sky\\L.jpg\r\n"
           "Skybox Right Bitmap := Sky\\R.jpg\r\n"
           "Skybox Top Bitmap := Sky\\T.jpg\r\n"
           "Skybox Bottom Bitmap := Sky\\B.jpg\r\n"
           "Skybox Front Bitmap := Sky\\F.jpg\r\n"
           "Skybox Back Bitmap := Sky\\K.jpg\r\n"
           "Number of Entrances := " +
           std::to_string(entrances) + "\r\n" + entrance_records;
}

// std::to_string of a double writes six decimals, so 10 becomes "10.000000". Offset Z is always 3.
std::string Entrance(int n, const std::string& object, double x, double y) {
    const std::string k = "Entrance " + std::to_string(n);
    return k + " Obj Name := " + object + "\r\n" + k + " Offset X := " + std::to_string(x) + "\r\n" + k +
           " Offset Y := " + std::to_string(y) + "\r\n" + k + " Offset Z := 3\r\n";
}

std::string Object(const std::string& name, const std::string& type, const std::string& mode, double x, double y,
                   double z, const std::string& extra, const std::string& offset_name = "None",
                   double offset_radius = 0) {
    return "\r\nObj Name := " + name + "\r\nDisplayed Name := The " + name + "\r\nType := " + type +
           "\r\nPosition := " + mode + "\r\nOffset Name := " + offset_name +
           "\r\nOffset Radius := " + std::to_string(offset_radius) + "\r\nStarting X := " + std::to_string(x) +
           "\r\nStarting Y := " + std::to_string(y) + "\r\nStarting Z := " + std::to_string(z) + "\r\n" + extra;
}

std::string End() {
    return "*END*\r\n";
}

class StarSystemMap : public ::testing::Test {
protected:
    // Radii are World 20, Sun 10 and Rock 2. Every minimum equals its maximum (5 rocks, 12 clouds,
    // size 25, speed 0.2) so counts stay fixed whatever the random draws.
    StarSystemMap() {
        Add_Class("World", 20);
        Add_Class("Sun", 10);
        Add_Class("Rock", 2);
        TAsteroid_Field_Type scree;
        scree.name = "scree";
        scree.spread = 40;
        scree.minimum_count = 5;
        scree.maximum_count = 5;
        scree.model_names = {"Rock"};
        types.asteroid_types.push_back(scree);
        TNebula_Type veil;
        veil.name = "veil";
        veil.cloud_file = "Veil.bmp";
        veil.cloud_size_minimum = veil.cloud_size_maximum = 25;
        veil.orbit_radius = 150;
        veil.orbit_height = 10;
        veil.orbit_speed_minimum = veil.orbit_speed_maximum = 0.2;
        veil.fade_rate = 0.002;
        veil.cloud_count_minimum = veil.cloud_count_maximum = 12;
        veil.nebula_kind = "Ion";
        types.nebula_types.push_back(veil);
        context.map_width = 2000;
        context.map_height = 1500;
        context.warnings = &warnings;
    }

    void Add_Class(const std::string& name, double radius) {
        auto c = std::make_unique<TClass_XFile>();
        c->name = name;
        c->model_file = name + ".x";
        c->base_model_radius = radius;
        classes.Add_Class(std::move(c));
    }

    // Returns the loader's own result while also failing the test for each reported error, so a
    // test that expects success shows every message.
    bool Load(const std::string& text, double scale = 1) {
        std::vector<std::string> errors;
        const bool ok = map.Load_Text(text, "Lantern.map", scale, errors);
        for (const std::string& e : errors) {
            ADD_FAILURE() << e;
        }
        return ok;
    }

    // Uses the fixture's errors and points, which build up across repeated calls.
    bool Build() { return Create_Map_Objects(map, context, errors, points); }

    // Slots run from 1 to Count inclusive. Each match is returned, so every rock of a field named
    // "Scree" comes back.
    std::vector<const TSpace_Object*> Named(const std::string& name) const {
        std::vector<const TSpace_Object*> found;
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            if (list.Get_By_Slot(slot)->Get_Name() == name) {
                found.push_back(list.Get_By_Slot(slot));
            }
        }
        return found;
    }

    // The fixed seed makes random placements repeat from run to run. context is declared after
    // list, services, classes, types, random, enemies and sink, so those members are constructed
    // before context is built from them.
    TRandom_Generator random{2024};
    TStellar_Services services{random};
    TClass_XFile_List classes;
    TStellar_Types types;
    TNull_Enemy_Factory enemies;
    TRecording_Campaign_Map_Sink sink;
    TSpace_Object_List list;
    TMap_Build_Context context{list, services, classes, types, random, enemies, sink};
    TClass_Map map;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<TEntrance_Point> points;
};

// Population is text with a comma, kept verbatim as "4,000".
const std::string kPlanet_Extra =
    "Space Object XFile Name := World\r\nColony Type := Forge\r\nPopulation := 4,000\r\n"
    "Landing Site Name := Ember Docks\r\nLanding Distance := 35\r\nLandscape Bitmap Filename := Land\\Docks.jpg\r\n";

}  // namespace

TEST_F(StarSystemMap, AMapFileLoadsWithScaledDistancesAndSavesBackTheSame) {
    // The type "  pLaNeT " has padding and mixed case, and the placement modes use any case. These
    // show that type and mode are matched after trimming and without regard to case.
    const std::string text = Header(2, Entrance(1, "Gate", 10, -20) + Entrance(2, "Cinder", 0, 50)) +
                             Object("Sol", "Star", "Absolute Coordinates", 1000, 750, 0,
                                    "Space Object XFile Name := Sun\r\n") +
                             Object("Cinder", "  pLaNeT ", "Ring From Object", 0, 0, 0, kPlanet_Extra, "Sol", 300) +
                             Object("Gate", "Warp Point", "random", 0, 0, 0,
                                    "Warp Point Center Filename := Core.bmp\r\nCloud Filename := Ring.bmp\r\n") +
                             Object("Scree", "Asteroid Field", "object offset coordinates", 100, 0, 0,
                                    "Stellar Object Type := SCREE\r\n", "Cinder") +
                             End();
    // Scale 2 doubles distances: starting x 1000 becomes 2000, offset radius 300 becomes 600 and
    // entrance offset y -20 becomes -40. Landing distance stays 35.
    ASSERT_TRUE(Load(text, 2));
    EXPECT_EQ(map.name, "Lantern");
    EXPECT_EQ(map.physical_type, "Yellow Dwarf");
    // Colours pack as r + g*256 + b*65536, so 10, 20, 30 gives 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(map.star_ambient, 10u + 20u * 256 + 30u * 65536);
    EXPECT_EQ(map.skybox[5], "Sky\\K.jpg");
    ASSERT_EQ(map.entrances.size(), 2u);
    EXPECT_DOUBLE_EQ(map.entrances[0].offset_y, -40);
    ASSERT_EQ(map.objects.size(), 4u);
    EXPECT_EQ(map.objects[0].number, 1);
    EXPECT_DOUBLE_EQ(map.objects[0].starting_x, 2000);
    EXPECT_DOUBLE_EQ(map.objects[1].offset_radius, 600);
    EXPECT_DOUBLE_EQ(map.objects[1].landing_distance, 35) << "landing distances are not scaled";
    EXPECT_EQ(map.objects[1].population, "4,000");
    EXPECT_EQ(map.objects[2].cloud_file, "Ring.bmp");
    // The stellar type "SCREE" is stored lower-cased.
    EXPECT_EQ(map.objects[3].stellar_type, "scree");

    TTest_Folder folder;
    // The saved file is read back at the same scale 2 and must compare equal, so Save has to write
    // distances back unscaled.
    ASSERT_TRUE(map.Save(folder / "Saved.map"));
    TClass_Map again;
    std::vector<std::string> load_errors;
    ASSERT_TRUE(again.Load(folder / "Saved.map", 2, load_errors)) << load_errors[0];
    // File name and source line numbers differ between the text and the saved file, so they are
    // equalised before comparing.
    again.file_name = map.file_name;
    for (size_t i = 0; i < map.objects.size(); ++i) {
        again.objects[i].line = map.objects[i].line = 0;
        EXPECT_EQ(again.objects[i], map.objects[i]) << "object " << i + 1;
    }
    EXPECT_EQ(again.entrances, map.entrances);
    EXPECT_EQ(again.skybox, map.skybox);
    EXPECT_EQ(again.star_specular, map.star_specular);
}

TEST_F(StarSystemMap, BadMapFilesFailWithTheirLine) {
    struct TCase {
        const char* name;
        std::string text;
        std::string want;  // the start of the first error
    };
    std::string entrances;
    for (int n = 1; n <= 51; ++n) {
        entrances += Entrance(n, "Gate", 0, 0);
    }
    std::string escape = Header(0);
    escape.replace(escape.find("Sky\\T.jpg"), 9, "..\\..\\T.jpg");
    const TCase cases[] = {
        {"51 entrances do not fit", Header(51, entrances) + End(), "Lantern.map:5: Unable to load data file"},
        {"a skybox picture outside the campaign", escape + End(), "Lantern.map:13: Skybox Top Bitmap"},
        {"a warp point without its centre",
         Header(0) + Object("Gate", "Warp Point", "random", 0, 0, 0, "Cloud Filename := Ring.bmp\r\n") + End(),
         "Lantern.map:19: Could not find field \"Warp Point Center Filename\" in record 2."},
    };
    // rfind(want, 0) == 0 checks that the first error starts with want. The header is record 1, so
    // the first object is record 2.
    for (const TCase& c : cases) {
        std::vector<std::string> load_errors;
        EXPECT_FALSE(map.Load_Text(c.text, "Lantern.map", 1, load_errors)) << c.name;
        ASSERT_FALSE(load_errors.empty()) << c.name;
        EXPECT_EQ(load_errors[0].rfind(c.want, 0), 0u) << c.name << ": " << load_errors[0];
    }
}

TEST_F(StarSystemMap, ASystemIsBuiltWithItsObjectsRegisteredAndItsEntrances) {
    // Entrance 2 names an object that does not exist. "sol" in lower case still finds Sol.
    // "Nothing" has a stellar type that is not known.
    ASSERT_TRUE(Load(Header(2, Entrance(1, "Gate", 10, -20) + Entrance(2, "Nowhere", 0, 0)) +
                     Object("Sol", "Star", "absolute coordinates", 1000, 750, 0, "Space Object XFile Name := Sun\r\n") +
                     Object("Cinder", " planet ", "ring from object", 0, 0, 0, kPlanet_Extra, "sol", 300) +
                     Object("Gate", "Warp Point", "absolute coordinates", 1990, 10, 0,
                            "Warp Point Center Filename := Core.bmp\r\nCloud Filename := Ring.bmp\r\n") +
                     Object("Scree", "Asteroid Field", "object offset coordinates", 100, 0, 0,
                            "Stellar Object Type := scree\r\n", "Cinder") +
                     Object("Haze", "Nebulae", "absolute coordinates", 400, 400, 0, "Stellar Object Type := Veil\r\n") +
                     Object("Nothing", "Asteroid Field", "random", 0, 0, 0, "Stellar Object Type := unknown\r\n") +
                     End()));
    context.map_number = 3;
    uint16_t player = 17, followed = 18;
    context.player_ship_id = &player;
    context.followed_id = &followed;
    ASSERT_TRUE(Build()) << (errors.empty() ? "" : errors[0]);
    // Build resets the player and followed ids it is handed to 0.
    EXPECT_EQ(player, 0);
    EXPECT_EQ(followed, 0);
    // star, planet, warp point, 5 asteroids, nebula; the unknown field makes nothing
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Get_By_Slot(1)->Get_Id(), 1) << "ids start from 1 for every system";

    const TSpace_Object* sol = Named("Sol").at(0);
    EXPECT_EQ(sol->Get_Kind(), kKind_Star);
    EXPECT_EQ(sol->Position(), (TVector{1000, 750, 0}));
    const auto* cinder = dynamic_cast<const TPlanet*>(Named("Cinder").at(0));
    ASSERT_NE(cinder, nullptr);
    // Ring from object places Cinder exactly its offset radius of 300 from Sol at (1000, 750).
    EXPECT_NEAR(std::hypot(cinder->Position().x - 1000.0, cinder->Position().y - 750.0), 300, 0.01);
    EXPECT_EQ(cinder->Colony_Type(), "Forge");
    EXPECT_EQ(cinder->Get_Displayed_Name(), "The Cinder");
    // The planet takes its radius 20 from its World model class.
    EXPECT_DOUBLE_EQ(cinder->Get_Radius(), 20);

    ASSERT_EQ(Named("Scree").size(), 5u);
    for (const TSpace_Object* rock : Named("Scree")) {
        EXPECT_EQ(rock->Get_Kind(), kKind_Asteroid);
        // Rocks scatter around the field's position, 100 to the right of Cinder, within the spread
        // of 40 on x.
        EXPECT_LE(std::fabs(rock->Position().x - (cinder->Position().x + 100)), 40.01);
        EXPECT_LE(std::fabs(rock->Position().z), 5.01);
    }
    const auto* haze = dynamic_cast<const TNebulae*>(Named("Haze").at(0));
    ASSERT_NE(haze, nullptr);
    EXPECT_EQ(haze->Part_Count(), 12);
    // The nebula radius equals the type's orbit radius of 150, with one part per cloud, 12.
    EXPECT_DOUBLE_EQ(haze->Get_Radius(), 150);
    EXPECT_EQ(haze->Nebula_Kind(), "Ion");

    // The sink gets one look for the system, tagged with map number 3, and one planet and one
    // landing site for Cinder, keyed by Cinder's live id.
    ASSERT_EQ(sink.looks.size(), 1u);
    EXPECT_EQ(sink.look_map, 3);
    EXPECT_EQ(sink.looks[0].physical_type, "Yellow Dwarf");
    EXPECT_EQ(sink.looks[0].skybox[0], "Sky\\L.jpg");
    ASSERT_EQ(sink.planets.size(), 1u);
    EXPECT_EQ(sink.planets[0].object_number, cinder->Get_Id());
    EXPECT_EQ(sink.planets[0].map_number, 3);
    EXPECT_EQ(sink.planets[0].object_name, "Cinder");
    ASSERT_EQ(sink.sites.size(), 1u);
    EXPECT_EQ(sink.sites[0].landing_site_name, "Ember Docks");
    EXPECT_EQ(sink.sites[0].colony_type, "Forge");

    // The gate's entrance is clamped into the system; an entrance naming nothing gives no point.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].number, 1);
    // The gate at (1990, 10) plus the offset (10, -20) gives (2000, -10). x is already at the
    // width, and y is clamped up to 1.
    EXPECT_DOUBLE_EQ(points[0].x, 2000);
    EXPECT_DOUBLE_EQ(points[0].y, 1);
    EXPECT_DOUBLE_EQ(points[0].z, 0);
}

TEST_F(StarSystemMap, PlacementClampsIntoTheSystemAndRingsAreRound) {
    std::string objects;
    // Twelve warp points on a ring of radius 100 around (500, 500). Angles are rounded to
    // thousandths of a radian, and more than 3 distinct values shows the angle varies over the
    // whole circle.
    for (int i = 0; i < 12; ++i) {
        objects += Object("Ring " + std::to_string(i), "Warp Point", "Ring from coordinates", 500, 500, 0,
                          "Warp Point Center Filename := c.bmp\r\nCloud Filename := r.bmp\r\n", "None", 100);
    }
    objects += Object("High", "Warp Point", "absolute coordinates", 0, 9000, 800,
                      "Warp Point Center Filename := c.bmp\r\nCloud Filename := r.bmp\r\n");
    ASSERT_TRUE(Load(Header(0) + objects + End()));
    ASSERT_TRUE(Build());
    std::set<int> angles;
    for (int i = 0; i < 12; ++i) {
        const TVector p = Named("Ring " + std::to_string(i)).at(0)->Position();
        EXPECT_NEAR(std::hypot(p.x - 500.0, p.y - 500.0), 100, 0.01);
        angles.insert(static_cast<int>(std::lround(std::atan2(p.y - 500.0, p.x - 500.0) * 1000)));
    }
    EXPECT_GT(angles.size(), 3u) << "ring angles are not limited to 0, pi and 2 pi";
    // (0, 9000, 800) clamps to x 1, y 1500 (the height) and z 500.
    EXPECT_EQ(Named("High").at(0)->Position(), (TVector{1, 1500, 500}));
}

TEST_F(StarSystemMap, AFieldOfSmallSpreadAndFieldsOfUnknownModelsStayInTheSystem) {
    // Spread 0.5 with an unregistered "Pebble" model alongside Rock; each of the 20 asteroids that
    // draws Pebble is left out.
    types.asteroid_types[0].spread = 0.5;
    types.asteroid_types[0].model_names = {"Rock", "Pebble"};
    types.asteroid_types[0].minimum_count = types.asteroid_types[0].maximum_count = 20;
    ASSERT_TRUE(Load(Header(0) +
                     Object("Scree", "Asteroid Field", "absolute coordinates", 1, 1, 0,
                            "Stellar Object Type := scree\r\n") +
                     End()));
    ASSERT_TRUE(Build());
    const auto rocks = Named("Scree");
    EXPECT_GT(rocks.size(), 0u);
    EXPECT_LT(rocks.size(), 20u) << "asteroids of a model class that does not exist are left out";
    for (const TSpace_Object* rock : rocks) {
        EXPECT_FLOAT_EQ(rock->Position().x, 1.5f) << "a spread below 1 uses the low end";
        EXPECT_GE(rock->Position().y, 1);
    }
    // However many asteroids draw Pebble, there is one warning and it quotes the name.
    ASSERT_EQ(warnings.size(), 1u) << "a missing model is warned about once";
    EXPECT_NE(warnings[0].find("\"Pebble\""), std::string::npos);
}

TEST_F(StarSystemMap, EntrancePointsStopAtFifty) {
    // Entrance 1 names the field, and each of its 60 rocks shares the name Scree, so each offers a
    // point. With the 2 points the caller already holds that makes 62, capped at 50, so 12 are
    // dropped and the warning says so.
    types.asteroid_types[0].minimum_count = types.asteroid_types[0].maximum_count = 60;
    ASSERT_TRUE(Load(Header(1, Entrance(1, "Scree", 0, 0)) +
                     Object("Scree", "Asteroid Field", "absolute coordinates", 1000, 700, 0,
                            "Stellar Object Type := scree\r\n") +
                     End()));
    points.resize(2);  // the caller's points come first
    ASSERT_TRUE(Build());
    EXPECT_EQ(points.size(), 50u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("12 entrance points dropped"), std::string::npos) << warnings[0];
}

TEST_F(StarSystemMap, AShipWithoutItsEnemyClassStopsTheBuild) {
    // TNull_Enemy_Factory supplies no enemy class, so the ship record fails.
    ASSERT_TRUE(Load(Header(0) +
                     Object("Sol", "Star", "absolute coordinates", 1000, 750, 0, "Space Object XFile Name := Sun\r\n") +
                     Object("Outpost", "Ship", "random", 0, 0, 0, "Enemy Class Name := Picket Station\r\n") +
                     Object("Later", "Star", "random", 0, 0, 0, "Space Object XFile Name := Sun\r\n") + End()));
    EXPECT_FALSE(Build());
    // The missing class is reported first, then the object. Only Sol, made before the ship,
    // exists; "Later" is never created.
    EXPECT_EQ(errors, (std::vector<std::string>{"Could not locate Enemy Class: Picket Station",
                                                "Could not create map object: Outpost"}));
    EXPECT_EQ(list.Count(), 1) << "later records are not created";
}

TEST_F(StarSystemMap, UnknownTypesAndModelsFailAndInvalidSizesAreRefused) {
    // The model "Nope" is not a registered class, so building Moon fails.
    ASSERT_TRUE(Load(Header(0) + Object("Moon", "Planet", "random", 0, 0, 0, "Space Object XFile Name := Nope\r\n") +
                     End()));
    EXPECT_FALSE(Build());
    EXPECT_EQ(errors.back(), "Could not create map object: Moon");

    errors.clear();
    // A zero square, a zero width, a negative height and a 200000 square system are each refused.
    // The error names the file and record 1.
    for (auto [square, width, height] : {std::tuple{0, 2000, 2000}, std::tuple{1, 0, 2000},
                                         std::tuple{1, 2000, -5}, std::tuple{5, 200000, 200000}}) {
        context.square_size = square;
        context.map_width = width;
        context.map_height = height;
        EXPECT_FALSE(Build());
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("Lantern.map: record 1: Invalid map size"), std::string::npos) << errors.back();
    }
    EXPECT_FALSE(Map_Size_Is_Valid(100, 100, 0));
    EXPECT_TRUE(Map_Size_Is_Valid(100, 100, 1));
}

TEST_F(StarSystemMap, AHugeFieldIsCappedSoTheSystemKeepsFreeIds) {
    // 65535 rocks with spread 900 in a 4000 square system. The field is cut to 39999 so the list,
    // Sol included, ends at kMax_Live_Objects_After_Fields.
    types.asteroid_types[0].spread = 900;
    types.asteroid_types[0].minimum_count = types.asteroid_types[0].maximum_count = 65535;
    context.map_width = context.map_height = 4000;
    ASSERT_TRUE(Load(Header(0) +
                     Object("Sol", "Star", "absolute coordinates", 2000, 2000, 0, "Space Object XFile Name := Sun\r\n") +
                     Object("Belt", "Asteroid Field", "absolute coordinates", 2000, 2000, 0,
                            "Stellar Object Type := scree\r\n") +
                     End()));
    ASSERT_TRUE(Build());
    EXPECT_EQ(list.Count(), kMax_Live_Objects_After_Fields);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("field Belt capped to 39999"), std::string::npos) << warnings[0];
}

TEST_F(StarSystemMap, HostileNumbersNeverPlaceAnythingOutsideTheSystem) {
    // Spreads, positions and entrance offsets near the float limit, plus scale 1e10, push values
    // past any finite coordinate. Every object must still land within 1..2000 on x, 1..1500 on y
    // and -500..500 on z.
    types.asteroid_types[0].spread = 3e38;
    types.asteroid_types[0].minimum_count = types.asteroid_types[0].maximum_count = 10;
    const std::string gate = "Warp Point Center Filename := c.bmp\r\nCloud Filename := r.bmp\r\n";
    ASSERT_TRUE(Load(Header(1, Entrance(1, "Far", 3e38, -3e38)) +
                     Object("Far", "Warp Point", "absolute coordinates", 3e38, -3e38, 3e38, gate) +
                     Object("Ring", "Warp Point", "ring from coordinates", 0, 0, 0, gate, "None", 3e38) +
                     Object("Odd", "Warp Point", "sideways", 0, 0, 0, gate) +
                     Object("Belt", "Asteroid Field", "random", 0, 0, 0, "Stellar Object Type := scree\r\n") +
                     End(),
                 1e10));
    ASSERT_TRUE(Build());
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TVector p = list.Get_By_Slot(slot)->Position();
        EXPECT_TRUE(p.x >= 1 && p.x <= 2000 && p.y >= 1 && p.y <= 1500 && p.z >= -500 && p.z <= 500)
            << list.Get_By_Slot(slot)->Get_Name() << " at " << p.x << ", " << p.y << ", " << p.z;
    }
    // The placement mode "sideways" is not known, so Odd is put at (1, 1, 0).
    EXPECT_EQ(Named("Odd").at(0)->Position(), (TVector{1, 1, 0})) << "an unknown placement keeps to (1, 1)";
    ASSERT_EQ(points.size(), 1u);
    // Far's entrance point is clamped to x 2000 and y 1.
    EXPECT_DOUBLE_EQ(points[0].x, 2000);
    EXPECT_DOUBLE_EQ(points[0].y, 1);
}
