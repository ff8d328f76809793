// Content the game cannot load is never accepted without a word: the game refuses to start with the
// file and line of each mistake and a non-zero exit, and --check-data finds the same mistakes.
// Each case breaks one thing in a fresh copy of the shipped content.
#include "tests/support/RowName.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kData = ORVANE_SOURCE_DATA_DIR;

// A copy of the shipped content (its settings files and its campaign) under folder.
void Copy_Content(const fs::path& folder) {
    fs::create_directories(folder / "Campaigns");
    fs::copy(kData / "Data", folder / "Data", fs::copy_options::recursive);
    fs::copy(kData / "Campaigns" / "lantern_concord", folder / "Campaigns" / "lantern_concord",
             fs::copy_options::recursive);
}

std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

enum class TFault { Replace_Line, Remove_File, Cut_In_Half };
// The line the message must name: the changed (or referring) line, the first line of its record,
// or the last line of the file.
enum class TWhere { Line, Record, Last_Line };

struct TBad_Content_Case {
    const char* name;
    TFault fault;
    const char* file;     // the campaign's file the message names
    const char* line;     // the line changed (Replace_Line) or the line that refers to the removed file
    const char* changed;  // what the line becomes (Replace_Line), or the campaign's file removed
    const char* after;    // the line is looked for after the first line holding this text ("" = anywhere)
    TWhere where;
    const char* message;  // a piece of the message
    friend void PrintTo(const TBad_Content_Case& c, std::ostream* os) { *os << c.name; }
};

const TBad_Content_Case kCases[] = {
    {"a misspelt field name in the starting ships", TFault::Replace_Line, "StartingPlayerShips.txt",
     "Base Maximum Speed := 1.25", "Base Maximum Sped := 1.25", "", TWhere::Record,
     "Could not find field \"Base Maximum Speed\" in record \"Kite Patrol Cutter\"."},
    {"a word where the starting ships want a number", TFault::Replace_Line, "StartingPlayerShips.txt",
     "Base Hull := 25", "Base Hull := twenty", "", TWhere::Line,
     "value \"twenty\" of field \"Base Hull\" is not a whole number"},
    {"a misspelt model class in the starting ships", TFault::Replace_Line, "StartingPlayerShips.txt",
     "Space Object XFile Name := Kite Patrol Cutter", "Space Object XFile Name := Kite Patrol Cuter", "",
     TWhere::Line,
     "Space Object XFile Name \"Kite Patrol Cuter\" in record \"Kite Patrol Cutter\": ModelClasses.txt has "
     "no "
     "model class of that name"},
    {"a misspelt layout in the starting ships", TFault::Replace_Line, "StartingPlayerShips.txt",
     "Component Configuration Slots Name := Shrike Gunboat",
     "Component Configuration Slots Name := Shrike Gunbot", "", TWhere::Line,
     "ComponentLayouts.txt has no layout of that name"},
    {"a misspelt starting component", TFault::Replace_Line, "StartingPlayerShips.txt",
     "Config Slot 1 Component Class Name := Pulse Driver I",
     "Config Slot 1 Component Class Name := Pulse Drivr I", "Ship Class Name := Kite Patrol Cutter",
     TWhere::Line,
     "Config Slot 1 Component Class Name \"Pulse Drivr I\" in record \"Kite Patrol Cutter\": "
     "ComponentClasses.txt "
     "has no component class of that name"},
    {"a starting component in a slot group the layout lacks", TFault::Replace_Line, "StartingPlayerShips.txt",
     "Config Slot 1 Location := Weapon (Light)", "Config Slot 1 Location := Weapon (Lite)", "", TWhere::Line,
     "the layout \"Wren Courier\" has no slot of that group"},
    {"a misspelt field name in the arena's ships", TFault::Replace_Line, "ArenaShips.txt",
     "Base Maximum Speed := 1.3", "Base Maximum Sped := 1.3", "", TWhere::Record,
     "Could not find field \"Base Maximum Speed\" in record \"Shiv Raider\"."},
    {"a word where the arena's ships want a number", TFault::Replace_Line, "ArenaShips.txt",
     "Base Hull := 25", "Base Hull := twenty", "", TWhere::Line,
     "value \"twenty\" of field \"Base Hull\" is not a whole number"},
    {"a misspelt model class in a component", TFault::Replace_Line, "ComponentClasses.txt",
     "Space Object XFile Name := Kestrel Interceptor", "Space Object XFile Name := Kestrel Interceptr", "",
     TWhere::Line,
     "Space Object XFile Name \"Kestrel Interceptr\" in record \"Kestrel Wing\": ModelClasses.txt"},
    {"a misspelt weapon effect in a component", TFault::Replace_Line, "ComponentClasses.txt",
     "Weapon Display Effect Name := Lance Blue", "Weapon Display Effect Name := Lance Bleu", "", TWhere::Line,
     "BitmapEffects.txt has no \"Weapon\" effect of that name for the weapon type \"Beam\""},
    {"component classes cut in half", TFault::Cut_In_Half, "ComponentClasses.txt", "", "", "",
     TWhere::Last_Line, "the data has no line \"*END*\""},
    {"a model file that is not there", TFault::Remove_File, "ModelClasses.txt",
     "XFile := Kite_Patrol_Cutter.x", "xfiles/Kite_Patrol_Cutter.x", "", TWhere::Line,
     "XFile \"Kite_Patrol_Cutter.x\" in record \"Kite Patrol Cutter\": the file is in neither"},
    {"a texture a model names that is not there", TFault::Remove_File, "ModelClasses.txt",
     "XFile := Shiv_Raider.x", "Images/Gallow_Atlas.bmp", "", TWhere::Line,
     "the texture \"Gallow_Atlas.bmp\" it names is in neither"},
    {"an effect picture that is not there", TFault::Remove_File, "BitmapEffects.txt",
     "Bitmap Filename := Effects_Bolts.bmp", "Images/Effects/Effects_Bolts.bmp", "", TWhere::Line,
     "Bitmap Filename \"Effects_Bolts.bmp\""},
    {"a misspelt pattern in the AI script", TFault::Replace_Line, "AIScript.txt",
     "State 1 Pattern 1 Name := Wide Sweep", "State 1 Pattern 1 Name := Wide Swep", "", TWhere::Line,
     "uses the pattern \"Wide Swep\", which the script does not have"},
};

class BadContent : public ::testing::TestWithParam<TBad_Content_Case> {
protected:
    void SetUp() override {
        const TBad_Content_Case& c = GetParam();
        Copy_Content(content_);
        const fs::path file = campaign_ / c.file;
        std::vector<std::string> lines = Lines_Of(fs_util::Read_File(file).value_or(""));
        ASSERT_FALSE(lines.empty()) << file;
        size_t index = 0;  // the line the message names, from 0
        if (c.fault == TFault::Cut_In_Half) {
            std::string text = fs_util::Read_File(file).value_or("");
            text.resize(text.size() / 2);
            ASSERT_TRUE(fs_util::Write_File(file, text));
            lines = Lines_Of(text);
            index = lines.size() - 1;
        } else {
            size_t from = 0;
            if (*c.after != '\0') {
                while (from < lines.size() && lines[from].find(c.after) == std::string::npos) {
                    ++from;
                }
            }
            index = from;
            while (index < lines.size() && lines[index] != c.line) {
                ++index;
            }
            ASSERT_LT(index, lines.size()) << "no line \"" << c.line << "\" in " << file;
            if (c.fault == TFault::Replace_Line) {
                lines[index] = c.changed;
                ASSERT_TRUE(fs_util::Write_File(file, Joined(lines)));
            } else {
                ASSERT_TRUE(fs::remove(campaign_ / c.changed)) << c.changed;
            }
        }
        if (c.where == TWhere::Record) {
            // Back to the empty line before the record, or to the first line read after "*BEGIN*"
            // (the two lines after it are skipped unread).
            size_t first = 0;
            while (first < lines.size() && lines[first].find("*BEGIN*") == std::string::npos) {
                ++first;
            }
            first += 3;
            while (index > first && !lines[index - 1].empty()) {
                --index;
            }
        }
        // "file:line: message", the file as the checked folder shows it.
        where_ = c.file + std::string(":") + std::to_string(index + 1) + ": ";
    }

    TTest_Folder folder_;
    const fs::path content_ = folder_ / "content";
    const fs::path campaign_ = content_ / "Campaigns" / "lantern_concord";
    std::string where_;
};

TEST_P(BadContent, TheGameRefusesToStartAndSaysWhereTheMistakeIs) {
    const TBad_Content_Case& c = GetParam();
    const TCommand_Result r =
        Run_Command(std::string(ORVANE_BINARY) + " --headless --frames 5 --data-dir '" + content_.string() +
                    "' --user-dir '" + (folder_ / "user").string() + "' 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    bool seen = false;
    for (const std::string& line : Lines_Of(r.out)) {
        seen = seen || (line.rfind((campaign_ / where_).string(), 0) == 0 &&
                        line.find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(seen) << where_ << c.message << "\n" << r.out;
    EXPECT_NE(r.out.find("could not be loaded, so the game cannot start"), std::string::npos) << r.out;
}

TEST_P(BadContent, TheDataCheckFindsTheMistakeInTheContentRootAndInTheCampaignFolder) {
    const TBad_Content_Case& c = GetParam();
    for (const fs::path& checked : {content_, campaign_}) {
        const TCommand_Result r =
            Run_Command(std::string(ORVANE_BINARY) + " --check-data '" + checked.string() + "' 2>&1");
        EXPECT_EQ(r.status, 1) << r.out;
        const std::string found = (campaign_ / where_).string() + c.message;
        bool seen = false;
        for (const std::string& line : Lines_Of(r.out)) {
            seen = seen || (line.rfind((campaign_ / where_).string(), 0) == 0 &&
                            line.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(seen) << found << "\n" << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadContent, ::testing::ValuesIn(kCases), Row_Name());

// A content folder with its campaigns in "Campaigns": the game plays it, and --check-data on the
// folder checks "Data" and every campaign, naming the campaign's files by their place.
TEST(BadContentRoot, ACampaignInCampaignsIsPlayedAndChecked) {
    TTest_Folder folder;
    const fs::path root = folder / "content";
    fs::create_directories(root / "Campaigns");
    fs::copy(kData / "Data", root / "Data", fs::copy_options::recursive);
    fs::copy(kData / "Campaigns" / "lantern_concord", root / "Campaigns" / "lantern_concord",
             fs::copy_options::recursive);
    const std::string user = " --user-dir '" + (folder / "user").string() + "' 2>&1";
    TCommand_Result r = Run_Command(std::string(ORVANE_BINARY) + " --headless --frames 3 --data-dir '" +
                                    root.string() + "'" + user);
    EXPECT_EQ(r.status, 0) << r.out;
    r = Run_Command(std::string(ORVANE_BINARY) + " --check-data '" + root.string() + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "14 files checked in \"" + root.string() + "\": 0 errors, 0 warnings\n");

    fs::remove(root / "Campaigns" / "lantern_concord" / "xfiles" / "Lantern_Station.x");
    r = Run_Command(std::string(ORVANE_BINARY) + " --check-data '" + root.string() + "' 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find((root / "Campaigns" / "lantern_concord" / "ModelClasses.txt:").string()),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("XFile \"Lantern_Station.x\" in record \"Lantern Station\""), std::string::npos)
        << r.out;
    r = Run_Command(std::string(ORVANE_BINARY) + " --headless --frames 3 --data-dir '" + root.string() + "'" +
                    user);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("XFile \"Lantern_Station.x\" in record \"Lantern Station\""), std::string::npos)
        << r.out;
}

// --- Content folders that hold no content ---

struct TMissing_Content_Case {
    const char* name;
    const char* args;  // after the binary; FOLDER is the test's folder
    const char* env;   // put before the command
    const char* says;
    friend void PrintTo(const TMissing_Content_Case& c, std::ostream* os) { *os << c.name; }
};

const TMissing_Content_Case kMissing[] = {
    {"a content folder that does not exist", "--data-dir /nonexistent/orvane-content", "",
     "the content folder \"/nonexistent/orvane-content\" (from --data-dir) does not exist"},
    {"the same named by the environment", "", "ORVANE_DATA_DIR=/nonexistent/orvane-content",
     "the content folder \"/nonexistent/orvane-content\" (from ORVANE_DATA_DIR) does not exist"},
    {"an empty content folder", "--data-dir FOLDER/empty", "", "holds no campaign"},
    {"a campaign without its starting ships", "--data-dir FOLDER/content", "",
     "lantern_concord/StartingPlayerShips.txt: the file is missing"},
    {"the arena without its ship classes", "--arena 4 --data-dir FOLDER/content", "",
     "lantern_concord/ArenaShips.txt: the file is missing"},
};

class MissingContent : public ::testing::TestWithParam<TMissing_Content_Case> {};

TEST_P(MissingContent, TheGameSaysSoAndExitsWithOne) {
    const TMissing_Content_Case& c = GetParam();
    TTest_Folder folder;
    fs::create_directories(folder / "empty");
    Copy_Content(folder / "content");
    fs::remove(folder / "content" / "Campaigns" / "lantern_concord" / "StartingPlayerShips.txt");
    fs::remove(folder / "content" / "Campaigns" / "lantern_concord" / "ArenaShips.txt");
    std::string args = c.args;
    if (const size_t at = args.find("FOLDER"); at != std::string::npos) {
        args.replace(at, 6, folder.Path().string());
    }
    const TCommand_Result r =
        Run_Command(std::string(c.env) + " " + ORVANE_BINARY + " --headless --frames 5 " + args +
                    " --user-dir '" + (folder / "user").string() + "' 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingContent, ::testing::ValuesIn(kMissing), Row_Name());

// With a window, the player reads the reason on the screen before the game ends with status 1,
// for the test system and for the arena alike.
TEST(BadContentWindow, TheWindowShowsTheReasonAndTheGameEndsWithOne) {
    TTest_Folder folder;
    Copy_Content(folder / "content");
    const fs::path ships = folder / "content" / "Campaigns" / "lantern_concord" / "StartingPlayerShips.txt";
    std::vector<std::string> lines = Lines_Of(fs_util::Read_File(ships).value_or(""));
    std::string where;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "Space Object XFile Name := Kite Patrol Cutter") {
            lines[i] = "Space Object XFile Name := Kite Patrol Cuter";
            where = "StartingPlayerShips.txt:" + std::to_string(i + 1) + ": ";
        }
    }
    ASSERT_FALSE(where.empty());
    ASSERT_TRUE(fs_util::Write_File(ships, Joined(lines)));
    for (const char* mode : {"", "--arena 4 "}) {
        const fs::path picture = folder / "shown.png";
        fs::remove(picture);
        const TCommand_Result r =
            // The leak check is off for this windowed child: once in a clean-clone run the leak
            // checker's own thread tracer crashed at the exit of a windowed run that had drawn the
            // message screen (a fault still to be found); headless runs and the in-process tests
            // keep the leak check.
            Run_Command("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + std::string(ORVANE_BINARY) +
                        " --windowed --frames 3 " + mode + "--data-dir '" +
                        (folder / "content").string() + "' --user-dir '" + (folder / "user").string() +
                        "' --screenshot '" + picture.string() + "' 2>&1");
        EXPECT_EQ(r.status, 1) << mode << r.out;
        EXPECT_NE(r.out.find(where + "Space Object XFile Name \"Kite Patrol Cuter\""), std::string::npos)
            << mode << r.out;
        EXPECT_TRUE(fs::exists(picture)) << mode << "the message screen is drawn and saved";
    }
}

}  // namespace
