/*
 * Tests how a game run finds its folders. One test calls Start_Game_Run in-process with a user
 * folder and the source data folder, then checks where settings and content come from. The other
 * runs the built binary headless and checks that only the given user folder is written. Both share
 * a scratch folder that SetUp makes for each process and TearDown removes.
 */
#include "app/Game_Main.h"
#include "foundation/DebugLog.h"
#include "platform/FileSystem.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StartGameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps parallel test processes apart, and remove_all clears
        // leftovers from an earlier run that had the same id.
        dir_ = fs::temp_directory_path() / ("orvane-start-run-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
    }
    void TearDown() override {
        // Clears the debug log so messages from one run do not reach the next test.
        Debug_Log().Reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(StartGameRunTest, TheUserDirHoldsTheSettingsAndTheDataDirTheContent) {
    TCommand_Line options;
    options.user_dir = (dir_ / "user").string();
    options.data_dir = ORVANE_SOURCE_DATA_DIR;
    auto run = Start_Game_Run(options);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->dirs.config, dir_ / "user");
    EXPECT_EQ(run->path_settings.Program_Data_Folder(), fs::path(ORVANE_SOURCE_DATA_DIR));
    EXPECT_TRUE(fs_util::Exists(dir_ / "user" / "settings.cfg"));
    EXPECT_EQ(run->hud_settings.radar_map_x, 14) << "the shipped HUD layout is loaded";
    EXPECT_TRUE(run->warnings.empty());
}

TEST_F(StartGameRunTest, TheProgramNeverWritesIntoTheRealHomeWhenGivenAUserDir) {
    // HOME points into the scratch folder and the XDG variables are emptied, so any write that
    // falls back to the home folder lands in dir_/home. The test then expects that folder to be
    // empty. 2>&1 merges stderr into the output printed on failure.
    std::string command = "HOME=" + (dir_ / "home").string() +
                          " XDG_CONFIG_HOME= XDG_DATA_HOME= " + std::string(ORVANE_BINARY) +
                          " --headless --frames 0 --user-dir " + (dir_ / "user").string() + " 2>&1";
    const std::string out = Run_Command(command).out;
    std::string settings = fs_util::Read_File(dir_ / "user" / "settings.cfg").value_or("");
    EXPECT_NE(settings.find("\nInstall Directory = "), std::string::npos) << out;
    EXPECT_TRUE(fs_util::List_Folder(dir_ / "home").empty()) << out;
}

}  // namespace
