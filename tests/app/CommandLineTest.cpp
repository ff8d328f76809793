#include "app/CommandLine.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

TEST(CommandLine, ReadsEveryFlag) {
    auto r = Parse_Command_Line({"--windowed", "--headless", "--frames", "120", "--seconds=2.5", "--seed",
                                 "99", "--width", "1280", "--height=800", "--data-dir", "d", "--user-dir",
                                 "u", "--check-data", "c", "--screenshot", "/tmp/x.png"});
    ASSERT_EQ(r.error, "");
    const TCommand_Line& o = r.options;
    EXPECT_TRUE(o.windowed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 800);
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.user_dir, "u");
    EXPECT_EQ(o.check_data, "c");
    EXPECT_EQ(o.screenshot, "/tmp/x.png");
}

struct BadLine {
    std::vector<std::string> args;
    const char* error_contains;
};

TEST(CommandLine, RefusesBadLinesWithAClearReason) {
    const BadLine cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seed", "-1"}, "--seed"},
        {{"--width", "10"}, "--width"},
        {{"--help=yes"}, "takes no value"},
        {{"--data-dir="}, "needs a value"},
        {{"--windowed", "--fullscreen"}, "cannot both"},
    };
    for (const BadLine& c : cases) {
        auto r = Parse_Command_Line(c.args);
        EXPECT_NE(r.error.find(c.error_contains), std::string::npos) << c.args[0] << " gave: " << r.error;
    }
}

std::string Run_Orvane(const std::string& args, int& status) {
    const TCommand_Result r = Run_Command(std::string(ORVANE_BINARY) + " " + args + " 2>&1");
    status = r.status;
    return r.out;
}

TEST(Executable, HelpVersionAndUnknownFlags) {
    int status = 0;
    std::string out = Run_Orvane("--version", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, std::string("orvane ") + ORVANE_VERSION + "\n");
    out = Run_Orvane("--help", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("--check-data DIR"), std::string::npos);
    out = Run_Orvane("--no-such-flag", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("unknown option \"--no-such-flag\""), std::string::npos);
}

}  // namespace
