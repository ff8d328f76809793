/*
 * Checks that the campaign's shipped model data holds together. Every model file must parse, and
 * the class list must load with unique names. Each class's model and textures must resolve, and
 * its engine and firing points must lie near the hull. Component layouts may only fire from points
 * their class has, and the data checker must report nothing against ModelClasses.txt. Each test
 * loads its own copy of the data and shares only the constant paths.
 */
#include "app/Data_Checks.h"
#include "engine/device/WDX_Null.h"
#include "engine/device/WDX_XFile.h"
#include "foundation/ErrorReport.h"
#include "ships/Class_CompConfig.h"
#include "space/Class_XFiles.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"
#include "tests/space/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the data tree, taken from the ORVANE_SOURCE_DATA_DIR macro; the campaign's own folder
// sits beneath it.
const fs::path kData = fs::path(ORVANE_SOURCE_DATA_DIR);
const fs::path kCampaign = kData / "lantern_concord";

// Sets the campaign's xfiles and Images folders as the alternate folders and the shared data
// folders as the main ones, so the null device can reach models and images in both places.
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
    // Only the campaign's xfiles folder is scanned, and every entry in it is treated as a model
    // file.
    for (const fs::directory_entry& entry : fs::directory_iterator(kCampaign / "xfiles")) {
        TWDirect3DxFile model;
        std::string error;
        EXPECT_TRUE(reader.Load_File(entry.path(), model, &error)) << entry.path() << ": " << error;
        EXPECT_GT(model.Vertex_Count(), 0u) << entry.path();
        // A radius above 1.0 rules out models that loaded with no real extent.
        EXPECT_GT(model.Radius(), 1.0f) << entry.path();
        ++files;
    }
    // The minimum of 15 keeps the test from passing on an empty or misplaced folder, where the
    // loop would run zero times.
    EXPECT_GE(files, 15);
}

TEST(ShippedModels, ModelClassesLoadAndEveryClassHasItsModelAndTextures) {
    TRecording_Error_Reporter reporter;
    // For the test's lifetime, errors go to reporter, so a failed load can print the first
    // recorded error; the message is empty when nothing was reported.
    TScoped_Error_Reporter scope(reporter);
    TClass_XFile_List classes;
    ASSERT_TRUE(Load_Model_Classes(classes, kCampaign / "ModelClasses.txt"))
        << (reporter.reports.empty() ? "" : reporter.reports[0].errors.at(0));
    EXPECT_GE(classes.Count(), 15);

    TWDirectX_Null device(Campaign_Folders());
    ASSERT_TRUE(device.Start());
    TTexture_List textures(&device);
    const TTexture_Resolver resolve = Folder_Texture_Resolver({kCampaign / "Images", kData / "Images"});
    std::set<std::string> names;
    // Class_At is indexed from 1, so n runs from 1 through Count inclusive.
    for (int32_t n = 1; n <= classes.Count(); ++n) {
        const TClass_XFile& c = *classes.Class_At(n);
        // set::insert returns false in .second when the name is already present, which flags a
        // duplicate class name.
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
            // The limit checked is 1.2 times the class radius, measured from the model origin.
            EXPECT_LT(Vector_Length(TVector{float(p.x), float(p.y), float(p.z)}), c.base_model_radius * 1.2)
                << c.name;
        }
        for (const TClass_Firing_Point& p : c.firing_points) {
            EXPECT_LT(Vector_Length(TVector{float(p.x), float(p.y), float(p.z)}), c.base_model_radius * 1.2)
                << c.name;
        }
    }
    // The names the component file and the cargo pods rely on.
    for (const char* name : {"Kestrel Interceptor", "Cargo", "Mine 1", "Lantern Station"}) {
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
        // Layouts are matched to classes by layout_name, and layouts with no class of that name
        // are skipped; at least 8 must match, so the loop cannot pass on an empty match.
        const TClass_XFile* c = classes.Find_Class(layout.layout_name);
        if (c == nullptr) {
            continue;
        }
        ++matched;
        for (const TComp_Slot& slot : layout.slots) {
            // The slot's firing point may equal the count, so firing-point numbers are allowed up
            // to and including Firing_Point_Count.
            EXPECT_LE(slot.weapon_firing_point, c->Firing_Point_Count())
                << layout.layout_name << " fires from a point its model does not have";
        }
    }
    EXPECT_GE(matched, 8);
}

TEST(ShippedModels, TheDataCheckerFindsNothingWrongWithTheModelClasses) {
    // Runs the full game data checks on the campaign folder, and only result lines naming
    // ModelClasses.txt fail the test; findings about other files are tolerated.
    const TData_Check_Result result = Check_Data_Folder(kCampaign, Game_Data_Checks());
    for (const std::string& line : result.lines) {
        EXPECT_EQ(line.find("ModelClasses.txt"), std::string::npos) << line;
    }
}
