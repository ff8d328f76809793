/*
 * Runs the game binary in headless mode as a child process and checks its exit status and text.
 * Run_Orvane goes through the shell and keeps only stderr, while Run_Orvane_Output points the game
 * at the shipped content and keeps only stdout. Each test gives the game a fresh TTest_Folder as
 * its user folder, so no run sees another's files. Runs with no end use TRunning_Game instead,
 * which forks and execs the game with stderr on a pipe, reads until the stopping hint appears,
 * then sends a signal and collects the exit. Line_From_End picks the summary lines off the end of
 * stdout.
 */
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Run_Result = TCommand_Result;

// Runs the game with these arguments and its user folder in folder; collects stderr.
Run_Result Run_Orvane(const std::string& args, const TTest_Folder& folder) {
    // The single quotes keep a folder path with spaces as one argument. The order of the
    // redirections matters: 2>&1 first points stderr at the command's own stdout, and only then
    // does stdout alone go to /dev/null. In the reverse order both would be discarded.
    const std::string command = std::string(ORVANE_BINARY) + " --user-dir '" + folder.Path().string() + "' " +
                                args + " 2>&1 >/dev/null";
    return Run_Command(command);
}

// This is the game's shipped data folder, passed as --data-dir so the output tests run against
// real content instead of the test scene alone.
const std::string kData = ORVANE_SOURCE_DATA_DIR;

// Runs the game on the shipped content with these arguments and its user folder in folder; collects
// stdout.
Run_Result Run_Orvane_Output(const std::string& args, const TTest_Folder& folder) {
    // Here stderr is thrown away and stdout is what comes back, the reverse of Run_Orvane.
    const std::string command = std::string(ORVANE_BINARY) + " --user-dir '" + folder.Path().string() +
                                "' --data-dir '" + kData + "' " + args + " 2>/dev/null";
    return Run_Command(command);
}

// The last line of the text, and the one before it.
std::string Line_From_End(const std::string& text, int back) {
    // back counts lines from the end, with 0 being the last. For example, "a\nb\nc\n\n" with back
    // 1 loses its trailing newlines to give "a\nb\nc", the loop cuts it to "a\nb", and the final
    // step returns "b".
    std::string rest = text;
    // Trailing newlines are stripped first so that the text's final "\n" does not make the last
    // line empty.
    while (!rest.empty() && rest.back() == '\n') {
        rest.pop_back();
    }
    for (; back > 0; --back) {
        const size_t cut = rest.rfind('\n');
        // Once no newline is left, rest becomes empty, so asking further back than there are lines
        // yields "".
        rest = cut == std::string::npos ? std::string() : rest.substr(0, cut);
    }
    const size_t cut = rest.rfind('\n');
    // With no newline left, the whole remainder is the one line.
    return cut == std::string::npos ? rest : rest.substr(cut + 1);
}

TEST(HeadlessRun, TenFramesRunAndExitCleanly) {
    TTest_Folder folder;
    // A bounded frame count must end the run by itself with status 0 and nothing at all on stderr.
    const Run_Result r = Run_Orvane("--headless --frames 10", folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(HeadlessRun, TwoSimulatedSecondsRunAndExitCleanly) {
    TTest_Folder folder;
    // The same check, with the run bounded by simulated time instead of frames.
    const Run_Result r = Run_Orvane("--headless --seconds 2", folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(HeadlessRun, ZeroFramesStartsAndClosesAtOnce) {
    TTest_Folder folder;
    // Only the status is checked here; with zero frames the game still has to start and shut down
    // without error.
    const Run_Result r = Run_Orvane("--headless --frames 0", folder);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(HeadlessRun, AScreenshotWithoutADisplayIsAFailureWithAReason) {
    TTest_Folder folder;
    // A headless run has no display to capture, so asking for a screenshot must fail with status
    // 1. It must also give a reason on stderr and leave no file behind.
    const Run_Result r =
        Run_Orvane("--headless --frames 2 --screenshot '" + (folder / "shot.png").string() + "'", folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("orvane: the screenshot was not saved:"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

// A game started in the background with its stderr on a pipe.
struct TRunning_Game {
    // This stays -1 when pipe() fails, and fork() sets it to -1 on failure, so the tests'
    // ASSERT_GT(game.pid, 0) catches both cases. The destructor only kills a positive pid.
    pid_t pid = -1;
    int err = -1;  // read end of its stderr
    // All of stderr read so far piles up here, so a searched text may span several reads.
    std::string text;

    explicit TRunning_Game(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid = fork();
        // Child side: stderr goes to the pipe's write end and stdout to /dev/null. After dup2 both
        // original pipe descriptors are closed, so the write end stays open only as fd 2.
        if (pid == 0) {
            dup2(fds[1], 2);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            close(fds[0]);
            close(fds[1]);
            // execv needs a null-terminated array of char*. The const_cast only adapts c_str() to
            // that signature, and the strings stay alive in the child until execv replaces it.
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(ORVANE_BINARY));
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execv(ORVANE_BINARY, argv.data());
            // This is reached only if execv fails. _exit skips atexit handlers and stream flushing
            // in the forked copy of the test process, and 127 is the shell's usual status for a
            // command that could not be run.
            _exit(127);
        }
        // The parent must close its copy of the write end. Otherwise read() would never see end of
        // file after the child exits, and Finish would block.
        close(fds[1]);
        err = fds[0];
    }
    // After a failed assertion the game may still be running, so it is killed outright and reaped
    // to leave no process behind. Finish sets pid to -1 first, so a finished game is not signalled
    // again.
    ~TRunning_Game() {
        if (err >= 0) {
            close(err);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Reads more of stderr; false at its end.
    bool Read_More() {
        char buffer[512];
        // This is a blocking read of at most 512 bytes, and it returns as soon as any output is
        // available.
        const ssize_t n = read(err, buffer, sizeof buffer);
        // Zero means every writer has closed the pipe, which here means the game has exited. A
        // negative value is an error, and both end the reading.
        if (n <= 0) {
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
        return true;
    }
    // Reads stderr until it holds this text; false at its end without it.
    bool Read_Until(const std::string& wanted) {
        // The whole accumulated text is searched each time, not just the latest chunk, so a match
        // split across two reads is still found.
        while (text.find(wanted) == std::string::npos) {
            if (!Read_More()) {
                return false;
            }
        }
        return true;
    }
    // Reads stderr to its end and waits for the exit; the exit status, or -1 when killed.
    int Finish() {
        // The pipe is drained before waitpid so that the game never blocks writing to a full pipe
        // while the parent waits for it.
        while (Read_More()) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        // A game ended by a signal, rather than by exiting, returns -1. The stop test therefore
        // fails if the game dies from SIGINT or SIGTERM instead of handling it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Each stop case holds a name for failure messages, the signal to send, and the exact line the
// game must print on stderr when it gets that signal.
struct StopCase {
    const char* name;
    int signal;
    const char* said;
};

TEST(HeadlessRun, WithNoEndItSaysHowToStopAndAStopSignalClosesItInOrder) {
    const StopCase cases[] = {
        {"Ctrl+C", SIGINT, "orvane: SIGINT received; closing the run\n"},
        {"SIGTERM", SIGTERM, "orvane: SIGTERM received; closing the run\n"},
    };
    for (const StopCase& c : cases) {
        TTest_Folder folder;
        // The arguments go straight to execv with no shell, so the folder path needs no quoting
        // here.
        TRunning_Game game({"--headless", "--user-dir", folder.Path().string()});
        ASSERT_GT(game.pid, 0) << c.name;
        // The test waits until the hint's last line is complete, so the signal is sent only after
        // the game has reached that point of its start.
        ASSERT_TRUE(game.Read_Until("to end the run by itself\n")) << c.name << ": " << game.text;
        EXPECT_NE(game.text.find("press Ctrl+C (or send SIGTERM) to stop, or give --frames N or --seconds S"),
                  std::string::npos)
            << game.text;
        kill(game.pid, c.signal);
        // A result of 0 means the game handled the signal and exited normally.
        EXPECT_EQ(game.Finish(), 0) << c.name << ": " << game.text;
        EXPECT_NE(game.text.find(c.said), std::string::npos) << c.name << ": " << game.text;
    }
}

TEST(HeadlessRun, ABoundedRunSaysNothingAboutStopping) {
    TTest_Folder folder;
    // With --frames given, the run ends by itself, so the Ctrl+C hint must not appear on stderr.
    const Run_Result r = Run_Orvane("--headless --frames 3", folder);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("Ctrl+C"), std::string::npos) << r.out;
}

// --- What became of the player ---

TEST(HeadlessRun, TheLastLineSaysWhatBecameOfThePlayer) {
    TTest_Folder folder;
    // A fixed seed and five frames are too short for any damage, so the summary must show full
    // hull and shields on the test scene.
    const Run_Result r = Run_Orvane_Output("--headless --frames 5 --seed 1", folder);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Line_From_End(r.out, 0), "player: alive hull=105/105 shields=40/40 map=Test Scene") << r.out;
}

TEST(HeadlessRun, TheArenaHasNoPlayerAndItsSummaryComesAfter) {
    TTest_Folder folder;
    const Run_Result run = Run_Orvane_Output("--arena 2 --headless --seconds 1 --seed 1", folder);
    ASSERT_EQ(run.status, 0) << run.out;
    // In the arena the player line comes second to last and the arena summary last. Using rfind
    // with position 0 is a starts-with test, because the rest of that summary varies.
    EXPECT_EQ(Line_From_End(run.out, 1), "player: none") << run.out;
    EXPECT_EQ(Line_From_End(run.out, 0).rfind("arena: ships=2 ", 0), 0u) << run.out;
    // A frame-bounded arena run is expected to end on the player line, with no arena summary after
    // it.
    const Run_Result frames = Run_Orvane_Output("--arena 2 --headless --frames 3", folder);
    ASSERT_EQ(frames.status, 0) << frames.out;
    EXPECT_EQ(Line_From_End(frames.out, 0), "player: none") << frames.out;
}

// Nobody rams the player's ship at the start, and the raiders do not come for a captain who has
// not yet touched the controls.
class IdlePlayer : public ::testing::TestWithParam<int> {};

TEST_P(IdlePlayer, OutlivesTheFirstMinuteOfTheDefaultStart) {
    TTest_Folder folder;
    // Each seed runs a full simulated minute. The regex accepts any damage but requires the ship
    // to be alive, with maxima of 105 and 40.
    const Run_Result r = Run_Orvane_Output("--headless --seconds 60 --seed " + std::to_string(GetParam()), folder);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string line = Line_From_End(r.out, 0);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(player: alive hull=\d+/105 shields=\d+/40 map=Test Scene)")))
        << line;
}
// Each listed seed becomes its own test case, so one unlucky seed fails on its own.
INSTANTIATE_TEST_SUITE_P(HeadlessRun, IdlePlayer, ::testing::Values(1, 2, 5, 8));

}  // namespace
