/*
 * Checks TDebug_Log. A line is written only once settings are loaded, the game debug log is on and
 * the line's section is on. Each written line is stamped and appended to the log file, and a
 * failed append leaves what stands at the path alone. Concurrent writers never mix within a line.
 * Each test logs into its own TTest_Folder, and the last test reaches the process-wide instance
 * through Debug_Log and the free Log_Line.
 */
#include "foundation/DebugLog.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines_Of(const fs::path& file) {
    std::vector<std::string> lines;
    // A missing or unreadable file reads as empty and gives no lines.
    std::istringstream in(fs_util::Read_File(file).value_or(""));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TDebug_Settings Only_Section(int section) {
    TDebug_Settings s;
    s.generate_game_debug_log = true;
    // Sections are numbered from 1, so section n sits at index n - 1.
    s.sections[static_cast<size_t>(section - 1)] = true;
    return s;
}

struct SectionCase {
    const char* name;
    bool game_log;
    int section_on;  // 0: none
    int section;
    bool written;
};

// Section_On must agree with what Log_Line returned, and the file exists only if the line was
// written. Sections 0, 8 and negative numbers are refused even while another section is on.
TEST(DebugLog, WritesOnlyWhenTheLogAndTheLinesSectionAreOn) {
    const SectionCase cases[] = {
        {"section 7 on", true, 7, 7, true},
        {"section 1 on", true, 1, 1, true},
        {"section 8 never writes", true, 7, 8, false},
        {"section 0 never writes", true, 1, 0, false},
        {"negative section", true, 1, -1, false},
        {"another section on", true, 6, 7, false},
        {"game log off", false, 7, 7, false},
    };
    for (const SectionCase& c : cases) {
        TTest_Folder folder;
        TDebug_Log log;
        log.Set_Log_File(folder / "Log.txt");
        TDebug_Settings s;
        s.generate_game_debug_log = c.game_log;
        if (c.section_on > 0) {
            s.sections[static_cast<size_t>(c.section_on - 1)] = true;
        }
        log.Set_Settings(s);
        EXPECT_EQ(log.Log_Line(c.section, "hello"), c.written) << c.name;
        EXPECT_EQ(log.Section_On(c.section), c.written) << c.name;
        EXPECT_EQ(fs_util::Exists(folder / "Log.txt"), c.written) << c.name;
    }
}

// Reset returns the log to the unloaded state, so only the "now" line reaches the file.
TEST(DebugLog, NothingIsWrittenBeforeTheDebugSettingsAreLoaded) {
    TTest_Folder folder;
    TDebug_Log log;
    log.Set_Log_File(folder / "Log.txt");
    EXPECT_FALSE(log.Log_Line(1, "too early"));
    log.Set_Settings(Only_Section(1));
    EXPECT_TRUE(log.Log_Line(1, "now"));
    log.Reset();
    EXPECT_FALSE(log.Log_Line(1, "after reset"));
    EXPECT_EQ(Lines_Of(folder / "Log.txt").size(), 1u);
}

// The earlier content stays first. A stamp is two groups of three two-digit numbers and then a
// number, all before the text. CR and LF in a message each become a space, so a message stays on
// one line.
TEST(DebugLog, EachLineIsStampedAndAppended) {
    TTest_Folder folder;
    fs::path file = folder / "deeper/Log.txt";
    TDebug_Log log;
    log.Set_Log_File(file);
    ASSERT_TRUE(fs_util::Write_File(file, "an earlier run\n"));
    log.Set_Settings(Only_Section(3));
    ASSERT_TRUE(log.Log_Line(3, "*** Move_Player_To_New_Map - Start ***"));
    ASSERT_TRUE(log.Log_Line(3, "two\r\nlines"));
    auto lines = Lines_Of(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "an earlier run");
    const std::regex stamp(R"(^\d\d\.\d\d\.\d\d \d\d\.\d\d\.\d\d \d+ (.*)$)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, stamp)) << lines[1];
    EXPECT_EQ(m[1], "*** Move_Player_To_New_Map - Start ***");
    ASSERT_TRUE(std::regex_match(lines[2], m, stamp)) << lines[2];
    EXPECT_EQ(m[1], "two  lines");
}

// The log path is a folder with content, so the append fails. Log_Line must report false and leave
// the folder in place instead of putting a new file there.
TEST(DebugLog, AFailedAppendNeverRecreatesTheFile) {
    TTest_Folder folder;
    fs::path file = folder / "Log.txt";
    fs::create_directories(file / "kept");  // something that cannot be appended to
    TDebug_Log log;
    log.Set_Log_File(file);
    log.Set_Settings(Only_Section(1));
    EXPECT_FALSE(log.Log_Line(1, "lost"));
    EXPECT_TRUE(fs_util::Is_Directory(file / "kept"));
}

// Four threads write 50 long lines each, and all 200 must come out whole, none cut or mixed with
// another.
TEST(DebugLog, LinesFromManyThreadsStayWhole) {
    TTest_Folder folder;
    TDebug_Log log;
    log.Set_Log_File(folder / "Log.txt");
    log.Set_Settings(Only_Section(2));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i) {
                log.Log_Line(2, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                                    std::string(200, 'x'));
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    auto lines = Lines_Of(folder / "Log.txt");
    ASSERT_EQ(lines.size(), 200u);
    const std::regex whole(R"(^\S+ \S+ \d+ thread \d line \d+ x{200}$)");
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
    }
}

// Relies on kLog_Display_Class naming section 5 and kLog_Display_Object another section. The
// shared log is reset at the end so it writes nothing for later tests.
TEST(DebugLog, TheProcessWideLogIsReachedThroughLogLine) {
    TTest_Folder folder;
    Debug_Log().Set_Log_File(folder / "Log.txt");
    Debug_Log().Set_Settings(Only_Section(5));
    EXPECT_TRUE(Log_Line(kLog_Display_Class, "from anywhere"));
    EXPECT_FALSE(Log_Line(kLog_Display_Object, "section off"));
    Debug_Log().Reset();
    EXPECT_FALSE(Log_Line(kLog_Display_Class, "after reset"));
    EXPECT_EQ(Lines_Of(folder / "Log.txt").size(), 1u);
}

}  // namespace
