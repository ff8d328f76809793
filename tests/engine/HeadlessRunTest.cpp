#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

using Run_Result = TCommand_Result;

// Runs the game with these arguments and its user folder in folder; collects stderr.
Run_Result Run_Orvane(const std::string& args, const TTest_Folder& folder) {
    const std::string command = std::string(ORVANE_BINARY) + " --user-dir '" + folder.Path().string() + "' " +
                                args + " 2>&1 >/dev/null";
    return Run_Command(command);
}

TEST(HeadlessRun, TenFramesRunAndExitCleanly) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane("--headless --frames 10", folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(HeadlessRun, TwoSimulatedSecondsRunAndExitCleanly) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane("--headless --seconds 2", folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(HeadlessRun, ZeroFramesStartsAndClosesAtOnce) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane("--headless --frames 0", folder);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(HeadlessRun, AScreenshotWithoutADisplayIsAFailureWithAReason) {
    TTest_Folder folder;
    const Run_Result r =
        Run_Orvane("--headless --frames 2 --screenshot '" + (folder / "shot.png").string() + "'", folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("orvane: the screenshot was not saved:"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

}  // namespace
