/*
 * Checks how Load_Debug_Settings and Load_HUD_Settings read their record files, using the shipped
 * data files and files written into a temporary folder. Every test installs a recording error
 * reporter through a scoped reporter, so each problem a loader finds can be checked by header,
 * file name and message text. The written files follow the record layout the loaders expect: a
 * name line, `*BEGIN*`, two lines the loaders pass over, one `name := value` line per field, then
 * `*END*`. The cases cover a clean load, a missing file, missing fields, and how HUD word and
 * integer fields convert their values.
 */
#include "foundation/DebugSettings.h"
#include "foundation/ErrorReport.h"
#include "foundation/HUDSettings.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Points at the data folder in the source tree, so the shipped files themselves are loaded and
// checked, not copies.
const fs::path kShipped = fs::path(ORVANE_SOURCE_DATA_DIR) / "Data";

std::string Debug_File(const std::string& record) {
    // The two lines after `*BEGIN*` hold arbitrary text; a load still succeeds with no report, so
    // those lines are never read as fields.
    return "Debug settings\n*BEGIN*\nskipped\nskipped\n" + record + "*END*\n";
}

// Builds a complete debug record: one line per switch, the two log switches first, then every
// section name, all given the same value.
std::string All_Debug_Fields(const char* value) {
    std::string record;
    for (const char* name : {"Generate Game Debug Log", "Generate Engine Debug Log"}) {
        record += std::string(name) + " := " + value + "\n";
    }
    for (const char* name : kDebug_Section_Names) {
        record += std::string(name) + " := " + value + "\n";
    }
    return record;
}

// The loader must overwrite the settings it is handed; presetting one flag to true makes the
// equality check prove the shipped file turns it off.
TEST(DebugSettingsFile, TheShippedFileLoadsCleanWithEverythingOff) {
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    TDebug_Settings s;
    s.generate_game_debug_log = true;
    EXPECT_TRUE(Load_Debug_Settings(kShipped / "DebugSettings.txt", s));
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_TRUE(s == TDebug_Settings());
}

TEST(DebugSettingsFile, ReadsEveryValue) {
    TTest_Folder folder;
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    ASSERT_TRUE(fs_util::Write_File(folder / "DebugSettings.txt", Debug_File(All_Debug_Fields("yes"))));
    TDebug_Settings s;
    EXPECT_TRUE(Load_Debug_Settings(folder / "DebugSettings.txt", s));
    EXPECT_TRUE(s.generate_game_debug_log);
    EXPECT_TRUE(s.generate_engine_debug_log);
    // Sections are numbered 1 to 7, and numbers outside that range read as off even when every
    // switch in the file is on.
    for (int section = 1; section <= 7; ++section) {
        EXPECT_TRUE(s.Section(section)) << section;
    }
    EXPECT_FALSE(s.Section(0));
    EXPECT_FALSE(s.Section(8));
    EXPECT_TRUE(reports.reports.empty());
}

// A missing file counts as success, raises no report and resets every setting to its default, as
// the preset section shows.
TEST(DebugSettingsFile, AMissingFileGivesTheDefaultsSilently) {
    TTest_Folder folder;
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    TDebug_Settings s;
    s.sections[3] = true;
    EXPECT_TRUE(Load_Debug_Settings(folder / "DebugSettings.txt", s));
    EXPECT_TRUE(s == TDebug_Settings());
    EXPECT_TRUE(reports.reports.empty());
}

// A partial file fails the load, yet the values it does give are kept; "True" and "TRUE" are both
// accepted as on.
TEST(DebugSettingsFile, EveryFieldIsRequiredAndTheValuesReadStay) {
    TTest_Folder folder;
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    fs::path file = folder / "DebugSettings.txt";
    ASSERT_TRUE(fs_util::Write_File(file, Debug_File("Generate Game Debug Log := True\n"
                                                     "Debug Section Change Maps := TRUE\n")));
    TDebug_Settings s;
    EXPECT_FALSE(Load_Debug_Settings(file, s));
    EXPECT_TRUE(s.generate_game_debug_log);
    EXPECT_TRUE(s.Section(3));
    // All missing fields go into a single report for the file, listed in field order. The record
    // name in the messages is "Debug Settings" whatever the file's first line says.
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].header, "Debug Settings File Errors: ");
    EXPECT_EQ(reports.reports[0].file_name, file.string());
    const std::vector<std::string> want = {
        "Could not find field \"Generate Engine Debug Log\" in record \"Debug Settings\".",
        "Could not find field \"Debug Section Engine Startup\" in record \"Debug Settings\".",
        "Could not find field \"Debug Section Start Campaign\" in record \"Debug Settings\".",
        "Could not find field \"Debug Section Sound Base\" in record \"Debug Settings\".",
        "Could not find field \"Debug Section Display Class\" in record \"Debug Settings\".",
        "Could not find field \"Debug Section Sobj Ship\" in record \"Debug Settings\".",
        "Could not find field \"Debug Section Display Object\" in record \"Debug Settings\".",
    };
    EXPECT_EQ(reports.reports[0].errors, want);
}

TEST(HUDSettingsFile, TheShippedFileLoadsCleanWithItsLayout) {
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    THUD_Settings s;
    EXPECT_TRUE(Load_HUD_Settings(kShipped / "HUDSettings.txt", s));
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(s.radar_map_x, 14);
    EXPECT_EQ(s.radar_map_y, 62);
    // The bank boxes sit on the panel's bank strip (318..449, 61..90), 34 pixels apart.
    for (size_t n = 0; n < 4; ++n) {
        // With 34 pixels between them, the four bank boxes start at x = 318, 352, 386 and 420.
        EXPECT_EQ(s.weapon_bank_x[n], 318 + 34 * n) << n;
        EXPECT_EQ(s.weapon_bank_y[n], 61) << n;
    }
    EXPECT_EQ(s.main_button_x[5], 976);
    EXPECT_EQ(s.main_button_y[5], 114);
    EXPECT_EQ(s.target_readout_display_width, 146);
    // HUD integer fields can hold negative offsets, as these y values show.
    EXPECT_EQ(s.shuttle_over_button_y, -46);
    EXPECT_EQ(s.fighter_control_x, 866);
    EXPECT_EQ(s.fighter_control_y, -94);
}

// Gives each field its position number so no two fields share a value, and builds the expected
// settings field by field to match.
TEST(HUDSettingsFile, WordsAndIntegersConvertByTheirOwnRules) {
    TTest_Folder folder;
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    THUD_Settings expected;
    std::string record;
    int i = 0;
    for (THUD_Field& f : HUD_Fields(expected)) {
        ++i;
        record += f.name + " := " + std::to_string(i) + "\n";
        // A field is either a 16-bit word or a signed integer: `word` is set for the first kind,
        // `integer` otherwise.
        if (f.word) {
            *f.word = static_cast<uint16_t>(i);
        } else {
            *f.integer = i;
        }
    }
    // Words refuse negative values and values above 65535; integers keep their sign.
    record += "Radar Map X := -5\nRadar Map Y := 70000\nFighter Control X := -120\nCompass X := $10\n";
    // These lines repeat fields already given, and the later line wins without any report. A
    // refused word value leaves 0, not the earlier number, and `$10` reads as hexadecimal 16.
    expected.radar_map_x = 0;
    expected.radar_map_y = 0;
    expected.fighter_control_x = -120;
    expected.compass_x = 16;
    fs::path file = folder / "HUDSettings.txt";
    ASSERT_TRUE(fs_util::Write_File(file, "HUD\n*BEGIN*\n\n\n" + record + "*END*\n"));
    THUD_Settings s;
    EXPECT_TRUE(Load_HUD_Settings(file, s));
    EXPECT_TRUE(s == expected);
    EXPECT_TRUE(reports.reports.empty());
}

// Every field but "Compass Y" is written with the value 7, so exactly one field is missing.
TEST(HUDSettingsFile, AMissingFieldIsReportedUnderTheHudHeader) {
    TTest_Folder folder;
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    std::string record;
    THUD_Settings scratch;
    for (THUD_Field& f : HUD_Fields(scratch)) {
        if (f.name != "Compass Y") {
            record += f.name + " := 7\n";
        }
    }
    fs::path file = folder / "HUDSettings.txt";
    ASSERT_TRUE(fs_util::Write_File(file, "HUD\n*BEGIN*\n\n\n" + record + "*END*\n"));
    THUD_Settings s;
    EXPECT_FALSE(Load_HUD_Settings(file, s));
    // The fields that were present are still read; the missing one keeps the default of a fresh
    // settings object.
    EXPECT_EQ(s.compass_x, 7);
    EXPECT_EQ(s.compass_y, 0);
    ASSERT_EQ(reports.reports.size(), 1u);
    // As with the debug file, the record is named "HUD Settings" in the message even though the
    // file's first line is "HUD".
    EXPECT_EQ(reports.reports[0].header, "HUD Settings File Errors: ");
    EXPECT_EQ(reports.reports[0].errors,
              std::vector<std::string>{"Could not find field \"Compass Y\" in record \"HUD Settings\"."});
    // The HUD record has 50 fields, so this count must change whenever a field is added or
    // removed.
    EXPECT_EQ(HUD_Fields(scratch).size(), 50u);
}

}  // namespace
