#include "../foundation/RunCommand.h"
#include "../foundation/TestFolder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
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

const std::string kData = ORVANE_SOURCE_DATA_DIR;

// Runs the game on the shipped content with these arguments and its user folder in folder; collects
// stdout.
Run_Result Run_Orvane_Output(const std::string& args, const TTest_Folder& folder) {
    const std::string command = std::string(ORVANE_BINARY) + " --user-dir '" + folder.Path().string() +
                                "' --data-dir '" + kData + "' " + args + " 2>/dev/null";
    return Run_Command(command);
}

// The last line of the text, and the one before it.
std::string Line_From_End(const std::string& text, int back) {
    std::string rest = text;
    while (!rest.empty() && rest.back() == '\n') {
        rest.pop_back();
    }
    for (; back > 0; --back) {
        const size_t cut = rest.rfind('\n');
        rest = cut == std::string::npos ? std::string() : rest.substr(0, cut);
    }
    const size_t cut = rest.rfind('\n');
    return cut == std::string::npos ? rest : rest.substr(cut + 1);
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

// --- What became of the player ---

TEST(HeadlessRun, TheLastLineSaysWhatBecameOfThePlayer) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane_Output("--headless --frames 5 --seed 1", folder);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Line_From_End(r.out, 0), "player: alive hull=105/105 shields=40/40 map=Test Scene") << r.out;
}

TEST(HeadlessRun, TheArenaHasNoPlayerAndItsSummaryComesAfter) {
    TTest_Folder folder;
    const Run_Result run = Run_Orvane_Output("--arena 2 --headless --seconds 1 --seed 1", folder);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Line_From_End(run.out, 1), "player: none") << run.out;
    EXPECT_EQ(Line_From_End(run.out, 0).rfind("arena: ships=2 ", 0), 0u) << run.out;
    const Run_Result frames = Run_Orvane_Output("--arena 2 --headless --frames 3", folder);
    ASSERT_EQ(frames.status, 0) << frames.out;
    EXPECT_EQ(Line_From_End(frames.out, 0), "player: none") << frames.out;
}

// Nobody rams the player's ship at the start, and the raiders do not come for a captain who has
// not yet touched the controls.
class IdlePlayer : public ::testing::TestWithParam<int> {};

TEST_P(IdlePlayer, OutlivesTheFirstMinuteOfTheDefaultStart) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane_Output("--headless --seconds 60 --seed " + std::to_string(GetParam()), folder);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string line = Line_From_End(r.out, 0);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(player: alive hull=\d+/105 shields=\d+/40 map=Test Scene)")))
        << line;
}
INSTANTIATE_TEST_SUITE_P(HeadlessRun, IdlePlayer, ::testing::Values(1, 2, 5, 8));

}  // namespace
