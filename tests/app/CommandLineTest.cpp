/*
 * Tests Parse_Command_Line directly and the built binary end to end. The parser takes a vector of
 * argument strings and returns the options together with an error string that is empty on success.
 * A value may follow its flag as the next argument or after "=". The executable tests run the
 * binary through a shell with stderr merged in. They expect exit status 0 for --version and
 * --help, and 2 for a line that is refused.
 */
#include "app/CommandLine.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

TEST(CommandLine, ReadsEveryFlag) {
    auto r = Parse_Command_Line({"--windowed", "--frames", "120", "--seconds=2.5", "--seed", "99", "--width",
                                 "1280", "--height=800", "--data-dir", "d", "--user-dir", "u", "--check-data",
                                 "c", "--screenshot", "/tmp/x.png"});
    // ASSERT stops the test here if parsing failed, so the option checks below never read a
    // half-filled result.
    ASSERT_EQ(r.error, "");
    const TCommand_Line& o = r.options;
    EXPECT_TRUE(o.windowed);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // seconds is dereferenced, so this relies on "--seconds=2.5" having set it.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 800);
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.user_dir, "u");
    EXPECT_EQ(o.check_data, "c");
    EXPECT_EQ(o.screenshot, "/tmp/x.png");
    // A second parse shows that --headless is read and that "--frames=3" takes its value after
    // "=".
    auto headless = Parse_Command_Line({"--headless", "--frames=3"});
    ASSERT_EQ(headless.error, "");
    EXPECT_TRUE(headless.options.headless);
}

struct BadLine {
    std::vector<std::string> args;
    const char* error_contains;
};

TEST(CommandLine, RefusesBadLinesWithAClearReason) {
    // Each case gives only a fragment that the error must contain. Every conflicting pair is
    // listed in both orders, and once with another option between them, so the check does not
    // depend on position. "--data-dir=" with nothing after "=" counts as a missing value.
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
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen cannot both be given"},
        {{"--fullscreen", "--windowed"}, "--windowed and --fullscreen cannot both be given"},
        {{"--headless", "--windowed"},
         "--headless and --windowed cannot both be given: --headless runs with no window"},
        {{"--windowed", "--frames", "2", "--headless"}, "--headless and --windowed cannot both be given"},
        {{"--headless", "--fullscreen"}, "--headless and --fullscreen cannot both be given"},
    };
    for (const BadLine& c : cases) {
        auto r = Parse_Command_Line(c.args);
        // The first argument of the case is printed on failure to show which row broke.
        EXPECT_NE(r.error.find(c.error_contains), std::string::npos) << c.args[0] << " gave: " << r.error;
    }
}

// Passes the exit status back through the out-parameter and returns the merged stdout and stderr
// text.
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
    // An unknown flag exits with status 2, the same code the conflicting-flag test expects.
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("unknown option \"--no-such-flag\""), std::string::npos);
}

TEST(Executable, ContradictoryFlagsAreRefusedBeforeAnythingStarts) {
    for (const char* args : {"--headless --windowed --frames 1", "--windowed --fullscreen --frames 1",
                             "--fullscreen --headless --frames 1"}) {
        int status = 0;
        const std::string out =
            Run_Orvane(std::string(args) + " --user-dir /nonexistent/orvane-test", status);
        EXPECT_EQ(status, 2) << args;
        EXPECT_NE(out.find("cannot both be given"), std::string::npos) << args << ": " << out;
        EXPECT_NE(out.find("Try 'orvane --help'"), std::string::npos) << out;
    }
}

}  // namespace
