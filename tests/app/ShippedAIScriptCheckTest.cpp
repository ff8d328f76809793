// The data checker on the default campaign's AI script: the shipped file has no findings, and a
// broken copy is reported as file:line: message.
#include "app/Data_Checks.h"
#include "foundation/DataFile_Check.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kCampaign = fs::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// Two lines after the start marker are skipped unread, as in every class data file.
const std::string kHead = "AI test script\n*BEGIN*\n// skipped\n// skipped\n";

TEST(ShippedAIScript, TheDataCheckerKnowsTheAIScriptFile) {
    const TData_Check_Result result = Check_Data_Folder(kCampaign, Game_Data_Checks());
    bool seen = false;
    for (const std::string& line : result.lines) {
        seen = seen || line.find("AIScript.txt") != std::string::npos;
    }
    EXPECT_FALSE(seen) << "the shipped script has findings";
    // Break the file in a copy: the checker reports it as file:line: message.
    const fs::path folder = fs::temp_directory_path() / ("orvane_ai_check_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(
        fs_util::Write_File(folder / "AIScript.txt", kHead + "Number Of Patterns := 0\n\nAI Name := A\n"));
    const TData_Check_Result broken = Check_Data_Folder(folder, Game_Data_Checks());
    fs::remove_all(folder);
    EXPECT_EQ(broken.exit_code, 1);
    ASSERT_FALSE(broken.lines.empty());
    EXPECT_EQ(broken.lines[0],
              (folder / "AIScript.txt").string() +
                  ":7: Could not find field \"Number Of Possible States\" in record \"AI Script\".");
}

}  // namespace
