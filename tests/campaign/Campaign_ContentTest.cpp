// A campaign's content has one owner: two contents loaded from two campaigns in one process see
// nothing of each other, and a campaign is loaded through its one list of files, every mistake
// reported with its file and line.
#include "campaign/Campaign_Content.h"
#include "foundation/ErrorReport.h"
#include "platform/FileSystem.h"
#include "tests/support/Campaign_Fixture.h"
#include "tests/support/RowName.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace campaign_fixture;

// Component class indexes run from 1 through Comp_Class_Count inclusive. The search is a linear
// scan by class name.
bool Has_Component_Class(const TCampaign_Content& content, const std::string& name) {
    for (int32_t i = 1; i <= content.Comp_Classes().Comp_Class_Count(); ++i) {
        if (content.Comp_Classes().Get_Comp_Class(i)->class_name == name) {
            return true;
        }
    }
    return false;
}

// A linear scan of the loaded ship classes by name.
bool Has_Ship_Class(const TCampaign_Content& content, const std::string& name) {
    const auto& classes = content.Ship_Classes();
    return std::any_of(classes.begin(), classes.end(), [&](const TScene_Ship_Class& c) { return c.name == name; });
}

// The two folders differ only in the flag passed to Write_Small_Campaign. As the checks below
// show, the second folder's component, AI type and ship names differ from the first's.
TEST(CampaignContent, TwoCampaignsInOneProcessSeeNothingOfEachOther) {
    TTest_Folder folder;
    Write_Small_Campaign(folder / "first", false);
    Write_Small_Campaign(folder / "second", true);
    TCampaign_Content first, second;
    std::vector<std::string> errors;
    // Both loads share one error list. Each assertion stops the test if its load fails.
    ASSERT_TRUE(first.Load(folder / "first", TCampaign_Use::Arena, &errors)) << errors.front();
    ASSERT_TRUE(second.Load(folder / "second", TCampaign_Use::Arena, &errors)) << errors.front();

    EXPECT_TRUE(Has_Component_Class(first, "Pulse Driver I"));
    EXPECT_FALSE(Has_Component_Class(first, "Ion Lance I"));
    EXPECT_TRUE(Has_Component_Class(second, "Ion Lance I"));
    EXPECT_FALSE(Has_Component_Class(second, "Pulse Driver I"));

    // Find_AI_Type returns 0 for a name it does not know, so a nonzero result means the type was
    // loaded.
    EXPECT_NE(first.Script().Find_AI_Type("Skirmisher"), 0);
    EXPECT_EQ(first.Script().Find_AI_Type("Duelist"), 0);
    EXPECT_NE(second.Script().Find_AI_Type("Duelist"), 0);
    EXPECT_EQ(second.Script().Find_AI_Type("Skirmisher"), 0);

    EXPECT_TRUE(Has_Ship_Class(first, "Wren Courier"));
    EXPECT_FALSE(Has_Ship_Class(first, "Wren Packet"));
    EXPECT_TRUE(Has_Ship_Class(second, "Wren Packet"));
    EXPECT_FALSE(Has_Ship_Class(second, "Wren Courier"));
    // The arena's ships come after the starting ships.
    EXPECT_EQ(first.Ship_Classes().back().name, "Shiv Raider");
    // The starting ships come first, so the front class carries the starting ships' race.
    EXPECT_EQ(first.Ship_Classes().front().race, kStarting_Ships_Race);

    // Each has its own three layouts, model classes and effects.
    EXPECT_EQ(first.Layouts().size(), 3u);
    EXPECT_EQ(second.Layouts().size(), 3u);
    // Comparing addresses checks that each content owns its own model class table, not one shared
    // table.
    EXPECT_NE(&first.Model_Classes(), &second.Model_Classes());
    EXPECT_GT(first.Model_Classes().Count(), 0);
    EXPECT_GT(second.Bitmap_Effects().Count(), 0);

    // A component put into play in one game is not in the other's registry.
    TShip_Component component;
    component.name = "Pulse Driver I";
    // The index returned by first's registry is looked up in second's registry. Finding nothing
    // there shows the two registries are separate.
    const uint16_t index = first.Components().Add_Component(component);
    ASSERT_NE(index, 0);
    EXPECT_EQ(second.Components().Get_Component(index), nullptr);
    EXPECT_EQ(second.Components().Used_Count(), 0);

    // Loading one again empties only that one.
    ASSERT_TRUE(second.Load(folder / "second", TCampaign_Use::Game, &errors));
    EXPECT_EQ(first.Components().Used_Count(), 1);
    EXPECT_TRUE(Has_Component_Class(first, "Pulse Driver I"));
}

// Checks two rules of the file list: no name appears twice, and only the arena ships file is
// flagged as arena only.
TEST(CampaignContent, TheFileListNamesEveryFileOnceAndOnlyTheArenaNeedsItsShips) {
    std::vector<std::string> names;
    for (const TCampaign_File& file : Campaign_Files()) {
        names.emplace_back(file.name);
        EXPECT_EQ(file.arena_only, file.part == TCampaign_Part::Arena_Ships) << file.name;
    }
    // After sorting, equal names sit next to each other. adjacent_find returning end means there
    // are no duplicates.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

    TTest_Folder folder;
    Write_Small_Campaign(folder.Path(), false);
    // With the arena ships file gone, loading for a game must still work, and loading for the
    // arena must fail.
    fs::remove(folder / "ArenaShips.txt");
    TCampaign_Content content;
    std::vector<std::string> errors;
    EXPECT_TRUE(content.Load(folder.Path(), TCampaign_Use::Game, &errors));
    EXPECT_TRUE(Has_Ship_Class(content, "Wren Courier"));
    EXPECT_FALSE(content.Load(folder.Path(), TCampaign_Use::Arena, &errors));
    ASSERT_EQ(errors.size(), 1u);
    // The missing file is reported as the full path with no line number.
    EXPECT_EQ(errors[0], (folder / "ArenaShips.txt").string() + ": the file is missing");
}

// One mistake in one file of a campaign, and what the message must name.
enum class TWhere { Line, Record, File };
// PrintTo prints only the case name, so gtest labels a failing case by its name.
struct TBad_File_Case {
    const char* name;
    const char* file;
    const char* line;     // the line changed (empty: the file is removed)
    const char* changed;  // what it becomes
    TWhere where;         // the changed line, the first line of its record, or the whole file
    const char* message;  // a piece of the message after "file:line: "
    friend void PrintTo(const TBad_File_Case& c, std::ostream* os) { *os << c.name; }
};

// The first three cases change one line. A misspelt key is reported at the first line of its
// record. The last two cases remove a file, which is reported by file alone.
const TBad_File_Case kBad_Files[] = {
    {"a misspelt field of a starting ship", "StartingPlayerShips.txt", "Base Maximum Speed := 1.25",
     "Base Maximum Sped := 1.25", TWhere::Record, "Could not find field \"Base Maximum Speed\""},
    {"a misspelt field of a component class", "ComponentClasses.txt", "Class Name := Pulse Driver II",
     "Clas Name := Pulse Driver II", TWhere::Record, "Could not find field \"Class Name\""},
    {"a misspelt field of an AI type", "AIScript.txt", "AI Name := Brawler", "AI Nam := Brawler", TWhere::Record,
     "\"AI Name\""},
    {"a missing AI script", "AIScript.txt", "", "", TWhere::File, "the file is missing"},
    {"missing model classes", "ModelClasses.txt", "", "", TWhere::File, "the file is missing"},
};

class CampaignBadFile : public ::testing::TestWithParam<TBad_File_Case> {};

TEST_P(CampaignBadFile, IsReportedWithItsFileAndLine) {
    const TBad_File_Case& c = GetParam();
    TTest_Folder folder;
    Write_Small_Campaign(folder.Path(), false);
    const fs::path file = folder / c.file;
    std::string where = file.string();
    // A removed file gets no line number, so where stays just the path.
    if (c.where == TWhere::File) {
        fs::remove(file);
    } else {
        // Looks for the first line that exactly equals c.line. The assertion below fails if the
        // file has no such line.
        std::vector<std::string> lines = Lines_Of(fs_util::Read_File(file).value_or(""));
        size_t index = 0;
        while (index < lines.size() && lines[index] != c.line) {
            ++index;
        }
        ASSERT_LT(index, lines.size()) << c.line;
        lines[index] = c.changed;
        ASSERT_TRUE(fs_util::Write_File(file, Joined(lines)));
        size_t named = index;
        while (c.where == TWhere::Record && named > 0 && !lines[named - 1].empty()) {
            --named;
        }
        where += ":" + std::to_string(named + 1);
    }
    TCampaign_Content content;
    std::vector<std::string> errors;
    EXPECT_FALSE(content.Load(folder.Path(), TCampaign_Use::Game, &errors));
    ASSERT_FALSE(errors.empty());
    // rfind(..., 0) == 0 is a prefix test. Some error must start with "path:line: " and contain
    // the expected piece, and other errors may appear as well.
    const auto named = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.rfind(where + ": ", 0) == 0 && e.find(c.message) != std::string::npos;
    });
    EXPECT_NE(named, errors.end()) << "wanted " << where << ": ..." << c.message << "\nfirst: " << errors.front();
}
INSTANTIATE_TEST_SUITE_P(Files, CampaignBadFile, ::testing::ValuesIn(kBad_Files), Row_Name());

// The folder is empty, so every file is missing. Without an error list, Load must send a single
// report to the scoped reporter.
TEST(CampaignContent, WithoutAListTheErrorsGoToTheErrorReport) {
    TTest_Folder folder;
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TCampaign_Content content;
    EXPECT_FALSE(content.Load(folder.Path(), TCampaign_Use::Game));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].header, "Campaign Content Errors: ");
    EXPECT_EQ(reporter.reports[0].file_name, folder.Path().string());
    // Every file the game needs is missing; the arena's own is not needed.
    EXPECT_EQ(reporter.reports[0].errors.size(), Campaign_Files().size() - 1);
    // Pins which file's error comes first in the report.
    EXPECT_EQ(reporter.reports[0].errors.front(), (folder / "ComponentLayouts.txt").string() + ": the file is missing");
}

}  // namespace
