#include "../foundation/TestFolder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct Run_Result {
    std::string err;
    int status = -1;
};

// Runs the game with these arguments and its user folder in folder; collects stderr.
Run_Result Run_Orvane(const std::string& args, const TTest_Folder& folder) {
    const std::string command = std::string(ORVANE_BINARY) + " --user-dir '" + folder.Path().string() + "' " +
                                args + " 2>&1 >/dev/null";
    Run_Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        r.err += buffer.data();
    }
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessRun, TenFramesRunAndExitCleanly) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane("--headless --frames 10", folder);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(HeadlessRun, TwoSimulatedSecondsRunAndExitCleanly) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane("--headless --seconds 2", folder);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(HeadlessRun, ZeroFramesStartsAndClosesAtOnce) {
    TTest_Folder folder;
    const Run_Result r = Run_Orvane("--headless --frames 0", folder);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(HeadlessRun, AScreenshotWithoutADisplayIsAFailureWithAReason) {
    TTest_Folder folder;
    const Run_Result r =
        Run_Orvane("--headless --frames 2 --screenshot '" + (folder / "shot.png").string() + "'", folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("orvane: the screenshot was not saved:"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

}  // namespace
