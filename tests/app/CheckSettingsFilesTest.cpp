/*
 * Runs the game binary's --check-data on a settings folder with stderr merged into stdout, so that
 * every finding and the summary are captured as one text. One test expects the shipped settings
 * folder to pass cleanly. The other expects exact errors and warnings at named lines of two
 * fixture files.
 */
#include "tests/support/RunCommand.h"
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

using Check_Run = TCommand_Result;

Check_Run Check(const std::string& folder) {
    // "2>&1" sends both streams into the captured output, so a finding reaches r.out whichever
    // stream carries it.
    const std::string command = std::string(ORVANE_BINARY) + " --check-data '" + folder + "' 2>&1";
    return Run_Command(command);
}

TEST(CheckSettingsFiles, TheShippedSettingsFilesCheckClean) {
    const std::string folder = std::string(ORVANE_SOURCE_DATA_DIR) + "/Data";
    const Check_Run r = Check(folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "2 files checked in \"" + folder + "\": 0 errors, 0 warnings\n");
}

TEST(CheckSettingsFiles, MistakesAreReportedAtTheirLines) {
    const std::string folder = std::string(ORVANE_TEST_FIXTURES) + "/data_check/settings";
    const Check_Run r = Check(folder);
    EXPECT_EQ(r.status, 1);
    const std::string debug = folder + "/DebugSettings.txt";
    const std::string hud = folder + "/hudsettings.txt";
    // Errors and warnings are counted apart. The three plain findings count as errors and the two
    // marked "warning:" count as warnings, giving "3 errors, 2 warnings".
    EXPECT_EQ(
        r.out,
        debug + ":5: Could not find field \"Debug Section Start Campaign\" in record \"Debug Settings\".\n" +
            debug +
            ":6: warning: value \"Flase\" of field \"Generate Engine Debug Log\" is not True, Yes, False or "
            "No; false is used\n" +
            debug +
            ":8: warning: field \"Debug Section Start Campain\" is not used by the game here; is its name "
            "misspelt?\n" +
            hud + ":5: Could not find field \"Fighter Control Y\" in record \"HUD Settings\".\n" + hud +
            ":6: value \"-14\" of field \"Radar Map X\" is not a whole number from 0 to 65535; 0 is used\n" +
            "2 files checked in \"" + folder + "\": 3 errors, 2 warnings\n");
}

}  // namespace
