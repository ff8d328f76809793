/*
 * Writes small stellar type data files into a temporary folder and reads them back through
 * Load_Asteroid_Types and Load_Nebula_Types. Lookups through TStellar_Types ignore case because
 * names are stored lower-cased. The asteroid test also runs the loader class directly to read its
 * warnings with their line numbers. The nebula test breaks one field name and one file path, then
 * checks that each becomes an error tied to a line.
 */
#include "campaign/Stellar_Types.h"

#include "platform/FileSystem.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Data_File(const std::string& records) {
    return "Stellar types for a test\r\n*BEGIN*\r\n// skipped\r\n// skipped\r\n" + records + "*END*\r\n";
}

const char* const kAsteroids =
    "Stellar Object Type Name := Ember Scree\r\n"
    "Field Spread := 120.5\r\n"
    "Number Of Asteroids Present Min := 5\r\n"
    "Number Of Asteroids Present Max := 9\r\n"
    "Number Of Field Space Object XFiles := 2\r\n"
    "Field Space Object XFile 1 Name := Rock A\r\n"
    "Field Space Object XFile 2 Name := Rock B\r\n"
    "\r\n"
    "Stellar Object Type Name := Backwards\r\n"
    "Field Spread := 10\r\n"
    "Number Of Asteroids Present Min := 9\r\n"
    "Number Of Asteroids Present Max := 3\r\n"
    "Number Of Field Space Object XFiles := 0\r\n"
    "\r\n";

// The size minimum of 30 is above the maximum of 20, so both load as 30.
const char* const kNebulae =
    "Stellar Object Type Name := Veil\r\n"
    "Cloud Filename := Veil.bmp\r\n"
    "Cloud Size Radius Min := 30\r\n"
    "Cloud Size Radius Max := 20\r\n"
    "Cloud Orbit Radius := 200\r\n"
    "Cloud Orbit Max Height Radius := 15\r\n"
    "Cloud Orbit Speed Min := 0.1\r\n"
    "Cloud Orbit Speed Max := 0.3\r\n"
    "Cloud Fade Rate := 0.002\r\n"
    "Number Of Clouds Min := 40\r\n"
    "Number Of Clouds Max := 60\r\n"
    "Nebulae Type := Ion\r\n"
    "Number Of Sound Effects := 1\r\n"
    "Sound Effect 1 Name := Nebula Hiss\r\n"
    "\r\n";

}  // namespace

TEST(StellarTypes, AsteroidTypesLoadWithLowerCasedNamesAndSaneRanges) {
    TTest_Folder folder;
    const auto file = folder / "Asteroids.txt";
    ASSERT_TRUE(fs_util::Write_File(file, Data_File(kAsteroids)));
    TStellar_Types types;
    std::vector<std::string> errors;
    ASSERT_TRUE(Load_Asteroid_Types(types.asteroid_types, file, errors)) << errors[0];
    ASSERT_EQ(types.asteroid_types.size(), 2u);
    // Lookup ignores case: "EMBER scree" finds the type stored as "ember scree".
    const TAsteroid_Field_Type* scree = types.Find_Asteroid_Type("EMBER scree");
    ASSERT_NE(scree, nullptr);
    EXPECT_EQ(scree->name, "ember scree");
    EXPECT_DOUBLE_EQ(scree->spread, 120.5);
    EXPECT_EQ(scree->minimum_count, 5);
    EXPECT_EQ(scree->maximum_count, 9);
    EXPECT_EQ(scree->model_names, (std::vector<std::string>{"Rock A", "Rock B"}));
    const TAsteroid_Field_Type* backwards = types.Find_Asteroid_Type("backwards");
    ASSERT_NE(backwards, nullptr);
    EXPECT_EQ(backwards->minimum_count, 9);
    EXPECT_EQ(backwards->maximum_count, 9) << "a minimum above the maximum is used for both";
    EXPECT_TRUE(backwards->model_names.empty());

    // Both problems are warnings at their lines, not errors.
    std::vector<TAsteroid_Field_Type> again;
    // Warnings are read from the loader itself, since this test collects only errors from
    // Load_Asteroid_Types.
    TStellarObjType_Asteroids_Data_File_Loader loader(file, again);
    loader.Load();
    ASSERT_EQ(loader.Game_Warnings().size(), 2u);
    EXPECT_EQ(loader.Game_Warnings()[0].rfind(file.string() + ":15: warning: ", 0), 0u) << loader.Game_Warnings()[0];
    EXPECT_NE(loader.Game_Warnings()[1].find("names no models"), std::string::npos);
    EXPECT_EQ(types.Find_Asteroid_Type("missing"), nullptr);
}

TEST(StellarTypes, NebulaTypesLoadAndMissingFieldsAreErrorsWithTheirLine) {
    TTest_Folder folder;
    const auto file = folder / "Nebulae.txt";
    ASSERT_TRUE(fs_util::Write_File(file, Data_File(kNebulae)));
    TStellar_Types types;
    std::vector<std::string> errors;
    ASSERT_TRUE(Load_Nebula_Types(types.nebula_types, file, errors));
    const TNebula_Type* veil = types.Find_Nebula_Type("Veil");
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->cloud_file, "Veil.bmp");
    EXPECT_DOUBLE_EQ(veil->cloud_size_minimum, 30);
    EXPECT_DOUBLE_EQ(veil->cloud_size_maximum, 30);
    EXPECT_DOUBLE_EQ(veil->orbit_radius, 200);
    EXPECT_EQ(veil->cloud_count_maximum, 60);
    EXPECT_EQ(veil->nebula_kind, "Ion");
    EXPECT_EQ(veil->sound_names, std::vector<std::string>{"Nebula Hiss"});

    std::string broken = Data_File(kNebulae);
    // Replacing the first 4 characters with "Clod" leaves "Clod Fade Rate", so the required field
    // is missing. Replacing the 8 characters of Veil.bmp puts in a path that leaves the folder.
    broken.replace(broken.find("Cloud Fade Rate"), 4, "Clod");
    broken.replace(broken.find("Veil.bmp"), 8, "../../x.bmp");
    ASSERT_TRUE(fs_util::Write_File(file, broken));
    EXPECT_FALSE(Load_Nebula_Types(types.nebula_types, file, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(file.string() + ":6: Cloud Filename \"../../x.bmp\"", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], file.string() + ":5: Could not find field \"Cloud Fade Rate\" in record \"Veil\".");
}
