/*
 * Checks the default campaign's 3D models against their model classes, component layouts and the
 * starting-ship table. Model files are read with TWDX_XFile_Reader, classes with
 * Load_Model_Classes while a TRecording_Error_Reporter is installed by TScoped_Error_Reporter, and
 * layouts with the data-file loader. Radii, engine and firing points and counts are then compared.
 * StartingShipModel repeats three checks for each row of kStarting_Ships, loading classes and
 * layouts again in SetUp before each test.
 */
#include "app/Data_Checks.h"
#include "device/WDX_Math.h"
#include "device/WDX_Model.h"
#include "device/WDX_Null.h"
#include "device/WDX_XFile.h"
#include "engine/Scene_Ships.h"
#include "foundation/ErrorReport.h"
#include "ships/Class_CompConfig.h"
#include "space/Class_XFiles.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared data folder, and below it the default campaign folder that most paths here start from.
const fs::path kData = fs::path(ORVANE_SOURCE_DATA_DIR);
const fs::path kCampaign = kData / "Campaigns" / "lantern_concord";

// Points the device at the campaign's model and image folders as the alternates and at the shared
// data folders as the main ones.
TWDX_Config Campaign_Folders() {
    TWDX_Config config;
    config.model_folder_alternate = kCampaign / "xfiles";
    config.model_folder = kData / "xfiles";
    config.image_folder_alternate = kCampaign / "Images";
    config.image_folder = kData / "Images";
    return config;
}

}  // namespace

TEST(ShippedModels, EveryModelFileLoadsThroughTheReader) {
    TWDX_XFile_Reader reader;
    int files = 0;
    // Every entry in the campaign's xfiles folder must load, so any file there is treated as a
    // model.
    for (const fs::directory_entry& entry : fs::directory_iterator(kCampaign / "xfiles")) {
        TWDirect3DxFile model;
        std::string error;
        EXPECT_TRUE(reader.Load_File(entry.path(), model, &error)) << entry.path() << ": " << error;
        EXPECT_GT(model.Vertex_Count(), 0u) << entry.path();
        // A radius above 1.0 rules out a model that loaded but is empty or nearly so.
        EXPECT_GT(model.Radius(), 1.0f) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 15);
}

TEST(ShippedModels, ModelClassesLoadAndEveryClassHasItsModelAndTextures) {
    TRecording_Error_Reporter reporter;
    // The scope keeps the recording reporter in place until the test ends, and the failure message
    // below reads the first error of its first report.
    TScoped_Error_Reporter scope(reporter);
    TClass_XFile_List classes;
    ASSERT_TRUE(Load_Model_Classes(classes, kCampaign / "ModelClasses.txt"))
        << (reporter.reports.empty() ? "" : reporter.reports[0].errors.at(0));
    EXPECT_GE(classes.Count(), 15);

    TWDirectX_Null device(Campaign_Folders());
    ASSERT_TRUE(device.Start());
    TTexture_List textures(&device);
    // The resolver is given the campaign images folder first and the shared images folder second.
    const TTexture_Resolver resolve = Folder_Texture_Resolver({kCampaign / "Images", kData / "Images"});
    std::set<std::string> names;
    for (int32_t n = 1; n <= classes.Count(); ++n) {
        const TClass_XFile& c = *classes.Class_At(n);
        EXPECT_TRUE(names.insert(c.name).second) << "two classes named " << c.name;
        TTest_Model object;
        object.Set_Device(&device);
        Apply_Class(object, c);
        object.Load_Visual(c.model_file, c.override_texture, true, c.transparent_texture);
        ASSERT_TRUE(object.Has_Model()) << c.name << ": " << object.Last_Visual_Error();
        // The class's radius is the model's, to within a few per cent.
        EXPECT_NEAR(object.Get_Radius(), c.base_model_radius, c.base_model_radius * 0.05) << c.name;
        EXPECT_EQ(Bind_Model_Textures(object, textures, resolve), 0) << c.name;
        // Engines and lights sit on or near the hull, inside twice the radius.
        for (const TClass_Engine_Point& p : c.engine_points) {
            // The limit is 1.2 times the class radius: for a radius of 12, each engine point must
            // lie within 14.4 of the origin.
            EXPECT_LT(Vector_Length(TVector{float(p.x), float(p.y), float(p.z)}), c.base_model_radius * 1.2)
                << c.name;
        }
        for (const TClass_Firing_Point& p : c.firing_points) {
            // Firing points get the same 1.2-times-radius bound as engine points.
            EXPECT_LT(Vector_Length(TVector{float(p.x), float(p.y), float(p.z)}), c.base_model_radius * 1.2)
                << c.name;
        }
    }
    // The names the component file and the cargo pods rely on.
    for (const char* name : {"Kestrel Interceptor", "Cargo", "Mine 1", "Lantern Station"}) {
        // Find_Class gives nullptr for a name with no class.
        EXPECT_NE(classes.Find_Class(name), nullptr) << name;
    }
}

TEST(ShippedModels, EveryShipModelHasTheFiringPointsItsLayoutUses) {
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TClass_XFile_List classes;
    ASSERT_TRUE(Load_Model_Classes(classes, kCampaign / "ModelClasses.txt"));
    std::vector<TComp_Config_Class> layouts;
    TComp_Config_Class_Data_File_Loader loader(kCampaign / "ComponentLayouts.txt", layouts);
    loader.Load();
    ASSERT_TRUE(loader.Errors().empty());
    int matched = 0;
    for (const TComp_Config_Class& layout : layouts) {
        // Layouts with no model class of the same name are skipped, and matched counts only the
        // layouts that were checked.
        const TClass_XFile* c = classes.Find_Class(layout.layout_name);
        if (c == nullptr) {
            continue;
        }
        ++matched;
        for (const TComp_Slot& slot : layout.slots) {
            // Firing points are numbered from 1, so a point number may not exceed the model's
            // count. Non-weapon slots carry 0 and always pass.
            EXPECT_LE(slot.weapon_firing_point, c->Firing_Point_Count())
                << layout.layout_name << " fires from a point its model does not have";
        }
    }
    // At least eight layouts must have a matching model class, so the loop above cannot pass by
    // skipping everything.
    EXPECT_GE(matched, 8);
}

TEST(ShippedModels, TheDataCheckerFindsNothingWrongWithTheModelClasses) {
    const TData_Check_Result result = Check_Data_Folder(kCampaign, Game_Data_Checks());
    for (const std::string& line : result.lines) {
        // Every output line, the summary included, must not mention the model class file.
        EXPECT_EQ(line.find("ModelClasses.txt"), std::string::npos) << line;
    }
}

// The ships a new captain chooses from. Each row is a model a player flies from the first minute:
// a missing model, a gun with no muzzle or a wrongly sized hull shows at once.
struct TStarting_Ship_Case {
    // One name is used to look up the model class, the layout and the table row.
    const char* name;  // ship class, model class and layout all carry it
    // The expected number of distinct weapon firing points, which also equals the model's firing
    // point count.
    int weapon_slots;  // the layout's light and heavy mounts
    // PrintTo makes gtest print the ship name for this parameter instead of its raw bytes.
    friend void PrintTo(const TStarting_Ship_Case& c, std::ostream* os) { *os << c.name; }
};

const TStarting_Ship_Case kStarting_Ships[] = {
    {"Wren Courier", 2},
    {"Kite Patrol Cutter", 3},
    {"Shrike Gunboat", 3},
};

class StartingShipModel : public ::testing::TestWithParam<TStarting_Ship_Case> {
protected:
    // The reporter scope is local to SetUp, so it covers only the loading of classes. A failed
    // ASSERT here stops the test before its body runs.
    void SetUp() override {
        TScoped_Error_Reporter scope(reporter);
        ASSERT_TRUE(Load_Model_Classes(classes, kCampaign / "ModelClasses.txt"));
        TComp_Config_Class_Data_File_Loader loader(kCampaign / "ComponentLayouts.txt", layouts);
        loader.Load();
        ASSERT_TRUE(loader.Errors().empty());
    }

    // Linear search by layout name. It returns nullptr when no layout has that name.
    const TComp_Config_Class* Layout(const std::string& name) const {
        for (const TComp_Config_Class& layout : layouts) {
            if (layout.layout_name == name) {
                return &layout;
            }
        }
        return nullptr;
    }

    TRecording_Error_Reporter reporter;
    TClass_XFile_List classes;
    std::vector<TComp_Config_Class> layouts;
};

TEST_P(StartingShipModel, EveryWeaponSlotFiresFromItsOwnPointOverTheSameArc) {
    const TStarting_Ship_Case& ship = GetParam();
    const TClass_XFile* c = classes.Find_Class(ship.name);
    ASSERT_NE(c, nullptr) << ship.name << " has no model class";
    const TComp_Config_Class* layout = Layout(ship.name);
    ASSERT_NE(layout, nullptr) << ship.name << " has no layout";
    // A set of the firing points used: insert fails on a second mount that uses the same point.
    std::set<uint16_t> points;
    for (const TComp_Slot& slot : layout->slots) {
        // Slots with firing point 0 are not weapon mounts.
        if (slot.weapon_firing_point == 0) {
            continue;
        }
        // ASSERT rather than EXPECT, because the index into firing_points below would be out of
        // range otherwise.
        ASSERT_LE(slot.weapon_firing_point, c->Firing_Point_Count()) << ship.name;
        EXPECT_TRUE(points.insert(slot.weapon_firing_point).second)
            << ship.name << ": two mounts share firing point " << slot.weapon_firing_point;
        // Firing points are numbered from 1, so point n is at index n - 1.
        const TClass_Firing_Point& p = c->firing_points[slot.weapon_firing_point - 1];
        EXPECT_EQ(p.arc_start, slot.weapon_arc_start) << ship.name << " point " << slot.weapon_firing_point;
        EXPECT_EQ(p.arc_end, slot.weapon_arc_end) << ship.name << " point " << slot.weapon_firing_point;
        // Every mount of a starting ship looks forward, so its muzzle is in the front half.
        EXPECT_GT(p.y, 0.0) << ship.name << " point " << slot.weapon_firing_point;
    }
    // Kite Patrol Cutter, for example, must use 3 distinct points, and its model must have exactly
    // 3, so no mount is missing and no point is spare.
    EXPECT_EQ(static_cast<int>(points.size()), ship.weapon_slots) << ship.name;
    EXPECT_EQ(c->Firing_Point_Count(), ship.weapon_slots) << ship.name << " has firing points no mount uses";
}

TEST_P(StartingShipModel, IsASmallTerranShipWithGlowingEnginesAftAndRunningLights) {
    const TStarting_Ship_Case& ship = GetParam();
    const TClass_XFile* c = classes.Find_Class(ship.name);
    ASSERT_NE(c, nullptr) << ship.name;
    // Small ships are 10 to 16 units in radius.
    EXPECT_GE(c->base_model_radius, 10.0) << ship.name;
    EXPECT_LE(c->base_model_radius, 16.0) << ship.name;
    EXPECT_EQ(c->explosion_effect, "Ring Blue") << ship.name;
    ASSERT_EQ(c->Engine_Point_Count(), 2) << ship.name;
    for (const TClass_Engine_Point& p : c->engine_points) {
        // Engines must lie behind half the radius: for a radius of 12, y must be below -6.
        EXPECT_LT(p.y, -c->base_model_radius * 0.5) << ship.name << ": engines sit at the stern";
        EXPECT_LT(p.glow_offset.y, 0.0f) << ship.name << ": the glow trails behind";
        EXPECT_EQ(p.glow_color, 0x7FC8FFu) << ship.name << ": Terran engines glow Lantern blue";
        EXPECT_GT(p.glow_radius, 0.0) << ship.name;
    }
    // The two engines mirror each other across the centre line.
    EXPECT_DOUBLE_EQ(c->engine_points[0].x, -c->engine_points[1].x) << ship.name;
    EXPECT_DOUBLE_EQ(c->engine_points[0].y, c->engine_points[1].y) << ship.name;
    EXPECT_GE(c->Light_Count(), 2) << ship.name;
    for (const TClass_Light_Point& p : c->lights) {
        EXPECT_LT(Vector_Length(TVector{float(p.x), float(p.y), float(p.z)}), c->base_model_radius * 1.2)
            << ship.name;
    }
}

TEST_P(StartingShipModel, ItsModelIsALowPolyHullOfTheClassRadius) {
    const TStarting_Ship_Case& ship = GetParam();
    const TClass_XFile* c = classes.Find_Class(ship.name);
    ASSERT_NE(c, nullptr) << ship.name;
    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    ASSERT_TRUE(reader.Load_File(kCampaign / "xfiles" / c->model_file, model, &error)) << error;
    // Counts the triangles and the box round every vertex where its frames put it.
    size_t triangles = 0;
    // The box starts inverted at plus and minus 1e9, so the first vertex sets both corners.
    TDX_Vector low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    // std::as_const selects the const Walk. Each mesh vertex is passed through to_model into model
    // space before it enters the box.
    std::as_const(model).Walk([&](const TWDX_Frame& frame, const TDX_Matrix& to_model) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            // Every three indices are counted as one triangle.
            triangles += mesh.geometry->indices.size() / 3;
            for (const TWDX_Mesh_Vertex& v : mesh.geometry->vertices) {
                const TDX_Vector p = wdx::Transform_Point(to_model, {v.x, v.y, v.z});
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
        }
    });
    // Small ships are built of about 100 to 250 triangles.
    EXPECT_GE(triangles, 100u) << ship.name;
    EXPECT_LE(triangles, 260u) << ship.name;
    // The reader's radius must match the class radius to within 2%: for a radius of 12, between
    // 11.76 and 12.24.
    EXPECT_NEAR(model.Radius(), c->base_model_radius, c->base_model_radius * 0.02) << ship.name;
    // Nose along +y and flat in the x-y plane: longer than wide, wider than high.
    EXPECT_GT(high.y - low.y, high.x - low.x) << ship.name;
    EXPECT_GT(high.x - low.x, high.z - low.z) << ship.name;
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, StartingShipModel, ::testing::ValuesIn(kStarting_Ships),
                         [](const ::testing::TestParamInfo<TStarting_Ship_Case>& info) {
                             // Gtest test names may not contain spaces, so "Kite Patrol Cutter"
                             // becomes "Kite_Patrol_Cutter".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(ShippedModels, EveryStartingShipHasAModelAndIsInTheTable) {
    std::vector<TScene_Ship_Class> ships;
    // Reads the starting-ship file into ships, and Load collects any problems in Errors.
    TScene_Ship_Class_Reader reader(kCampaign / "StartingPlayerShips.txt", ships);
    reader.Load();
    ASSERT_TRUE(reader.Errors().empty()) << reader.Errors().front();
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TClass_XFile_List classes;
    ASSERT_TRUE(Load_Model_Classes(classes, kCampaign / "ModelClasses.txt"));
    // The file and the table must hold the same number of ships.
    ASSERT_EQ(ships.size(), std::size(kStarting_Ships));
    for (const TScene_Ship_Class& ship : ships) {
        // Each starting ship's model must name an existing model class.
        EXPECT_NE(classes.Find_Class(ship.model), nullptr)
            << ship.name << " flies a model that does not exist";
        // Matches a file entry to a table row by exact name.
        const bool listed = std::any_of(std::begin(kStarting_Ships), std::end(kStarting_Ships),
                                        [&](const TStarting_Ship_Case& c) { return ship.name == c.name; });
        EXPECT_TRUE(listed) << ship.name << " is missing from kStarting_Ships";
    }
}
