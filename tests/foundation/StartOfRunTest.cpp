/*
 * Checks that Start_Of_Run works out the run's folders, reads settings.cfg, the debug settings and
 * the HUD settings, and opens the debug log. Problems along the way become entries in
 * `run->warnings` or error reports, and the run still goes ahead. The fixture builds a program
 * folder holding the shipped HUD file and a generated debug file, then points the data and user
 * folders at the temporary folder through the overrides.
 */
#include "foundation/StartOfRun.h"
#include "foundation/DebugLog.h"
#include "foundation/ErrorReport.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class StartOfRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = folder_ / "program";
        user_ = folder_ / "user";
        fs::create_directories(program_ / "Data");
        ASSERT_TRUE(fs_util::Copy_File(fs::path(ORVANE_SOURCE_DATA_DIR) / "Data" / "HUDSettings.txt",
                                       program_ / "Data" / "HUDSettings.txt"));
        // Turns on the game log and, of the sections, only the first; the first test checks both
        // through the run's debug settings.
        std::string debug = "Debug settings\n*BEGIN*\n\n\nGenerate Game Debug Log := True\n"
                            "Generate Engine Debug Log := False\n";
        for (const char* name : kDebug_Section_Names) {
            debug += std::string(name) + " := " + (name == kDebug_Section_Names[0] ? "True" : "False") + "\n";
        }
        ASSERT_TRUE(fs_util::Write_File(program_ / "Data" / "debugsettings.txt", debug + "*END*\n"));
        overrides_.data_dir = program_;
        overrides_.user_dir = user_;
    }
    // Start_Of_Run opens the shared debug log, so it is reset here to keep one test from affecting
    // the next.
    void TearDown() override { Debug_Log().Reset(); }

    TTest_Folder folder_;
    fs::path program_, user_;
    TUser_Dir_Overrides overrides_;
    TRecording_Error_Reporter reports_;
    // Declared after `reports_` so it is built after the reporter it uses and destroyed before it.
    TScoped_Error_Reporter scope_{reports_};
};

TEST_F(StartOfRunTest, ReadsTheSettingsLogsTheStartAndLoadsTheHud) {
    // The executable path has capital letters on purpose: the install directory is stored
    // lowercased and ending in a slash, while the log line keeps the path as given.
    auto run = Start_Of_Run(overrides_, "/Opt/Orvane/bin/orvane");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->dirs.program_data, program_);
    EXPECT_EQ(run->dirs.user_data, user_);
    EXPECT_EQ(run->dirs.config, user_);
    EXPECT_TRUE(run->warnings.empty());
    EXPECT_TRUE(reports_.reports.empty());
    EXPECT_EQ(run->machine_options.sound_volume, 10);
    EXPECT_EQ(run->machine_options.install_directory, "/opt/orvane/bin/");
    EXPECT_EQ(run->path_settings.User_Data_Folder(), user_);
    EXPECT_TRUE(run->debug_settings.generate_game_debug_log);
    EXPECT_TRUE(run->debug_settings.Section(1));
    EXPECT_EQ(run->hud_settings.radar_map_x, 14);

    // The run writes settings.cfg into the user folder, and the install directory it worked out
    // appears in that file.
    std::string settings = fs_util::Read_File(user_ / "settings.cfg").value_or("");
    EXPECT_NE(settings.find("\nInstall Directory = /opt/orvane/bin/\n"), std::string::npos) << settings;
    std::string log = fs_util::Read_File(user_ / "Log.txt").value_or("");
    EXPECT_NE(log.find(" ***************** /Opt/Orvane/bin/orvane - New Execution *****************\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs_util::Exists(program_ / "Log.txt")) << "nothing is written into the program data folder";
}

// A value that is not a whole number falls back to its default of 10 with a warning naming the
// file and line, and the lines after it are still read.
TEST_F(StartOfRunTest, SettingsProblemsAreReportedAndLoggedButDoNotStopTheStart) {
    fs::create_directories(user_);
    ASSERT_TRUE(
        fs_util::Write_File(user_ / "settings.cfg", "Sound Volume Level = loud\nMusic Volume Level = 2\n"));
    ASSERT_TRUE(fs_util::Write_File(program_ / "Data" / "debugsettings.txt",
                                    "x\n*BEGIN*\n\n\nGenerate Game Debug Log := True\n*END*\n"));
    auto run = Start_Of_Run(overrides_, "/opt/orvane/orvane");
    EXPECT_EQ(run->machine_options.music_volume, 2);
    ASSERT_EQ(run->warnings.size(), 1u);
    EXPECT_EQ(run->warnings[0],
              "settings.cfg:1: \"Sound Volume Level\": \"loud\" is not a whole number; 10 is used");
    ASSERT_EQ(reports_.reports.size(), 1u);
    EXPECT_EQ(reports_.reports[0].header, "Debug Settings File Errors: ");
    // One field is present, so the other eight are reported: the engine log switch and all seven
    // sections.
    EXPECT_EQ(reports_.reports[0].errors.size(), 8u);
    // The debug log stays off: the section switches the file left out are off.
    EXPECT_FALSE(fs_util::Exists(user_ / "Log.txt"));
}

// A folder standing where settings.cfg should be gives one warning covering both the failed read
// and the lost save. The folder itself is left in place.
TEST_F(StartOfRunTest, ASettingsFileThatIsAFolderIsReportedOnce) {
    fs::create_directories(user_ / "settings.cfg");
    auto run = Start_Of_Run(overrides_, "/opt/orvane/orvane");
    ASSERT_EQ(run->warnings.size(), 1u);
    const std::string& w = run->warnings[0];
    EXPECT_NE(w.find("Cannot read \"" + (user_ / "settings.cfg").string() + "\": it is a folder"),
              std::string::npos)
        << w;
    EXPECT_NE(w.find("every setting takes its default"), std::string::npos) << w;
    EXPECT_NE(w.find("not saved"), std::string::npos) << w;
    EXPECT_TRUE(fs_util::Is_Directory(user_ / "settings.cfg"));
}

TEST_F(StartOfRunTest, SettingsThatCannotBeWrittenSayTheyWillNotBeSaved) {
    // The settings folder cannot be made: a file stands where it should be. (A read-only folder
    // gives the same message, but the test may run as a user who can write anywhere.)
    ASSERT_TRUE(fs_util::Write_File(folder_ / "not-a-folder", "x"));
    overrides_.user_dir = folder_ / "not-a-folder" / "user";
    auto run = Start_Of_Run(overrides_, "/opt/orvane/orvane");
    ASSERT_EQ(run->warnings.size(), 1u);
    const std::string& w = run->warnings[0];
    EXPECT_NE(w.find((folder_ / "not-a-folder").string()), std::string::npos) << w;
    EXPECT_NE(w.find("settings changed in the game will not be saved"), std::string::npos) << w;
    // The warning names the folder that blocks the save, not any temporary file used while
    // writing.
    EXPECT_EQ(w.find(".tmp-"), std::string::npos) << "the message names no temporary file: " << w;
    // Defaults still apply when the settings cannot be saved.
    EXPECT_EQ(run->machine_options.sound_volume, 10);
}

}  // namespace
