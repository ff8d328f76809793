/*
 * Runs the built game binary as a child process with --check-data and compares its exit status and
 * output text with what the tests expect. Run_Orvane joins ORVANE_BINARY, the arguments and a
 * shell redirect into one command for Run_Command, whose result carries the exit status and the
 * captured text. Each folder path is wrapped in single quotes so the shell passes it as one
 * argument. The findings are printed as path:line: message, followed by a closing summary line.
 */
#include "tests/support/RunCommand.h"
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

using Run_Result = TCommand_Result;

// Runs the game with these arguments; stdout only, or stderr only when to_stderr.
Run_Result Run_Orvane(const std::string& args, bool to_stderr) {
    // Redirects apply left to right. "2>&1 >/dev/null" first points stderr at the captured pipe
    // and then sends stdout to /dev/null, so only stderr is captured. Writing them in the other
    // order would discard both streams.
    const std::string redirect = to_stderr ? " 2>&1 >/dev/null" : " 2>/dev/null";
    const std::string command = std::string(ORVANE_BINARY) + " " + args + redirect;
    return Run_Command(command);
}

// Every fixture folder lives under data_check, and each test adds its own subfolder name.
const std::string kFixtures = std::string(ORVANE_TEST_FIXTURES) + "/data_check";

TEST(CheckDataCommand, AFolderWithNoKnownFileGivesANoteAndExitsWithZero) {
    const Run_Result r = Run_Orvane("--check-data '" + kFixtures + "/nothing_known'", false);
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 only matches at the start, so this checks that the output opens with
    // the note while allowing more text after it.
    EXPECT_EQ(r.out.rfind("note: no class data file this version can check was found in \"" + kFixtures +
                              "/nothing_known\"",
                          0),
              0u)
        << r.out;
}

TEST(CheckDataCommand, TheShippedContentChecksCleanAsAWholeAndFolderByFolder) {
    const std::string data = ORVANE_SOURCE_DATA_DIR;
    Run_Result r = Run_Orvane("--check-data '" + data + "'", false);
    EXPECT_EQ(r.status, 0) << r.out;
    // The whole-tree run and the single campaign run must both print exactly one summary line,
    // with no findings above it.
    EXPECT_EQ(r.out, "14 files checked in \"" + data + "\": 0 errors, 0 warnings\n");
    r = Run_Orvane("--check-data '" + data + "/Campaigns/lantern_concord'", false);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "12 files checked in \"" + data + "/Campaigns/lantern_concord\": 0 errors, 0 warnings\n");
}

TEST(CheckDataCommand, TheCampaignFileGivesEachFaultAtItsLine) {
    const std::string file = kFixtures + "/bad_campaign/CampaignData.txt";
    const Run_Result r = Run_Orvane("--check-data '" + kFixtures + "/bad_campaign'", false);
    // Any error makes the exit status 1. The four findings come in line order, each naming the
    // file and line, and the summary counts them.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, file + ":38: Invalid map size 2000 x 1500 with square size 0 in record \"Test Reach\".\n" +
                         file + ":53: Race 2 Allies List names \"Wardenz\", which is no race of the campaign\n" +
                         file + ":110: Map Conn 1 of map \"Hush\" leads to map 9, but the campaign has 3 maps\n" +
                         file + ":126: Unknown value \"Sideways\" for Map Conn 1 Connection Type in record \"Ember\".\n" +
                         "1 file checked in \"" + kFixtures + "/bad_campaign\": 4 errors, 0 warnings\n");
}

TEST(CheckDataCommand, AnAsteroidTypeNamingNoModelClassIsAnErrorAtItsLine) {
    const Run_Result r = Run_Orvane("--check-data '" + kFixtures + "/bad_stellar'", false);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(kFixtures + "/bad_stellar/AsteroidTypes.txt:12: Field Space Object XFile 2 Name \"Scree Rok "
                                     "1\" in record \"test scree\": ModelClasses.txt has no model class of that name\n"),
              std::string::npos)
        << r.out;
    // Only the line holding the bad name, 12, may be reported. A finding placed on the record's
    // previous line would fail here.
    EXPECT_EQ(r.out.find("AsteroidTypes.txt:11:"), std::string::npos) << r.out;
}

TEST(CheckDataCommand, AMissingFolderFailsOnStderr) {
    // Stdout is discarded in this run, so the message must arrive on stderr, and a missing folder
    // still gives exit status 1.
    const Run_Result r = Run_Orvane("--check-data '" + kFixtures + "/no_such_folder'", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "orvane: cannot check \"" + kFixtures + "/no_such_folder\": there is no such folder\n");
}

}  // namespace
