/*
 * Tests the loader that turns component-layout text into TComp_Config_Class records, and the
 * TComp_Layout_List that loads whole files, looks layouts up and remembers each file's result. The
 * helpers Slot and File_Of build CRLF text in the "Key := value" form between *BEGIN* and *END*.
 * Load runs a TComp_Config_Class_Data_File_Loader over that text and returns both the layouts it
 * filled and its error strings. The cases cover slot field decoding, slots with an empty group,
 * arcs read as tenths of a degree, missing-field messages, lookup by name, per-file caching of
 * results and checker warnings.
 */
#include "foundation/ErrorReport.h"
#include "ships/Class_CompConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds the nine fields of slot n, plus the two arc fields when they are written. The numbers
// come from n: Xpos 10*n, Ypos 20*n, color index n, side facing n mod 5. For example, slot 2 gets
// Xpos 20, Ypos 40 and facing 2. The abbreviation is the group's first character, which is empty
// for an empty group.
std::string Slot(int n, const std::string& group, const std::string& section, int firing_point,
                 const std::string& arc_start = "300", const std::string& arc_end = "60") {
    const std::string k = "Slot " + std::to_string(n) + " ";
    std::string text =
        k + "Xpos := " + std::to_string(10 * n) + "\r\n" + k + "Ypos := " + std::to_string(20 * n) + "\r\n" +
        k + "Group Name := " + group + "\r\n" + k + "Comp Type Allowed := " + group + "\r\n" + k +
        "Comp Type Abbreviation := " + group.substr(0, 1) + "\r\n" + k +
        "Comp Box Color Index := " + std::to_string(n) + "\r\n" + k + "Ship Section := " + section + "\r\n" +
        k + "Ship Side Facing := " + std::to_string(n % 5) + "\r\n" + k +
        "Weapon Firing Point := " + std::to_string(firing_point) + "\r\n";
    // Arc lines are written only for a slot with a nonzero firing point, so a slot with point 0 is
    // nine lines long. The warning-line arithmetic in the last test relies on that length.
    if (firing_point != 0) {
        text += k + "Weapon Arc Start := " + arc_start + "\r\n" + k + "Weapon Arc End := " + arc_end + "\r\n";
    }
    return text;
}

// Wraps the records in a "Layouts" header line, the *BEGIN* marker, two blank lines and the *END*
// marker. Each record passed in ends with an extra CRLF, which leaves a blank line after it.
std::string File_Of(const std::string& records) {
    return "Layouts\r\n*BEGIN*\r\n\r\n\r\n" + records + "*END*\r\n";
}

struct Loaded {
    std::vector<TComp_Config_Class> layouts;
    std::vector<std::string> errors;
};

// The loader writes into loaded.layouts through the reference given at construction. The errors
// are copied only after Load_Text has finished.
Loaded Load(const std::string& text) {
    Loaded loaded;
    TComp_Config_Class_Data_File_Loader loader("ComponentLayouts.txt", loaded.layouts);
    loader.Load_Text(text);
    loaded.errors = loader.Errors();
    return loaded;
}

}  // namespace

TEST(CompLayoutLoader, ReadsEverySlotField) {
    Loaded loaded =
        Load(File_Of("Layout Name := Kite\r\nNumber Of Slots := 2\r\n" +
                     Slot(1, "Weapon (Light)", "Internal", 1) + Slot(2, "Armor", "ARMOR", 0) + "\r\n"));
    // Streaming errors[0] happens only when the assertion fails, so the element is read only when
    // the vector is non-empty.
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors[0];
    ASSERT_EQ(loaded.layouts.size(), 1u);
    const TComp_Config_Class& kite = loaded.layouts[0];
    // The index is the record's 1-based position in the file.
    EXPECT_EQ(kite.index, 1);
    EXPECT_EQ(kite.layout_name, "Kite");
    ASSERT_EQ(kite.Slot_Count(), 2);
    // Arc strings "300" and "60" are stored in tenths of a degree, as 3000 and 600. Slot 2 has
    // firing point 0 and no arc lines, so both of its arcs are 0.
    EXPECT_EQ(*kite.Slot(1), (TComp_Slot{10, 20, "Weapon (Light)", "Weapon (Light)", "W", 1,
                                         kInternal_Section, 1, 1, 3000, 600}));
    // The uppercase "ARMOR" still maps to kArmor_Section.
    EXPECT_EQ(*kite.Slot(2), (TComp_Slot{20, 40, "Armor", "Armor", "A", 2, kArmor_Section, 2, 0, 0, 0}));
    // Slots are numbered from 1, and numbers outside 1..Slot_Count give nullptr.
    EXPECT_EQ(kite.Slot(0), nullptr);
    EXPECT_EQ(kite.Slot(3), nullptr);
}

TEST(CompLayoutLoader, ASlotWithoutAGroupDoesNotExist) {
    Loaded loaded =
        Load(File_Of("Layout Name := Gap\r\nNumber Of Slots := 3\r\n" + Slot(1, "Shield", "Internal", 0) +
                     Slot(2, "", "Internal", 0) + Slot(3, "Engine", "Internal", 0) + "\r\n"));
    // The empty group is a value, not a missing field.
    EXPECT_TRUE(loaded.errors.empty());
    // The empty-group slot is dropped and the slots after it close up. Slot 3 becomes slot 2 but
    // keeps its own Xpos of 30 (10*3).
    ASSERT_EQ(loaded.layouts[0].Slot_Count(), 2);
    EXPECT_EQ(loaded.layouts[0].Slot(2)->group_name, "Engine");
    EXPECT_EQ(loaded.layouts[0].Slot(2)->x, 30);
}

struct ArcCase {
    const char* value;
    bool ok;
    uint16_t want;
    friend void PrintTo(const ArcCase& c, std::ostream* os) { *os << "arc " << c.value; }
};

// The value times ten must fit a 16-bit word. So 6553.5 gives 65535, while 6553.6 would give 65536
// and fails. 45.67 gives 456: the extra digit is dropped, not rounded. Negative values and the
// exponent form fail the whole load, but text that is no number at all loads as 0.
const ArcCase kArcs[] = {
    {"45.67", true, 456},    {"0", true, 0},       {"359.9", true, 3599},
    {"6553.5", true, 65535}, {"6553.6", false, 0}, {"-0.1", false, 0},
    {"-1", false, 0},        {"1e9", false, 0},    {"junk", true, 0},  // a malformed number is silently 0
};

class CompLayoutArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(CompLayoutArc, TenthsOfADegreeInAWordOrTheLoadStops) {
    const ArcCase& c = GetParam();
    // Three layouts are used so that one test shows both effects of a bad arc in the middle
    // record: the record before it stays, and the rest are lost.
    const std::string first =
        "Layout Name := First\r\nNumber Of Slots := 1\r\n" + Slot(1, "Engine", "Internal", 0) + "\r\n";
    const std::string second = "Layout Name := Second\r\nNumber Of Slots := 1\r\n" +
                               Slot(1, "Weapon (Heavy)", "Internal", 2, c.value, "25") + "\r\n";
    const std::string third = "Layout Name := Third\r\nNumber Of Slots := 0\r\n\r\n";
    Loaded loaded = Load(File_Of(first + second + third));
    if (c.ok) {
        EXPECT_TRUE(loaded.errors.empty()) << c.value;
        ASSERT_EQ(loaded.layouts.size(), 3u) << c.value;
        EXPECT_EQ(loaded.layouts[1].Slot(1)->weapon_arc_start, c.want) << c.value;
        EXPECT_EQ(loaded.layouts[1].Slot(1)->weapon_arc_end, 250) << c.value;
    } else {
        // A bad arc yields one generic message that names the file, not the field.
        EXPECT_EQ(loaded.errors,
                  std::vector<std::string>{"Unable to load data file: \"ComponentLayouts.txt\"."})
            << c.value;
        // The layouts before the bad one stay; the bad one and those after it are not read.
        ASSERT_EQ(loaded.layouts.size(), 1u) << c.value;
        EXPECT_EQ(loaded.layouts[0].layout_name, "First");
    }
}
INSTANTIATE_TEST_SUITE_P(Components, CompLayoutArc, ::testing::ValuesIn(kArcs));

TEST(CompLayoutLoader, MissingFieldsAreReportedWordForWord) {
    const std::string k = "Slot 1 ";
    // The record gives only Number Of Slots, the Group Name and a nonzero firing point. Every
    // other field is reported, in field order, and the two arc fields are asked for because the
    // firing point is nonzero. Unlike a bad arc, these errors still let the record load.
    Loaded loaded = Load(File_Of("Number Of Slots := 1\r\n" + k + "Group Name := Shield\r\n" + k +
                                 "Weapon Firing Point := 3\r\n\r\n"));
    const std::vector<std::string> want = {
        "Could not find field \"Layout Name\" in record 1.",
        "Could not find field \"Slot 1 Xpos\" in record 1.",
        "Could not find field \"Slot 1 Ypos\" in record 1.",
        "Could not find field \"Slot 1 Comp Type Allowed\" in record 1.",
        "Could not find field \"Slot 1 Comp Type Abbreviation\" in record 1.",
        "Could not find field \"Slot 1 Comp Box Color Index\" in record 1.",
        "Could not find field \"Slot 1 Ship Section\" in record 1.",
        "Could not find field \"Slot 1 Ship Side Facing\" in record 1.",
        "Could not find field \"Slot 1 Weapon Arc Start\" in record 1.",
        "Could not find field \"Slot 1 Weapon Arc End\" in record 1.",
    };
    EXPECT_EQ(loaded.errors, want);
    ASSERT_EQ(loaded.layouts.size(), 1u);
    // A missing Ship Section falls back to the internal section.
    EXPECT_EQ(loaded.layouts[0].Slot(1)->ship_section, kInternal_Section);  // absent: internal
}

TEST(CompLayoutList, FindTakesTheLastLayoutOfAName) {
    TComp_Layout_List list;
    // The process id in the folder name keeps concurrent runs from sharing files.
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_layouts_find-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "layouts.txt";
    std::ofstream(file, std::ios::binary)
        << File_Of("Layout Name := Kite\r\nNumber Of Slots := 0\r\n\r\nLayout Name := Wren\r\nNumber Of "
                   "Slots := 0\r\n\r\n"
                   "Layout Name := Kite\r\nNumber Of Slots := 1\r\n" +
                   Slot(1, "Engine", "Internal", 0) + "\r\n");
    // The file holds three records: Kite, Wren and a second Kite with one slot.
    ASSERT_TRUE(list.Load_Comp_Layouts(file));
    EXPECT_EQ(list.Comp_Layout_Count(), 3);
    // With duplicate names, the later record (index 3) wins.
    EXPECT_EQ(list.Find_Comp_Layout("Kite")->index, 3);
    EXPECT_EQ(list.Find_Comp_Layout("Wren")->index, 2);
    EXPECT_EQ(list.Find_Comp_Layout("kite"), nullptr);  // exact comparison
    // Get_Comp_Layout is 1-based, and 0 or a value past the count gives nullptr.
    EXPECT_EQ(list.Get_Comp_Layout(0), nullptr);
    EXPECT_EQ(list.Get_Comp_Layout(4), nullptr);
    EXPECT_EQ(list.Get_Comp_Layout(1)->layout_name, "Kite");
    std::filesystem::remove_all(folder);
}

TEST(CompLayoutList, AFileAskedForAgainGivesItsResultWithoutASecondReport) {
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_layouts_cache-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto good = folder / "good.txt";
    const auto bad = folder / "bad.txt";
    std::ofstream(good, std::ios::binary) << File_Of("Layout Name := Kite\r\nNumber Of Slots := 0\r\n\r\n");
    std::ofstream(bad, std::ios::binary) << File_Of("Number Of Slots := 0\r\n\r\n");
    // While scope lives, reports go to reporter; the assertions on reporter.reports depend on
    // that.
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TComp_Layout_List list;
    EXPECT_TRUE(list.Load_Comp_Layouts(good));
    // The bad file lacks Layout Name, so its load fails and produces one report carrying the
    // header and the single missing-field message.
    EXPECT_FALSE(list.Load_Comp_Layouts(bad));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].header, "Component Configuration Slots Class Data File Errors: ");
    EXPECT_EQ(reporter.reports[0].errors,
              std::vector<std::string>{"Could not find field \"Layout Name\" in record 1."});
    // Asked again: the stored failure, no second report, no pretence of success.
    EXPECT_FALSE(list.Load_Comp_Layouts(bad));
    EXPECT_EQ(reporter.reports.size(), 1u);
    // Another file is loaded afresh.
    EXPECT_TRUE(list.Load_Comp_Layouts(good));
    EXPECT_EQ(list.Get_Comp_Layout(1)->layout_name, "Kite");
    // Loading the same good file twice in a row also succeeds.
    EXPECT_TRUE(list.Load_Comp_Layouts(good));
    // Clear empties the list, so the count drops to 0.
    list.Clear();
    EXPECT_EQ(list.Comp_Layout_Count(), 0);
    std::filesystem::remove_all(folder);
}

TEST(CompLayoutLoader, TheCheckerWarnsOfASlotFacingNoSideButTheGameKeepsIt) {
    // Slot n faces side n mod 5: slot 5 faces side 0.
    std::string slots;
    for (int n = 1; n <= 5; ++n) {
        slots += Slot(n, "Armor", "Armor", 0);
    }
    // Slots 1 to 4 face sides 1 to 4, and slot 5 faces 5 mod 5 = 0.
    const std::string text = File_Of("Layout Name := Odd\r\nNumber Of Slots := 5\r\n" + slots + "\r\n");
    std::vector<TComp_Config_Class> layouts;
    TComp_Config_Class_Data_File_Loader checked("ComponentLayouts.txt", layouts);
    // Checking mode adds warnings without turning them into errors.
    checked.Set_Checking(true);
    checked.Load_Text(text);
    EXPECT_TRUE(checked.Errors().empty());
    ASSERT_EQ(checked.Warnings().Count(), 1u);
    EXPECT_EQ(checked.Warnings().Text(0),
              "Slot 5 faces side 0, which is not 1 to 4 (front, right, rear, left): what it holds adds to no "
              "side's armor or shields");
    EXPECT_EQ(checked.Warnings().Line(0), 4 + 2 + 4 * 9 + 8);
    ASSERT_EQ(layouts.size(), 1u);
    // The game keeps the facing of 0 as loaded.
    EXPECT_EQ(layouts[0].Slot(5)->ship_side_facing, 0);
}
